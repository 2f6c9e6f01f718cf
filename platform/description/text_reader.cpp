#include "description/text_reader.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <locale>
#include <sstream>

#include "description/form_error.h"
#include "description/limits.h"
#include "property_list_sizing.h"
#include "platform/rtl/ansi_string.h"

namespace platform {

namespace {

// Binary data is read only where a value is expected (see Lexer::binary), so a '{' elsewhere
// is a Symbol that the parser can name. Stray is a character no token starts with.
enum class TokenKind { End, Identifier, Number, String, Symbol, Stray };

// A token holds no characters of its own, so the lookahead copies it freely. A string's
// characters are made from its text only when its value is (Lexer::append_chars).
struct Token {
    TokenKind kind = TokenKind::End;
    std::string_view text;   // as written, a view into the text; a string with its quotes
    char32_t character = 0;  // Stray: the character
    int line = 0;
    int column = 0;

    bool is_symbol(char symbol) const
    {
        return kind == TokenKind::Symbol && text.size() == 1 && text[0] == symbol;
    }
};

bool is_letter(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

bool is_digit(unsigned char c)
{
    return c >= '0' && c <= '9';
}

// A number token with no decimal point, exponent or suffix: the lexer has checked the
// syntax, so only a sign and digits are left.
bool is_plain_integer(std::string_view number)
{
    for (char c : number) {
        if (!is_digit(static_cast<unsigned char>(c)) && c != '-') {
            return false;
        }
    }
    return true;
}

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

bool equals_ignoring_case(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) {
            return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        };
        if (lower(a[i]) != lower(b[i])) {
            return false;
        }
    }
    return true;
}

std::string utf8_of(char32_t code_point)
{
    std::string out;
    append_utf8(out, code_point);
    return out;
}

// The characters of a string, quotes and codes resolved: as bytes while every character is
// ASCII, which most strings are throughout, and as UTF-16 from the first one that is not.
// A short ASCII string so needs no heap.
class StringChars {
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
    void append_code_point(char32_t code_point)
    {
        if (code_point < 0x10000) {
            append(static_cast<char16_t>(code_point));
        } else {
            code_point -= 0x10000;
            append(static_cast<char16_t>(0xd800 + (code_point >> 10)));
            append(static_cast<char16_t>(0xdc00 + (code_point & 0x3ff)));
        }
    }

private:
    std::string ascii_;
    std::u16string wide_;
    bool is_wide_ = false;
};

// Splits text into tokens, one at a time, keeping line and column.
class Lexer {
public:
    Lexer(std::string_view text, const std::string& file) : text_(text), file_(file)
    {
        if (text_.substr(0, 3) == "\xef\xbb\xbf") {
            pos_ = 3;
        }
    }

    Token next();
    // Appends the characters of `token`, a string that next() returned.
    void append_chars(const Token& token, StringChars& out) const
    {
        Lexer again = *this;
        again.pos_ = static_cast<std::size_t>(token.text.data() - text_.data());
        again.line_ = token.line;
        again.column_ = token.column;
        again.string(&out);
    }
    // Reads the bytes of binary data after `open`, the '{' that next() returned last; the
    // caller has looked at no token beyond it.
    std::string binary(const Token& open);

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
    // Moves past one byte. Columns count characters: a UTF-8 continuation byte adds none.
    void advance()
    {
        const unsigned char c = current();
        ++pos_;
        if (c == '\n') {
            ++line_;
            column_ = 1;
        } else if ((c & 0xc0) != 0x80) {
            ++column_;
        }
    }
    // Moves past one byte known to be ASCII and no line break.
    void step()
    {
        ++pos_;
        ++column_;
    }
    Token start(TokenKind kind) const
    {
        Token token;
        token.kind = kind;
        token.line = line_;
        token.column = column_;
        return token;
    }

    // Reads one UTF-8 character and moves past it; throws InvalidEncoding at its first byte.
    char32_t utf8_character();
    std::string describe_current();
    void identifier(Token& token);
    void number(Token& token);
    // Checks the string at the cursor and moves past it; appends its characters to `out`
    // if that is given.
    void string(StringChars* out);

