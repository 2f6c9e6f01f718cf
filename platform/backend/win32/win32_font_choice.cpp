#include "platform/backend/win32/win32_font_choice.h"

#include <algorithm>
#include <cstdlib>
#include <cwctype>
#include <vector>

#include "platform/backend/win32/win32_handles.h"
#include "platform/backend/win32/win32_text.h"

namespace platform::win32 {

namespace {

bool same_face(std::wstring_view a, std::wstring_view b)
{
    return std::ranges::equal(a, b, [](wchar_t x, wchar_t y) {
        return std::towlower(static_cast<wint_t>(x)) == std::towlower(static_cast<wint_t>(y));
    });
}

// Called from inside the system's enumeration, which an exception must not unwind through:
// running out of memory ends the enumeration with the faces collected so far.
int CALLBACK collect_face(const LOGFONTW* found, const TEXTMETRICW*, DWORD, LPARAM list) noexcept
{
    try {
        auto& names = *reinterpret_cast<std::vector<std::wstring>*>(list);
        std::wstring name = found->lfFaceName;
        if (!name.empty() && name.front() != L'@' &&
            std::ranges::none_of(names,
                                 [&](const std::wstring& n) { return same_face(n, name); })) {
            names.push_back(std::move(name));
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

// The characters whose glyphs decide: control characters and halves of surrogate pairs
// are left out, as no face answers for those one unit at a time.
std::wstring characters_to_cover(const AnsiString& text)
{
    std::wstring wide = to_wide(text);
    std::erase_if(wide, [](wchar_t c) { return c < 0x20 || (c >= 0xD800 && c <= 0xDFFF); });
    return wide;
}

// What the font mapper makes of one face: whether it is installed under that name, and
// whether it has a glyph for each character. Each probe selects its font into the DC for
// the probe only.
class FaceProbe {
public:
    FaceProbe(HDC dc, const NativeFont& font) : font_(font), dc_(dc) {}

    // The face the mapper picks for the request; empty asks for its sans-serif, in
    // `charset` when one is given.
    std::wstring actual_face(const std::wstring& face, BYTE charset = DEFAULT_CHARSET) const
    {
        if (!dc_) {
            return face;
        }
        const FontHandle probe(create_font(font_, face, charset));
        if (!probe) {
            return {};
        }
        ScopedSelection selected(dc_, probe.get());
        wchar_t name[LF_FACESIZE] = {};
        const int length = GetTextFaceW(dc_, LF_FACESIZE, name);
        return std::wstring(name, static_cast<std::size_t>(std::max(0, length - 1)));
    }

    bool exists(const std::wstring& face) const
    {
        return !face.empty() && same_face(actual_face(face), face);
    }

    // Whether the face draws characters of the height asked for, within an eighth. A bitmap
    // face has a few sizes only ("MS Sans Serif" none past about 16 pixels), and the mapper
    // gives the nearest, which at a high resolution is far smaller than the layout's scale.
    bool has_height(const std::wstring& face) const
    {
        const FontHandle probe(create_font(font_, face));
        if (!probe || !dc_) {
            return true;  // nothing to go by
        }
        ScopedSelection selected(dc_, probe.get());
        TEXTMETRICW metrics{};
        if (!GetTextMetricsW(dc_, &metrics)) {
            return true;
        }
        const int height = static_cast<int>(metrics.tmHeight - metrics.tmInternalLeading);
        return std::abs(height - font_.pixel_height) <= std::max(1, font_.pixel_height / 8);
    }

    bool covers(const std::wstring& face, const std::wstring& characters) const
    {
        if (characters.empty() || !dc_) {
            return true;
        }
        const FontHandle probe(create_font(font_, face));
        if (!probe) {
            return false;
        }
        ScopedSelection selected(dc_, probe.get());
        std::vector<WORD> glyphs(characters.size());
        const DWORD found =
            GetGlyphIndicesW(dc_, characters.c_str(), static_cast<int>(characters.size()),
                             glyphs.data(), GGI_MARK_NONEXISTING_GLYPHS);
        if (found == GDI_ERROR) {
            return covered_by_ranges(characters);
        }
        return std::ranges::none_of(glyphs, [](WORD glyph) { return glyph == 0xFFFF; });
    }

    // Every installed face, those that declare `charset` first; vertical variants ('@')
    // left out.
    std::vector<std::wstring> installed_faces(BYTE charset) const
    {
        std::vector<std::wstring> preferred = enumerate(charset);
        std::vector<std::wstring> all = enumerate(DEFAULT_CHARSET);
        std::erase_if(all, [&](const std::wstring& face) {
            return std::ranges::any_of(preferred,
                                       [&](const std::wstring& p) { return same_face(p, face); });
        });
        preferred.insert(preferred.end(), all.begin(), all.end());
        return preferred;
    }

private:
    // For a face GetGlyphIndicesW cannot answer for: the Unicode ranges it declares.
    bool covered_by_ranges(const std::wstring& characters) const
    {
        const DWORD size = GetFontUnicodeRanges(dc_, nullptr);
        if (size == 0) {
            return true;  // nothing to go by: take the face at its word
        }
        std::vector<std::byte> storage(size);
        auto* ranges = reinterpret_cast<GLYPHSET*>(storage.data());
        if (GetFontUnicodeRanges(dc_, ranges) == 0) {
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

    std::vector<std::wstring> enumerate(BYTE charset) const
    {
        std::vector<std::wstring> faces;
        if (!dc_) {
            return faces;
        }
        LOGFONTW query{};
        query.lfCharSet = charset;
        EnumFontFamiliesExW(dc_, &query, collect_face, reinterpret_cast<LPARAM>(&faces), 0);
        std::ranges::sort(faces, face_less);
        return faces;
    }

    const NativeFont& font_;
    HDC dc_;
};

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

}  // namespace

std::wstring choose_face(HDC dc, const NativeFont& font, const AnsiString& text)
{
    const FaceProbe probe(dc, font);
    const std::wstring characters = characters_to_cover(text);
    const std::wstring wanted = to_wide(AnsiString(font.face, CP_Utf8));
    const bool wanted_exists = probe.exists(wanted);
    if (wanted_exists && probe.has_height(wanted) && probe.covers(wanted, characters)) {
        return wanted;
    }
    const std::wstring sans_serif = probe.actual_face(L"");
    const BYTE charset = charset_of(text.code_page());
    const std::wstring script_face =
        charset == DEFAULT_CHARSET ? std::wstring() : probe.actual_face(L"", charset);
    for (const std::wstring& face : {dialog_face(), sans_serif, script_face}) {
        if (probe.exists(face) && probe.covers(face, characters)) {
            return face;
        }
    }
    for (const std::wstring& face : probe.installed_faces(charset)) {
        if (probe.covers(face, characters)) {
            return face;
        }
    }
    return wanted_exists ? wanted : sans_serif;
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
