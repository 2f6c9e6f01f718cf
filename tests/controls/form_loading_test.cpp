// A window class's constructor loads its description and then makes its native windows once,
// in their final state; bad or missing descriptions throw from it and leave nothing behind.
#include <algorithm>

#include "application_fixture.h"
#include "controls/control_error.h"
#include "description/form_error.h"
#include "description/text_reader.h"
#include "loading/component_loader.h"
#include "objects/class_registry.h"
#include "resources/resource_not_found_error.h"
#include "test_forms.h"

using namespace platform;
using namespace test_forms;

namespace {

using FormLoading = ApplicationFixture;

// What changes a window's state after it is made; asking for its place in the tab order or
// for the focus does not.
bool changed_since_made(const test_backend::TestWindow& window)
{
    return std::any_of(window.calls().begin(), window.calls().end(), [](const std::string& call) {
        return call != "set_tab_order_after" && call != "set_focus" && call != "activate";
    });
}

TEST_F(FormLoading, BadDescriptionsThrowFromTheConstructorAndLeaveNothing)
{
    try {
        new TBrokenForm(Application);
        FAIL() << "constructed";
    } catch (const FormError& e) {
        EXPECT_EQ(e.kind(), FormError::Kind::LengthPastEnd);
        EXPECT_EQ(e.location(), Location(StreamLocation{"resource TBROKENFORM", 0x24}));
        EXPECT_STREQ(
            e.what(),
            "resource TBROKENFORM: offset 0x24: string length 20 exceeds the 5 bytes left");
    }
    try {
        new TUnboundForm(Application);
        FAIL() << "constructed";
    } catch (const FormError& e) {
        EXPECT_EQ(e.kind(), FormError::Kind::UnknownHandler);
        EXPECT_EQ(e.component(), "Button1");
        EXPECT_EQ(e.property(), "OnClick");
    }
    try {
        new TMissingForm(Application);
        FAIL() << "constructed";
    } catch (const ResourceNotFoundError& e) {
        EXPECT_STREQ(e.what(), "resource TMISSINGFORM: not found");
    }
    EXPECT_EQ(Application->ComponentCount(), 0);
    EXPECT_TRUE(Application->Forms().empty());
    EXPECT_EQ(NativeWindow::live_count(), 0);
}

// The window system refusing a window (out of resources, say) is an error of the
// constructor too: whichever window it refuses, the form, its controls and every native
// window made before go.
TEST_F(FormLoading, AWindowTheSystemRefusesLeavesNothingOfTheForm)
{
    for (int refused = 0; refused < 3; ++refused) {  // the form's, the label's, the button's
        SCOPED_TRACE(refused);
        backend().refuse_window(refused);
        EXPECT_THROW(new TScaledForm(Application), Exception);
        EXPECT_EQ(Application->ComponentCount(), 0);
        EXPECT_TRUE(Application->Forms().empty());
        EXPECT_EQ(NativeWindow::live_count(), 0);
    }
    auto* form = new TScaledForm(Application);
    EXPECT_NE(form->Button1->native(), nullptr);
}

// The description is laid out for 120 pixels per inch and the screen has 96: the layout
// scales before any native window is made, so each is made where it ends up.
TEST_F(FormLoading, ALayoutForAnotherResolutionIsScaledBeforeItsWindowsAreMade)
{
    ASSERT_EQ(Application->native().screen_pixels_per_inch(), 96);
    ASSERT_EQ(Application->native().form_frame_size(), (NativeSize{8, 31}));
    auto* form = new TScaledForm(Application);
    EXPECT_EQ(form->GetPixelsPerInch(), 96);
    EXPECT_EQ(form->GetFont()->GetHeight(), -12);
    // The position stays; the client area (the outer size less the 8 x 31 frame) scales,
    // as the outer size would if the frame were none: the larger of the two is taken.
    EXPECT_EQ(window(form).made_with().bounds, (NativeRect{10, 20, 322, 246}));
    EXPECT_EQ(window(form->Button1).made_with().bounds, (NativeRect{32, 96, 80, 24}));
    // In the form's scaled font: six characters of 12 pixels, 6 pixels wide each.
    EXPECT_EQ(window(form->Label1).made_with().bounds, (NativeRect{80, 40, 36, 15}));
    EXPECT_EQ(window(form->Label1).made_with().font.pixel_height, 12);
    for (const TControl* control :
         {static_cast<TControl*>(form), static_cast<TControl*>(form->Label1),
          static_cast<TControl*>(form->Button1)}) {
        SCOPED_TRACE(control->GetName());
        EXPECT_FALSE(changed_since_made(window(control)));
    }
}

TEST_F(FormLoading, ALayoutForTheScreensResolutionIsLeftAsItIs)
{
    backend().set_screen_pixels_per_inch(120);
    auto* form = new TScaledForm(Application);
    EXPECT_EQ(window(form).made_with().bounds, (NativeRect{10, 20, 400, 300}));
    EXPECT_EQ(window(form->Button1).made_with().bounds, (NativeRect{40, 120, 100, 30}));
    EXPECT_EQ(form->GetFont()->GetHeight(), -15);
}

// A description names a control by its class name; each one the forms may name comes out
// of a load as a control of that class on the form. A class registered under the wrong
// name, or one that is not a control, fails here.
TEST_F(FormLoading, EveryClassADescriptionMayNameIsCreatedOnTheForm)
{
    for (const char* class_name : {"TButton", "TLabel"}) {
        SCOPED_TRACE(class_name);
        auto* form = new TForm(Application);
        Node child;
        child.class_name = class_name;
        child.name = "Control1";
        Node tree;
        tree.class_name = "TForm";
        tree.name = "Form9";
        tree.children.push_back(child);
        load_component(*form, tree, loadable_classes());
        auto* control = dynamic_cast<TControl*>(form->FindComponent("Control1"));
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->ClassName(), class_name);
        EXPECT_EQ(control->GetParent(), form);
        EXPECT_EQ(window(control).parent(), &window(form));
        delete form;
    }
}

