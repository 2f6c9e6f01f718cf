#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "win32_font_choice.h"
#include "win32_handles.h"

using namespace platform;
using namespace platform::win32;

namespace {

// "標籤一測試" in Big5, the label's new caption, and the same characters in another order.
const char big5_caption[] = "\xBC\xD0\xC5\xD2\xA4\x40\xB4\xFA\xB8\xD5";
const char big5_caption_reordered[] = "\xB8\xD5\xB4\xFA\xA4\x40\xC5\xD2\xBC\xD0";
const wchar_t caption_characters[] = L"\u6A19\u7C64\u4E00\u6E2C\u8A66";
// "中文" in Big5: characters of their own, so another kind of text.
const char big5_other[] = "\xA4\xA4\xA4\xE5";

// Each test asks in a size of its own: the choices are kept for the process's life.
NativeFont dialog_font(int pixel_height)
{
    NativeFont font;
    font.face = "MS Sans Serif";
    font.pixel_height = pixel_height;
    return font;
}

bool has_table(HDC dc, const char (&tag)[5])
{
    const DWORD name = static_cast<DWORD>(tag[0]) | static_cast<DWORD>(tag[1]) << 8 |
                       static_cast<DWORD>(tag[2]) << 16 | static_cast<DWORD>(tag[3]) << 24;
    return GetFontData(dc, name, 0, nullptr, 0) != GDI_ERROR;
}

struct FaceFacts {
    bool has_caption = false;
    bool hinted = false;
};

// What `face` is, found independently of the choice.
FaceFacts facts_of(HDC dc, const std::wstring& face, int pixel_height)
{
    const FontHandle font(create_font(dialog_font(pixel_height), face));
    ScopedSelection selected(dc, font.get());
    WORD glyphs[5] = {};
    GetGlyphIndicesW(dc, caption_characters, 5, glyphs, GGI_MARK_NONEXISTING_GLYPHS);
    FaceFacts facts;
    facts.has_caption = std::ranges::none_of(glyphs, [](WORD glyph) { return glyph == 0xFFFF; });
    facts.hinted = has_table(dc, "fpgm") || has_table(dc, "prep") || has_table(dc, "CFF ");
    return facts;
}

int CALLBACK collect(const LOGFONTW* found, const TEXTMETRICW*, DWORD, LPARAM list)
{
    if (found->lfFaceName[0] != L'@') {
        reinterpret_cast<std::vector<std::wstring>*>(list)->push_back(found->lfFaceName);
    }
    return 1;
}

class FaceChoice : public ::testing::Test {
protected:
    MemoryDc dc{CreateCompatibleDC(nullptr)};
};

TEST_F(FaceChoice, LatinTextKeepsTheWantedFace)
{
    ASSERT_TRUE(dc);
    for (const char* text : {"Button1", "Form2", "hi~~~~``", ""}) {
        EXPECT_EQ(choose_face(dc.get(), dialog_font(11), AnsiString(text, CP_Latin1252)),
                  L"MS Sans Serif")
            << text;
    }
}

// The face chosen for the caption has its glyphs, and if an installed face that has them
// keeps its strokes apart (hinted), so does the one chosen.
TEST_F(FaceChoice, ChineseTextGetsAFaceWithItsGlyphsHintedWhereOneIs)
{
    ASSERT_TRUE(dc);
    const std::wstring face =
        choose_face(dc.get(), dialog_font(12), AnsiString(big5_caption, CP_Big5));
    const FaceFacts chosen = facts_of(dc.get(), face, 12);
    EXPECT_TRUE(chosen.has_caption) << "chose a face without the caption's glyphs";

    std::vector<std::wstring> installed;
    LOGFONTW query{};
    query.lfCharSet = DEFAULT_CHARSET;
    EnumFontFamiliesExW(dc.get(), &query, collect, reinterpret_cast<LPARAM>(&installed), 0);
    const bool hinted_one_exists = std::ranges::any_of(installed, [&](const std::wstring& f) {
        const FaceFacts facts = facts_of(dc.get(), f, 12);
        return facts.has_caption && facts.hinted;
    });
    if (hinted_one_exists) {
        EXPECT_TRUE(chosen.hinted)
            << "a hinted face has the glyphs, but an unhinted one was chosen";
    }
}

// Once made, a choice answers without a DC for every text of its kind, and only for those.
TEST_F(FaceChoice, IsMadeOncePerFontCodePageAndKindOfText)
{
    ASSERT_TRUE(dc);
    const NativeFont font = dialog_font(13);
    const std::wstring chinese = choose_face(dc.get(), font, AnsiString(big5_caption, CP_Big5));
    ASSERT_NE(chinese, L"MS Sans Serif");
    const std::wstring latin = choose_face(dc.get(), font, AnsiString("Label1", CP_Latin1252));

    struct Case {
        const char* what;
        NativeFont font;
        AnsiString text;
        std::wstring expected;
    };
    NativeFont bold = font;
    bold.bold = true;
    NativeFont coloured = font;
    coloured.color = 0x0000FF;
    const Case cases[] = {
        {"the same text", font, AnsiString(big5_caption, CP_Big5), chinese},
        {"its characters in another order", font, AnsiString(big5_caption_reordered, CP_Big5),
         chinese},
        {"the font in another colour", coloured, AnsiString(big5_caption, CP_Big5), chinese},
        {"other Latin text", font, AnsiString("Button1 ~", CP_Latin1252), latin},
        // Not chosen before: the wanted face, as without a DC.
        {"other characters", font, AnsiString(big5_other, CP_Big5), L"MS Sans Serif"},
        {"a bold font", bold, AnsiString(big5_caption, CP_Big5), L"MS Sans Serif"},
        {"the same bytes in another code page", font, AnsiString(big5_caption, CP_Latin1252),
         L"MS Sans Serif"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(choose_face(nullptr, c.font, c.text), c.expected) << c.what;
    }
}

}  // namespace
