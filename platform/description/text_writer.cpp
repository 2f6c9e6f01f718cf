/*
 * Turns a component tree, or one property, into the text form. A walk over the tree appends to a
 * single output buffer: a component prints its header, its properties, its child components and
 * its closing word, and a value that holds lists or collections recurses back into the property
 * and value code. Strings go through a joiner that runs twice, first without output to learn
 * whether the string needs several lines, then to print it. Names and values that the text form
 * cannot spell are reported through fail, with the current component and property in the message.
 */
#include "description/text_writer.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <string_view>
#include <utility>

#include "description/form_error.h"
#include "description/limits.h"
#include "rtl/identifier.h"
#include "rtl/utf8.h"
#include "text_words.h"
#include "tree_writer_position.h"

namespace platform {

namespace {

// A string is broken into "+"-joined segments of at most this many characters, quotes
// included, so that long captions and lines stay readable.
constexpr int string_segment_width = 64;
constexpr std::size_t binary_bytes_per_line = 32;

// The count must not be negative: the cast to size_t would turn it into an enormous length.
std::string spaces(int count)
{
    return std::string(static_cast<std::size_t>(count), ' ');
}

// Covers 0x00..0x1F, 0x7F and 0x80..0x9F. Written as codes, these cannot put a raw line break
// inside a quoted run.
bool is_control(char32_t code_point)
{
    return code_point < 0x20 || (code_point >= 0x7f && code_point <= 0x9f);
}

// Joins the characters of a string, each inside quotes or as a #nnn code, into segments of
// at most string_segment_width characters, each opening and closing its own quotes so
// that each is a complete string part, and `separator` between segments. With no output
// it only counts the segments. Characters go straight to the output: a long string costs
// its printed length, nothing a character.
class SegmentJoiner {
public:
    // The separator is kept as a view, so the caller's string must outlive the joiner.
    SegmentJoiner(std::string* out, std::string_view separator) : out_(out), separator_(separator)
    {
    }

    void quoted(char32_t code_point)
    {
        // An apostrophe is doubled inside quotes. Both marks go to add() as one piece of width 2,
        // so a segment break cannot fall between them.
        if (code_point == '\'') {
            add("''", true, 2);
        } else {
            std::string utf8;
            // Width counts code points, not bytes: a character of three UTF-8 bytes still takes
            // one column.
            append_utf8(utf8, code_point);
            add(utf8, true, 1);
        }
    }

    void code(std::uint32_t value)
    {
        // The longest code, "#4294967295", has 11 characters and fits with its terminator.
        char text[16];
        const int length = std::snprintf(text, sizeof text, "#%u", static_cast<unsigned>(value));
        add(std::string_view(text, static_cast<std::size_t>(length)), false, length);
    }

    // Closes the last segment; returns how many there are.
    std::size_t finish()
    {
        // To be called once, after the last character. Quotes still open are closed here. A string
        // that had no characters prints as '' and counts as one segment, while one that ended in a
        // code needs nothing more.
        if (in_quotes_) {
            emit("'");
        } else if (empty_) {
            emit("''");
        }
        return segments_;
    }

private:
    // Adds one indivisible piece, starting a new segment first if the piece and its quote marks
    // would pass the limit. For plain characters, the opening quote and 61 characters make width
    // 62; the 62nd gives 62 + 1 + 1 = 64 and still fits, the 63rd gives 65 and opens a new
    // segment.
    void add(std::string_view text, bool quoted, int width)
    {
        // Quote marks this piece would add: one to open or close a run, one to close it at
        // the end of the segment.
        const int quote_marks = quoted ? (in_quotes_ ? 1 : 2) : (in_quotes_ ? 1 : 0);
        // The test for a width above zero keeps a segment from being closed before it holds
        // anything.
        if (width_ > 0 && width_ + width + quote_marks > string_segment_width) {
            if (in_quotes_) {
                emit("'");
                // With the state reset, a quoted piece that follows opens quotes of its own in the
                // new segment.
                in_quotes_ = false;
            }
            emit(separator_);
            ++segments_;
            width_ = 0;
        }
        // One mark serves both changes: it opens a run before a quoted piece and closes it before
        // a code, as in 'a'#10'b'.
        if (quoted != in_quotes_) {
            emit("'");
            ++width_;
            in_quotes_ = quoted;
        }
        emit(text);
        width_ += width;
        empty_ = false;
    }

    void emit(std::string_view text)
    {
        if (out_ != nullptr) {
            *out_ += text;
        }
    }

