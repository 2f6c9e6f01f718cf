#pragma once

#include "rtl/ansi_string.h"

namespace platform {

// Whether the system can convert text in a code page: on Linux whether iconv has a
// converter between it and UTF-8, on Windows whether the code page is installed. Every
// conversion of text in a code page other than UTF-8 asks first; where the answer is no, the
// layer says so once on standard error ("no converter for code page 950 (Big5); text in it
// is shown as replacement characters") and keeps ASCII, replacing everything else.
using CodePageLookup = bool (*)(CodePage code_page);

// The system's answer, which conversions ask unless told to ask another lookup.
bool system_has_converter(CodePage code_page);

// Makes conversions ask `lookup` from now on, with no code page reported yet; returns the
// lookup asked before. Tests use it to see the layer on a system without a converter.
CodePageLookup set_code_page_lookup(CodePageLookup lookup);

// Asks the lookup of the moment, and says so the first time it answers no for `code_page`.
bool has_converter(CodePage code_page);

// What conversions give for a code page without a converter: ASCII as it is, every other
// byte U+FFFD, and every other character '?' the other way.
std::u16string decode_without_converter(std::string_view bytes);
std::string encode_without_converter(std::u16string_view text);

}  // namespace platform
