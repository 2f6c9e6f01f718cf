// ShowModal: the nested loop, what ends it, what it does to the other windows and to focus.
#include "application_fixture.h"
#include "controls/control_error.h"
#include "test_forms.h"

using namespace platform;
using namespace test_forms;

namespace {

class ModalDisplay : public ApplicationFixture {
protected:
    void SetUp() override
    {
        ApplicationFixture::SetUp();
        main = new TProbeForm(Application);
        main->SetBounds(0, 0, 300, 200);
        main_button = main->add_button("MainButton", "Record");
        other_button = main->add_button("OtherButton", "Record", 50);
        main->Show();
        ASSERT_TRUE(main->Focused());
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
    TButton* other_button = nullptr;
};

TEST_F(ModalDisplay, EndsWithTheModalResultSetInsideIt)
{
    TProbeForm* dialog = new_dialog();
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
        EXPECT_TRUE(dialog->Focused());
        EXPECT_FALSE(window(main).takes_input());
        click(main_button);  // ignored
        close_frame(dialog);
    });
    EXPECT_EQ(dialog->ShowModal(), mrCancel);
    EXPECT_TRUE(main->calls.empty());
    EXPECT_TRUE(window(main).takes_input());
    EXPECT_TRUE(main->Focused());
    EXPECT_TRUE(main_button->Focused());
    click(main_button);
    EXPECT_EQ(main->calls, std::vector<std::string>{"Record"});
}

// The form behind lets go of its focused control while it takes no input, as toolkits do;
// the modal display gives the focus back to that control, not to the first in tab order.
TEST_F(ModalDisplay, TheControlFocusedBeforeHasTheFocusAgainAfter)
{
    other_button->SetFocus();
    TProbeForm* dialog = new_dialog();
    post([&] {
        EXPECT_FALSE(other_button->Focused());
        dialog->SetModalResult(mrOk);
    });
    EXPECT_EQ(dialog->ShowModal(), mrOk);
    EXPECT_TRUE(other_button->Focused());
    EXPECT_FALSE(main_button->Focused());
}

// Shown modally, a form is a modal dialog of the form that had the focus, and an ordinary
// window again once the display ends.
TEST_F(ModalDisplay, TheDialogIsOwnedByTheFormThatHadTheFocus)
{
    TProbeForm* dialog = new_dialog();
    post([&] {
        EXPECT_EQ(window(dialog).modal_owner(), &window(main));
        dialog->SetModalResult(mrOk);
    });
    EXPECT_EQ(dialog->ShowModal(), mrOk);
    EXPECT_EQ(window(dialog).modal_owner(), nullptr);
}

// The windows below take input again before the modal one hides: a window system hands the
// activation to the next window that takes input, which would otherwise be none of the
// program's, and the activation would leave the program and come back.
TEST_F(ModalDisplay, TheOtherWindowsTakeInputBeforeTheModalOneHides)
{
    TProbeForm* dialog = new_dialog();
    post([&] { dialog->SetModalResult(mrOk); });
    const std::size_t before = backend().call_log().size();
    EXPECT_EQ(dialog->ShowModal(), mrOk);

    const auto& log = backend().call_log();
    const auto last_on = [&](const test_backend::TestWindow& of, const char* call) {
        std::size_t found = log.size();
        for (std::size_t i = before; i < log.size(); ++i) {
            if (log[i].window == &of && log[i].name == call) {
                found = i;
            }
        }
        return found;
    };
    const std::size_t main_enabled = last_on(window(main), "set_enabled");
    const std::size_t dialog_hidden = last_on(window(dialog), "set_visible");
    ASSERT_LT(main_enabled, log.size());
    ASSERT_LT(dialog_hidden, log.size());
    EXPECT_LT(main_enabled, dialog_hidden);
    EXPECT_TRUE(window(main).takes_input());
    EXPECT_FALSE(window(dialog).shown());
}

