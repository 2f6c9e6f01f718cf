#include "win32_font_source.h"

#include "win32_font_choice.h"
#include "win32_text.h"

namespace platform::win32 {

FontSource::FontSource() : dc_(CreateCompatibleDC(nullptr)) {}

const std::wstring& FontSource::face_for(const NativeFont& font, const AnsiString& text) const
{
    // Only the latest answer is kept, and it is returned by reference: a call with another font or
    // text overwrites it, so a caller that holds on to the face must copy it.
    if (!chosen_ || font != chosen_font_ || text != chosen_text_ ||
        text.code_page() != chosen_text_.code_page()) {
        chosen_face_ = choose_face(dc_.get(), font, text);
        chosen_font_ = font;
        chosen_text_ = text;
        chosen_ = true;
    }
    return chosen_face_;
}

HFONT FontSource::font_for(const NativeFont& font, const std::wstring& face) const
{
    // Colour is no part of the key, so fonts that differ in nothing else share one handle, which
    // fonts_ owns.
    FontKey key{font.face,      font.pixel_height, font.bold, font.italic,
                font.underline, font.strike_out,   face};
    auto found = fonts_.find(key);
    if (found == fonts_.end()) {
        found = fonts_.emplace(std::move(key), FontHandle(create_font(font, face))).first;
    }
    return found->second.get();
}

void FontSource::prepare_choices() const
{
    if (dc_) {
        list_faces_ahead(dc_.get());
    }
}

void FontSource::leave_to_system()
{
    for (auto& [key, font] : fonts_) {
        static_cast<void>(font.release());
    }
    static_cast<void>(dc_.release());
}

NativeSize FontSource::measure(const NativeFont& font, const AnsiString& text) const
{
    HDC dc = dc_.get();
    if (!dc) {
        return {};
    }
    // The DC keeps the font it measured with last (one fonts_ keeps): a form's labels
    // mostly share one, and selecting it again would cost the system a font lookup.
    HFONT made = font_for(font, face_for(font, text));
    HGDIOBJ wanted = made ? made : GetStockObject(SYSTEM_FONT);
    if (GetCurrentObject(dc, OBJ_FONT) != wanted) {
        SelectObject(dc, wanted);
    }
    const std::wstring wide = to_wide(text);
    // An empty text still takes a line's height: with a tmHeight of 16 the answer is 0 by 16.
    if (wide.empty()) {
        TEXTMETRICW metrics{};
        return {0, GetTextMetricsW(dc, &metrics) ? static_cast<int>(metrics.tmHeight) : 0};
    }
    SIZE size{};
    if (!GetTextExtentPoint32W(dc, wide.c_str(), static_cast<int>(wide.size()), &size)) {
        return {};
    }
    return {static_cast<int>(size.cx), static_cast<int>(size.cy)};
}

}  // namespace platform::win32