    std::string_view text_;
    SourceName file_;  // shared by the locations of everything read
    std::size_t pos_ = 0;
    int line_ = 1;
    int column_ = 1;
};

char32_t Lexer::utf8_character()
{
    const Utf8Sequence sequence = decode_utf8(text_, pos_);
    if (!sequence.valid) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "0x%02x", current());
        fail(FormError::Kind::InvalidEncoding, line_, column_,
             std::string("invalid UTF-8 sequence starting with byte ") + hex);
    }
    for (std::size_t i = 0; i < sequence.length; ++i) {
        advance();
    }
    return sequence.code_point;
}

// A character as a message shows it after "found": 'x', 'é' (U+00E9), a NUL byte, or
// another control character by number.
std::string describe_character(char32_t c)
{
    char text[32];
    if (c == '\n' || c == '\r') {
        return "end of line";
    }
    if (c == 0) {
        return "a NUL byte";
    }
    if (c < 0x20 || c == 0x7f) {
        std::snprintf(text, sizeof text, "control character 0x%02x", static_cast<unsigned>(c));
        return text;
    }
    if (c < 0x80) {
        return "'" + std::string(1, static_cast<char>(c)) + "'";
    }
    std::snprintf(text, sizeof text, " (U+%04X)", static_cast<unsigned>(c));
    return "'" + utf8_of(c) + "'" + text;
}

// The character at the cursor, described; moves past it.
std::string Lexer::describe_current()
{
    return at_end() ? "end of file" : describe_character(utf8_character());
}

Token Lexer::next()
{
    // Blanks are most of a description's bytes: each run is skipped in one tight loop.
    for (;;) {
        const std::size_t run = pos_;
        while (pos_ < text_.size() &&
               (text_[pos_] == ' ' || text_[pos_] == '\t' || text_[pos_] == '\r')) {
            ++pos_;
        }
        column_ += static_cast<int>(pos_ - run);
        if (current() != '\n') {
            break;
        }
        advance();
    }
    if (at_end()) {
        return start(TokenKind::End);
    }
    const unsigned char c = current();
    if (is_letter(c)) {
        Token token = start(TokenKind::Identifier);
        identifier(token);
        return token;
    }
    if (is_digit(c) || (c == '-' && is_digit(byte_at(1)))) {
        Token token = start(TokenKind::Number);
        number(token);
        return token;
    }
    if (c == '\'' || c == '#') {
        Token token = start(TokenKind::String);
        const std::size_t begin = pos_;
        string(nullptr);
        token.text = text_.substr(begin, pos_ - begin);
        return token;
    }
    static constexpr std::string_view symbols = "=:[](),<>+{";
    if (symbols.find(static_cast<char>(c)) != std::string_view::npos) {
        Token token = start(TokenKind::Symbol);
        token.text = text_.substr(pos_, 1);
        step();
        return token;
    }
    Token token = start(TokenKind::Stray);
    token.character = utf8_character();
    return token;
}

// Letters, digits and '_', and dots between such runs: "Font.Name".
void Lexer::identifier(Token& token)
{
    const std::size_t begin = pos_;
    for (;;) {
        const std::size_t run = pos_;
        while (pos_ < text_.size() && (is_letter(static_cast<unsigned char>(text_[pos_])) ||
                                       is_digit(static_cast<unsigned char>(text_[pos_])))) {
            ++pos_;
        }
        column_ += static_cast<int>(pos_ - run);
        if (current() == '.' && is_letter(byte_at(1))) {
            step();
            continue;
        }
        break;
    }
    token.text = text_.substr(begin, pos_ - begin);
}

// -digits[.digits][e[+-]digits][s|c|d]; what the digits mean is the parser's business.
void Lexer::number(Token& token)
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
    if (is_letter(current()) || is_digit(current()) || current() == '.') {
        const int line = line_;
        const int column = column_;
        fail(FormError::Kind::Syntax, line, column,
             "expected a blank or a symbol after number '" + std::string(token.text) + "', found " +
                 describe_current());
    }
}

