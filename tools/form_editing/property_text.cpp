/*
 * Turns property values into the bare text a person edits, and such text back into values. Reading
 * goes by the kind of the property, never by the look of the text alone, so 12 becomes a string
 * for one property and a number for another. Nothing here reports an error: text that does not fit
 * a number or a Boolean becomes an identifier, and judging it is left to a check such as the one
 * in FormEditor::set_property.
 */
#include "property_text.h"

#include <charconv>

#include "description/text_writer.h"
#include "rtl/ansi_string.h"
#include "rtl/identifier.h"

namespace form_editing {

namespace {

using platform::Value;
using platform::ValueType;

// Strips spaces and tabs only. The result is a view into `text`, so it must not outlive it; blank
// text gives an empty view.
std::string_view trimmed(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == text.npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

Value ident(std::string_view text)
{
    Value value;
    value.type = ValueType::Ident;
    value.bytes = text;
    return value;
}

Value string_of(std::string_view text)
{
    Value value;
    // One byte of 0x80 or above makes the whole string wide, converted from UTF-8. Plain ASCII
    // stays narrow, with a type picked by its length.
    bool ascii = true;
    for (char c : text) {
        ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    }
    if (ascii) {
        value.type = platform::narrow_string_type(text.size());
        value.bytes = text;
    } else {
        value.type = ValueType::WideString;
        value.wide() = platform::utf8_to_utf16(text);
    }
    return value;
}

Value integer_or_ident(std::string_view text)
{
    std::int64_t number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // The whole text has to be a number: 12px stops early, and a number too large for 64 bits
    // fails, so both become identifiers. That is also how a named constant gets through for an
    // integer property.
    if (error != std::errc() || end != text.data() + text.size()) {
        return ident(text);
    }
    Value value;
    value.type = platform::smallest_integer_type(number);
    value.integer = number;
    return value;
}

Value set_of(std::string_view text)
{
    // Either bracket may be missing, so "[a, b]" and "a, b" give the same two elements, and "[]"
    // or blank text gives the empty set.
    if (text.starts_with('[')) {
        text.remove_prefix(1);
    }
    if (text.ends_with(']')) {
        text.remove_suffix(1);
    }
    Value value;
    value.type = ValueType::Set;
    while (!trimmed(text).empty()) {
        const auto comma = text.find(',');
        value.elements().emplace_back(trimmed(text.substr(0, comma)));
        // After the last element the rest becomes empty, which ends the loop; a comma at the very
        // end adds no element.
        text = comma == text.npos ? std::string_view{} : text.substr(comma + 1);
    }
    return value;
}

}  // namespace

std::string text_of_value(const Value& value)
{
    switch (value.type) {
        case ValueType::String:
        case ValueType::LongString:
        case ValueType::Utf8String:
        case ValueType::Ident:
            return value.bytes;
        case ValueType::WideString:
            return platform::utf16_to_utf8(value.wide());
        case ValueType::Int8:
        case ValueType::Int16:
        case ValueType::Int32:
        case ValueType::Int64:
            return std::to_string(value.integer);
        case ValueType::Set: {
            std::string text = "[";
            for (const std::string& element : value.elements()) {
                // The opening bracket makes the size 1, so a larger size means an element is
                // already there and a separator is due.
                text += (text.size() > 1 ? ", " : "") + element;
            }
            return text + "]";
        }
        default:
            break;
    }
    // Other types are laid out by the form writer under a made-up property name, and the text
    // after "P = " is kept. The name holds no equals sign, so the first one found is the writer's;
    // adding 2 skips it and the space.
    const std::string written = platform::write_property_text({"P", value, {}}, 0);
    return written.substr(written.find('=') + 2);
}

Value value_of_text(const platform::PropertyInfo& info, std::string_view text)
{
    switch (info.kind) {
        case platform::PropertyKind::String:
            // Not trimmed, unlike the other kinds: spaces at either end are part of a string.
            return string_of(text);
        case platform::PropertyKind::Integer:
            return integer_or_ident(trimmed(text));
        case platform::PropertyKind::Boolean: {
            Value value = ident(trimmed(text));
            if (platform::same_identifier(value.bytes, "True")) {
                // Starts again from an empty value so that the typed word does not stay behind in
                // its bytes. The word matches in any letter case; any other word stays an
                // identifier.
                value = Value{};
                value.type = ValueType::True;
            } else if (platform::same_identifier(value.bytes, "False")) {
                value = Value{};
                value.type = ValueType::False;
            }
            return value;
        }
        case platform::PropertyKind::Set:
            return set_of(trimmed(text));
        case platform::PropertyKind::Event:
            // Clearing the text of an event means it has no handler, which is Nil and not an
            // identifier without letters.
            if (trimmed(text).empty()) {
                Value none;
                none.type = ValueType::Nil;
                return none;
            }
            return ident(trimmed(text));
        case platform::PropertyKind::Object:
            break;
    }
    return ident(trimmed(text));
}

}  // namespace form_editing
