// How text measures and colours show on every backend.
#include "conformance_fixture.h"

namespace conformance {
namespace {

using AppearanceConformance = NativeConformance;

// A label is sized by what the application measures, so the measure must follow the text
// and the font, read the text in its own code page, and give an empty text a line's height.
TEST_F(AppearanceConformance, TextMeasuresByItsLengthItsFontAndInItsOwnCodePage)
{
    const NativeFont small{"", 12};
    const NativeFont large{"", 24};
    const NativeSize one = application->measure_text(small, AnsiString("x"));
    const NativeSize three = application->measure_text(small, AnsiString("xxx"));
    const NativeSize empty = application->measure_text(small, AnsiString(""));
    const NativeSize big = application->measure_text(large, AnsiString("xxx"));
    EXPECT_GT(one.width, 0);
    EXPECT_GT(three.width, one.width);
    EXPECT_EQ(three.height, one.height);
    EXPECT_EQ(empty.width, 0);
    EXPECT_EQ(empty.height, one.height);
    EXPECT_GT(big.width, three.width);
    EXPECT_GT(big.height, three.height);

    // 一 in Big5 and in UTF-8.
    EXPECT_EQ(application->measure_text(small, AnsiString("\xA4\x40", CP_Big5)),
              application->measure_text(small, AnsiString("\xE4\xB8\x80", CP_Utf8)));
    EXPECT_GT(application->measure_text(small, big5_caption()).width, three.width);
}

// Sampled away from the label's text and the button.
TEST_F(AppearanceConformance, AFormsColourFillsItsClientAreaAndShowsThroughItsLabels)
{
    FormEvents form_events;
    std::unique_ptr<NativeForm> form = make_form(form_events, {100, 100, 300, 200}, 0x00336699);
    std::unique_ptr<NativeLabel> label = make_label(*form, {10, 10, 200, 60}, AnsiString("x"));
    form->set_visible(true);
    ASSERT_TRUE(driver->wait_for([&] { return form->is_visible(); }));
    EXPECT_TRUE(driver->wait_for([&] { return driver->color_at(*form, 250, 150) == 0x00336699; }));
    EXPECT_EQ(driver->color_at(*form, 190, 55), 0x00336699u);  // inside the label

    form->set_color(0x00204080);
    EXPECT_TRUE(driver->wait_for([&] { return driver->color_at(*form, 250, 150) == 0x00204080; }));
    EXPECT_EQ(driver->color_at(*form, 190, 55), 0x00204080u);
}

}  // namespace
}  // namespace conformance
