/*
 * Holds the properties of a font and reports changes through the on_change callback. A setter
 * given the value already in place reports nothing, and Assign copies all the fields but reports
 * once. A control hooks the callback to update its native window and to notice that the font is
 * now its own.
 */
#include "controls/font.h"

#include "objects/class_builder.h"

namespace platform {

const ClassInfo& TFont::static_class()
{
    static const ClassInfo info =
        ClassBuilder<TFont>("TFont", &TPersistent::static_class())
            .integer("Charset", &TFont::GetCharset, &TFont::SetCharset, std::nullopt,
                     &charset_idents())
            .integer("Color", &TFont::GetColor, &TFont::SetColor, std::nullopt, &color_idents())
            .integer("Height", &TFont::GetHeight, &TFont::SetHeight)
            .string("Name", &TFont::GetName, &TFont::SetName)
            .set("Style", {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"}, &TFont::GetStyle,
                 &TFont::SetStyle)
            .build();
    return info;
}

void TFont::SetCharset(TFontCharset charset)
{
    if (charset != charset_) {
        charset_ = charset;
        changed();
    }
}

void TFont::SetColor(TColor color)
{
    if (color != color_) {
        color_ = color;
        changed();
    }
}

void TFont::SetHeight(int height)
{
    if (height != height_) {
        height_ = height;
        changed();
    }
}

void TFont::SetName(const AnsiString& name)
{
    if (name != name_) {
        name_ = name;
        changed();
    }
}

void TFont::SetStyle(std::uint32_t style)
{
    if (style != style_) {
        style_ = style;
        changed();
    }
}

// A negative height is used without its sign, so -13 gives 13. For a positive one, adding 2 before
// dividing by 5 rounds to the nearest: 16 gives 66 / 5 = 13. Zero stays 0.
int TFont::pixel_height() const
{
    // A positive height counts the cell, internal leading included; about a fifth of it is
    // leading for the usual faces.
    return height_ < 0 ? -height_ : (height_ * 4 + 2) / 5;
}

void TFont::Assign(const TFont& other)
{
    // Also covers assigning a font to itself. An equal font causes no callback, and so no needless
    // native update.
    if (*this == other) {
        return;
    }
    // on_change is not copied: the callback belongs to this font's control, not to the other's.
    charset_ = other.charset_;
    color_ = other.color_;
    height_ = other.height_;
    name_ = other.name_;
    style_ = other.style_;
    changed();
}

// Compares the visible properties and leaves out on_change, so fonts of two different controls can
// be equal.
bool operator==(const TFont& a, const TFont& b)
{
    return a.charset_ == b.charset_ && a.color_ == b.color_ && a.height_ == b.height_ &&
           a.name_ == b.name_ && a.style_ == b.style_;
}

void TFont::changed()
{
    // The callback may be empty, as for a font that no control has hooked.
    if (on_change) {
        on_change();
    }
}

}  // namespace platform