    std::string* out_;
    std::string_view separator_;
    // Starts at one because add() counts only the breaks between segments.
    std::size_t segments_ = 1;
    // Columns used in the current segment. The closing quote of a run still open is not included,
    // which is why add() reckons with it separately.
    int width_ = 0;
    bool in_quotes_ = false;
    // Tells a string without characters from one that ended outside quotes; in_quotes_ is false
    // for both.
    bool empty_ = true;
};

// Feeds the characters of a string value to `joiner`: bytes 32..126 of an 8-bit string in
// quotes and the rest as codes; printable characters of a wide or UTF-8 string in quotes,
// control characters and unpaired surrogates as codes.
void join_characters(const Value& value, SegmentJoiner& joiner)
{
    switch (value.type) {
        case ValueType::String:
        case ValueType::LongString:
            for (char c : value.bytes) {
                // Without the unsigned cast, a platform with signed char would turn byte 0xE9 into
                // a huge number instead of #233.
                const auto byte = static_cast<unsigned char>(c);
                if (byte >= 0x20 && byte <= 0x7e) {
                    joiner.quoted(byte);
                } else {
                    joiner.code(byte);
                }
            }
            break;
        case ValueType::WideString: {
            const std::u16string& text = value.wide();
            for (std::size_t i = 0; i < text.size(); ++i) {
                const char16_t unit = text[i];
                // A high surrogate followed by a low one makes one character: 0xD83D 0xDE00 gives
                // 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. The index test comes before the read
                // of the next unit, so a high half at the end of the text is treated as unpaired.
                if (unit >= 0xd800 && unit <= 0xdbff && i + 1 < text.size() &&
                    text[i + 1] >= 0xdc00 && text[i + 1] <= 0xdfff) {
                    joiner.quoted(0x10000 + ((static_cast<char32_t>(unit) - 0xd800) << 10) +
                                  (text[i + 1] - 0xdc00));
                    // The low half is already used; without this step it would be printed again as
                    // an unpaired code.
                    ++i;
                } else if ((unit >= 0xd800 && unit <= 0xdfff) || is_control(unit)) {
                    joiner.code(unit);
                } else {
                    joiner.quoted(unit);
                }
            }
            break;
        }
        default:
            // A Utf8String from a stream is not checked by the reader, and printing it must
            // not fail: each malformed sequence is written as one U+FFFD.
            for (std::size_t i = 0; i < value.bytes.size();) {
                // The loop header has no step of its own: the index moves on by the length of the
                // decoded sequence.
                const Utf8Sequence sequence = decode_utf8(value.bytes, i);
                const char32_t code_point = sequence.valid ? sequence.code_point : U'\uFFFD';
                if (is_control(code_point)) {
                    joiner.code(code_point);
                } else {
                    joiner.quoted(code_point);
                }
                i += sequence.length;
            }
            break;
    }
}

// Shortest digits that read back as `value`, always recognisable as a real.
template <typename Real>
std::string real_digits(Real value)
{
    // to_chars writes no terminator, so the text is built from the returned end pointer.
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    std::string text(buffer, result.ptr);
    // A whole number such as 5 comes out as "5" and would look like an integer, so it becomes
    // "5.0"; "1e+30" is left alone. Infinities and NaN must be ruled out by the caller, as
    // scalar() does.
    if (text.find_first_of(".e") == std::string::npos) {
        text += ".0";
    }
    return text;
}

// The integer counts ten-thousandths. -12500 splits into 1 and "2500", which is trimmed to "25",
// giving "-1.25c"; 30000 keeps one zero and gives "3.0c".
std::string currency_digits(std::int64_t value)
{
    const bool negative = value < 0;
    // Negating in unsigned arithmetic also works for the lowest 64-bit value, whose magnitude a
    // signed integer cannot hold.
    const std::uint64_t magnitude =
        negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    char fraction[8];
    std::snprintf(fraction, sizeof fraction, "%04u", static_cast<unsigned>(magnitude % 10000));
    std::string decimals(fraction);
    while (decimals.size() > 1 && decimals.back() == '0') {
        decimals.pop_back();
    }
    return (negative ? "-" : "") + std::to_string(magnitude / 10000) + "." + decimals + "c";
}

// Holds the output of one walk. The base class supplies the current component and property for
// messages, so component() and property() must keep that state in step with what they print.
class TextWriter : TreeWriterPosition {
public:
    // Moves the buffer out, so it is the last call on a writer.
    std::string take() { return std::move(out_); }
    void component(const Node& node, int indent, std::size_t depth);
    void property(const Property& property, int indent, std::size_t value_depth);

private:
    void value(const Value& value, int indent, std::size_t depth);
    static std::size_t segment_count(const Value& value);
    std::string scalar(const Value& value) const;
    // `where` ends the message's subject: " of 'Form1'", " in property 'Left' of 'Form1'".
    void check_identifier(const std::string& text, bool dotted, const char* what,
                          const std::string& where, const Position& position) const;