// The loader keeps each TabOrder until the whole description is in, then orders the
// children once: each ends with the order written for it, which setting them one at a time
// in this order would not give (that gives B, A, C). Their native windows are made in that
// order, which puts them in the native tab order so.
TEST_F(FormLoading, TabOrdersFromADescriptionApplyOnceItHasLoaded)
{
    auto* form = new TProbeForm(Application);
    load_component(*form,
                   read_form_text("object Probe: TProbeForm\n"
                                  "  object A: TButton\n    TabOrder = 2\n  end\n"
                                  "  object C: TButton\n    TabOrder = 1\n  end\n"
                                  "  object B: TButton\n    TabOrder = 0\n  end\n"
                                  "  object D: TButton\n  end\n"
                                  "end\n",
                                  "probe.form"),
                   loadable_classes());
    auto* a = static_cast<TWinControl*>(form->FindComponent("A"));
    auto* b = static_cast<TWinControl*>(form->FindComponent("B"));
    auto* c = static_cast<TWinControl*>(form->FindComponent("C"));
    auto* d = static_cast<TWinControl*>(form->FindComponent("D"));
    EXPECT_EQ(b->GetTabOrder(), 0);
    EXPECT_EQ(c->GetTabOrder(), 1);
    EXPECT_EQ(a->GetTabOrder(), 2);
    EXPECT_EQ(d->GetTabOrder(), 3);  // without an order of its own, after those before it
    EXPECT_EQ(window(form).tab_order(), (std::vector<test_backend::TestControl*>{
                                            &window(b), &window(c), &window(a), &window(d)}));
    EXPECT_FALSE(form->is_loading() || a->is_loading());

    // Set in code once on the screen, an order goes to the native tab order at once.
    d->SetTabOrder(0);
    EXPECT_EQ(window(form).tab_order(), (std::vector<test_backend::TestControl*>{
                                            &window(d), &window(b), &window(c), &window(a)}));
}

