/*
 * Reads the text form of a description into a tree of Nodes by recursive descent. read_text()
 * checks the size and picks the reader with or without spans; form() then reads the root through
 * component(), which calls itself for children and property() for properties, whose values value()
 * reads, recursing for lists and collections. All of them draw tokens from one small lookahead
 * buffer over the lexer, so the order of peek() and take() matters throughout. Errors are thrown
 * as FormError with the place and the component being read; nothing is returned for a text that is
 * only partly valid.
 */
#include "description/text_reader.h"

#include <array>
#include <charconv>
#include <cmath>
#include <locale>
#include <optional>
#include <sstream>

#include "description/form_error.h"
#include "description/limits.h"
#include "property_list_sizing.h"
#include "rtl/identifier.h"
#include "text_lexer.h"
#include "text_words.h"

namespace platform {

namespace {

// With `records_spans` the reader records where each part of the tree is; without, it is
// built without the recording, so that a read that wants no spans pays nothing for them.
template <bool records_spans>
class TextReader {
public:
    // `spans` receives where each part of the tree is in `text` when records_spans; it is
    // null otherwise.
    TextReader(std::string_view text, const std::string& file, ComponentSpans* spans)
        : text_(text), lexer_(text, file), spans_(spans)
    {
    }

    // Reads the whole text as one root component. It uses up the lexer and the counters, so a
    // reader serves for one call.
    Node form();

private:
    // At most two tokens are looked at ahead, so three slots never run out; a reference
    // that peek() returned stays valid until that token is taken.
    const TextToken& peek(std::size_t ahead = 0)
    {
        // ahead_ is a ring: with ahead_first_ 2 and ahead_count_ 1, peek(1) reads a token into
        // slot (2 + 1) % 3 = 0 and returns it. Filling touches only free slots, which is why
        // references to tokens already buffered survive a further peek.
        while (ahead_count_ <= ahead) {
            ahead_[(ahead_first_ + ahead_count_) % ahead_.size()] = lexer_.next();
            ++ahead_count_;
        }
        return ahead_[(ahead_first_ + ahead) % ahead_.size()];
    }
    TextToken take()
    {
        // Makes sure the first slot is filled, as the caller may not have peeked.
        peek();
        TextToken token = std::move(ahead_[ahead_first_]);
        ahead_first_ = (ahead_first_ + 1) % ahead_.size();
        --ahead_count_;
        // An end of file or a stray character has no text.
        if (records_spans && !token.text.empty()) {
            // Moved by take() alone, never by peek(), so it marks the end of what the parser has
            // accepted even when later tokens are already buffered.
            taken_end_ = offset_of(token) + token.text.size();
        }
        return token;
    }
    std::size_t offset_of(const TextToken& token) const
    {
        // The token's text is a view into text_, so the distance between the two pointers is its
        // byte offset. A byte-order mark at the start is counted in it.
        return static_cast<std::size_t>(token.text.data() - text_.data());
    }
    TextSpan span_of(const TextToken& token) const
    {
        return {offset_of(token), offset_of(token) + token.text.size()};
    }
    static TextPosition position_of(const TextToken& token) { return {token.line, token.column}; }
    [[noreturn]] void fail(FormError::Kind kind, const TextToken& at, std::string detail) const
    {
        // component_name_ is empty until a named component's header has been read, and form()
        // clears it again after the root.
        throw FormError(kind, lexer_.location(at.line, at.column), std::move(detail),
                        component_name_);
    }
    [[noreturn]] void expected(const std::string& what, const TextToken& found) const
    {
        fail(FormError::Kind::Syntax, found, "expected " + what + ", found " + describe(found));
    }
    static std::string describe(const TextToken& token);

    // A keyword is an identifier spelled so, unless a '=' makes it a property's name.
    bool is_keyword(std::string_view keyword)
    {
        // The second token is read only when the first is the right word. That matters for binary
        // data: the lexer must not have gone past a '{' when value() hands over to
        // TextLexer::binary().
        const TextToken& token = peek();
        return token.kind == TextTokenKind::Identifier && same_identifier(token.text, keyword) &&
               !peek(1).is_symbol('=');
    }
    bool at_component_keyword()
    {
        const TextToken& token = peek();
        return token.kind == TextTokenKind::Identifier && is_component_keyword(token.text) &&
               !peek(1).is_symbol('=');
    }
    static bool starts_value(const TextToken& token);
    static bool is_integer(const TextToken& token)
    {
        // Refuses numbers such as 1.5 or 2c where an index is wanted, so integer() gets only text
        // it can read.
        return token.kind == TextTokenKind::Number && is_plain_integer(token.text);
    }

