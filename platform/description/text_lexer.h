#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

#include "description/form_error.h"
#include "description/location.h"

namespace platform {

// Binary data is read only where a value is expected (see TextLexer::binary), so a '{'
// elsewhere is a Symbol that the parser can name. Stray is a character no token starts with.
enum class TextTokenKind { End, Identifier, Number, String, Symbol, Stray };

// A token holds no characters of its own, so the lookahead copies it freely. A string's
// characters are made from its text only when its value is (TextLexer::append_chars).
struct TextToken {
    TextTokenKind kind = TextTokenKind::End;
    std::string_view text;   // as written, a view into the text; a string with its quotes
    char32_t character = 0;  // Stray: the character
    int line = 0;
    int column = 0;

    bool is_symbol(char symbol) const
    {
        return kind == TextTokenKind::Symbol && text.size() == 1 && text[0] == symbol;
    }
};

// True for a number token with no decimal point, exponent or suffix.
bool is_plain_integer(std::string_view number);

// A character as a message shows it after "found": 'x', 'é' (U+00E9), a NUL byte, or
// another control character by number.
std::string describe_character(char32_t c);

// The characters of a string, quotes and codes resolved: as bytes while every character is
// ASCII, which most strings are throughout, and as UTF-16 from the first one that is not.
// A short ASCII string so needs no heap.
class TextStringChars {
public:
    bool is_wide() const { return is_wide_; }
    std::size_t size() const { return is_wide_ ? wide_.size() : ascii_.size(); }
    std::string& ascii() { return ascii_; }
    std::u16string& wide() { return wide_; }

    void append(char16_t c)
    {
        if (!is_wide_ && c < 0x80) {
            ascii_ += static_cast<char>(c);
            return;
        }
        if (!is_wide_) {
            wide_.assign(ascii_.begin(), ascii_.end());
            ascii_.clear();
            is_wide_ = true;
        }
        wide_ += c;
    }
    void append(std::string_view ascii_run)
    {
        if (is_wide_) {
            wide_.append(ascii_run.begin(), ascii_run.end());
        } else {
            ascii_ += ascii_run;
        }
    }
    void append_code_point(char32_t code_point);

private:
    std::string ascii_;
    std::u16string wide_;
    bool is_wide_ = false;
};

// Splits the text form into tokens, one at a time, keeping line and column (both from 1;
// columns count characters, not bytes). A leading byte-order mark is skipped. Throws
// FormError at the offending character: InvalidEncoding for bytes that are not UTF-8,
// Syntax for a malformed number, string or binary data, ValueOutOfRange for a character
// code above 65535.
//
// The lexer borrows the text: it must outlive the lexer and every token.
class TextLexer {
public:
    TextLexer(std::string_view text, const std::string& file);

    TextToken next();
    // Appends the characters of `token`, a string that next() returned.
    void append_chars(const TextToken& token, TextStringChars& out) const;
    // Reads the bytes of binary data after `open`, the '{' that next() returned last; the
    // caller has looked at no token beyond it.
    std::string binary(const TextToken& open);

    // The byte offset of the cursor: past the last token next() returned, or past the
    // binary data binary() read.
    std::size_t offset() const { return pos_; }
    SourceLocation location(int line, int column) const
    {
        return SourceLocation{file_, line, column};
    }
    const SourceName& file() const { return file_; }
    [[noreturn]] void fail(FormError::Kind kind, int line, int column, std::string detail) const
    {
        throw FormError(kind, location(line, column), std::move(detail));
    }

private:
    bool at_end() const { return pos_ >= text_.size(); }
    unsigned char current() const { return at_end() ? 0 : static_cast<unsigned char>(text_[pos_]); }
    unsigned char byte_at(std::size_t ahead) const
    {
        return pos_ + ahead < text_.size() ? static_cast<unsigned char>(text_[pos_ + ahead]) : 0;
    }
    void advance();
    void step();
    TextToken start(TextTokenKind kind) const;

    // Reads one UTF-8 character and moves past it; throws InvalidEncoding at its first byte.
    char32_t utf8_character();
    // The character at the cursor, described; moves past it.
    std::string describe_current();
    void identifier(TextToken& token);
    void number(TextToken& token);
    // Checks the string at the cursor and moves past it; appends its characters to `out`
    // if that is given.
    void string(TextStringChars* out);

    std::string_view text_;
    SourceName file_;  // shared by the locations of everything read
    std::size_t pos_ = 0;
    int line_ = 1;
    int column_ = 1;
};

}  // namespace platform
