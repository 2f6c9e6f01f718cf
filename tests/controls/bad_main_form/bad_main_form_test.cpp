// The program's entry routine when its main window cannot be built: this test program
// carries a TFORM1 that ends in the middle of a property.
#include "../application_fixture.h"
#include "Unit1.h"
#include "startup/win_main.h"

using namespace platform;

namespace {

using BadMainForm = ApplicationFixture;

TEST_F(BadMainForm, TheErrorIsShownOnceTheLoopNeverRunsAndTheResultIsZero)
{
    bool loop_ran = false;
    post([&] { loop_ran = true; });
    std::string line;
    EXPECT_EQ(WinMain(nullptr, nullptr, line.data(), 1), 0);
    std::vector<std::string> shown = take_shown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].rfind("resource TFORM1: offset 0x", 0), 0u) << shown[0];
    EXPECT_FALSE(loop_ran);
    EXPECT_EQ(Form1, nullptr);
    EXPECT_EQ(Application->MainForm(), nullptr);
    EXPECT_EQ(Application->ComponentCount(), 0);
}

}  // namespace