// Quoted runs and #codes with nothing between them: 'It''s'#13#10'done'.
void Lexer::string(StringChars* out)
{
    for (;;) {
        if (current() == '\'') {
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
                out->append(static_cast<char16_t>(code));
            }
        } else {
            return;
        }
    }
}

// { hex digits }: two digits a byte, blanks allowed between bytes.
std::string Lexer::binary(const Token& open)
{
    std::string bytes;
    const int open_line = open.line;
    const int open_column = open.column;
    // A letter where a hex digit belongs is most likely words in braces, which other
    // languages read as a comment.
    auto found = [this] {
        const bool letter = is_letter(current());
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

class TextReader {
public:
    TextReader(std::string_view text, const std::string& file) : lexer_(text, file) {}

    Node form();

private:
    // At most two tokens are looked at ahead, so three slots never run out; a reference
    // that peek() returned stays valid until that token is taken.
    const Token& peek(std::size_t ahead = 0)
    {
        while (ahead_count_ <= ahead) {
            ahead_[(ahead_first_ + ahead_count_) % ahead_.size()] = lexer_.next();
            ++ahead_count_;
        }
        return ahead_[(ahead_first_ + ahead) % ahead_.size()];
    }
    Token take()
    {
        peek();
        Token token = std::move(ahead_[ahead_first_]);
        ahead_first_ = (ahead_first_ + 1) % ahead_.size();
        --ahead_count_;
        return token;
    }
    static TextPosition position_of(const Token& token) { return {token.line, token.column}; }
    [[noreturn]] void fail(FormError::Kind kind, const Token& at, std::string detail) const
    {
        throw FormError(kind, lexer_.location(at.line, at.column), std::move(detail),
                        component_name_);
    }
    [[noreturn]] void expected(const std::string& what, const Token& found) const
    {
        fail(FormError::Kind::Syntax, found, "expected " + what + ", found " + describe(found));
    }
    static std::string describe(const Token& token);

    // A keyword is an identifier spelled so, unless a '=' makes it a property's name.
    bool is_keyword(std::size_t ahead, std::string_view keyword)
    {
        const Token& token = peek(ahead);
        return token.kind == TokenKind::Identifier && equals_ignoring_case(token.text, keyword) &&
               !peek(ahead + 1).is_symbol('=');
    }
    bool at_component_keyword()
    {
        return is_keyword(0, "object") || is_keyword(0, "inherited") || is_keyword(0, "inline");
    }
    static bool starts_value(const Token& token);
    static bool is_integer(const Token& token)
    {
        return token.kind == TokenKind::Number && is_plain_integer(token.text);
    }

    // Each reads into its first argument, which is empty: a tree value is too large to move
    // around lightly.
    void component(Node& node, std::size_t depth);
    void property(Property& property, std::size_t value_depth);
    void value(Value& value, std::size_t depth);
    void number(Value& value, const Token& token);
    void integer(Value& value, const Token& token);
    void currency(Value& value, const Token& token);
    // The identifier at the cursor, which must have no dots; else a syntax error expecting
    // `what` after `after` and `colon`, a message made only when it is needed.
    std::string plain_identifier(std::string_view what, std::string_view after,
                                 std::string_view colon = "");

    // Throws LimitExceeded at `at` if a value of `size` bytes is more than a value may hold.
    void check_value_size(std::size_t size, const Token& at, const char* what) const;
    // Throws LimitExceeded at `at`, where one more entry starts, if `count` entries are all
    // one list, set or collection may have.
    void check_list_length(std::size_t count, const Token& at, const char* entries) const;

    Lexer lexer_;
    std::array<Token, 3> ahead_;
    std::size_t ahead_first_ = 0;
    std::size_t ahead_count_ = 0;
    PropertyListSizing sizing_;
    std::string component_name_;  // for the errors' data
    std::size_t component_count_ = 0;
};

std::string TextReader::describe(const Token& token)
{
    switch (token.kind) {
        case TokenKind::End:
            return "end of file";
        case TokenKind::String:
            return "a string";
        case TokenKind::Stray:
            return describe_character(token.character);
        default:
            break;
    }
    if (token.is_symbol('{')) {
        return "'{' (braces hold binary data, which only a property's value can be; the text "
               "form has no comments)";
    }
    return "'" + std::string(token.text) + "'";
}

bool TextReader::starts_value(const Token& token)
{
    switch (token.kind) {
        case TokenKind::Identifier:
            // These always mean structure; as a value they are far likelier a missing value
            // than an identifier so spelled.
            for (std::string_view keyword : {"end", "object", "inherited", "inline"}) {
                if (equals_ignoring_case(token.text, keyword)) {
                    return false;
                }
            }
            return true;
        case TokenKind::Number:
        case TokenKind::String:
            return true;
        case TokenKind::Symbol:
            return token.is_symbol('[') || token.is_symbol('(') || token.is_symbol('<') ||
                   token.is_symbol('{');
        case TokenKind::End:
        case TokenKind::Stray:
            break;
    }
    return false;
}

Node TextReader::form()
{
    if (!at_component_keyword()) {
        expected("'object', 'inherited' or 'inline'", peek());
    }
    Node root;
    root.source = lexer_.file();
    component(root, 1);
    if (peek().kind != TokenKind::End) {
        component_name_.clear();
        expected("end of file after the root component", peek());
    }
    return root;
}

std::string TextReader::plain_identifier(std::string_view what, std::string_view after,
                                         std::string_view colon)
{
    const Token& token = peek();
    if (token.kind != TokenKind::Identifier || token.text.find('.') != std::string_view::npos) {
        expected(std::string(what) + " after '" + std::string(after) + std::string(colon) + "'",
                 token);
    }
    return std::string(take().text);
}

void TextReader::check_value_size(std::size_t size, const Token& at, const char* what) const
{
    if (size > max_value_size) {
        fail(FormError::Kind::LimitExceeded, at,
             std::string(what) + " of " + std::to_string(size) + " bytes is longer than the " +
                 std::to_string(max_value_size) + " bytes a value may hold");
    }
}

void TextReader::check_list_length(std::size_t count, const Token& at, const char* entries) const
{
    if (count >= max_list_length) {
        fail(FormError::Kind::LimitExceeded, at,
             std::string("more than ") + std::to_string(max_list_length) + ' ' + entries);
    }
}

// "Button1: TButton", or the class alone for a component without a name.
std::string header_of(const Node& node)
{
    return node.name.empty() ? node.class_name : node.name + ": " + node.class_name;
}

void TextReader::component(Node& node, std::size_t depth)
{
    const Token keyword = take();
    node.position = position_of(keyword);
    if (depth > max_component_depth) {
        fail(FormError::Kind::NestingTooDeep, keyword,
             "components nested deeper than " + std::to_string(max_component_depth) + " levels");
    }
    if (++component_count_ > max_component_count) {
        fail(FormError::Kind::LimitExceeded, keyword,
             "more than " + std::to_string(max_component_count) + " components in one description");
    }
    node.inherited = equals_ignoring_case(keyword.text, "inherited");
    node.is_inline = equals_ignoring_case(keyword.text, "inline");

    std::string first = plain_identifier("a component name or class name", keyword.text);
    if (peek().is_symbol(':')) {
        take();
        node.name = std::move(first);
        node.class_name = plain_identifier("a class name", node.name, ":");
    } else {
        node.class_name = std::move(first);
    }
    component_name_ = node.name;
    if (peek().is_symbol('[')) {
        take();
        if (!is_integer(peek())) {
            expected("an integer child position after '['", peek());
        }
        Value position;
        integer(position, take());
        node.child_position = position.integer;
        if (!peek().is_symbol(']')) {
            expected("']' after the child position", peek());
        }
        take();
    }

    // Properties come before children, so the list is complete at the first child, which
    // fills lists of the same depth of its own.
    sizing_.start(node.properties, 1);
    for (;;) {
        const Token& token = peek();
        if (token.kind == TokenKind::End) {
            fail(FormError::Kind::Syntax, token,
                 "missing 'end' of '" + header_of(node) + "' (opened at line " +
                     std::to_string(keyword.line) + ")");
        }
        if (is_keyword(0, "end")) {
            take();
            if (node.children.empty()) {
                sizing_.finish(node.properties, 1);
            }
            return;
        }
        if (at_component_keyword()) {
            if (node.children.empty()) {
                sizing_.finish(node.properties, 1);
            }
            component(node.children.emplace_back(), depth + 1);
            component_name_ = node.name;
            continue;
        }
        if (token.kind == TokenKind::Identifier) {
            if (!node.children.empty()) {
                fail(FormError::Kind::Syntax, token,
                     "property '" + std::string(token.text) + "' of '" + header_of(node) +
                         "' comes after its child components; properties come first");
            }
            property(node.properties.emplace_back(), 1);
            continue;
        }
        expected("a property, 'object' or 'end' in '" + header_of(node) + "'", token);
    }
}

void TextReader::property(Property& property, std::size_t value_depth)
{
    const Token name = take();
    property.name = name.text;
    property.position = position_of(name);
    if (!peek().is_symbol('=')) {
        expected("'=' after property name '" + property.name + "'", peek());
    }
    take();
    try {
        if (!starts_value(peek())) {
            expected("a value after '" + property.name + " ='", peek());
        }
        value(property.value, value_depth);
    } catch (const FormError& error) {
        throw error.in_property(component_name_, property.name);
    }
}

void TextReader::value(Value& value, std::size_t depth)
{
    const Token token = take();
    if (token.kind == TokenKind::Number) {
        number(value, token);
        return;
    }
    value.position = position_of(token);
    switch (token.kind) {
        case TokenKind::String: {
            StringChars text;
            lexer_.append_chars(token, text);
            while (peek().is_symbol('+')) {
                take();
                if (peek().kind != TokenKind::String) {
                    expected("a string after '+'", peek());
                }
                lexer_.append_chars(take(), text);
            }
            const bool narrow = !text.is_wide();
            check_value_size(narrow ? text.size() : text.size() * 2, token, "string");
            if (narrow) {
                value.type = text.size() <= 255 ? ValueType::String : ValueType::LongString;
                value.bytes = std::move(text.ascii());
            } else {
                value.type = ValueType::WideString;
                value.wide() = std::move(text.wide());
            }
            return;
        }
        case TokenKind::Identifier:
            if (equals_ignoring_case(token.text, "False")) {
                value.type = ValueType::False;
            } else if (equals_ignoring_case(token.text, "True")) {
                value.type = ValueType::True;
            } else if (equals_ignoring_case(token.text, "nil")) {
                value.type = ValueType::Nil;
            } else {
                check_value_size(token.text.size(), token, "identifier");
                value.type = ValueType::Ident;
                value.bytes = token.text;
            }
            return;
        default:
            break;
    }

    if (token.is_symbol('{')) {
        value.type = ValueType::Binary;
        value.bytes = lexer_.binary(token);
        return;
    }

    if (token.is_symbol('[')) {
        value.type = ValueType::Set;
        if (peek().is_symbol(']')) {
            take();
            return;
        }
        for (;;) {
            if (peek().kind != TokenKind::Identifier) {
                expected("a set element", peek());
            }
            check_list_length(value.elements().size(), peek(), "elements in one set");
            value.elements().emplace_back(take().text);
            if (peek().is_symbol(']')) {
                take();
                return;
            }
            if (!peek().is_symbol(',')) {
                expected("',' or ']' in a set", peek());
            }
            take();
        }
    }

    // A list or a collection.
    if (depth > max_value_depth) {
        fail(FormError::Kind::NestingTooDeep, token,
             "lists and collections nested deeper than " + std::to_string(max_value_depth) +
                 " levels");
    }
    auto opened = [&token] { return " (opened at line " + std::to_string(token.line) + ")"; };
    if (token.is_symbol('(')) {
        value.type = ValueType::List;
        for (;;) {
            const Token& next = peek();
            if (next.is_symbol(')')) {
                take();
                return;
            }
            if (next.kind == TokenKind::End) {
                fail(FormError::Kind::Syntax, next, "missing ')' of the list" + opened());
            }
            if (!starts_value(next)) {
                expected("a value or ')' in the list", next);
            }
            check_list_length(value.list().size(), next, "values in one list");
            this->value(value.list().emplace_back(), depth + 1);
        }
    }

    value.type = ValueType::Collection;
    for (;;) {
        const Token& next = peek();
        if (next.is_symbol('>')) {
            take();
            return;
        }
        if (next.kind == TokenKind::End) {
            fail(FormError::Kind::Syntax, next, "missing '>' of the collection" + opened());
        }
        if (!is_keyword(0, "item")) {
            expected("'item' or '>' in the collection", next);
        }
        check_list_length(value.items().size(), next, "items in one collection");
        const Token item_keyword = take();
        CollectionItem& item = value.items().emplace_back();
        item.position = position_of(item_keyword);
        if (peek().is_symbol('[')) {
            take();
            if (!is_integer(peek())) {
                expected("an integer item order after '['", peek());
            }
            integer(item.order.emplace(), take());
            if (!peek().is_symbol(']')) {
                expected("']' after the item order", peek());
            }
            take();
        }
        sizing_.start(item.properties, depth + 1);
        for (;;) {
            const Token& inside = peek();
            if (inside.kind == TokenKind::End) {
                fail(FormError::Kind::Syntax, inside,
                     "missing 'end' of the collection item (opened at line " +
                         std::to_string(item_keyword.line) + ")");
            }
            if (is_keyword(0, "end")) {
                take();
                break;
            }
            if (inside.kind != TokenKind::Identifier) {
                expected("a property or 'end' in the collection item", inside);
            }
            property(item.properties.emplace_back(), depth + 1);
        }
        sizing_.finish(item.properties, depth + 1);
    }
}

// Not std::from_chars: some standard libraries (mingw's) read a long double through double,
// losing its last eleven bits. The classic locale's stream reads it at full precision, and
// denormals too, which from_chars refuses elsewhere. The lexer has checked the syntax.
std::from_chars_result parse_extended(const char* first, const char* end, long double& value)
{
    std::istringstream in(std::string(first, end));
    in.imbue(std::locale::classic());
    long double parsed = 0;
    in >> parsed;
    const bool consumed = !in.fail() && in.peek() == std::char_traits<char>::eof();
    // Overflow fails the read; underflow gives zero, which nonzero digits cannot mean.
    const std::string_view digits(first, static_cast<std::size_t>(end - first));
    const bool underflow =
        parsed == 0 &&
        digits.substr(0, digits.find_first_of("eE")).find_first_of("123456789") != digits.npos;
    if (!consumed || !std::isfinite(parsed) || underflow) {
        return {first, std::errc::result_out_of_range};
    }
    value = parsed;
    return {end, std::errc{}};
}

void TextReader::number(Value& value, const Token& token)
{
    if (is_plain_integer(token.text)) {
        return integer(value, token);
    }
    const char last = token.text.back();
    const bool suffixed = last == 's' || last == 'c' || last == 'd';
    if (last == 'c') {
        return currency(value, token);
    }
    // A copy, as parse_extended and the messages want a string.
    const std::string text(token.text);

    value.position = position_of(token);
    const char* first = text.data();
    const char* end = text.data() + text.size() - (suffixed ? 1 : 0);
    std::from_chars_result result{};
    if (last == 's') {
        value.type = ValueType::Single;
        float parsed = 0;
        result = std::from_chars(first, end, parsed);
        value.real = parsed;
    } else if (last == 'd') {
        value.type = ValueType::Date;
        double parsed = 0;
        result = std::from_chars(first, end, parsed);
        value.real = parsed;
    } else {
        value.type = ValueType::Extended;
        result = parse_extended(first, end, value.real);
    }
    if (result.ec == std::errc::result_out_of_range) {
        fail(FormError::Kind::ValueOutOfRange, token,
             "real " + text + " is out of range of " + value_type_name(value.type));
    }
    if (result.ec != std::errc{} || result.ptr != end) {
        fail(FormError::Kind::Syntax, token, "malformed number '" + text + "'");
    }
}

void TextReader::integer(Value& value, const Token& token)
{
    value.position = position_of(token);
    const std::string_view text = token.text;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value.integer);
    if (result.ec == std::errc::result_out_of_range) {
        fail(FormError::Kind::ValueOutOfRange, token,
             "integer " + std::string(text) + " is out of range of Int64");
    }
    if (result.ec != std::errc{} || result.ptr != text.data() + text.size()) {
        fail(FormError::Kind::Syntax, token, "malformed integer '" + std::string(text) + "'");
    }
    const std::int64_t n = value.integer;
    if (n >= std::numeric_limits<std::int8_t>::min() &&
        n <= std::numeric_limits<std::int8_t>::max()) {
        value.type = ValueType::Int8;
    } else if (n >= std::numeric_limits<std::int16_t>::min() &&
               n <= std::numeric_limits<std::int16_t>::max()) {
        value.type = ValueType::Int16;
    } else if (n >= std::numeric_limits<std::int32_t>::min() &&
               n <= std::numeric_limits<std::int32_t>::max()) {
        value.type = ValueType::Int32;
    } else {
        value.type = ValueType::Int64;
    }
}

// Currency is a count of 1/10000, so its decimal digits are read exactly, not through a
// binary real.
void TextReader::currency(Value& value, const Token& token)
{
    value.type = ValueType::Currency;
    value.position = position_of(token);
    std::string_view text(token.text);
    text.remove_suffix(1);
    if (text.find_first_of("eE") != std::string_view::npos) {
        fail(
            FormError::Kind::Syntax, token,
            "Currency value '" + std::string(token.text) + "' must be written without an exponent");
    }
    const bool negative = text.front() == '-';
    if (negative) {
        text.remove_prefix(1);
    }
    std::string_view whole = text;
    std::string_view fraction;
    if (const auto point = text.find('.'); point != std::string_view::npos) {
        whole = text.substr(0, point);
        fraction = text.substr(point + 1);
    }
    if (fraction.size() > 4) {
        fail(FormError::Kind::ValueOutOfRange, token,
             "Currency value '" + std::string(token.text) + "' has more than 4 decimals");
    }
    // Magnitudes up to 2^63 are allowed so that the most negative value can be written.
    constexpr std::uint64_t limit = std::uint64_t{1} << 63;
    std::uint64_t magnitude = 0;
    bool overflow = false;
    auto add_digit = [&](char digit) {
        if (magnitude > (limit - (digit - '0')) / 10) {
            overflow = true;
        } else {
            magnitude = magnitude * 10 + (digit - '0');
        }
    };
    for (char digit : whole) {
        add_digit(digit);
    }
    for (std::size_t i = 0; i < 4; ++i) {
        add_digit(i < fraction.size() ? fraction[i] : '0');
    }
    if (overflow || (!negative && magnitude == limit)) {
        fail(FormError::Kind::ValueOutOfRange, token,
             "Currency value '" + std::string(token.text) + "' is out of range");
    }
    value.integer =
        negative ? static_cast<std::int64_t>(0 - magnitude) : static_cast<std::int64_t>(magnitude);
}

}  // namespace

Node read_form_text(std::string_view text, std::string file_name)
{
    if (text.size() > max_description_size) {
        throw FormError(FormError::Kind::LimitExceeded, SourceLocation{file_name, 1, 1},
                        "text of " + std::to_string(text.size()) + " bytes is larger than the " +
                            std::to_string(max_description_size) + " bytes a description may have");
    }
    TextReader reader(text, file_name);
    return reader.form();
}

}  // namespace platform
