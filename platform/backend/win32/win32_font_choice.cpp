#include "win32_font_choice.h"

#include <algorithm>
#include <cstdlib>
#include <cwctype>
#include <map>
#include <tuple>
#include <vector>

#include "win32_handles.h"
#include "win32_text.h"

namespace platform::win32 {

namespace {

bool same_face(std::wstring_view a, std::wstring_view b)
{
    return std::ranges::equal(a, b, [](wchar_t x, wchar_t y) {
        return std::towlower(static_cast<wint_t>(x)) == std::towlower(static_cast<wint_t>(y));
    });
}

// An installed face and one character set it declares.
struct ListedFace {
    std::wstring face;
    BYTE charset;
    // Whether the listing shows the face to keep its strokes apart, as a face of bitmaps or
    // of CFF outlines (which carry hints); a TrueType face has to be opened to tell.
    bool shown_sharp;
};

// Called from inside the system's enumeration, which an exception must not unwind through:
// running out of memory ends the enumeration with the faces collected so far. A face comes
// once for each character set it has.
int CALLBACK collect_face(const LOGFONTW* found, const TEXTMETRICW*, DWORD type,
                          LPARAM list) noexcept
{
    try {
        if (found->lfFaceName[0] != L'\0' && found->lfFaceName[0] != L'@') {
            reinterpret_cast<std::vector<ListedFace>*>(list)->push_back(
                {found->lfFaceName, found->lfCharSet, !(type & TRUETYPE_FONTTYPE)});
        }
        return 1;
    } catch (...) {
        return 0;
    }
}

bool face_less(const std::wstring& a, const std::wstring& b)
{
    return std::lexicographical_compare(
        a.begin(), a.end(), b.begin(), b.end(), [](wchar_t x, wchar_t y) {
            return std::towlower(static_cast<wint_t>(x)) < std::towlower(static_cast<wint_t>(y));
        });
}

bool is_ascii(wchar_t c)
{
    return c < 0x80;
}

// The characters whose glyphs decide, which are also what kind of text it is: a text with
// printable ASCII asks for all of it, so that every Latin caption asks the same question;
// each other character is asked for once, in code order. Control characters and halves of
// surrogate pairs are left out, as no face answers for those one unit at a time.
std::wstring characters_to_cover(const AnsiString& text)
{
    std::wstring wide = to_wide(text);
    std::erase_if(wide,
                  [](wchar_t c) { return c < 0x20 || c == 0x7F || (c >= 0xD800 && c <= 0xDFFF); });
    std::wstring characters;
    if (std::ranges::any_of(wide, is_ascii)) {
        for (wchar_t c = 0x20; c < 0x7F; ++c) {
            characters.push_back(c);
        }
    }
    std::erase_if(wide, is_ascii);
    std::ranges::sort(wide);
    wide.erase(std::ranges::unique(wide).begin(), wide.end());
    return characters + wide;
}

std::wstring dialog_face()
{
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)) {
        return {};
    }
    return metrics.lfMessageFont.lfFaceName;
}

// The character set a code page's text is written for, DEFAULT_CHARSET when it has none
// of its own (UTF-8).
BYTE charset_of(CodePage code_page)
{
    CHARSETINFO info{};
    if (!TranslateCharsetInfo(reinterpret_cast<DWORD*>(static_cast<UINT_PTR>(code_page)), &info,
                              TCI_SRCCODEPAGE)) {
        return DEFAULT_CHARSET;
    }
    return static_cast<BYTE>(info.ciCharset);
}

bool has_table(HDC dc, const char (&tag)[5])
{
    const DWORD name = static_cast<DWORD>(tag[0]) | static_cast<DWORD>(tag[1]) << 8 |
                       static_cast<DWORD>(tag[2]) << 16 | static_cast<DWORD>(tag[3]) << 24;
    return GetFontData(dc, name, 0, nullptr, 0) != GDI_ERROR;
}

