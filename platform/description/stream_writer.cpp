/*
 * Writes a tree as a binary form stream, appending to one buffer that is handed over at the end.
 * component writes a node and then its children, and value and properties call each other for
 * collections. Lists carry no count but end in a zero byte, so whatever would itself start with a
 * zero there is refused or, for a class name, put behind a prefix. A failed check throws, so
 * write_form_stream never returns half a stream.
 */
#include "description/stream_writer.h"

#include <bit>
#include <cmath>
#include <limits>

#include "description/extended_real.h"
#include "description/form_error.h"
#include "description/limits.h"
#include "description/little_endian.h"
#include "description/stream_reader.h"
#include "tree_writer_position.h"

namespace platform {

namespace {

// A class name this long has a length byte that reads as a prefix.
constexpr std::size_t min_prefix_like_length = 0xf0;

std::uint8_t tag_of(ValueType type)
{
    return static_cast<std::uint8_t>(type);
}

// property_ comes from the base class and must name the property being written, as context(),
// which takes no arguments, is used in the error texts.
class StreamWriter : TreeWriterPosition {
public:
    // Moves the buffer out, so it is the last call on a writer.
    std::vector<std::uint8_t> take() { return std::move(out_); }

    void signature()
    {
        out_.insert(out_.end(), form_stream_signature.begin(), form_stream_signature.end());
    }
    void component(const Node& node, std::size_t depth);

private:
    void byte(std::uint8_t value) { out_.push_back(value); }
    void little_endian(std::uint64_t value, std::size_t size)
    {
        append_little_endian(out_, value, size);
    }
    void raw(const std::string& bytes) { out_.insert(out_.end(), bytes.begin(), bytes.end()); }

    void short_string(const std::string& text, const char* what, const Position& position);
    void long_data(const std::string& bytes, const char* what, const Position& position);
    void properties(const std::vector<Property>& list, std::size_t value_depth);
    void value(const Value& value, std::size_t depth);
    void integer(ValueType type, std::int64_t value, const Position& position);