    std::string out_;
};

void TextWriter::check_identifier(const std::string& text, bool dotted, const char* what,
                                  const std::string& where, const Position& position) const
{
    if (!(dotted ? is_dotted_identifier(text) : is_identifier(text))) {
        fail(FormError::Kind::NotRepresentable, position,
             std::string(what) + " '" + name_in_message(text) + "'" + where +
                 " is not an identifier, which the text form needs");
    }
}

// Writes a header such as "object Form1: TForm1", then the body two columns further in. The checks
// come before the component's first output, and enter_component before the first use of context().
void TextWriter::component(const Node& node, int indent, std::size_t depth)
{
    enter_component(node, depth);
    if (node.inherited && node.is_inline) {
        fail(FormError::Kind::NotRepresentable, node.position,
             context() +
                 " is both inherited and inline; the text form has one keyword for "
                 "either");
    }
    if (!node.name.empty()) {
        check_identifier(node.name, false, "component name", "", node.position);
    }
    check_identifier(node.class_name, false, "class name", " of " + context(), node.position);

    out_ += spaces(indent);
    out_ += node.inherited ? keyword_inherited : node.is_inline ? keyword_inline : keyword_object;
    out_ += ' ';
    if (!node.name.empty()) {
        out_ += node.name + ": ";
    }
    out_ += node.class_name;
    if (node.child_position) {
        out_ += " [" + std::to_string(*node.child_position) + "]";
    }
    out_ += '\n';
    for (const Property& p : node.properties) {
        // Value depth starts again at 1 for a component's properties; nesting of components is
        // counted separately.
        property(p, indent + 2, 1);
    }
    property_.clear();
    for (const Node& child : node.children) {
        component(child, indent + 2, depth + 1);
    }
    out_ += spaces(indent) + std::string(keyword_end) + '\n';
}

void TextWriter::property(const Property& property, int indent, std::size_t value_depth)
{
    // Collection items call this method again from within value(). Restoring the outer name lets a
    // message about a later part of the collection name the property that holds it.
    const std::string outer_property = property_;
    check_identifier(property.name, true, "property name", " of " + context(), property.position);
    property_ = property.name;
    out_ += spaces(indent) + property.name;
    const ValueType type = property.value.type;
    const bool is_string = type == ValueType::String || type == ValueType::LongString ||
                           type == ValueType::WideString || type == ValueType::Utf8String;
    // The layout must be known before the text after the name is written, hence the counting pass.
    if (is_string && segment_count(property.value) > 1) {
        // A long string starts on a line of its own, its segments aligned below the name.
        out_ += " =\n" + spaces(indent + 2);
        value(property.value, indent + 2, value_depth);
    } else {
        out_ += " = ";
        // The name's own indentation is passed on, so the closing bracket of a multi-line value
        // lines up with the name.
        value(property.value, indent, value_depth);
    }
    out_ += '\n';
    property_ = outer_property;
}

std::size_t TextWriter::segment_count(const Value& value)
{
    SegmentJoiner counter(nullptr, {});
    join_characters(value, counter);
    return counter.finish();
}

// Spells the values that fit on one line. The suffixes c, s and d mark currency, single and date
// values; an extended real has none.
std::string TextWriter::scalar(const Value& value) const
{
    switch (value.type) {
        case ValueType::Int8:
        case ValueType::Int16:
        case ValueType::Int32:
        case ValueType::Int64:
            return std::to_string(value.integer);
        case ValueType::Currency:
            return currency_digits(value.integer);
        case ValueType::Extended:
        case ValueType::Single:
        case ValueType::Date:
            if (!std::isfinite(value.real)) {
                fail(FormError::Kind::NotRepresentable, value.position,
                     value_type_name(value.type) + " value in " + context() +
                         " is not finite; the text form has no spelling for it");
            }
            if (value.type == ValueType::Single) {
                // Narrowing first gives the shortest digits for a float: 0.1 held as a single
                // prints as "0.1s", not with the extra digits of its wider form.
                return real_digits(static_cast<float>(value.real)) + "s";
            }
            if (value.type == ValueType::Date) {
                return real_digits(static_cast<double>(value.real)) + "d";
            }
            return real_digits(value.real);
        case ValueType::Ident:
            check_identifier(value.bytes, true, "identifier", " in " + context(), value.position);
            // A word such as "end" passes the identifier check but would be read as structure.
            if (is_reserved_word(value.bytes)) {
                fail(FormError::Kind::NotRepresentable, value.position,
                     "identifier '" + value.bytes + "' in " + context() +
                         " is a keyword of the text form");
            }
            return value.bytes;
        case ValueType::False:
        case ValueType::True:
        case ValueType::Nil:
            return std::string(word_of_value(value.type));
        case ValueType::Set: {
            std::string text = "[";
            for (std::size_t i = 0; i < value.elements().size(); ++i) {
                check_identifier(value.elements()[i], true, "set element", " in " + context(),
                                 value.position);
                text += (i == 0 ? "" : ", ") + value.elements()[i];
            }
            return text + "]";
        }
        default:
            // Reached by an end-of-list marker or an unknown type number; value() handles strings,
            // binary data, lists and collections itself.
            fail(FormError::Kind::NotRepresentable, value.position,
                 "value of type " + value_type_name(value.type) + " in " + context() +
                     " cannot be written as text");
    }
}

// Appends the value without a line end, which the caller adds. The first line starts where the
// output stands; `indent` applies to the lines after it and to the closing bracket.
void TextWriter::value(const Value& value, int indent, std::size_t depth)
{
    switch (value.type) {
        case ValueType::String:
        case ValueType::LongString:
        case ValueType::WideString:
        case ValueType::Utf8String: {
            // The separator carries the line break and indentation, so continued segments line up
            // at `indent`.
            const std::string separator = " +\n" + spaces(indent);
            SegmentJoiner joiner(&out_, separator);
            join_characters(value, joiner);
            joiner.finish();
            return;
        }
        case ValueType::Binary: {
            if (value.bytes.empty()) {
                out_ += "{}";
                return;
            }
            out_ += "{\n";
            // 40 bytes give one line of 32 and one of 8. The inner loop tests both the line's end
            // and the data's end.
            for (std::size_t i = 0; i < value.bytes.size(); i += binary_bytes_per_line) {
                out_ += spaces(indent + 2);
                for (std::size_t k = i; k < value.bytes.size() && k < i + binary_bytes_per_line;
                     ++k) {
                    static constexpr char hex_digits[] = "0123456789ABCDEF";
                    const auto byte = static_cast<unsigned char>(value.bytes[k]);
                    out_ += hex_digits[byte >> 4];
                    out_ += hex_digits[byte & 0xf];
                }
                out_ += '\n';
            }
            out_ += spaces(indent) + "}";
            return;
        }
        case ValueType::List:
        case ValueType::Collection:
            break;
        default:
            out_ += scalar(value);
            return;
    }

    // Only lists and collections are limited, even empty ones. A depth equal to the limit is still
    // accepted.
    if (depth > max_value_depth) {
        fail(FormError::Kind::NestingTooDeep, value.position,
             values_too_deep() + " in " + context());
    }
    if (value.type == ValueType::List) {
        if (value.list().empty()) {
            out_ += "()";
            return;
        }
        out_ += "(\n";
        for (const Value& item : value.list()) {
            out_ += spaces(indent + 2);
            // The parameter hides the method of the same name, so the call needs this->.
            this->value(item, indent + 2, depth + 1);
            out_ += '\n';
        }
        out_ += spaces(indent) + ")";
        return;
    }

    if (value.items().empty()) {
        out_ += "<>";
        return;
    }
    out_ += "<\n";
    for (const CollectionItem& item : value.items()) {
        out_ += spaces(indent + 2) + std::string(keyword_item);
        check_item_order(item);
        if (item.order) {
            out_ += " [" + std::to_string(item.order->integer) + "]";
        }
        out_ += '\n';
        for (const Property& p : item.properties) {
            // Properties sit two columns inside their item, and their values count as one level
            // deeper than the collection.
            property(p, indent + 4, depth + 1);
        }
        out_ += spaces(indent + 2) + std::string(keyword_end) + '\n';
    }
    out_ += spaces(indent) + ">";
}

}  // namespace

std::string write_form_text(const Node& root)
{
    TextWriter writer;
    writer.component(root, 0, 1);
    return writer.take();
}

std::string write_property_text(const Property& property, int indent)
{
    TextWriter writer;
    writer.property(property, indent, 1);
    std::string text = writer.take();
    // property() ends its output with a line break, so there is always one to remove.
    text.pop_back();  // the line end
    // Only the first line loses its indentation; later lines keep theirs, so the text can be
    // placed at column `indent` of an existing line.
    return text.substr(static_cast<std::size_t>(indent));
}

}  // namespace platform
