// A control that shows its parent's font follows every change of it, reading its Font
// included, until the control's own font is changed or ParentFont is turned off; a control
// that leaves its parent keeps the font it showed.
#include "application_fixture.h"
#include "controls/button.h"
#include "controls/label.h"

using namespace platform;

namespace {

using ParentFont = ApplicationFixture;

struct Shown {
    std::string face;
    int pixel_height;
};

Shown shown(const TControl& control)
{
    const NativeFont& font = dynamic_cast<test_backend::TestWindow&>(*control.native()).font();
    return {font.face, font.pixel_height};
}

TEST_F(ParentFont, AControlFollowsItsParentsFontUntilItHasOneOfItsOwn)
{
    // Each step is done to a fresh form with a label and a button on it, both showing the
    // form's font, then the form's font changes; the label's font, ParentFont and what its
    // window shows are read after.
    struct Case {
        const char* step;
        void (*apply)(TLabel& label);
        bool parent_font;
        Shown label;
    };
    const Case cases[] = {
        {"nothing", [](TLabel&) {}, true, {"Serif B", 20}},
        {"its font read",
         [](TLabel& label) { label.GetFont()->GetHeight(); },
         true,
         {"Serif B", 20}},
        {"its font changed",
         [](TLabel& label) { label.GetFont()->SetHeight(-14); },
         false,
         {"Serif A", 14}},
        {"ParentFont turned off",
         [](TLabel& label) { label.SetParentFont(false); },
         false,
         {"Serif A", 12}},
        {"its font changed, then ParentFont on again",
         [](TLabel& label) {
             label.GetFont()->SetHeight(-14);
             label.SetParentFont(true);
         },
         true,
         {"Serif B", 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        auto* form = new TForm(Application);
        form->GetFont()->SetName("Serif A");
        form->GetFont()->SetHeight(-12);
        auto* label = new TLabel(form);
        label->SetParent(form);
        auto* button = new TButton(form);
        button->SetParent(form);
        form->Show();
        EXPECT_EQ(shown(*label).face, "Serif A");

        c.apply(*label);
        form->GetFont()->SetName("Serif B");
        form->GetFont()->SetHeight(-20);

        EXPECT_EQ(label->GetParentFont(), c.parent_font);
        EXPECT_EQ(label->GetFont()->GetName().bytes(), c.label.face);
        EXPECT_EQ(label->GetFont()->pixel_height(), c.label.pixel_height);
        EXPECT_EQ(shown(*label).face, c.label.face);
        EXPECT_EQ(shown(*label).pixel_height, c.label.pixel_height);
        // The button, never touched, follows the form whatever the label did.
        EXPECT_TRUE(button->GetParentFont());
        EXPECT_EQ(shown(*button).face, "Serif B");
        EXPECT_EQ(shown(*button).pixel_height, 20);
        delete form;
    }
}

TEST_F(ParentFont, AControlThatLeavesItsParentKeepsTheFontItShowed)
{
    auto* form = new TForm(Application);
    form->GetFont()->SetName("Serif A");
    form->GetFont()->SetHeight(-18);
    auto* label = new TLabel(nullptr);
    label->SetParent(form);

    label->SetParent(nullptr);
    form->GetFont()->SetHeight(-12);
    EXPECT_EQ(label->GetFont()->GetName().bytes(), "Serif A");
    EXPECT_EQ(label->GetFont()->GetHeight(), -18);
    EXPECT_TRUE(label->GetParentFont());

    // Its own font changed meanwhile, it still takes the parent's on a new parent, as
    // ParentFont says.
    label->SetParent(form);
    EXPECT_EQ(label->GetFont()->GetHeight(), -12);

    // Destroying the parent that does not own it leaves it the font too.
    label->SetParent(nullptr);
    auto* other = new TForm(Application);
    other->GetFont()->SetHeight(-30);
    label->SetParent(other);
    delete other;
    EXPECT_EQ(label->GetParent(), nullptr);
    EXPECT_EQ(label->GetFont()->GetHeight(), -30);
    delete label;
    delete form;
}

}  // namespace
