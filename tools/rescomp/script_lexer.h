#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "description/location.h"

namespace rescomp {

enum class TokenKind { Word, Number, String, Comma, End };

struct Token {
    TokenKind kind = TokenKind::End;
    std::string text;  // as written; for a string, the content without quotes
    std::uint32_t number = 0;
    platform::SourceLocation where;
};

// How a message names a token: "the end of the file", "the string \"app.ico\"", "'ICON'".
std::string describe(const Token& token);

// The tokens of a resource script, one at a time, so that a script is reported at its first
// mistake: words, numbers (decimal or 0x hexadecimal, 32 bits), quoted file names and commas;
// white space and `//` and `/* */` comments between them. Throws ResourceCompilerError at
// what is none of these.
class Lexer {
public:
    Lexer(std::string_view text, std::string file) : text_(text), file_(std::move(file)) {}

    // The next token; TokenKind::End, again and again, once the text is read.
    Token next();

private:
    void read_token(Token& token);
    static bool is_word_start(char c);
    static bool is_word_part(char c) { return is_word_start(c) || (c >= '0' && c <= '9'); }

    bool at_end() const { return pos_ >= text_.size(); }
    bool looking_at(std::string_view s) const { return text_.substr(pos_, s.size()) == s; }
    platform::SourceLocation here() const { return {file_, line_, column_}; }

    void advance();
    void skip_space_and_comments();
    void read_string(Token& token);
    void read_number(Token& token);

    std::string_view text_;
    std::string file_;
    std::size_t pos_ = 0;
    int line_ = 1;
    int column_ = 1;
    platform::SourceLocation last_end_;  // just after the last token read
};

}  // namespace rescomp