// Whether the selected face keeps its strokes apart at any size: a face of bitmaps, or
// outlines with grid-fitting hints (TrueType instructions, or a CFF outline's hints). An
// outline face without them is drawn blurred at small sizes, its thin strokes run together;
// such a face (a Ming face carrying bitmaps for small sizes, which a smoothing rasteriser
// does not use) is taken only when no face that has them draws the text.
bool keeps_strokes_apart(HDC dc, const TEXTMETRICW& metrics)
{
    if (!(metrics.tmPitchAndFamily & (TMPF_VECTOR | TMPF_TRUETYPE))) {
        return true;
    }
    return has_table(dc, "fpgm") || has_table(dc, "prep") || has_table(dc, "CFF ");
}

// For a face GetGlyphIndicesW cannot answer for: the Unicode ranges the selected face
// declares.
bool covered_by_ranges(HDC dc, const std::wstring& characters)
{
    const DWORD size = GetFontUnicodeRanges(dc, nullptr);
    if (size == 0) {
        return true;  // nothing to go by: take the face at its word
    }
    std::vector<std::byte> storage(size);
    auto* ranges = reinterpret_cast<GLYPHSET*>(storage.data());
    if (GetFontUnicodeRanges(dc, ranges) == 0) {
        return true;
    }
    return std::ranges::all_of(characters, [&](wchar_t c) {
        for (DWORD i = 0; i < ranges->cRanges; ++i) {
            const WCRANGE& range = ranges->ranges[i];
            if (c >= range.wcLow && c < range.wcLow + range.cGlyphs) {
                return true;
            }
        }
        return false;
    });
}

bool covers(HDC dc, const std::wstring& characters)
{
    if (characters.empty()) {
        return true;
    }
    std::vector<WORD> glyphs(characters.size());
    const DWORD found =
        GetGlyphIndicesW(dc, characters.c_str(), static_cast<int>(characters.size()), glyphs.data(),
                         GGI_MARK_NONEXISTING_GLYPHS);
    if (found == GDI_ERROR) {
        return covered_by_ranges(dc, characters);
    }
    return std::ranges::none_of(glyphs, [](WORD glyph) { return glyph == 0xFFFF; });
}

// A font as far as the face drawing it depends on it: its colour does not enter.
using FontKey = std::tuple<std::string, int, bool, bool, bool, bool>;

FontKey key_of(const NativeFont& font)
{
    return {font.face, font.pixel_height, font.bold, font.italic, font.underline, font.strike_out};
}

// What the font mapper answered for one request (a face asked for in a size, style and
// character set), and which characters the face it gave has, by text kind.
struct FaceAnswer {
    std::wstring face;  // the face given; empty when no font could be made
    bool right_height = true;
    bool sharp = true;
    std::map<std::wstring, bool> covers;  // by characters_to_cover
};

// Every answer the system's fonts gave, kept for the process's life: the choice is made once
// for a font, code page and kind of text, and each question behind it asked once. Fonts
// installed while the program runs are seen from its next start on. Used from the GUI
// thread only, as the windows are.
class FaceChoices {
public:
    std::wstring choose(HDC dc, const NativeFont& font, const AnsiString& text)
    {
        const std::wstring characters = characters_to_cover(text);
        const auto key = std::tuple(key_of(font), text.code_page(), characters);
        if (const auto known = choices_.find(key); known != choices_.end()) {
            return known->second;
        }
        const std::wstring wanted = to_wide(AnsiString(font.face, CP_Utf8));
        if (!dc) {
            return wanted;
        }
        std::wstring face = decide(dc, font, charset_of(text.code_page()), wanted, characters);
        choices_.emplace(key, face);
        return face;
    }

