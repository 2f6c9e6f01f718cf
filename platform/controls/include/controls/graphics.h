#pragma once

#include <cstdint>

#include "objects/class_info.h"

namespace platform {

// A colour: 0x00BBGGRR for an exact colour, or a system colour (high bit set, low byte the
// system's colour index) that follows the desktop's scheme.
using TColor = std::int32_t;

inline constexpr TColor system_color(int index)
{
    return static_cast<TColor>(0x80000000u | index);
}
inline constexpr bool is_system_color(TColor color)
{
    return (color & 0x80000000u) != 0;
}
inline constexpr int system_color_index(TColor color)
{
    return color & 0xFF;
}

inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clBtnFace = system_color(15);
inline constexpr TColor clBtnText = system_color(18);
inline constexpr TColor clWindow = system_color(5);
inline constexpr TColor clWindowText = system_color(8);

// Character sets as a font names them.
using TFontCharset = std::uint8_t;
inline constexpr TFontCharset ANSI_CHARSET = 0;
inline constexpr TFontCharset DEFAULT_CHARSET = 1;
inline constexpr TFontCharset CHINESEBIG5_CHARSET = 136;

// Bits of a font's style set.
enum TFontStyle : std::uint32_t {
    fsBold = 1u << 0,
    fsItalic = 1u << 1,
    fsUnderline = 1u << 2,
    fsStrikeOut = 1u << 3
};

// The names a description may use for colours and character sets.
const IdentTable& color_idents();
const IdentTable& charset_idents();

}  // namespace platform