// A description that gives no size gets usable ones: a window with room for its title and
// controls, a button of a button's size, a label as large as its text. Sizes it gives win.
TEST_F(FormLoading, WhatADescriptionLeavesUnsizedGetsTheSizeUsersExpect)
{
    auto* form = new TProbeForm(Application);
    load_component(*form,
                   read_form_text("object Probe: TProbeForm\n"
                                  "  object Plain: TButton\n  end\n"
                                  "  object Sized: TButton\n    Width = 120\n  end\n"
                                  "  object Note: TLabel\n    Caption = 'a note'\n  end\n"
                                  "end\n",
                                  "probe.form"),
                   loadable_classes());
    EXPECT_EQ(window(form).made_with().bounds.width, TForm::default_width);
    EXPECT_EQ(window(form).made_with().bounds.height, TForm::default_height);
    EXPECT_GE(TForm::default_width, 400);
    EXPECT_GE(TForm::default_height, 300);
    auto* plain = static_cast<TButton*>(form->FindComponent("Plain"));
    auto* sized = static_cast<TButton*>(form->FindComponent("Sized"));
    EXPECT_EQ(window(plain).made_with().bounds, (NativeRect{0, 0, 75, 25}));
    EXPECT_EQ(window(sized).made_with().bounds, (NativeRect{0, 0, 120, 25}));
    auto* note = static_cast<TLabel*>(form->FindComponent("Note"));
    EXPECT_EQ(window(note).made_with().bounds.width, 30);  // six characters, 5 pixels each
    delete form;
}

// Shown, a form focuses its first control in tab order that is a tab stop, passing over one
// that is not, though that one could take the focus.
TEST_F(FormLoading, AShownFormFocusesItsFirstTabStop)
{
    auto* form = new TProbeForm(Application);
    load_component(*form,
                   read_form_text("object Probe: TProbeForm\n"
                                  "  object First: TButton\n    TabStop = False\n  end\n"
                                  "  object Second: TButton\n    Top = 40\n  end\n"
                                  "end\n",
                                  "probe.form"),
                   loadable_classes());
    auto* first = static_cast<TWinControl*>(form->FindComponent("First"));
    auto* second = static_cast<TWinControl*>(form->FindComponent("Second"));
    form->Show();
    EXPECT_TRUE(second->Focused());
    EXPECT_FALSE(first->Focused());
    EXPECT_TRUE(first->CanFocus());
}

// A loaded control's native window is made once the description is in, with everything it
// gave: place, caption, enabled and visible state; the form shows the visible ones with it.
// One added to the form once shown appears at once.
TEST_F(FormLoading, LoadedControlsAreMadeAsTheirDescriptionSaysAndAppearWithTheirForm)
{
    auto* form = new TProbeForm(Application);
    load_component(*form,
                   read_form_text("object Probe: TProbeForm\n"
                                  "  object Shown: TButton\n    Left = 8\n    Top = 9\n"
                                  "    Width = 75\n    Height = 25\n    Caption = 'Shown'\n  end\n"
                                  "  object Hidden: TButton\n    Visible = False\n  end\n"
                                  "  object Off: TButton\n    Enabled = False\n  end\n"
                                  "  object Note: TLabel\n    Caption = 'a note'\n  end\n"
                                  "end\n",
                                  "probe.form"),
                   loadable_classes());
    auto* shown = static_cast<TButton*>(form->FindComponent("Shown"));
    auto* hidden = static_cast<TButton*>(form->FindComponent("Hidden"));
    auto* off = static_cast<TButton*>(form->FindComponent("Off"));
    auto* note = static_cast<TLabel*>(form->FindComponent("Note"));
    EXPECT_EQ(window(shown).made_with().bounds, (NativeRect{8, 9, 75, 25}));
    EXPECT_EQ(window(shown).made_with().text.bytes(), "Shown");
    EXPECT_TRUE(window(shown).made_with().enabled);
    EXPECT_FALSE(window(hidden).made_with().visible);
    EXPECT_FALSE(window(off).made_with().enabled);
    EXPECT_EQ(window(note).made_with().text.bytes(), "a note");
    EXPECT_EQ(note->GetWidth(), 30);  // six characters of the 11-pixel font, 5 pixels each
    for (const TControl* control : {static_cast<TControl*>(shown), static_cast<TControl*>(hidden),
                                    static_cast<TControl*>(off), static_cast<TControl*>(note)}) {
        SCOPED_TRACE(control->GetName());
        EXPECT_FALSE(changed_since_made(window(control)));
    }

    form->Show();
    EXPECT_TRUE(shown->native()->is_visible());
    EXPECT_FALSE(hidden->native()->is_visible());
    EXPECT_TRUE(note->native()->is_visible());
    EXPECT_FALSE(window(off).takes_input());
    EXPECT_TRUE(window(shown).takes_input());

    auto* late = new TButton(form);
    late->SetParent(form);
    EXPECT_TRUE(late->native()->is_visible());
}

