// The application side on every backend: one at a time, nested event loops and waking them,
// modal owners, and what it says of the screen and the system's colours.
#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "conformance_fixture.h"
#include "resources/resource_not_found_error.h"
#include "rtl/exception.h"

namespace conformance {
namespace {

using ApplicationConformance = NativeConformance;

TEST_F(ApplicationConformance, OnlyOneExistsAtATime)
{
    try {
        NativeApplication::create("second");
        ADD_FAILURE() << "a second one was made";
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "native application: one exists already");
    }
    EXPECT_EQ(NativeApplication::display_problem(), "");
}

TEST_F(ApplicationConformance, ALoopWhoseConditionHoldsReturnsAtOnce)
{
    int checks = 0;
    application->run_until([&] {
        ++checks;
        return true;
    });
    EXPECT_EQ(checks, 1);
}

// A modal window's loop runs inside the loop of the window that opened it. When the outer
// condition comes true first, the outer loop still returns only after the inner one.
TEST_F(ApplicationConformance, NestedLoopsReturnInnermostFirst)
{
    std::vector<std::string> order;
    bool outer_done = false;
    bool inner_done = false;
    driver->post([&] {
        order.push_back("inner starts");
        driver->post([&] {
            outer_done = true;
            order.push_back("outer condition holds");
            driver->post([&] { inner_done = true; });
        });
        application->run_until([&] { return inner_done; });
        order.push_back("inner returned");
    });
    application->run_until([&] { return outer_done; });
    order.push_back("outer returned");
    EXPECT_EQ(order, (std::vector<std::string>{"inner starts", "outer condition holds",
                                               "inner returned", "outer returned"}));
}

TEST_F(ApplicationConformance, AWakeFromAnotherThreadEndsAnIdleWait)
{
    std::atomic<bool> flag{false};
    std::thread waker([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        flag = true;
        application->wake();
    });
    application->run_until([&] { return flag.load(); });
    waker.join();
    EXPECT_TRUE(flag.load());
}

TEST_F(ApplicationConformance, AConditionThatThrowsLeavesTheLoopWithItsException)
{
    int checks = 0;
    driver->post([] {});
    EXPECT_THROW(application->run_until([&]() -> bool {
        if (++checks == 2) {
            throw std::runtime_error("condition failed");
        }
        return false;
    }),
                 std::runtime_error);
    EXPECT_EQ(checks, 2);

    bool done = false;
    driver->post([&] { done = true; });
    application->run_until([&] { return done; });
    EXPECT_TRUE(done);
}

TEST_F(ApplicationConformance, AFormWithAModalOwnerIsADialogOfItUntilItHasNone)
{
    FormEvents events;
    std::unique_ptr<NativeForm> owner = make_form(events, {50, 50, 400, 300});
    std::unique_ptr<NativeForm> dialog = make_form(events, {100, 100, 200, 150});
    show_active(*owner);
    dialog->set_modal_owner(owner.get());
    show_active(*dialog);
    EXPECT_TRUE(driver->is_dialog_of(*dialog, *owner));
    EXPECT_FALSE(driver->is_dialog_of(*owner, *dialog));
    dialog->set_visible(false);
    dialog->set_modal_owner(nullptr);
    EXPECT_FALSE(driver->is_dialog_of(*dialog, *owner));
}

TEST_F(ApplicationConformance, AWindowIconTheProgramDoesNotCarryIsRefusedByName)
{
    try {
        application->set_window_icon("NO_SUCH_ICON");
        ADD_FAILURE() << "no ResourceNotFoundError";
    } catch (const ResourceNotFoundError& e) {
        EXPECT_NE(std::string(e.what()).find("NO_SUCH_ICON"), std::string::npos) << e.what();
    }
}

// The screens are the platform's; whatever they are, a window on none of them is placed on
// the primary one, and windows placed by a work area are placed on a screen.
TEST_F(ApplicationConformance, TheScreenAndTheSystemColoursAreAnsweredForAnyQuestion)
{
    const NativeRect primary = application->work_area({0, 0, 1, 1});
    EXPECT_GT(primary.width, 0);
    EXPECT_GT(primary.height, 0);
    EXPECT_EQ(application->work_area({100000, 100000, 10, 10}), primary);
    EXPECT_GT(application->screen_pixels_per_inch(), 0);
    EXPECT_GE(application->form_frame_size().width, 0);
    EXPECT_GE(application->form_frame_size().height, 0);
    EXPECT_EQ(application->system_color(-1), 0u);
    EXPECT_EQ(application->system_color(31), 0u);
    EXPECT_EQ(application->system_color(15) & 0xFF000000u, 0u);
}

}  // namespace
}  // namespace conformance