    // Each reads into its first argument, which is empty: a tree value is too large to move
    // around lightly.
    // `spans`, when given, receives where the component's or property's parts are.
    void component(Node& node, std::size_t depth, ComponentSpans* spans);
    void property(Property& property, std::size_t value_depth, PropertySpans* spans);
    // The token at the cursor must have passed starts_value(); value() takes whatever it does not
    // recognize for the start of a collection.
    void value(Value& value, std::size_t depth);
    void number(Value& value, const TextToken& token);
    void integer(Value& value, const TextToken& token);
    void currency(Value& value, const TextToken& token);
    // The identifier at the cursor, which must have no dots; else a syntax error expecting
    // `what` after `after` and `colon`, a message made only when it is needed.
    std::string plain_identifier(std::string_view what, std::string_view after,
                                 std::string_view colon = "");

    // Throws LimitExceeded at `at` if a value of `size` bytes is more than a value may hold.
    void check_value_size(std::size_t size, const TextToken& at, const char* what) const;
    // Throws LimitExceeded at `at`, where one more entry starts, if `count` entries are all
    // one list, set or collection may have.
    void check_list_length(std::size_t count, const TextToken& at, const char* entries) const;

    std::string_view text_;
    TextLexer lexer_;
    // The root's spans; component() passes each child its own.
    ComponentSpans* spans_;
    std::size_t taken_end_ = 0;  // the offset past the last token taken
    std::array<TextToken, 3> ahead_;
    std::size_t ahead_first_ = 0;
    std::size_t ahead_count_ = 0;
    // Shared by all components and collection items, as the guesses come from lists read earlier.
    PropertyListSizing sizing_;
    std::string component_name_;  // for the errors' data
    // Counts over the whole tree, not per level.
    std::size_t component_count_ = 0;
};

template <bool records_spans>
std::string TextReader<records_spans>::describe(const TextToken& token)
{
    switch (token.kind) {
        case TextTokenKind::End:
            return "end of file";
        case TextTokenKind::String:
            return "a string";
        case TextTokenKind::Stray:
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

template <bool records_spans>
bool TextReader<records_spans>::starts_value(const TextToken& token)
{
    switch (token.kind) {
        case TextTokenKind::Identifier:
            // These always mean structure; as a value they are far likelier a missing value
            // than an identifier so spelled.
            return !is_reserved_word(token.text);
        case TextTokenKind::Number:
        case TextTokenKind::String:
            return true;
        case TextTokenKind::Symbol:
            // The openers of a set, a list, a collection and binary data, which value() tells
            // apart in turn.
            return token.is_symbol('[') || token.is_symbol('(') || token.is_symbol('<') ||
                   token.is_symbol('{');
        case TextTokenKind::End:
        case TextTokenKind::Stray:
            break;
    }
    return false;
}

template <bool records_spans>
Node TextReader<records_spans>::form()
{
    // Checked here because component() takes its first token as the keyword without looking at it.
    if (!at_component_keyword()) {
        expected("'object', 'inherited' or 'inline'", peek());
    }
    Node root;
    root.source = lexer_.file();
    component(root, 1, spans_);
    if (peek().kind != TextTokenKind::End) {
        // What follows the root belongs to no component, so the error must not carry the root's
        // name.
        component_name_.clear();
        expected("end of file after the root component", peek());
    }
    return root;
}

template <bool records_spans>
std::string TextReader<records_spans>::plain_identifier(std::string_view what,
                                                        std::string_view after,
                                                        std::string_view colon)
{
    const TextToken& token = peek();
    // The lexer keeps a dotted name as one identifier token, which suits property names but not
    // the names of components and classes.
    if (token.kind != TextTokenKind::Identifier || token.text.find('.') != std::string_view::npos) {
        expected(std::string(what) + " after '" + std::string(after) + std::string(colon) + "'",
                 token);
    }
    return std::string(take().text);
}

template <bool records_spans>
void TextReader<records_spans>::check_value_size(std::size_t size, const TextToken& at,
                                                 const char* what) const
{
    // A value of exactly max_value_size bytes is accepted.
    if (size > max_value_size) {
        fail(FormError::Kind::LimitExceeded, at, value_too_large(what, size));
    }
}

template <bool records_spans>
void TextReader<records_spans>::check_list_length(std::size_t count, const TextToken& at,
                                                  const char* entries) const
{
    // `count` is the number of entries already read, and the check comes before the next is added.
    // So a list may reach max_list_length entries, and the error points at the first one too many.
    if (count >= max_list_length) {
        fail(FormError::Kind::LimitExceeded, at, list_too_long(entries));
    }
}

// "Button1: TButton", or the class alone for a component without a name.
std::string header_of(const Node& node)
{
    return node.name.empty() ? node.class_name : node.name + ": " + node.class_name;
}

template <bool records_spans>
void TextReader<records_spans>::component(Node& node, std::size_t depth, ComponentSpans* spans)
{
    const TextToken keyword = take();
    node.position = position_of(keyword);
    if (records_spans && spans) {
        spans->keyword = span_of(keyword);
    }
    // Checked before any child is read, so this also bounds how deep component() recurses.
    if (depth > max_component_depth) {
        fail(FormError::Kind::NestingTooDeep, keyword, components_too_deep());
    }
    if (++component_count_ > max_component_count) {
        fail(FormError::Kind::LimitExceeded, keyword, too_many_components());
    }
    // "object" leaves both flags false.
    node.inherited = same_identifier(keyword.text, keyword_inherited);
    node.is_inline = same_identifier(keyword.text, keyword_inline);

    std::string first = plain_identifier("a component name or class name", keyword.text);
    if (records_spans && spans) {
        // first was the last token taken, so it ends at taken_end_. For "object Button1: TButton"
        // at offset 0, taken_end_ is 14 and the size 7, giving 7 to 14.
        spans->name = {taken_end_ - first.size(), taken_end_};
    }
    // Only the token after the first identifier tells what that was: a ':' makes it the
    // component's name, anything else the class of a component without one.
    if (peek().is_symbol(':')) {
        take();
        node.name = std::move(first);
        node.class_name = plain_identifier("a class name", node.name, ":");
    } else {
        node.class_name = std::move(first);
        if (records_spans && spans) {
            spans->name.end = spans->name.begin;  // no name: empty, where the class starts
        }
    }
    // Errors raised before this point carry the name of the enclosing component; from here on they
    // carry this one's.
    component_name_ = node.name;
    if (peek().is_symbol('[')) {
        take();
        if (!is_integer(peek())) {
            expected("an integer child position after '['", peek());
        }
        // integer() fills a whole Value, of which only the number is kept. Negative positions are
        // accepted, as is the full range of Int64.
        Value position;
        integer(position, take());
        node.child_position = position.integer;
        if (!peek().is_symbol(']')) {
            expected("']' after the child position", peek());
        }
        take();
    }
    if (records_spans && spans) {
        // The token after the header has been peeked at but not taken, so taken_end_ still is the
        // end of the class name or of the ']'. "object Button1: TButton [2]" at offset 0 gives 0
        // to 27.
        spans->header = {spans->keyword.begin, taken_end_};
    }

    // Properties come before children, so the list is complete at the first child, which
    // fills lists of the same depth of its own.
    sizing_.start(node.properties, 1);
    // The keywords are tested before the plain identifier because they are identifiers too.
    // `token` stays valid through these tests, since they peek but do not take.
    for (;;) {
        const TextToken& token = peek();
        if (token.kind == TextTokenKind::End) {
            fail(FormError::Kind::Syntax, token,
                 "missing 'end' of '" + header_of(node) + "' (opened at line " +
                     std::to_string(keyword.line) + ")");
        }
        if (is_keyword(keyword_end)) {
            const TextToken end = take();
            if (records_spans && spans) {
                spans->end = span_of(end);
            }
            // With children, the list was finished at the first of them. Finishing it again would
            // replace the guess that the last child left.
            if (node.children.empty()) {
                sizing_.finish(node.properties, 1);
            }
            return;
        }
        if (at_component_keyword()) {
            if (node.children.empty()) {
                // Done before the child is read, as the child's own list starts from the guess
                // recorded here.
                sizing_.finish(node.properties, 1);
            }
            // The new child stays in place during the call, since the recursion adds only to the
            // child's own lists; a reference kept until the next emplace_back could dangle.
            // `spans` is not null when records_spans is true: the root's comes from read_text()
            // and every child's from this line.
            component(node.children.emplace_back(), depth + 1,
                      records_spans ? &spans->children.emplace_back() : nullptr);
            // The child has set its own name, so errors in the rest of this component need this
            // one back.
            component_name_ = node.name;
            continue;
        }
        if (token.kind == TextTokenKind::Identifier) {
            // Refusing a late property is what lets the list be finished at the first child.
            if (!node.children.empty()) {
                fail(FormError::Kind::Syntax, token,
                     "property '" + std::string(token.text) + "' of '" + header_of(node) +
                         "' comes after its child components; properties come first");
            }
            property(node.properties.emplace_back(), 1,
                     records_spans ? &spans->properties.emplace_back() : nullptr);
            continue;
        }
        expected("a property, 'object' or 'end' in '" + header_of(node) + "'", token);
    }
}

template <bool records_spans>
void TextReader<records_spans>::property(Property& property, std::size_t value_depth,
                                         PropertySpans* spans)
{
    // The callers have checked that this is an identifier, so only the '=' is left to verify.
    const TextToken name = take();
    property.name = name.text;
    property.position = position_of(name);
    if (records_spans && spans) {
        spans->name = span_of(name);
    }
    if (!peek().is_symbol('=')) {
        expected("'=' after property name '" + property.name + "'", peek());
    }
    take();
    // Only errors in the value are given the property's name; a missing '=' is reported without
    // it. A property inside a collection item is read within the try of the outer property, so its
    // error passes through both handlers, the inner first.
    try {
        if (!starts_value(peek())) {
            expected("a value after '" + property.name + " ='", peek());
        }
        if (records_spans && spans) {
            // peek() does not take the token, so value() still finds it at the cursor.
            spans->value.begin = offset_of(peek());
        }
        value(property.value, value_depth);
        if (records_spans && spans) {
            // After value() the last token taken is the value's last: a closing bracket, or the
            // final string of a '+' chain. Binary data sets taken_end_ itself.
            spans->value.end = taken_end_;
        }
    } catch (const FormError& error) {
        throw error.in_property(component_name_, property.name);
    }
}

template <bool records_spans>
void TextReader<records_spans>::value(Value& value, std::size_t depth)
{
    // A copy, because the buffer slot is reused as more tokens are read, while errors further down
    // still point at the opening token.
    const TextToken token = take();
    if (token.kind == TextTokenKind::Number) {
        number(value, token);
        return;
    }
    value.position = position_of(token);
    switch (token.kind) {
        case TextTokenKind::String: {
            TextStringChars text;
            lexer_.append_chars(token, text);
            // Pieces joined by '+' become one value, so 'ab' + 'cd' is a single string of four
            // characters. Inside a list this also keeps them from being two entries.
            while (peek().is_symbol('+')) {
                take();
                if (peek().kind != TextTokenKind::String) {
                    expected("a string after '+'", peek());
                }
                lexer_.append_chars(take(), text);
            }
            const bool narrow = !text.is_wide();
            // The limit is in bytes and a UTF-16 unit takes two, so 10 wide units count as 20. The
            // joined string is measured, and the error points at its first piece.
            check_value_size(narrow ? text.size() : text.size() * 2, token, "string");
            if (narrow) {
                // 255 ASCII characters make a String, 256 a LongString. A single character beyond
                // ASCII in any piece makes the whole a WideString.
                value.type = narrow_string_type(text.size());
                value.bytes = std::move(text.ascii());
            } else {
                value.type = ValueType::WideString;
                value.wide() = std::move(text.wide());
            }
            return;
        }
        case TextTokenKind::Identifier:
            // For a word with a type of its own the type says everything, so bytes stays empty.
            if (const std::optional<ValueType> word = value_of_word(token.text)) {
                value.type = *word;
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
        // The lexer reads on from its own cursor, so no token after the '{' may be in the buffer.
        // The callers only peek at the '{' itself before coming here.
        value.bytes = lexer_.binary(token);
        if (records_spans) {
            // The data did not pass through take(), so the end is moved by hand.
            taken_end_ = lexer_.offset();
        }
        return;
    }

    if (token.is_symbol('[')) {
        value.type = ValueType::Set;
        // An empty set returns without calling elements(), so it allocates no rare members. Past
        // this point an element is required, which refuses a trailing comma as in "[a,]".
        if (peek().is_symbol(']')) {
            take();
            return;
        }
        for (;;) {
            if (peek().kind != TextTokenKind::Identifier) {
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
        // Lists and collections are the only values that recurse, so this check bounds the
        // recursion; a property's own value is at depth 1.
        fail(FormError::Kind::NestingTooDeep, token, values_too_deep());
    }
    // A lambda, so that the text is built only when an error needs it.
    auto opened = [&token] { return " (opened at line " + std::to_string(token.line) + ")"; };
    if (token.is_symbol('(')) {
        value.type = ValueType::List;
        for (;;) {
            // Entries have no separator: "(1 2 3)" is a list of three integers. `next` may be used
            // only until value() takes that token.
            const TextToken& next = peek();
            if (next.is_symbol(')')) {
                take();
                return;
            }
            if (next.kind == TextTokenKind::End) {
                fail(FormError::Kind::Syntax, next, "missing ')' of the list" + opened());
            }
            if (!starts_value(next)) {
                expected("a value or ')' in the list", next);
            }
            check_list_length(value.list().size(), next, "values in one list");
            // The parameter hides the method of the same name, hence `this->`. The new entry does
            // not move during the call, as nested values go into lists of their own.
            this->value(value.list().emplace_back(), depth + 1);
        }
    }

    // Every other token that starts_value() accepts has been handled, so this one is '<'.
    value.type = ValueType::Collection;
    for (;;) {
        const TextToken& next = peek();
        if (next.is_symbol('>')) {
            take();
            return;
        }
        if (next.kind == TextTokenKind::End) {
            fail(FormError::Kind::Syntax, next, "missing '>' of the collection" + opened());
        }
        if (!is_keyword(keyword_item)) {
            expected("'item' or '>' in the collection", next);
        }
        check_list_length(value.items().size(), next, "items in one collection");
        const TextToken item_keyword = take();
        // Stays valid while the item is read, because only the next round of the loop adds to the
        // items.
        CollectionItem& item = value.items().emplace_back();
        item.position = position_of(item_keyword);
        if (peek().is_symbol('[')) {
            take();
            if (!is_integer(peek())) {
                expected("an integer item order after '['", peek());
            }
            // The order is stored as written; neither gaps nor repeats among the items are
            // checked. An item without brackets leaves it unset.
            integer(item.order.emplace(), take());
            if (!peek().is_symbol(']')) {
                expected("']' after the item order", peek());
            }
            take();
        }
        // A collection nested in this item fills its lists one level deeper, so start and finish
        // at one depth never interleave here. Components differ, as children share depth 1 with
        // their parent.
        sizing_.start(item.properties, depth + 1);
        for (;;) {
            const TextToken& inside = peek();
            if (inside.kind == TextTokenKind::End) {
                fail(FormError::Kind::Syntax, inside,
                     "missing 'end' of the collection item (opened at line " +
                         std::to_string(item_keyword.line) + ")");
            }
            if (is_keyword(keyword_end)) {
                take();
                break;
            }
            if (inside.kind != TextTokenKind::Identifier) {
                expected("a property or 'end' in the collection item", inside);
            }
            // No spans for the properties of an item; the span of the outer property's value
            // covers the whole collection.
            property(item.properties.emplace_back(), depth + 1, nullptr);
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
    // A new stream takes the global locale, which the program may have set to one with a decimal
    // comma.
    in.imbue(std::locale::classic());
    long double parsed = 0;
    in >> parsed;
    // fail() has to be asked first: when the number ran to the end of the text, peek() on the
    // exhausted stream sets the fail bit itself.
    const bool consumed = !in.fail() && in.peek() == std::char_traits<char>::eof();
    // Overflow fails the read; underflow gives zero, which nonzero digits cannot mean.
    const std::string_view digits(first, static_cast<std::size_t>(end - first));
    // Only the digits before the exponent count. "1e-99999" read as zero has lost its 1, while
    // "0e5" really is zero.
    const bool underflow =
        parsed == 0 &&
        digits.substr(0, digits.find_first_of("eE")).find_first_of("123456789") != digits.npos;
    if (!consumed || !std::isfinite(parsed) || underflow) {
        // Every failure is called out of range, since the syntax is known to be good. `value` is
        // then left untouched.
        return {first, std::errc::result_out_of_range};
    }
    value = parsed;
    return {end, std::errc{}};
}

template <bool records_spans>
void TextReader<records_spans>::number(Value& value, const TextToken& token)
{
    // What passes this test has no suffix, so the checks of the last character below see only
    // numbers with a point, an exponent or a suffix.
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
    // Leaves the suffix out: for "1.5s" only "1.5" is parsed.
    const char* end = text.data() + text.size() - (suffixed ? 1 : 0);
    std::from_chars_result result{};
    if (last == 's') {
        value.type = ValueType::Single;
        float parsed = 0;
        // Parsed straight to float, so the text is rounded once to the nearest Single; widening it
        // to long double afterwards is exact. "1e39s" is beyond a float and is refused below.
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
        // The type was set before parsing so that this message can name it.
        fail(FormError::Kind::ValueOutOfRange, token,
             "real " + text + " is out of range of " + value_type_name(value.type));
    }
    if (result.ec != std::errc{} || result.ptr != end) {
        fail(FormError::Kind::Syntax, token, "malformed number '" + text + "'");
    }
}

template <bool records_spans>
void TextReader<records_spans>::integer(Value& value, const TextToken& token)
{
    value.position = position_of(token);
    const std::string_view text = token.text;
    // Read as Int64 first, whatever the size: 9223372036854775807 is the largest accepted.
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value.integer);
    if (result.ec == std::errc::result_out_of_range) {
        fail(FormError::Kind::ValueOutOfRange, token,
             "integer " + std::string(text) + " is out of range of Int64");
    }
    if (result.ec != std::errc{} || result.ptr != text.data() + text.size()) {
        fail(FormError::Kind::Syntax, token, "malformed integer '" + std::string(text) + "'");
    }
    // The type follows from the value alone: 127 becomes Int8, 128 Int16 and 40000 Int32.
    value.type = smallest_integer_type(value.integer);
}

// Currency is a count of 1/10000, so its decimal digits are read exactly, not through a
// binary real.
template <bool records_spans>
void TextReader<records_spans>::currency(Value& value, const TextToken& token)
{
    value.type = ValueType::Currency;
    value.position = position_of(token);
    std::string_view text(token.text);
    // Drops the 'c', leaving the sign, digits and point.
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
    // Counts digits as written, so "1.00000c" is refused even though its extra digit is zero.
    if (fraction.size() > 4) {
        fail(FormError::Kind::ValueOutOfRange, token,
             "Currency value '" + std::string(token.text) + "' has more than 4 decimals");
    }
    // Magnitudes up to 2^63 are allowed so that the most negative value can be written.
    constexpr std::uint64_t limit = std::uint64_t{1} << 63;
    std::uint64_t magnitude = 0;
    bool overflow = false;
    auto add_digit = [&](char digit) {
        // The same as asking whether magnitude * 10 + digit exceeds the limit, but without
        // overflowing. At 922337203685477580 a further 8 is accepted and gives exactly 2^63, while
        // a 9 is refused.
        if (magnitude > (limit - (digit - '0')) / 10) {
            overflow = true;
        } else {
            magnitude = magnitude * 10 + (digit - '0');
        }
    };
    for (char digit : whole) {
        add_digit(digit);
    }
    // Always adds four digits, padding with zeros, which scales the number to 1/10000. "1.5c" goes
    // from 1 to 15, 150, 1500 and 15000.
    for (std::size_t i = 0; i < 4; ++i) {
        add_digit(i < fraction.size() ? fraction[i] : '0');
    }
    // 2^63 itself fits only as a negative number; the largest positive count is one less.
    if (overflow || (!negative && magnitude == limit)) {
        fail(FormError::Kind::ValueOutOfRange, token,
             "Currency value '" + std::string(token.text) + "' is out of range");
    }
    // The subtraction is unsigned, where it wraps. For 2^63 it gives 2^63 again, which converts to
    // the lowest Int64; negating that as a signed number would overflow.
    value.integer =
        negative ? static_cast<std::int64_t>(0 - magnitude) : static_cast<std::int64_t>(magnitude);
}

Node read_text(std::string_view text, const std::string& file_name, ComponentSpans* spans)
{
    // Checked before any token is read, so an oversized text costs no parsing; the error points at
    // its first character.
    if (text.size() > max_description_size) {
        throw FormError(FormError::Kind::LimitExceeded, SourceLocation{file_name, 1, 1},
                        description_too_large("text", text.size()));
    }
    if (spans) {
        return TextReader<true>(text, file_name, spans).form();
    }
    return TextReader<false>(text, file_name, nullptr).form();
}

}  // namespace

Node read_form_text(std::string_view text, std::string file_name)
{
    // The text is needed only during the call, as the tree holds copies of its strings.
    return read_text(text, file_name, nullptr);
}

Node read_form_text(std::string_view text, std::string file_name, ComponentSpans& spans)
{
    // Clears what an earlier read left, since the reader only appends to the lists in it. If the
    // read throws, the spans recorded up to the error remain.
    spans = {};
    return read_text(text, file_name, &spans);
}

}  // namespace platform