// A form built in code has nothing to load: it makes its windows when it is first shown,
// each as the code left it.
TEST_F(FormLoading, AFormBuiltInCodeMakesItsWindowsWhenFirstShown)
{
    auto* form = new TProbeForm(Application);
    form->SetBounds(30, 40, 300, 200);
    form->SetCaption("built in code");
    TButton* button = form->add_button("Button1", "Record");
    button->SetCaption("OK");
    EXPECT_EQ(form->native(), nullptr);
    EXPECT_EQ(button->native(), nullptr);
    EXPECT_FALSE(button->CanFocus());

    form->Show();
    ASSERT_NE(button->native(), nullptr);
    EXPECT_EQ(window(form).made_with().bounds, (NativeRect{30, 40, 300, 200}));
    EXPECT_EQ(window(form).made_with().text.bytes(), "built in code");
    EXPECT_EQ(window(button).made_with().bounds, (NativeRect{10, 10, 80, 25}));
    EXPECT_EQ(window(button).made_with().text.bytes(), "OK");
    EXPECT_TRUE(button->Focused());
}

// The form's window goes first and takes its controls' along; theirs then only let go.
TEST_F(FormLoading, AFormsWindowGoesBeforeItsControlsAndTakesThemAlong)
{
    auto* form = new TProbeForm(Application);
    form->SetCaption("form");
    form->add_button("Button1", "Record")->SetCaption("button");
    auto* label = new TLabel(form);
    label->SetCaption("label");
    label->SetParent(form);
    form->Show();
    ASSERT_EQ(NativeWindow::live_count(), 3);
    delete form;
    EXPECT_EQ(NativeWindow::live_count(), 0);
    using Destroyed = test_backend::TestApplication::Destroyed;
    EXPECT_EQ(backend().destroyed(),
              (std::vector<Destroyed>{{"form", false}, {"button", true}, {"label", true}}));
}

// A button hears its clicks from the window system only once a click would do something:
// from the start with a handler, else once it is given one or a modal result.
TEST_F(FormLoading, AButtonListensForClicksOnlyOnceSomethingHandlesThem)
{
    auto* form = new TProbeForm(Application);
    TButton* handled = form->add_button("Handled", "Record");
    auto* quiet = new TButton(form);
    quiet->SetBounds(10, 40, 80, 25);
    quiet->SetParent(form);
    auto* closing = new TButton(form);
    closing->SetBounds(10, 70, 80, 25);
    closing->SetParent(form);
    form->Show();
    const auto listening = [](const TWinControl* button) {
        const std::vector<std::string>& calls = window(button).calls();
        return std::count(calls.begin(), calls.end(), "listen_for_clicks");
    };
    EXPECT_EQ(listening(handled), 1);
    EXPECT_EQ(listening(quiet), 0);
    EXPECT_EQ(listening(closing), 0);

    click(quiet);
    EXPECT_TRUE(form->calls.empty());
    quiet->SetOnClick(handled->GetOnClick());
    click(quiet);
    EXPECT_EQ(form->calls, (std::vector<std::string>{"Record"}));
    closing->SetModalResult(mrOk);
    EXPECT_EQ(listening(closing), 1);
    click(handled);
    EXPECT_EQ(form->calls.size(), 2u);
}

