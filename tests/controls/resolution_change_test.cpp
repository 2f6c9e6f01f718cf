// A form whose window lands on a screen of another resolution scales its controls and fonts
// to it, from the resolution it is in, and takes the outer rectangle the window system
// suggests there.
#include "application_fixture.h"
#include "test_forms.h"

using namespace platform;
using namespace test_forms;

namespace {

using ResolutionChange = ApplicationFixture;

// TScaledForm as it loads on the 96 pixels-per-inch screen, with a button of its own font
// beside the form's.
struct LoadedForm {
    TScaledForm* form;
    TButton* own_font;
};

LoadedForm load_form()
{
    auto* form = new TScaledForm(Application);
    auto* own_font = new TButton(form);
    own_font->SetName("OwnFont");
    own_font->SetParentFont(false);
    own_font->GetFont()->SetHeight(-16);
    own_font->SetBounds(200, 100, 60, 20);
    own_font->SetParent(form);
    form->Show();
    return {form, own_font};
}

TEST_F(ResolutionChange, TheFormTakesTheSuggestedRectangleAndScalesItsControlsAndFonts)
{
    struct Case {
        int pixels_per_inch;
        NativeRect suggested;
        NativeRect button;
        NativeRect own_font;
        int own_font_height;
        int form_font_height;
        NativeRect label;  // sized to its text in the form's font
    };
    // At 96: the form's font -12; Button1 {32, 96, 80, 24}; Label1 {80, 40, 36, 15}.
    const Case cases[] = {
        {144,
         {50, 60, 491, 392},
         {48, 144, 120, 36},
         {300, 150, 90, 30},
         -24,
         -18,
         {120, 60, 54, 22}},
        {192,
         {0, 0, 652, 520},
         {64, 192, 160, 48},
         {400, 200, 120, 40},
         -32,
         -24,
         {160, 80, 72, 30}},
        {72, {10, 20, 250, 200}, {24, 72, 60, 18}, {150, 75, 45, 15}, -12, -9, {60, 30, 24, 11}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pixels_per_inch);
        auto [form, own_font] = load_form();
        window(form).change_resolution(c.pixels_per_inch, c.suggested);

        EXPECT_EQ(form->GetPixelsPerInch(), c.pixels_per_inch);
        EXPECT_EQ(window(form).rect(), c.suggested);
        EXPECT_EQ(
            (NativeRect{form->GetLeft(), form->GetTop(), form->GetWidth(), form->GetHeight()}),
            c.suggested);
        EXPECT_EQ(window(form->Button1).rect(), c.button);
        EXPECT_EQ(window(own_font).rect(), c.own_font);
        EXPECT_EQ(form->GetFont()->GetHeight(), c.form_font_height);
        EXPECT_EQ(window(form->Button1).font().pixel_height, -c.form_font_height);
        EXPECT_EQ(window(form->Label1).font().pixel_height, -c.form_font_height);
        EXPECT_EQ(window(own_font).font().pixel_height, -c.own_font_height);
        EXPECT_EQ(window(form->Label1).rect(), c.label);
        delete form;
    }
}

// Back on a screen of the resolution it loaded at, the form is laid out as it loaded; told
// the resolution it is in already, it only moves.
TEST_F(ResolutionChange, ChangesScaleFromTheResolutionTheFormIsIn)
{
    auto [form, own_font] = load_form();
    const NativeRect button = window(form->Button1).rect();
    const NativeRect label = window(form->Label1).rect();

    window(form).change_resolution(144, {50, 60, 491, 392});
    window(form).change_resolution(96, {10, 20, 322, 246});
    EXPECT_EQ(window(form).rect(), (NativeRect{10, 20, 322, 246}));
    EXPECT_EQ(window(form->Button1).rect(), button);
    EXPECT_EQ(window(form->Label1).rect(), label);
    EXPECT_EQ(window(own_font).rect(), (NativeRect{200, 100, 60, 20}));
    EXPECT_EQ(own_font->GetFont()->GetHeight(), -16);
    EXPECT_EQ(form->GetFont()->GetHeight(), -12);

    const std::size_t button_calls = window(form->Button1).calls().size();
    window(form).change_resolution(96, {30, 40, 322, 246});
    EXPECT_EQ(window(form).rect(), (NativeRect{30, 40, 322, 246}));
    EXPECT_EQ(window(form->Button1).calls().size(), button_calls);
    EXPECT_EQ(form->GetFont()->GetHeight(), -12);
}

}  // namespace
