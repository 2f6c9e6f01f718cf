#pragma once

#include <functional>

#include "controls/graphics.h"
#include "objects/object.h"

namespace platform {

// A control's font. Height below zero is the character height in pixels (-11: 11 pixels),
// above zero the cell height including leading. The control that holds the font listens
// to changes through on_change.
class TFont : public TPersistent {
public:
    static const ClassInfo& static_class();
    const ClassInfo& ClassType() const override { return static_class(); }

    TFontCharset GetCharset() const { return charset_; }
    void SetCharset(TFontCharset charset);
    TColor GetColor() const { return color_; }
    void SetColor(TColor color);
    int GetHeight() const { return height_; }
    void SetHeight(int height);
    AnsiString GetName() const { return name_; }
    void SetName(const AnsiString& name);
    std::uint32_t GetStyle() const { return style_; }
    void SetStyle(std::uint32_t style);

    // Character height in pixels, whichever way Height gives it.
    int pixel_height() const;
    void Assign(const TFont& other);

    // Called after every change; the holder sets it.
    std::function<void()> on_change;

    friend bool operator==(const TFont& a, const TFont& b);

private:
    void changed();

    TFontCharset charset_ = DEFAULT_CHARSET;
    TColor color_ = clWindowText;
    int height_ = -11;
    AnsiString name_{"MS Sans Serif"};
    std::uint32_t style_ = 0;
};

}  // namespace platform
