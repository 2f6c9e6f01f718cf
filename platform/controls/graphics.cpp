/*
 * Pairs colour and character-set names with their numbers in two tables, each built on the first
 * call of its function and returned by reference on every later call.
 */
#include "controls/graphics.h"

#include <array>

namespace platform {

const IdentTable& color_idents()
{
    // Exact colours keep red in the low byte, so clMaroon is 0x000080 and clNavy 0x800000;
    // system_color(15) gives 0x8000000F, negative as a TColor. The size must follow the list: too
    // small fails to compile, too large leaves blank entries at the end.
    static constexpr std::array<IdentTable::Entry, 30> entries{{
        {"clBlack", 0x000000},
        {"clMaroon", 0x000080},
        {"clGreen", 0x008000},
        {"clOlive", 0x008080},
        {"clNavy", 0x800000},
        {"clPurple", 0x800080},
        {"clTeal", 0x808000},
        {"clGray", 0x808080},
        {"clSilver", 0xC0C0C0},
        {"clRed", 0x0000FF},
        {"clLime", 0x00FF00},
        {"clYellow", 0x00FFFF},
        {"clBlue", 0xFF0000},
        {"clFuchsia", 0xFF00FF},
        {"clAqua", 0xFFFF00},
        {"clWhite", 0xFFFFFF},
        {"clScrollBar", system_color(0)},
        {"clBackground", system_color(1)},
        {"clActiveCaption", system_color(2)},
        {"clInactiveCaption", system_color(3)},
        {"clMenu", system_color(4)},
        {"clWindow", system_color(5)},
        {"clWindowFrame", system_color(6)},
        {"clMenuText", system_color(7)},
        {"clWindowText", system_color(8)},
        {"clCaptionText", system_color(9)},
        {"clBtnFace", system_color(15)},
        {"clBtnShadow", system_color(16)},
        {"clGrayText", system_color(17)},
        {"clBtnText", system_color(18)},
    }};
    // Initialised once, even when threads make the first call together.
    static const IdentTable table(entries);
    return table;
}

const IdentTable& charset_idents()
{
    // Values must fit TFontCharset's eight bits, so 255 is the largest possible.
    static constexpr std::array<IdentTable::Entry, 8> entries{{
        {"ANSI_CHARSET", 0},
        {"DEFAULT_CHARSET", 1},
        {"SYMBOL_CHARSET", 2},
        {"SHIFTJIS_CHARSET", 128},
        {"HANGEUL_CHARSET", 129},
        {"GB2312_CHARSET", 134},
        {"CHINESEBIG5_CHARSET", 136},
        {"OEM_CHARSET", 255},
    }};
    static const IdentTable table(entries);
    return table;
}

}  // namespace platform