// An event loop that fails (the window system's error) ends the display as closing it does,
// on the exception's way out: the window can be shown modally again.
TEST_F(ModalDisplay, ALoopThatFailsGivesEverythingBackOnTheWayOut)
{
    other_button->SetFocus();
    TProbeForm* dialog = new_dialog();
    post([] { throw Exception("the event loop failed"); });
    EXPECT_THROW(dialog->ShowModal(), Exception);
    EXPECT_FALSE(dialog->is_modal());
    EXPECT_FALSE(window(dialog).shown());
    EXPECT_EQ(window(dialog).modal_owner(), nullptr);
    EXPECT_TRUE(window(main).takes_input());
    EXPECT_TRUE(other_button->Focused());

    post([&] { dialog->SetModalResult(mrOk); });
    EXPECT_EQ(dialog->ShowModal(), mrOk);
}

// The window system asks a form that takes no input to close all the same; it stays.
TEST_F(ModalDisplay, AFormThatTakesNoInputIgnoresItsFramesCloseButton)
{
    TProbeForm* dialog = new_dialog();
    post([&] {
        close_frame(main);
        EXPECT_TRUE(main->GetVisible());
        dialog->SetModalResult(mrOk);
    });
    EXPECT_EQ(dialog->ShowModal(), mrOk);

    main->SetEnabled(false);
    close_frame(main);
    EXPECT_TRUE(main->GetVisible());
    main->SetEnabled(true);
    close_frame(main);
    EXPECT_FALSE(main->GetVisible());
}

TEST_F(ModalDisplay, AButtonWithAModalResultClosesItsWindow)
{
    TProbeForm* dialog = new_dialog();
    auto* ok = static_cast<TButton*>(dialog->FindComponent("DialogButton"));
    ok->SetModalResult(mrOk);
    post([&] { click(ok); });
    EXPECT_EQ(dialog->ShowModal(), mrOk);
    EXPECT_EQ(dialog->calls, std::vector<std::string>{"Record"});  // its OnClick ran too
}

TEST_F(ModalDisplay, RefusesAVisibleWindowAndASecondModalDisplay)
{
    TProbeForm* dialog = new_dialog();
    dialog->Show();
    EXPECT_THROW(dialog->ShowModal(), ControlError);
    dialog->Hide();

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
    post([&] { click(button); });
    EXPECT_EQ(dialog->ShowModal(), mrCancel);
    EXPECT_EQ(Application->ComponentCount(), 1);
    EXPECT_TRUE(window(main).takes_input());
    EXPECT_TRUE(main_button->Focused());
}

TEST_F(ModalDisplay, AModalWindowCanOpenAnother)
{
    TProbeForm* outer = new_dialog();
    TProbeForm* inner = new_dialog();
    auto* outer_button = static_cast<TButton*>(outer->FindComponent("DialogButton"));
    post([&] {
        EXPECT_TRUE(outer->Focused());
        post([&] {
            EXPECT_TRUE(inner->is_modal() && outer->is_modal());
            EXPECT_FALSE(window(outer).takes_input());
            EXPECT_FALSE(window(main).takes_input());
            EXPECT_EQ(window(inner).modal_owner(), &window(outer));
            close_frame(inner);
        });
        EXPECT_EQ(inner->ShowModal(), mrCancel);
        EXPECT_TRUE(window(outer).takes_input());
        EXPECT_FALSE(window(main).takes_input());
        EXPECT_TRUE(outer->Focused());
        EXPECT_TRUE(outer_button->Focused());
        outer->SetModalResult(mrOk);
    });
    EXPECT_EQ(outer->ShowModal(), mrOk);
    EXPECT_TRUE(window(main).takes_input());
}

TEST_F(ModalDisplay, AnExceptionFromAHandlerIsShownAndTheLoopGoesOn)
{
    TProbeForm* dialog = new_dialog();
    auto* button = static_cast<TButton*>(dialog->FindComponent("DialogButton"));
    button->SetOnClick(Event{dialog, dialog->ClassType().find_method("Throw")});
    post([&] {
        click(button);
        EXPECT_EQ(take_shown(), std::vector<std::string>{"boom in a handler"});
        EXPECT_TRUE(dialog->is_modal());
        dialog->SetModalResult(mrOk);
    });
    EXPECT_EQ(dialog->ShowModal(), mrOk);
}

}  // namespace
