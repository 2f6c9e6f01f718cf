/*
 * Cuts script text into tokens, each marked with the position where it starts. next skips blanks
 * and comments, then read_token chooses a reader by the first character. The readers move only
 * through advance, which keeps line and column in step with the offset. A mistake throws at once,
 * so callers never see a token for bad input.
 */
#include "script_lexer.h"

#include "rescomp_error.h"

namespace rescomp {

using platform::SourceLocation;

std::string describe(const Token& token)
{
    switch (token.kind) {
        case TokenKind::End:
            return "the end of the file";
        case TokenKind::String:
            return "the string \"" + token.text + "\"";
        case TokenKind::Comma:
            return "','";
        default:
            // Words and numbers appear as spelled in the script, so `0x10` is not shown as 16.
            return in_quotes(token.text);
    }
}

Token Lexer::next()
{
    skip_space_and_comments();
    Token token;
    token.where = here();
    if (at_end()) {
        // Something missing at the end is reported where it should have followed.
        if (last_end_.line != 0) {
            token.where = last_end_;
        }
        return token;
    }
    read_token(token);
    // Taken before any blanks or comments that follow, so an error at the end of the file points
    // just behind the last token.
    last_end_ = here();
    return token;
}

// Needs at least one character left, which next has checked.
void Lexer::read_token(Token& token)
{
    const char c = text_[pos_];
    if (c == ',') {
        advance();
        token.kind = TokenKind::Comma;
        token.text = ",";
    } else if (c == '"') {
        read_string(token);
    } else if (c >= '0' && c <= '9') {
        read_number(token);
    } else if (is_word_start(c)) {
        token.kind = TokenKind::Word;
        while (!at_end() && is_word_part(text_[pos_])) {
            token.text += text_[pos_];
            advance();
        }
    } else if (c == '#') {
        fail_at(token.where,
                "unexpected '#': preprocessor lines are not read here; "
                "write numbers instead of names from headers");
    } else if (static_cast<unsigned char>(c) >= 0x20 && static_cast<unsigned char>(c) < 0x7f) {
        fail_at(token.where, "unexpected character " + in_quotes(std::string(1, c)));
    } else {
        // Shown by value, since such a byte may not print. The cast stops a signed char from being
        // widened to a huge number.
        fail_at(token.where, "unexpected byte " + hex(static_cast<unsigned char>(c)));
    }
}

bool Lexer::is_word_start(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

// Must not be called at the end. Columns count bytes, so a two-byte UTF-8 character moves the
// column by two.
void Lexer::advance()
{
    if (text_[pos_] == '\n') {
        ++line_;
        column_ = 1;
    } else {
        ++column_;
    }
    ++pos_;
}

void Lexer::skip_space_and_comments()
{
    while (!at_end()) {
        const char c = text_[pos_];
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v') {
            advance();
        } else if (looking_at("//")) {
            while (!at_end() && text_[pos_] != '\n') {
                advance();
            }
        } else if (looking_at("/*")) {
            const SourceLocation start = here();
            advance();
            advance();
            while (!at_end() && !looking_at("*/")) {
                advance();
            }
            if (at_end()) {
                fail_at(start, "unterminated comment");
            }
            advance();
            advance();
        } else {
            return;
        }
    }
}

// A file name: backslash escapes only a backslash or a quote, so "dir\file" means what it
// says; a line break before the closing quote is an error.
void Lexer::read_string(Token& token)
{
    token.kind = TokenKind::String;
    advance();
    while (true) {
        if (at_end() || text_[pos_] == '\n') {
            fail_at(token.where, "unterminated string");
        }
        char c = text_[pos_];
        if (c == '"') {
            advance();
            return;
        }
        // An escaped quote is added without ending the string, so `"a\"b"` gives a"b. A backslash
        // right before the closing quote therefore keeps the string open.
        if (c == '\\' && pos_ + 1 < text_.size() &&
            (text_[pos_ + 1] == '\\' || text_[pos_ + 1] == '"')) {
            advance();
            c = text_[pos_];
        }
        token.text += c;
        advance();
    }
}

void Lexer::read_number(Token& token)
{
    token.kind = TokenKind::Number;
    // Letters are gathered too, so `12ab` is one bad number, not a number and a word.
    while (!at_end() && is_word_part(text_[pos_])) {
        token.text += text_[pos_];
        advance();
    }
    const std::string& t = token.text;
    // A bare `0x` is too short to be hexadecimal and fails as decimal on its x. A leading zero
    // does not mean octal: `010` is ten.
    const bool is_hex = t.size() > 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X');
    const std::string digits = is_hex ? t.substr(2) : t;
    const std::string_view allowed = is_hex ? "0123456789abcdefABCDEF" : "0123456789";
    if (digits.empty() || digits.find_first_not_of(allowed) != std::string::npos) {
        fail_at(token.where, "bad number " + in_quotes(t));
    }
    std::uint64_t value = 0;
    for (char d : digits) {
        // Setting bit 0x20 makes a letter lower case: 'B' becomes 'b', then 1 + 10 = 11.
        const int digit = d <= '9' ? d - '0' : (d | 0x20) - 'a' + 10;
        value = value * (is_hex ? 16 : 10) + static_cast<unsigned>(digit);
        // Tested after each digit, so the 64-bit value cannot overflow, however long the number
        // is.
        if (value > 0xFFFFFFFFu) {
            fail_at(token.where, "number " + in_quotes(t) + " does not fit in 32 bits");
        }
    }
    token.number = static_cast<std::uint32_t>(value);
}

}  // namespace rescomp
