// A window class's constructor loads its description; bad or missing ones throw from it and
// leave nothing behind.
#include "../forms/application_fixture.h"
#include "description/form_error.h"
#include "loading/component_loader.h"
#include "description/text_reader.h"
#include "resources/resource_not_found_error.h"
#include "platform/controls/standard_classes.h"
#include "test_forms.h"

using namespace platform;
using namespace test_forms;

namespace {

using FormLoading = ApplicationFixture;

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
}

TEST_F(FormLoading, ALayoutForAnotherResolutionIsScaledToTheScreen)
{
    // The offscreen screen has 96 pixels per inch; the layout was made for 120.
    ASSERT_EQ(Application->native().screen_pixels_per_inch(), 96);
    auto* form = new TScaledForm(Application);
    EXPECT_EQ(form->GetPixelsPerInch(), 96);
    EXPECT_EQ(form->Button1->native()->bounds(), (NativeRect{32, 96, 80, 24}));
    EXPECT_EQ(form->Label1->GetLeft(), 80);
    EXPECT_EQ(form->Label1->GetTop(), 40);
    EXPECT_EQ(form->GetFont()->GetHeight(), -12);
    EXPECT_EQ(form->GetLeft(), 10);  // the position stays
    EXPECT_EQ(form->GetTop(), 20);
    EXPECT_EQ(form->GetWidth(), 320);  // the outer size scales (the offscreen frame is none)
    EXPECT_EQ(form->GetHeight(), 240);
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
        load_component(*form, tree, standard_classes());
        auto* control = dynamic_cast<TControl*>(form->FindComponent("Control1"));
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->ClassName(), class_name);
        EXPECT_EQ(control->GetParent(), form);
        delete form;
    }
}

// The loader keeps each TabOrder until the whole description is in, then orders the
// children and the native tab chain once: each ends with the order written for it, which
// setting them one at a time in this order would not give (that gives B, A, C).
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
                   standard_classes());
    auto* a = static_cast<TWinControl*>(form->FindComponent("A"));
    auto* b = static_cast<TWinControl*>(form->FindComponent("B"));
    auto* c = static_cast<TWinControl*>(form->FindComponent("C"));
    auto* d = static_cast<TWinControl*>(form->FindComponent("D"));
    EXPECT_EQ(b->GetTabOrder(), 0);
    EXPECT_EQ(c->GetTabOrder(), 1);
    EXPECT_EQ(a->GetTabOrder(), 2);
    EXPECT_EQ(d->GetTabOrder(), 3);  // without an order of its own, after those before it
    EXPECT_EQ(widget(b)->nextInFocusChain(), widget(c));
    EXPECT_EQ(widget(c)->nextInFocusChain(), widget(a));
    EXPECT_EQ(widget(a)->nextInFocusChain(), widget(d));
    EXPECT_FALSE(form->is_loading() || a->is_loading());
}

// A loaded control's native window is made once the description is in, with everything it
// gave: place, caption, enabled and visible state; the form shows the visible ones with it.
// One added to the form once shown appears at once.
TEST_F(FormLoading, LoadedControlsAppearWithTheirFormAsTheirDescriptionSays)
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
                   standard_classes());
    auto* shown = static_cast<TControl*>(form->FindComponent("Shown"));
    auto* hidden = static_cast<TControl*>(form->FindComponent("Hidden"));
    auto* off = static_cast<TControl*>(form->FindComponent("Off"));
    auto* note = static_cast<TControl*>(form->FindComponent("Note"));
    EXPECT_EQ(shown->native()->bounds(), (NativeRect{8, 9, 75, 25}));
    EXPECT_EQ(shown->native()->text_utf8(), "Shown");
    EXPECT_EQ(note->native()->text_utf8(), "a note");
    EXPECT_EQ(note->GetWidth(), note->native()->text_extent().width);

    form->Show();
    EXPECT_TRUE(shown->native()->is_visible());
    EXPECT_FALSE(hidden->native()->is_visible());
    EXPECT_TRUE(note->native()->is_visible());
    EXPECT_FALSE(widget(off)->isEnabled());
    EXPECT_TRUE(widget(shown)->isEnabled());

    auto* late = new TButton(form);
    late->SetParent(form);
    EXPECT_TRUE(late->native()->is_visible());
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
    EXPECT_EQ(widget(label)->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(form->first_focusable(), nullptr);
}

TEST_F(FormLoading, AnAutoSizedLabelFitsItsTextAndAFixedOneKeepsItsSize)
{
    auto* form = new TProbeForm(Application);
    auto* label = new TLabel(form);
    label->SetParent(form);
    label->SetBounds(5, 6, 10, 10);
    label->SetCaption("a caption much wider than ten pixels");
    NativeRect extent = label->native()->text_extent();
    EXPECT_GT(extent.width, 100);
    EXPECT_EQ(label->native()->bounds(), (NativeRect{5, 6, extent.width, extent.height}));
    label->GetFont()->SetHeight(-30);
    EXPECT_GT(label->GetHeight(), extent.height);

    label->SetAutoSize(false);
    label->SetBounds(5, 6, 10, 10);
    label->SetCaption("another caption much wider than ten pixels");
    EXPECT_EQ(label->native()->bounds(), (NativeRect{5, 6, 10, 10}));
}

}  // namespace
