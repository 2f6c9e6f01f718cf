// The program's two windows, built from the descriptions the program carries and driven
// through the test backend as a user drives them.
#include "Unit1.h"
#include "Unit2.h"
#include "application_fixture.h"

using namespace platform;

namespace {

// Plain ASCII, so the same bytes can be compared with both the caption's own bytes and the
// window's UTF-8 text.
const char initial_caption[] = "hi~~~~~~~~~~~~~~~~~~~~````";
// UTF-8 form of the text the label holds in Big5: five characters of three bytes each here,
// against two bytes each in the caption.
const char test_text_utf8[] = "\xE6\xA8\x99\xE7\xB1\xA4\xE4\xB8\x80\xE6\xB8\xAC\xE8\xA9\xA6";

// Fixture that starts each test with Form1 created, shown and focused. A test opens the secondary
// window through Form1's button, or builds a TForm2 itself.
class ProgramWindows : public ApplicationFixture {
protected:
    void SetUp() override
    {
        ApplicationFixture::SetUp();
        Application->Initialize();
        Application->CreateForm(&Form1);
        Form1->Show();
        // A fatal failure here makes the framework skip the test body, so no test runs against a
        // main window without focus. TearDown still runs.
        ASSERT_TRUE(Form1->Focused());
    }

    void TearDown() override
    {
        // Form1 is a global, so it is cleared to keep the next test from seeing a pointer to a
        // destroyed form.
        Form1 = nullptr;  // the application object destroys it
        ApplicationFixture::TearDown();
    }

    // Returns null when no TForm2 is open. The loop goes on after a match so that a second one is
    // reported; in that case the last one found is returned.
    static TForm2* open_secondary_window()
    {
        TForm2* found = nullptr;
        for (TForm* form : Application->Forms()) {
            if (auto* second = dynamic_cast<TForm2*>(form)) {
                EXPECT_EQ(found, nullptr) << "more than one secondary window";
                found = second;
            }
        }
        return found;
    }

    static int secondary_window_count()
    {
        int count = 0;
        for (TForm* form : Application->Forms()) {
            count += dynamic_cast<TForm2*>(form) != nullptr;
        }
        return count;
    }