    // Every installed face with each character set it declares, listed once: the first
    // listing in a process is the slow one (Wine opens every face file for it), so it is
    // made for every character set at once, and may be made ahead of the first choice.
    const std::vector<ListedFace>& listing(HDC dc)
    {
        if (!listed_) {
            LOGFONTW query{};
            query.lfCharSet = DEFAULT_CHARSET;
            EnumFontFamiliesExW(dc, &query, collect_face, reinterpret_cast<LPARAM>(&listing_), 0);
            listed_ = true;
            for (const ListedFace& listed : listing_) {
                if (listed.shown_sharp) {
                    shown_sharp_.push_back(listed.face);
                }
            }
            std::ranges::sort(shown_sharp_, face_less);
            shown_sharp_.erase(std::ranges::unique(shown_sharp_, same_face).begin(),
                               shown_sharp_.end());
        }
        return listing_;
    }

private:
    std::wstring decide(HDC dc, const NativeFont& font, BYTE charset, const std::wstring& wanted,
                        const std::wstring& characters)
    {
        // Each face is asked everything at once: whether it is installed, draws the height,
        // keeps its strokes apart and has the characters.
        const auto about = [&](const std::wstring& face, BYTE in = DEFAULT_CHARSET) -> auto&
        {
            return ask(dc, font, face, in, characters);
        };
        const auto has_all = [&](const std::wstring& face) {
            return about(face).covers.at(characters);
        };
        const auto exists = [&](const std::wstring& face) {
            return !face.empty() && same_face(about(face).face, face);
        };
        const bool wanted_exists = exists(wanted);
        if (wanted_exists && about(wanted).right_height && has_all(wanted)) {
            return wanted;
        }
        const std::wstring sans_serif = about(L"").face;
        const std::wstring script_face =
            charset == DEFAULT_CHARSET ? std::wstring() : about(L"", charset).face;
        std::vector<std::wstring> candidates;
        for (const std::wstring& face : {dialog_face(), sans_serif, script_face}) {
            if (exists(face)) {
                candidates.push_back(face);
            }
        }
        // Latin text keeps the first face that has its glyphs: the system's own faces draw
        // it at small sizes from bitmaps of their own, which keeps_strokes_apart cannot see.
        const bool latin = std::ranges::all_of(characters, is_ascii);
        std::wstring first_with_all;
        const auto pick = [&](const std::wstring& face) {
            if (!has_all(face)) {
                return false;
            }
            if (first_with_all.empty()) {
                first_with_all = face;
            }
            return latin || about(face).sharp;
        };
        for (const std::wstring& face : candidates) {
            if (pick(face)) {
                return face;
            }
        }
        // Every installed face: those that declare the text's character set first, the rest
        // listed only if none of those will do (the full list is several times as long).
        // For text beyond ASCII, in each group the faces the listing shows to keep their
        // strokes apart go before the TrueType faces, which would each be made and opened
        // to tell: every face made costs the system a font, and past a few the system lets
        // go of the fonts it keeps for itself (a window's frame metrics), which it then
        // opens again.
        const std::vector<std::wstring>& declaring = installed_faces(dc, charset);
        const auto pick_from = [&](const std::vector<std::wstring>& faces,
                                   bool past_declaring) -> const std::wstring* {
            for (const bool sharp_pass : {true, false}) {
                if (latin && sharp_pass) {
                    continue;
                }
                for (const std::wstring& face : faces) {
                    if ((latin || shown_sharp(face) == sharp_pass) &&
                        !(past_declaring &&
                          std::ranges::binary_search(declaring, face, face_less)) &&
                        pick(face)) {
                        return &face;
                    }
                }
            }
            return nullptr;
        };
        if (const std::wstring* face = pick_from(declaring, false)) {
            return *face;
        }
        if (charset != DEFAULT_CHARSET) {
            if (const std::wstring* face = pick_from(installed_faces(dc, DEFAULT_CHARSET), true)) {
                return *face;
            }
        }
        if (!first_with_all.empty()) {
            return first_with_all;
        }
        return wanted_exists ? wanted : sans_serif;
    }

