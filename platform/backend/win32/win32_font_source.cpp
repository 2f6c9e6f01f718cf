#include "win32_font_source.h"

#include <optional>
#include <utility>

#include "win32_font_choice.h"
#include "win32_text.h"

namespace platform::win32 {

FontSource::FontSource() : dc_(CreateCompatibleDC(nullptr)) {}

const std::wstring& FontSource::face_for(const NativeFont& font, const AnsiString& text) const
{
    if (!chosen_ || font != chosen_font_ || text != chosen_text_ ||
        text.code_page() != chosen_text_.code_page()) {
        chosen_face_ = choose_face(dc_.get(), font, text);
        chosen_font_ = font;
        chosen_text_ = text;
        chosen_ = true;
    }
    return chosen_face_;
}

FontHandle FontSource::font_for(const NativeFont& font, const std::wstring& face) const
{
    if (made_ && font == made_font_ && face == made_face_) {
        return std::move(made_);
    }
    return FontHandle(create_font(font, face));
}

NativeSize FontSource::measure(const NativeFont& font, const AnsiString& text) const
{
    HDC dc = dc_.get();
    if (!dc) {
        return {};
    }
    const std::wstring& face = face_for(font, text);
    if (!made_ || font != made_font_ || face != made_face_) {
        made_.reset(create_font(font, face));
        made_font_ = font;
        made_face_ = face;
    }
    std::optional<ScopedSelection> selected;
    if (made_) {
        selected.emplace(dc, made_.get());
    }
    const std::wstring wide = to_wide(text);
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
