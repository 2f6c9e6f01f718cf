/*
 * Turns the text of a description into tokens, one at a time, with a cursor whose offset, line and
 * column must move together. next() skips blanks, chooses a token kind from the first byte or two
 * and hands over to the reader for that kind. Strings are gone over twice: the first pass only
 * checks them, and append_chars() rereads the same bytes when the characters are wanted. Binary
 * data stands outside this flow, as the caller has to ask for it right after the '{' token. Errors
 * leave as FormError exceptions, so a returned token has already passed its syntax checks.
 */
#include "text_lexer.h"

#include <cstdint>
#include <cstdio>

#include "rtl/identifier.h"
#include "rtl/utf8.h"

namespace platform {

namespace {

// current() and byte_at() give 0 past the end, which is no digit, so loops built on this test stop
// there by themselves.
bool is_digit(unsigned char c)
{
    return c >= '0' && c <= '9';
}

// Gives 0 to 15, such as 15 for both 'f' and 'F', or -1 for another byte, which callers must rule
// out before they shift the result into a byte.
int hex_value(unsigned char c)
{
    if (is_digit(c)) {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

std::string utf8_of(char32_t code_point)
{
    std::string out;
    append_utf8(out, code_point);
    return out;
}

}  // namespace

// The lexer has checked the syntax, so only a sign and digits are left.
bool is_plain_integer(std::string_view number)
{
    for (char c : number) {
        if (!is_digit(static_cast<unsigned char>(c)) && c != '-') {
            return false;
        }
    }
    return true;
}

void TextStringChars::append_code_point(char32_t code_point)
{
    if (code_point < 0x10000) {
        append(static_cast<char16_t>(code_point));
    } else {
        // Above U+FFFF a character takes a surrogate pair. U+1F600 less 0x10000 is 0xF600: its
        // upper bits, 0x3D, give 0xD83D and its low ten bits, 0x200, give 0xDE00.
        code_point -= 0x10000;
        append(static_cast<char16_t>(0xd800 + (code_point >> 10)));
        append(static_cast<char16_t>(0xdc00 + (code_point & 0x3ff)));
    }
}

TextLexer::TextLexer(std::string_view text, const std::string& file) : text_(text), file_(file)
{
    if (text_.substr(0, 3) == "\xef\xbb\xbf") {
        // Only the offset moves, so the first character after the mark is still at column 1.
        pos_ = 3;
    }
}

void TextLexer::append_chars(const TextToken& token, TextStringChars& out) const
{
    // A copy does the rereading, so this lexer's cursor stays where it is, even if later tokens
    // have been read. The token's text must be a view into text_, because its offset is found by
    // subtracting pointers.
    TextLexer again = *this;
    again.pos_ = static_cast<std::size_t>(token.text.data() - text_.data());
    again.line_ = token.line;
    again.column_ = token.column;
    again.string(&out);
}

// Moves past one byte. Columns count characters: a UTF-8 continuation byte adds none.
inline void TextLexer::advance()
{
    const unsigned char c = current();
    // The byte was read before the cursor moved, as line and column depend on the byte being left.
    ++pos_;
    if (c == '\n') {
        ++line_;
        column_ = 1;
    } else if ((c & 0xc0) != 0x80) {
        ++column_;
    }
}

// Moves past one byte known to be ASCII and no line break.
inline void TextLexer::step()
{
    // A line break passed this way would leave line_ and column_ wrong for everything after it.
    ++pos_;
    ++column_;
}

// Stamps the cursor's present position, so it has to be called before the token's bytes are
// passed. The text stays empty unless the caller sets it, as for End and Stray.
inline TextToken TextLexer::start(TextTokenKind kind) const
{
    TextToken token;
    token.kind = kind;
    token.line = line_;
    token.column = column_;
    return token;
}

char32_t TextLexer::utf8_character()
{
    const Utf8Sequence sequence = decode_utf8(text_, pos_);
    if (!sequence.valid) {
        fail(FormError::Kind::InvalidEncoding, line_, column_,
             "invalid UTF-8 sequence starting with byte " + format_byte(current()));
    }
    // Going byte by byte through advance() keeps the position right: a two-byte character adds one
    // column, and a line break starts a new line.
    for (std::size_t i = 0; i < sequence.length; ++i) {
        advance();
    }
    return sequence.code_point;
}

std::string describe_character(char32_t c)
{
    // Line ends are also below 0x20, so they must be tested before the control characters.
    if (c == '\n' || c == '\r') {
        return "end of line";
    }
    if (c == 0) {
        return "a NUL byte";
    }
    if (c < 0x20 || c == 0x7f) {
        return "control character " + format_byte(static_cast<std::uint8_t>(c));
    }
    if (c < 0x80) {
        return "'" + std::string(1, static_cast<char>(c)) + "'";
    }
    // The longest result for a Unicode character, " (U+10FFFF)", takes 11 characters and the
    // terminator.
    char text[16];
    std::snprintf(text, sizeof text, " (U+%04X)", static_cast<unsigned>(c));
    return "'" + utf8_of(c) + "'" + text;
}

std::string TextLexer::describe_current()
{
    // at_end() decides first, because current() gives 0 for the end and for a NUL byte alike.
    return at_end() ? "end of file" : describe_character(utf8_character());
}

TextToken TextLexer::next()
{
    // Blanks are most of a description's bytes: each run is skipped in one tight loop.
    for (;;) {
        const std::size_t run = pos_;
        while (pos_ < text_.size() &&
               (text_[pos_] == ' ' || text_[pos_] == '\t' || text_[pos_] == '\r')) {
            ++pos_;
        }
        // Each blank is one byte and one column, so the whole run can be added at once. Line
        // breaks are kept out of the run because they need advance().
        column_ += static_cast<int>(pos_ - run);
        if (current() != '\n') {
            break;
        }
        advance();
    }
    if (at_end()) {
        return start(TextTokenKind::End);
    }
    const unsigned char c = current();
    if (is_identifier_start(c)) {
        TextToken token = start(TextTokenKind::Identifier);
        identifier(token);
        return token;
    }
    // A '-' counts as a sign only with a digit right after it; otherwise it ends up as Stray.
    if (is_digit(c) || (c == '-' && is_digit(byte_at(1)))) {
        TextToken token = start(TextTokenKind::Number);
        number(token);
        return token;
    }
    if (c == '\'' || c == '#') {
        TextToken token = start(TextTokenKind::String);
        const std::size_t begin = pos_;
        // With no output the string is only checked, so a malformed one fails here, when its token
        // is read, and not when its value is used.
        string(nullptr);
        token.text = text_.substr(begin, pos_ - begin);
        return token;
    }
    // '}' and '.' are absent, so they come out as Stray where no other reader takes them. A NUL
    // byte does too, as the view leaves out the literal's terminator.
    static constexpr std::string_view symbols = "=:[](),<>+{";
    if (symbols.find(static_cast<char>(c)) != std::string_view::npos) {
        TextToken token = start(TextTokenKind::Symbol);
        token.text = text_.substr(pos_, 1);
        step();
        return token;
    }
    TextToken token = start(TextTokenKind::Stray);
    token.character = utf8_character();
    return token;
}

// Letters, digits and '_', and dots between such runs: "Font.Name".
void TextLexer::identifier(TextToken& token)
{
    const std::size_t begin = pos_;
    for (;;) {
        const std::size_t run = pos_;
        while (pos_ < text_.size() && is_identifier_char(text_[pos_])) {
            ++pos_;
        }
        column_ += static_cast<int>(pos_ - run);
        // The dot is taken only if another name follows. In "Font." the token is "Font" and the
        // dot is left for the next call.
        if (current() == '.' && is_identifier_start(byte_at(1))) {
            step();
            continue;
        }
        break;
    }
    token.text = text_.substr(begin, pos_ - begin);
}

// -digits[.digits][e[+-]digits][s|c|d]; what the digits mean is the parser's business.
void TextLexer::number(TextToken& token)
{
    const std::size_t begin = pos_;
    if (current() == '-') {
        step();
    }
    while (is_digit(current())) {
        step();
    }
    if (current() == '.' && is_digit(byte_at(1))) {
        step();
        while (is_digit(current())) {
            step();
        }
    }
    // The exponent is taken only when complete. In "1e+" the 'e' stays unread and is then refused
    // by the check after the token.
    if ((current() == 'e' || current() == 'E') &&
        (is_digit(byte_at(1)) ||
         ((byte_at(1) == '+' || byte_at(1) == '-') && is_digit(byte_at(2))))) {
        step();
        if (current() == '+' || current() == '-') {
            step();
        }
        while (is_digit(current())) {
            step();
        }
    }
    if (current() == 's' || current() == 'c' || current() == 'd') {
        step();
    }
    token.text = text_.substr(begin, pos_ - begin);
    // Without this check "12abc" would split into a number and an identifier, and "1.2.3" into a
    // number and stray text.
    if (is_identifier_char(current()) || current() == '.') {
        // The position is saved first because describe_current() moves the cursor, and the order
        // in which arguments are evaluated is not fixed.
        const int line = line_;
        const int column = column_;
        fail(FormError::Kind::Syntax, line, column,
             "expected a blank or a symbol after number '" + std::string(token.text) + "', found " +
                 describe_current());
    }
}

// Quoted runs and #codes with nothing between them: 'It''s'#13#10'done'.
void TextLexer::string(TextStringChars* out)
{
    for (;;) {
        if (current() == '\'') {
            // An unterminated string is reported at the quote that opened this run, not where the
            // line ends.
            const int line = line_;
            const int column = column_;
            advance();
            for (;;) {
                // Printable ASCII up to the next quote is taken in one piece.
                const std::size_t run = pos_;
                while (current() >= 0x20 && current() < 0x7f && current() != '\'') {
                    step();
                }
                if (out != nullptr && pos_ > run) {
                    out->append(text_.substr(run, pos_ - run));
                }
                if (at_end() || current() == '\n' || current() == '\r') {
                    fail(FormError::Kind::Syntax, line, column,
                         "unterminated string: missing closing quote on the same line");
                }
                if (current() == '\'') {
                    if (byte_at(1) != '\'') {
                        advance();
                        break;
                    }
                    // A doubled quote is one quote character.
                    step();
                    step();
                    if (out != nullptr) {
                        out->append(u'\'');
                    }
                    continue;
                }
                // What is left here is a character outside printable ASCII, such as a tab or 'é',
                // which has to be decoded as UTF-8.
                const char32_t c = utf8_character();
                if (out != nullptr) {
                    out->append_code_point(c);
                }
            }
        } else if (current() == '#') {
            const int line = line_;
            const int column = column_;
            advance();
            if (!is_digit(current())) {
                fail(FormError::Kind::Syntax, line, column,
                     "expected a decimal character code after '#', found " + describe_current());
            }
            std::uint32_t code = 0;
            std::string digits;
            while (is_digit(current())) {
                digits += static_cast<char>(current());
                // Adding stops once the code is past 65535, so a long row of digits cannot
                // overflow: the largest value reached is 65535 * 10 + 9. The digits are still
                // collected for the message.
                if (code <= 0xffff) {
                    code = code * 10 + (current() - '0');
                }
                advance();
            }
            if (code > 0xffff) {
                fail(FormError::Kind::ValueOutOfRange, line, column,
                     "character code #" + digits + " is out of range (0..65535)");
            }
            if (out != nullptr) {
                // A code is one UTF-16 unit, so #55357#56832 makes the surrogate pair of a single
                // character.
                out->append(static_cast<char16_t>(code));
            }
        } else {
            return;
        }
    }
}

// { hex digits }: two digits a byte, blanks allowed between bytes.
std::string TextLexer::binary(const TextToken& open)
{
    std::string bytes;
    const int open_line = open.line;
    const int open_column = open.column;
    // A letter where a hex digit belongs is most likely words in braces, which other
    // languages read as a comment.
    auto found = [this] {
        // Looked at before describe_current(), which moves past the character.
        const bool letter = is_identifier_start(current());
        std::string text = describe_current();
        if (letter) {
            text += " (braces hold binary data here; the text form has no comments)";
        }
        return text;
    };
    for (;;) {
        // Runs of whole bytes are most of the data: taken two digits at a time without the
        // checks below, which then see the blank, brace or bad digit that ended the run.
        while (pos_ + 1 < text_.size()) {
            const int high = hex_value(static_cast<unsigned char>(text_[pos_]));
            const int low = hex_value(static_cast<unsigned char>(text_[pos_ + 1]));
            if (high < 0 || low < 0) {
                break;
            }
            // The first digit is the high half: "4F" gives 4 << 4 | 15, which is 0x4F.
            bytes += static_cast<char>((high << 4) | low);
            pos_ += 2;
            column_ += 2;
        }
        while (current() == ' ' || current() == '\t' || current() == '\r' || current() == '\n') {
            advance();
        }
        if (at_end()) {
            fail(FormError::Kind::Syntax, open_line, open_column,
                 "unterminated binary data: missing '}'");
        }
        if (current() == '}') {
            advance();
            return bytes;
        }
        const int high = hex_value(current());
        if (high < 0) {
            const int line = line_;
            const int column = column_;
            fail(FormError::Kind::Syntax, line, column,
                 "expected a hex digit or '}' in binary data, found " + found());
        }
        // No blanks are skipped between the two digits, so "4 F" is an error while "4F 50" is two
        // bytes.
        advance();
        const int low = hex_value(current());
        if (low < 0) {
            const int line = line_;
            const int column = column_;
            fail(FormError::Kind::Syntax, line, column,
                 "expected the second hex digit of a byte in binary data, found " + found());
        }
        advance();
        bytes += static_cast<char>((high << 4) | low);
    }
}

}  // namespace platform