    std::vector<std::uint8_t> out_;
};

// Writes one length byte and then the text; the check keeps the size from being cut to fit that
// byte. An empty text becomes a single zero byte, which ends a property list or a set, so callers
// writing there rule it out first.
void StreamWriter::short_string(const std::string& text, const char* what, const Position& position)
{
    if (text.size() > max_short_string_size) {
        fail(FormError::Kind::ValueOutOfRange, position,
             std::string(what) + " of " + std::to_string(text.size()) + " bytes in " + context() +
                 " is longer than the " + std::to_string(max_short_string_size) +
                 " bytes a short string holds");
    }
    byte(static_cast<std::uint8_t>(text.size()));
    raw(text);
}

// Writes a four-byte length and then the data. Without the check a larger size would lose its
// upper bits and the length would no longer match the data.
void StreamWriter::long_data(const std::string& bytes, const char* what, const Position& position)
{
    if (bytes.size() > std::numeric_limits<std::uint32_t>::max()) {
        fail(FormError::Kind::ValueOutOfRange, position,
             std::string(what) + " of " + std::to_string(bytes.size()) + " bytes in " + context() +
                 " is longer than a 32-bit length allows");
    }
    little_endian(bytes.size(), 4);
    raw(bytes);
}

void StreamWriter::component(const Node& node, std::size_t depth)
{
    enter_component(node, depth);
    std::uint8_t flags = 0;
    if (node.inherited) {
        flags |= component_flag_inherited;
    }
    if (node.child_position) {
        flags |= component_flag_child_position;
    }
    if (node.is_inline) {
        flags |= component_flag_inline;
    }
    // An empty class name would read as the end of the parent's child list, a long one as
    // a prefix; a prefix without flags in front keeps either what it is.
    if (flags != 0 || node.class_name.empty() || node.class_name.size() >= min_prefix_like_length) {
        byte(component_prefix | flags);
        if (node.child_position) {
            // A child position has no type in the tree, so it gets the smallest that fits: 300 is
            // written as 03 2c 01, the Int16 tag and two bytes, low byte first.
            integer(smallest_integer_type(*node.child_position), *node.child_position,
                    node.position);
        }
    }
    short_string(node.class_name, "class name", node.position);
    short_string(node.name, "component name", node.position);
    properties(node.properties, 1);
    for (const Node& child : node.children) {
        component(child, depth + 1);
    }
    // Closes the child list, and is written even for a node without children, since the reader
    // looks for it after the properties.
    byte(0);
}

void StreamWriter::properties(const std::vector<Property>& list, std::size_t value_depth)
{
    // A collection item's properties come through here while the outer property is still being
    // written. Restoring the name makes an error in the second item of Panels name Panels again,
    // not the last property of the first item.
    const std::string outer_property = property_;
    for (const Property& property : list) {
        property_ = property.name;
        if (property.name.empty()) {
            fail(FormError::Kind::NotRepresentable, property.position,
                 "a property of " + context() +
                     " has an empty name, which would end the property list");
        }
        short_string(property.name, "property name", property.position);
        value(property.value, value_depth);
    }
    property_ = outer_property;
    byte(0);
}

// Writes tag and number together. The type is kept as given and never widened: an Int8 of 200 is
// refused, because 200 is above 127.
void StreamWriter::integer(ValueType type, std::int64_t value, const Position& position)
{
    const IntegerRange range = integer_range(type);
    if (value < range.min || value > range.max) {
        fail(FormError::Kind::ValueOutOfRange, position,
             value_type_name(type) + " value " + std::to_string(value) + " in " + context() +
                 " is out of range (" + std::to_string(range.min) + ".." +
                 std::to_string(range.max) + ")");
    }
    byte(tag_of(type));
    // The conversion to unsigned keeps the two's complement bits, so the low bytes are right for
    // negatives too: -2 as Int8 is the single byte fe.
    little_endian(static_cast<std::uint64_t>(value), range.size);
}

void StreamWriter::value(const Value& value, std::size_t depth)
{
    // The first switch refuses what cannot be written, before the tag goes out; the second writes
    // the payload. Integers are finished here because integer() writes its own tag, and falling
    // through would write it twice.
    switch (value.type) {
        case ValueType::Int8:
        case ValueType::Int16:
        case ValueType::Int32:
        case ValueType::Int64:
            integer(value.type, value.integer, value.position);
            return;
        case ValueType::List:
        case ValueType::Collection:
            if (depth > max_value_depth) {
                fail(FormError::Kind::NestingTooDeep, value.position,
                     values_too_deep() + " in " + context());
            }
            break;
        case ValueType::Single:
        case ValueType::Date: {
            const long double limit = value.type == ValueType::Single
                                          ? std::numeric_limits<float>::max()
                                          : std::numeric_limits<double>::max();
            // Compared as long double, before the cast below, since converting a value outside the
            // target type's range is undefined. 1e39 is refused as a Single; infinities and NaN
            // skip the check and are written as they are.
            if (std::isfinite(value.real) && std::fabs(value.real) > limit) {
                fail(FormError::Kind::ValueOutOfRange, value.position,
                     value_type_name(value.type) + " value in " + context() +
                         " is out of the type's range");
            }
            break;
        }
        case ValueType::EndOfList:
            fail(FormError::Kind::NotRepresentable, value.position,
                 "an end-of-list value in " + context() + " cannot be written as a value");
        default:
            // A ValueType can hold any byte, so a number outside the enumeration is possible and
            // would give a tag the reader rejects.
            if (!is_value_type(tag_of(value.type))) {
                fail(FormError::Kind::NotRepresentable, value.position,
                     "value of unknown type " + std::to_string(tag_of(value.type)) + " in " +
                         context());
            }
            break;
    }

    byte(tag_of(value.type));
    switch (value.type) {
        case ValueType::List:
            for (const Value& item : value.list()) {
                // The parameter hides the method of the same name, hence the explicit this.
                this->value(item, depth + 1);
            }
            byte(0);
            break;
        case ValueType::Collection:
            for (const CollectionItem& item : value.items()) {
                // Must come before integer(), which handles a type that is not an integer as if it
                // were 64 bits wide.
                check_item_order(item);
                if (item.order) {
                    integer(item.order->type, item.order->integer, item.order->position);
                }
                byte(tag_of(ValueType::List));
                properties(item.properties, depth + 1);
            }
            byte(0);
            break;
        case ValueType::Currency:
            little_endian(static_cast<std::uint64_t>(value.integer), 8);
            break;
        case ValueType::Extended: {
            const ExtendedBytes bytes = encode_extended(value.real);
            out_.insert(out_.end(), bytes.begin(), bytes.end());
            break;
        }
        case ValueType::Single:
            // The cast rounds a value that a float cannot hold exactly, so it may read back
            // slightly different.
            little_endian(std::bit_cast<std::uint32_t>(static_cast<float>(value.real)), 4);
            break;
        case ValueType::Date:
            little_endian(std::bit_cast<std::uint64_t>(static_cast<double>(value.real)), 8);
            break;
        case ValueType::String:
            // A String over 255 bytes is an error; it is not turned into a LongString.
            short_string(value.bytes, "String", value.position);
            break;
        case ValueType::Ident:
            short_string(value.bytes, "identifier", value.position);
            break;
        case ValueType::LongString:
        case ValueType::Utf8String:
            long_data(value.bytes, "string", value.position);
            break;
        case ValueType::Binary:
            long_data(value.bytes, "binary", value.position);
            break;
        case ValueType::WideString:
            if (value.wide().size() > std::numeric_limits<std::uint32_t>::max()) {
                fail(FormError::Kind::ValueOutOfRange, value.position,
                     "wide string in " + context() + " is longer than a 32-bit count allows");
            }
            // The count is in 16-bit units, not bytes or characters: a character outside the basic
            // plane counts as two.
            little_endian(value.wide().size(), 4);
            for (char16_t unit : value.wide()) {
                little_endian(unit, 2);
            }
            break;
        case ValueType::Set:
            for (const std::string& element : value.elements()) {
                if (element.empty()) {
                    fail(
                        FormError::Kind::NotRepresentable, value.position,
                        "a set in " + context() + " has an empty element, which would end the set");
                }
                short_string(element, "set element", value.position);
            }
            // The empty string that ends the set, needed for an empty set as well.
            byte(0);
            break;
        default:  // False, True, Nil: the tag is all
            break;
    }
}

}  // namespace

// The signature has to go in first, and the root is depth 1, as in the reader. Nothing is added
// after the root, because the reader refuses trailing bytes.
std::vector<std::uint8_t> write_form_stream(const Node& root)
{
    StreamWriter writer;
    writer.signature();
    writer.component(root, 1);
    return writer.take();
}

}  // namespace platform
