#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// One UTF-8 sequence as decode_utf8 finds it. A well-formed one gives its code point and
// byte length. A malformed one (a stray continuation byte, a lead byte that starts none, an
// overlong form, a surrogate, a value past U+10FFFF, a sequence cut short) is `valid`
// false, and `length` covers its lead byte and the continuation bytes after it, up to the
// length the lead byte announces: what a reader replaces with one U+FFFD.
struct Utf8Sequence {
    char32_t code_point = 0;
    std::size_t length = 0;
    bool valid = false;
};

// Decodes the sequence starting at text[at]; at the end of text it gives a valid U+0000 of
// length 1, so a reader that stops at NUL needs no check of its own.
Utf8Sequence decode_utf8(std::string_view text, std::size_t at);

// Appends one code point (at most U+10FFFF) as UTF-8.
void append_utf8(std::string& out, char32_t code_point);

}  // namespace platform