    // Clicks Form1's Button1 and runs `inside` within the modal display it opens.
    void click_main_button_and(std::function<void(TForm2*)> inside)
    {
        // Set first in the posted function, so a missing window is reported as such and not as a
        // click that opened nothing.
        bool ran = false;
        // Queued before the click because the click returns only when the modal display ends. The
        // captured references stay alive for that time.
        post([&] {
            ran = true;
            TForm2* second = open_secondary_window();
            ASSERT_NE(second, nullptr);
            inside(second);
            // `inside` may have closed the window itself, and `second` would then point to a
            // destroyed form. Otherwise closing it here ends the modal display and lets the click
            // return.
            if (open_secondary_window()) {
                close_frame(second);
            }
        });
        click(Form1->Button1);
        EXPECT_TRUE(ran) << "the click opened no modal display";
    }
};

TEST_F(ProgramWindows, MainWindowIsLaidOutAsItsDescriptionSays)
{
    EXPECT_EQ(Application->MainForm(), Form1);
    EXPECT_EQ(Form1->GetName(), "Form1");
    EXPECT_EQ(Form1->GetCaption().bytes(), "Form1");
    EXPECT_EQ(Form1->native()->text_utf8(), "Form1");
    // A form that does not fit its screen is moved when shown, so these numbers need a screen
    // reaching at least 616 across (280 + 336) and 651 down (436 + 215).
    EXPECT_EQ(Form1->native()->bounds(), (NativeRect{280, 436, 336, 215}));
    EXPECT_EQ(Form1->GetColor(), clBtnFace);
    EXPECT_EQ(Form1->GetFont()->GetHeight(), -11);
    EXPECT_EQ(Form1->GetFont()->GetName().bytes(), "MS Sans Serif");

    ASSERT_NE(Form1->Button1, nullptr);
    // The field must hold the very component that the name finds, which shows that loading bound
    // it.
    EXPECT_EQ(Form1->Button1, Form1->FindComponent("Button1"));
    EXPECT_EQ(Form1->Button1->native()->bounds(), (NativeRect{112, 40, 105, 41}));
    EXPECT_EQ(Form1->Button1->native()->text_utf8(), "Button1");
    EXPECT_EQ(Form1->Button1->GetTabOrder(), 0);
    EXPECT_EQ(Form1->first_focusable(), Form1->Button1);
    EXPECT_TRUE(Form1->Button1->Focused());
    EXPECT_EQ(Form1->ComponentCount(), 1);
}

TEST_F(ProgramWindows, ButtonOpensAModalSecondaryWindowThatSetsTheTestText)
{
    click_main_button_and([&](TForm2* second) {
        EXPECT_TRUE(second->is_modal());
        EXPECT_EQ(second->Owner(), Application);
        EXPECT_EQ(second->native()->bounds(), (NativeRect{478, 146, 466, 169}));
        EXPECT_EQ(second->native()->text_utf8(), "Form2");
        EXPECT_EQ(second->Label1->native()->text_utf8(), initial_caption);
        // Only the corner is compared, so a change in the label's size with its text or font does
        // not fail the test.
        EXPECT_EQ(second->Label1->native()->bounds().left, 88);
        EXPECT_EQ(second->Label1->native()->bounds().top, 24);
        EXPECT_EQ(second->Button1->native()->bounds(), (NativeRect{336, 112, 65, 25}));
        EXPECT_EQ(second->first_focusable(), second->Button1);
        EXPECT_TRUE(second->Focused());
        EXPECT_TRUE(second->Button1->Focused());
        EXPECT_FALSE(window(Form1).takes_input());
        EXPECT_EQ(window(second).modal_owner(), &window(Form1));

        // The main window takes no input meanwhile.
        click(Form1->Button1);
        // Had the click reached Button1, a second TForm2 would be counted here.
        EXPECT_EQ(secondary_window_count(), 1);

        click(second->Button1);
        EXPECT_EQ(second->Label1->native()->text_utf8(), test_text_utf8);
        EXPECT_EQ(second->Label1->GetCaption().code_page(), CP_Big5);
        // A second press sets the same text again; it does not switch back to the initial caption.
        click(second->Button1);
        EXPECT_EQ(second->Label1->native()->text_utf8(), test_text_utf8);
        EXPECT_TRUE(second->native()->is_visible());
        // The button leaves the modal result unset, so pressing it does not end the display; the
        // helper closes the window afterwards.
        EXPECT_EQ(second->GetModalResult(), mrNone);
    });
    // Closed and destroyed; the application owns the main window only, which works again.
    EXPECT_EQ(secondary_window_count(), 0);
    EXPECT_EQ(Application->ComponentCount(), 1);
    EXPECT_TRUE(window(Form1).takes_input());
    EXPECT_TRUE(Form1->Focused());
    EXPECT_TRUE(Form1->Button1->Focused());
}

TEST_F(ProgramWindows, EachOpeningBuildsAFreshWindowWithTheInitialCaption)
{
    TForm2* first = nullptr;
    click_main_button_and([&](TForm2* second) {
        first = second;
        // Changes the first window's label, so a caption carried over to the next opening would
        // show below.
        click(second->Button1);
        EXPECT_EQ(second->Label1->native()->text_utf8(), test_text_utf8);
    });
    click_main_button_and([&](TForm2* second) {
        EXPECT_EQ(second->Label1->native()->text_utf8(), initial_caption);
        EXPECT_EQ(second->Label1->GetCaption().bytes(), initial_caption);
        (void)first;
    });
    EXPECT_EQ(secondary_window_count(), 0);
}

TEST_F(ProgramWindows, KeyboardWorksTheFocusedButtons)
{
    // Space on the main window's focused button opens the secondary window; Space and
    // Enter there press its button.
    bool ran = false;
    // Same order as in click_main_button_and: the key press below returns only after this function
    // has closed the window.
    post([&] {
        ran = true;
        TForm2* second = open_secondary_window();
        ASSERT_NE(second, nullptr);
        // Keys go to the focused control, so the presses below mean nothing unless Button1 has the
        // focus.
        ASSERT_TRUE(second->Button1->Focused());
        backend().press(test_backend::TestApplication::Key::Space);
        EXPECT_EQ(second->Label1->native()->text_utf8(), test_text_utf8);
        backend().press(test_backend::TestApplication::Key::Enter);
        EXPECT_EQ(second->Label1->native()->text_utf8(), test_text_utf8);
        close_frame(second);
    });
    backend().press(test_backend::TestApplication::Key::Space);
    EXPECT_TRUE(ran);
    EXPECT_EQ(secondary_window_count(), 0);
}

TEST_F(ProgramWindows, SetLabelTestCaptionSetsTheTestTextOnTheGivenWindow)
{
    // Application is the owner, yet the pointer deletes the form. This relies on a destroyed
    // component leaving its owner's list, which the count of 1 at the end confirms: only Form1
    // remains.
    std::unique_ptr<TForm2> second(new TForm2(Application));
    SetLabelTestCaption(second.get());
    // The caption keeps the Big5 bytes, ten for five characters, while the window gets the same
    // text converted to UTF-8.
    EXPECT_EQ(second->Label1->GetCaption().bytes(), "\xBC\xD0\xC5\xD2\xA4\x40\xB4\xFA\xB8\xD5");
    EXPECT_EQ(second->Label1->native()->text_utf8(), test_text_utf8);
    second.reset();
    EXPECT_EQ(Application->ComponentCount(), 1);
}

TEST_F(ProgramWindows, WindowClassesAreBindableByName)
{
    // Every class a description names can be found, and each window class publishes what
    // its description binds.
    const ClassInfo& form1 = TForm1::static_class();
    const ClassInfo& form2 = TForm2::static_class();
    EXPECT_TRUE(form1.is_derived_from(TForm::static_class()));
    EXPECT_NE(form1.find_field("Button1"), nullptr);
    EXPECT_NE(form1.find_method("Button1Click"), nullptr);
    // Fatal on a mismatch because the next lines index the first two entries. Their order is
    // checked too: Label1, then Button1.
    ASSERT_EQ(form2.all_fields().size(), 2u);
    EXPECT_EQ(form2.all_fields()[0]->name, "Label1");
    EXPECT_EQ(form2.all_fields()[1]->name, "Button1");
    EXPECT_NE(form2.find_method("Button1Click"), nullptr);
}

}  // namespace
