// The program's entry routine against the real windows: how the run ends and what it shows
// when something escapes.
#include "startup/win_main.h"

#include "Unit1.h"
#include "application_fixture.h"

using namespace platform;

namespace {

// Unlike the fixture for the program's windows, this one creates no form: Form1 is set while
// WinMain runs. Each test therefore posts its steps first and then starts the run.
class WinMainRun : public ApplicationFixture {
protected:
    int run_win_main(const char* command_line = "")
    {
        // A copy, since WinMain takes a writable character pointer.
        std::string line = command_line;
        int result = WinMain(nullptr, nullptr, line.data(), 1);
        Form1 = nullptr;
        return result;
    }
};

TEST_F(WinMainRun, ClosingTheMainWindowEndsTheRunWithZero)
{
    bool shown = false;
    post([&] {
        shown = Form1 && Form1->native()->is_visible();
        close_frame(Form1);
    });
    EXPECT_EQ(run_win_main("--style=fusion -platform xcb extra"), 0);
    EXPECT_TRUE(shown);
    EXPECT_TRUE(Application->Terminated());
}

TEST_F(WinMainRun, AnExceptionFromAHandlerIsShownAndTheProgramGoesOn)
{
    bool still_running = false;
    post([&] {
        Application->dispatch([] { throw Exception("handler failed"); });
        // Posted from within the first step, so it runs only if the loop survives the exception.
        post([&] {
            still_running = Form1->native()->is_visible();
            close_frame(Form1);
        });
    });
    EXPECT_EQ(run_win_main(), 0);
    EXPECT_TRUE(still_running);
    EXPECT_EQ(take_shown(), std::vector<std::string>{"handler failed"});
}

TEST_F(WinMainRun, AForeignThrownValueLeavesTheLoopAndIsShownWithAnEmptyMessage)
{
    // Nothing closes the main window here: the thrown int, which is no Exception, is itself what
    // ends the run.
    post([] { Application->dispatch([] { throw 42; }); });
    EXPECT_EQ(run_win_main(), 0);
    EXPECT_EQ(take_shown(), std::vector<std::string>{""});
}

}  // namespace
