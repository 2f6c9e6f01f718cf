// ShowModal: the nested loop, what ends it, what it does to the other windows and to focus.
#include <QTest>

#include "../forms/application_fixture.h"
#include "platform/controls/control_error.h"
#include "test_forms.h"

using namespace platform;
using namespace test_forms;

namespace {

// Each test queues its steps with post() and then blocks in ShowModal(), so the steps run from the
// nested loop while the checks after the call see what the loop left behind. SetUp shows and
// activates a main window whose button tells whether input gets through, and new_dialog supplies
// further windows, still hidden. A queued step has to end the loop itself, by a modal result, a
// close or a destruction, or the test would hang.
class ModalDisplay : public ApplicationFixture {
protected:
    void SetUp() override
    {
        // The base constructs the TApplication, so it runs before any form is made with
        // Application as its owner.
        ApplicationFixture::SetUp();
        main = new TProbeForm(Application);
        main->SetBounds(0, 0, 300, 200);
        main_button = main->add_button("MainButton", "Record");
        main->Show();
        ASSERT_TRUE(wait_until_active(main));
    }

    TProbeForm* new_dialog()
    {
        auto* dialog = new TProbeForm(Application);
        dialog->SetBounds(50, 50, 200, 150);
        dialog->add_button("DialogButton", "Record");
        return dialog;
    }

    TProbeForm* main = nullptr;
    TButton* main_button = nullptr;
};

TEST_F(ModalDisplay, EndsWithTheModalResultSetInsideIt)
{
    TProbeForm* dialog = new_dialog();
    // Captures by reference hold because ShowModal does not return until this step has set the
    // result.
    post([&] { dialog->SetModalResult(mrOk); });
    EXPECT_EQ(dialog->ShowModal(), mrOk);
    EXPECT_FALSE(dialog->native()->is_visible());
    EXPECT_FALSE(dialog->is_modal());
}

TEST_F(ModalDisplay, ClosingTheFrameEndsWithCancelAndGivesEverythingBack)
{
    TProbeForm* dialog = new_dialog();
    post([&] {
        EXPECT_TRUE(dialog->is_modal());
        EXPECT_FALSE(widget(main)->isEnabled());
        QTest::mouseClick(widget(main_button), Qt::LeftButton);  // ignored
        widget(dialog)->close();
    });
    EXPECT_EQ(dialog->ShowModal(), mrCancel);
    // The click made while the window was disabled left no record; the click below leaves exactly
    // one, which shows that the handler itself works.
    EXPECT_TRUE(main->calls.empty());
    EXPECT_TRUE(widget(main)->isEnabled());
    EXPECT_TRUE(wait_until_active(main));
    EXPECT_TRUE(main_button->Focused());
    QTest::mouseClick(widget(main_button), Qt::LeftButton);
    EXPECT_EQ(main->calls, std::vector<std::string>{"Record"});
}

TEST_F(ModalDisplay, AButtonWithAModalResultClosesItsWindow)
{
    TProbeForm* dialog = new_dialog();
    auto* ok = static_cast<TButton*>(dialog->FindComponent("DialogButton"));
    ok->SetModalResult(mrOk);
    post([&] { QTest::mouseClick(widget(ok), Qt::LeftButton); });
    EXPECT_EQ(dialog->ShowModal(), mrOk);
    EXPECT_EQ(dialog->calls, std::vector<std::string>{"Record"});  // its OnClick ran too
}

TEST_F(ModalDisplay, RefusesAVisibleWindowAndASecondModalDisplay)
{
    TProbeForm* dialog = new_dialog();
    dialog->Show();
    EXPECT_THROW(dialog->ShowModal(), ControlError);
    // Hidden again, or the ShowModal further down would be refused for the same reason.
    dialog->Hide();

    // Without this flag the test would also pass if the second call simply returned, since the
    // check on the message sits in the catch block.
    bool refused = false;
    post([&] {
        try {
            dialog->ShowModal();
        } catch (const ControlError& e) {
            refused = true;
            EXPECT_EQ(std::string(e.what()), "'' is shown modally already");
        }
        dialog->SetModalResult(mrOk);
    });
    EXPECT_EQ(dialog->ShowModal(), mrOk);
    EXPECT_TRUE(refused);
}

TEST_F(ModalDisplay, AWindowDestroyedInsideItsOwnLoopEndsItWithCancel)
{
    TProbeForm* dialog = new_dialog();
    auto* button = static_cast<TButton*>(dialog->FindComponent("DialogButton"));
    button->SetOnClick(Event{dialog, dialog->ClassType().find_method("DeleteSelf")});
    post([&] { QTest::mouseClick(widget(button), Qt::LeftButton); });
    EXPECT_EQ(dialog->ShowModal(), mrCancel);
    // Application owned two forms, main and the dialog; one is left. Both dialog and button dangle
    // by now, so the checks stay with Application and main.
    EXPECT_EQ(Application->ComponentCount(), 1);
    EXPECT_TRUE(widget(main)->isEnabled());
}

TEST_F(ModalDisplay, AModalWindowCanOpenAnother)
{
    TProbeForm* outer = new_dialog();
    TProbeForm* inner = new_dialog();
    auto* outer_button = static_cast<TButton*>(outer->FindComponent("DialogButton"));
    post([&] {
        EXPECT_TRUE(wait_until_active(outer));
        // Queued before inner->ShowModal() blocks, so it runs in the inner loop, with both windows
        // modal.
        post([&] {
            EXPECT_TRUE(inner->is_modal() && outer->is_modal());
            EXPECT_FALSE(widget(outer)->isEnabled());
            EXPECT_FALSE(widget(main)->isEnabled());
            widget(inner)->close();
        });
        EXPECT_EQ(inner->ShowModal(), mrCancel);
        EXPECT_TRUE(widget(outer)->isEnabled());
        // Ending the inner loop enables only outer; main stays disabled until the outer loop ends
        // too.
        EXPECT_FALSE(widget(main)->isEnabled());
        EXPECT_TRUE(wait_until_active(outer));
        EXPECT_TRUE(outer_button->Focused());
        outer->SetModalResult(mrOk);
    });
    EXPECT_EQ(outer->ShowModal(), mrOk);
    EXPECT_TRUE(widget(main)->isEnabled());
}

TEST_F(ModalDisplay, AnExceptionFromAHandlerIsShownAndTheLoopGoesOn)
{
    TProbeForm* dialog = new_dialog();
    auto* button = static_cast<TButton*>(dialog->FindComponent("DialogButton"));
    button->SetOnClick(Event{dialog, dialog->ClassType().find_method("Throw")});
    post([&] {
        QTest::mouseClick(widget(button), Qt::LeftButton);
        // Taking the message also empties the list, which TearDown would otherwise report as a
        // failure.
        EXPECT_EQ(take_shown(), std::vector<std::string>{"boom in a handler"});
        EXPECT_TRUE(dialog->is_modal());
        dialog->SetModalResult(mrOk);
    });
    EXPECT_EQ(dialog->ShowModal(), mrOk);
}

}  // namespace