TEST_F(FormLoading, ALabelShowsEachNewCaptionAndTakesNoFocus)
{
    auto* form = new TProbeForm(Application);
    auto* label = new TLabel(form);
    label->SetParent(form);
    form->Show();
    label->SetCaption("first");
    EXPECT_EQ(label->native()->text_utf8(), "first");
    label->SetCaption(AnsiString("\xA4\x40", CP_Big5));
    EXPECT_EQ(label->native()->text_utf8(), "\xE4\xB8\x80");
    EXPECT_EQ(form->first_focusable(), nullptr);
    EXPECT_EQ(window(form).tab_order().size(), 0u);
}

// A caption is its bytes and their code page: the same bytes in another code page are
// another text, and only the same bytes in the same code page are the same text again.
TEST_F(FormLoading, ACaptionChangesWithItsCodePageAndNotForTheSameTextAgain)
{
    auto* form = new TProbeForm(Application);
    auto* label = new TLabel(form);
    label->SetParent(form);
    form->Show();
    auto text_sets = [&] {
        const std::vector<std::string>& calls = window(label).calls();
        return std::count(calls.begin(), calls.end(), "set_text");
    };
    label->SetCaption(AnsiString("\xA4\x40", CP_Latin1252));
    EXPECT_EQ(label->native()->text_utf8(), "\xC2\xA4@");  // ¤@
    const auto after_first = text_sets();

    label->SetCaption(AnsiString("\xA4\x40", CP_Big5));
    EXPECT_EQ(label->native()->text_utf8(), "\xE4\xB8\x80");  // 一
    EXPECT_EQ(label->GetCaption().code_page(), CP_Big5);
    EXPECT_EQ(text_sets(), after_first + 1);

    label->SetCaption(AnsiString("\xA4\x40", CP_Big5));
    EXPECT_EQ(text_sets(), after_first + 1);
}

TEST_F(FormLoading, AnAutoSizedLabelFitsItsTextAndAFixedOneKeepsItsSize)
{
    auto* form = new TProbeForm(Application);
    auto* label = new TLabel(form);
    label->SetBounds(5, 6, 10, 10);
    label->SetParent(form);
    form->Show();
    // The 36 characters in the 11-pixel font measure 5 by 13 pixels each.
    label->SetCaption("a caption much wider than ten pixels");
    EXPECT_EQ(label->native()->bounds(), (NativeRect{5, 6, 180, 13}));
    label->GetFont()->SetHeight(-30);
    EXPECT_EQ(label->native()->bounds(), (NativeRect{5, 6, 540, 37}));

    label->SetAutoSize(false);
    label->SetBounds(5, 6, 10, 10);
    label->SetCaption("another caption much wider than ten pixels");
    EXPECT_EQ(label->native()->bounds(), (NativeRect{5, 6, 10, 10}));
}

TEST_F(FormLoading, AFormCannotBePlacedOnAnotherControl)
{
    auto* outer = new TProbeForm(Application);
    auto* inner = new TProbeForm(Application);
    inner->SetName("Inner");
    try {
        inner->SetParent(outer);
        FAIL() << "placed";
    } catch (const ControlError& e) {
        EXPECT_STREQ(e.what(), "'Inner' is a form and cannot be placed on another control");
    }
    EXPECT_EQ(outer->ControlCount(), 0);
}

TEST(FormWithoutApplication, IsRefusedWhenItIsToBeShown)
{
    auto application = std::make_unique<TApplication>("controls_tests");
    auto* form = new TForm(nullptr);
    form->SetName("Orphan");
    application.reset();
    try {
        form->Show();
        ADD_FAILURE() << "shown";
    } catch (const ControlError& e) {
        EXPECT_STREQ(e.what(), "'Orphan' cannot be shown: the application object is gone");
    }
    delete form;
}

}  // namespace