    // The answer for `face` (empty: the mapper's sans-serif) in `font`'s size and style and
    // in `charset`, with whether it has `characters`: the font is made and selected into
    // `dc` only for what was not asked before, and then answers everything at once.
    const FaceAnswer& ask(HDC dc, const NativeFont& font, const std::wstring& face, BYTE charset,
                          const std::wstring& characters)
    {
        const auto [entry, is_new] = answers_.try_emplace(std::tuple(key_of(font), face, charset));
        FaceAnswer& answer = entry->second;
        if (!is_new && answer.covers.contains(characters)) {
            return answer;
        }
        const FontHandle probe(create_font(font, face, charset));
        if (!probe) {
            answer.covers[characters] = false;
            return answer;
        }
        ScopedSelection selected(dc, probe.get());
        if (is_new) {
            wchar_t name[LF_FACESIZE] = {};
            const int length = GetTextFaceW(dc, LF_FACESIZE, name);
            answer.face.assign(name, static_cast<std::size_t>(std::max(0, length - 1)));
            TEXTMETRICW metrics{};
            if (GetTextMetricsW(dc, &metrics)) {
                // A bitmap face has a few sizes only ("MS Sans Serif" none past about 16
                // pixels), and the mapper gives the nearest, which at a high resolution is
                // far smaller than the layout's scale: within an eighth counts.
                const int height = static_cast<int>(metrics.tmHeight - metrics.tmInternalLeading);
                answer.right_height =
                    std::abs(height - font.pixel_height) <= std::max(1, font.pixel_height / 8);
                answer.sharp = keeps_strokes_apart(dc, metrics);
            }
        }
        answer.covers[characters] = covers(dc, characters);
        // The face the mapper gave is the one a request by its name gives: asking about it
        // by name next (whether it is installed, has the characters) needs no font made.
        if (face.empty() && !answer.face.empty()) {
            answers_.try_emplace(std::tuple(key_of(font), answer.face, BYTE{DEFAULT_CHARSET}),
                                 answer);
        }
        return answer;
    }

    // Whether the listing shows `face` to keep its strokes apart (see ListedFace).
    bool shown_sharp(const std::wstring& face) const
    {
        return std::ranges::binary_search(shown_sharp_, face, face_less);
    }

    // The installed faces that declare `charset` (DEFAULT_CHARSET: every face), in
    // alphabetical order; vertical variants ('@') left out.
    const std::vector<std::wstring>& installed_faces(HDC dc, BYTE charset)
    {
        const auto [entry, is_new] = installed_.try_emplace(charset);
        std::vector<std::wstring>& faces = entry->second;
        if (is_new) {
            for (const ListedFace& listed : listing(dc)) {
                if (charset == DEFAULT_CHARSET || listed.charset == charset) {
                    faces.push_back(listed.face);
                }
            }
            std::ranges::stable_sort(faces, face_less);
            faces.erase(std::ranges::unique(faces, same_face).begin(), faces.end());
        }
        return faces;
    }

    std::map<std::tuple<FontKey, CodePage, std::wstring>, std::wstring> choices_;
    std::map<std::tuple<FontKey, std::wstring, BYTE>, FaceAnswer> answers_;
    std::vector<ListedFace> listing_;
    std::vector<std::wstring> shown_sharp_;  // alphabetical
    bool listed_ = false;
    std::map<BYTE, std::vector<std::wstring>> installed_;
};

FaceChoices& face_choices()
{
    static FaceChoices choices;
    return choices;
}

}  // namespace

std::wstring choose_face(HDC dc, const NativeFont& font, const AnsiString& text)
{
    return face_choices().choose(dc, font, text);
}

void list_faces_ahead(HDC dc)
{
    face_choices().listing(dc);
}

HFONT create_font(const NativeFont& font, const std::wstring& face, BYTE charset)
{
    // An empty face asks the mapper for its sans-serif.
    const BYTE family = face.empty() ? FF_SWISS : FF_DONTCARE;
    return CreateFontW(-std::max(1, font.pixel_height), 0, 0, 0, font.bold ? FW_BOLD : FW_NORMAL,
                       font.italic, font.underline, font.strike_out, charset, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | family, face.c_str());
}

}  // namespace platform::win32
