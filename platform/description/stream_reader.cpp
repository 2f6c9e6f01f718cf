/*
 * Reads a binary form stream into a tree in one forward pass. After the size and signature checks,
 * component calls itself for children, while properties and value call each other through
 * collections. Lists of properties, children, values and items end at a zero byte, which is peeked
 * at first because any other byte already belongs to the next entry. Errors leave as FormError, so
 * a caller gets a whole tree or none. The byte position, the component count and the name used in
 * errors are shared by all the calls.
 */
#include "description/stream_reader.h"

#include <algorithm>
#include <bit>
#include <cstdio>

#include "description/byte_reader.h"
#include "description/extended_real.h"
#include "description/limits.h"
#include "property_list_sizing.h"

namespace platform {

namespace {

constexpr std::uint8_t known_flags =
    component_flag_inherited | component_flag_child_position | component_flag_inline;

// Adds a plain "s" for any count but 1, zero included: "1 byte", "0 bytes".
std::string plural(std::size_t count, const char* noun)
{
    return std::to_string(count) + ' ' + noun + (count == 1 ? "" : "s");
}

// Takes any byte: the enumeration has a fixed underlying type, so a number outside it converts
// without harm and matches no integer type.
bool is_integer_tag(std::uint8_t tag)
{
    return is_integer_type(static_cast<ValueType>(tag));
}

// "tag 0x06 (String)", or "tag 0x7f" for a tag that is no type at all.
std::string describe_tag(std::uint8_t tag)
{
    std::string text = "tag " + format_byte(tag);
    if (is_value_type(tag)) {
        text += " (" + value_type_name(static_cast<ValueType>(tag)) + ")";
    }
    return text;
}

// Holds the state of reading one stream. The methods fill objects that already sit in their
// parent's container, so nothing is moved into place afterwards.
class StreamReader {
public:
    explicit StreamReader(ByteReader& in) : in_(in) {}

    // Reads a component into `node`, which is empty.
    void component(Node& node, std::size_t depth);

private:
    StreamOffset here() const { return {in_.offset()}; }

    // Properties until the zero byte that closes the list, read into `list`, which is
    // empty. `owner` is the component they belong to, or null for a collection item. Values
    // are read in place, as a tree value is too large to move around lightly.
    void properties(std::vector<Property>& list, const Node* owner, std::size_t value_depth);
    // Reads a value into `value`, which is empty.
    void value(Value& value, std::size_t depth);
    std::int64_t integer_payload(ValueType type);
    void read_list(Value& list, std::size_t depth);
    void read_collection(Value& collection, std::size_t depth);
    // Throws Truncated if the stream has ended inside `what`, of `owner` if that is given.
    void require_more(const char* what, const Node* owner = nullptr) const;

    // Throws LimitExceeded at the length at `offset` if `size` bytes are more than a value
    // may hold.
    void check_value_size(std::size_t size, std::size_t offset, const char* what) const;
    // Throws LimitExceeded at `offset`, where one more entry starts, if `count` entries are
    // all one list, set or collection may have.
    void check_list_length(std::size_t count, std::size_t offset, const char* entries) const;

    // Held by reference: the ByteReader must outlive this object, and the caller sees in it how
    // far the reading got.
    ByteReader& in_;
    // Counts over the whole stream, not per parent, so many small child lists add up to the same
    // limit.
    std::size_t component_count_ = 0;
    PropertyListSizing sizing_;
    // The component whose properties are being read, for the error's data. Properties come
    // before children, so it needs no restoring.
    std::string component_name_;
};

// "'Button1'", or "a component of class 'TLabel'" for one without a name.
std::string describe_owner(const Node& node)
{
    return node.name.empty() ? "a component of class '" + node.class_name + "'"
                             : "'" + node.name + "'";
}

// With an owner, `what` must end in a space, as in "the child list of ", because the owner's
// description is appended directly.
void StreamReader::require_more(const char* what, const Node* owner) const
{
    if (in_.empty()) {
        in_.fail(FormError::Kind::Truncated, in_.offset(),
                 std::string("unexpected end of stream in ") + what +
                     (owner ? describe_owner(*owner) : std::string()));
    }
}

void StreamReader::check_value_size(std::size_t size, std::size_t offset, const char* what) const
{
    if (size > max_value_size) {
        in_.fail(FormError::Kind::LimitExceeded, offset, value_too_large(what, size));
    }
}

void StreamReader::check_list_length(std::size_t count, std::size_t offset,
                                     const char* entries) const
{
    // Called before the entry is added, so `count` is the number already held: a list of exactly
    // max_list_length entries passes and the next one is refused.
    if (count >= max_list_length) {
        in_.fail(FormError::Kind::LimitExceeded, offset, list_too_long(entries));
    }
}

// Reads, in this order, the optional prefix with its child position, the class name, the component
// name, the properties and the children. The order is that of the stream and cannot change here
// alone.
void StreamReader::component(Node& node, std::size_t depth)
{
    const std::size_t start = in_.offset();
    node.position = StreamOffset{start};
    if (depth > max_component_depth) {
        in_.fail(FormError::Kind::NestingTooDeep, start, components_too_deep());
    }
    // Counted before the children are read, so the limit stops a huge tree at the first component
    // too many, before its names are read.
    if (++component_count_ > max_component_count) {
        in_.fail(FormError::Kind::LimitExceeded, start, too_many_components());
    }
    // Only peeked at, because without a prefix this byte is the length of the class name. A length
    // of 240 or more would therefore be taken for a prefix, which is why the writer puts a real
    // prefix before such names.
    const std::uint8_t first = in_.peek_u8("a component");
    if ((first & component_prefix) == component_prefix) {
        in_.read_u8("component prefix");
        const std::uint8_t flags = first & ~component_prefix;
        if ((flags & ~known_flags) != 0) {
            in_.fail(FormError::Kind::UnknownFlags, start,
                     "unknown flag " + format_byte(flags & ~known_flags) + " in component prefix " +
                         format_byte(first));
        }
        node.inherited = (flags & component_flag_inherited) != 0;
        node.is_inline = (flags & component_flag_inline) != 0;
        if ((flags & component_flag_child_position) != 0) {
            // Taken before the tag is consumed, so the error points at the tag itself.
            const std::size_t tag_offset = in_.offset();
            const std::uint8_t tag = in_.read_u8("child position");
            if (!is_integer_tag(tag)) {
                in_.fail(FormError::Kind::WrongValueType, tag_offset,
                         "child position must be an integer, found " + describe_tag(tag));
            }
            node.child_position = integer_payload(static_cast<ValueType>(tag));
        }
    }
    node.class_name = in_.read_short_string("class name");
    node.name = in_.read_short_string("component name");

    component_name_ = node.name;
    properties(node.properties, &node, 1);
    for (;;) {
        require_more("the child list of ", &node);
        // A zero here ends the children. A child with an empty class name and no prefix would
        // start with the same byte, so such a child needs a prefix to be seen.
        if (in_.peek_u8("child list") == 0) {
            in_.read_u8("end of child list");
            break;
        }
        // The reference from emplace_back stays valid during the recursion, as the call grows only
        // the child's own lists; this vector grows again only after it returns.
        component(node.children.emplace_back(), depth + 1);
    }
}

void StreamReader::properties(std::vector<Property>& list, const Node* owner,
                              std::size_t value_depth)
{
    // start reserves by the last list at the same depth, and finish records this one's length for
    // the next. The index stays in range because a collection at max_value_depth is the deepest
    // allowed, and its items' properties use max_value_depth + 1.
    sizing_.start(list, value_depth);
    for (;;) {
        if (in_.empty()) {
            in_.fail(FormError::Kind::Truncated, in_.offset(),
                     "unexpected end of stream in the property list of " +
                         (owner ? describe_owner(*owner) : std::string("a collection item")));
        }
        if (in_.peek_u8("property list") == 0) {
            in_.read_u8("end of property list");
            sizing_.finish(list, value_depth);
            return;
        }
        // The reference holds while the value is read, since properties nested in the value go
        // into lists of their own.
        Property& property = list.emplace_back();
        property.position = here();
        property.name = in_.read_short_string("property name");
        // The name is read outside the try, so an error in the name itself does not pass through
        // the handler. An error inside a collection item passes through once for each enclosing
        // property, innermost first.
        try {
            value(property.value, value_depth);
        } catch (const FormError& error) {
            throw error.in_property(component_name_, property.name);
        }
    }
}

// Reads the number after an integer tag, widened to 64 bits with its sign. Any type other than the
// three smaller ones is read as eight bytes, so callers must check first that the type is an
// integer.
std::int64_t StreamReader::integer_payload(ValueType type)
{
    switch (type) {
        case ValueType::Int8:
            return in_.read_i8("Int8 value");
        case ValueType::Int16:
            return in_.read_i16("Int16 value");
        case ValueType::Int32:
            return in_.read_i32("Int32 value");
        default:
            return in_.read_i64("Int64 value");
    }
}

// Reads the tag, then the payload that the tag calls for. The type is stored only once the tag is
// known to be one of the enumeration's.
void StreamReader::value(Value& value, std::size_t depth)
{
    const std::size_t tag_offset = in_.offset();
    value.position = StreamOffset{tag_offset};
    const std::uint8_t tag = in_.read_u8("value tag");
    if (!is_value_type(tag)) {
        in_.fail(FormError::Kind::UnknownValueTag, tag_offset,
                 "unknown value tag " + format_byte(tag));
    }
    value.type = static_cast<ValueType>(tag);
    switch (value.type) {
        case ValueType::EndOfList:
            in_.fail(FormError::Kind::UnknownValueTag, tag_offset,
                     "end-of-list tag 0x00 where a value belongs");
        case ValueType::List:
        case ValueType::Collection:
            // Only lists and collections are held to the depth limit. A number or string inside a
            // list at max_value_depth has depth max_value_depth + 1 and is still accepted.
            if (depth > max_value_depth) {
                in_.fail(FormError::Kind::NestingTooDeep, tag_offset, values_too_deep());
            }
            if (value.type == ValueType::List) {
                read_list(value, depth);
            } else {
                read_collection(value, depth);
            }
            break;
        case ValueType::Int8:
        case ValueType::Int16:
        case ValueType::Int32:
        case ValueType::Int64:
            value.integer = integer_payload(value.type);
            break;
        case ValueType::Currency:
            // Stays an integer count of 1/10000, so no rounding occurs: bytes 98 3a and six zeros
            // are 15000, which is 1.5.
            value.integer = in_.read_i64("Currency value");
            break;
        case ValueType::Extended: {
            ExtendedBytes bytes;
            auto data = in_.read_bytes(bytes.size(), "Extended value");
            std::copy(data.begin(), data.end(), bytes.begin());
            value.real = decode_extended(bytes);
            break;
        }
        case ValueType::Single:
            // The four bytes are the bit pattern of a float; widening that to long double is
            // exact.
            value.real = std::bit_cast<float>(in_.read_u32("Single value"));
            break;
        case ValueType::Date:
            // The detour through an unsigned integer keeps all 64 bits as they are; bit_cast then
            // reads them as a double.
            value.real =
                std::bit_cast<double>(static_cast<std::uint64_t>(in_.read_i64("Date value")));
            break;
        case ValueType::String:
            value.bytes = in_.read_short_string("string");
            break;
        case ValueType::Ident:
            value.bytes = in_.read_short_string("identifier");
            break;
        case ValueType::LongString:
        case ValueType::Utf8String:
        case ValueType::Binary: {
            const char* what = value.type == ValueType::Binary ? "binary" : "string";
            // Taken before the length, so that a length over the limit is reported where it
            // stands. The limit is checked before the bytes are read and copied.
            const std::size_t length_offset = in_.offset();
            const std::uint32_t length = in_.read_count(1, what);
            check_value_size(length, length_offset, what);
            auto data = in_.read_bytes(length, what);
            value.bytes.assign(reinterpret_cast<const char*>(data.data()), data.size());
            break;
        }
        case ValueType::WideString: {
            const std::size_t count_offset = in_.offset();
            const std::uint32_t count = in_.read_count(2, "wide string");
            // The count is in 16-bit units. It is widened before doubling because a 32-bit product
            // could wrap: with a 64-bit size_t, 0x80000000 units make 4294967296 bytes instead of
            // 0.
            check_value_size(std::size_t{count} * 2, count_offset, "wide string");
            ByteReader units = in_.sub_reader(std::size_t{count} * 2, "wide string");
            std::u16string& wide = value.wide();
            wide.reserve(count);
            // Units are stored as they come, with no check on surrogates, so an unpaired one ends
            // up in the tree.
            while (!units.empty()) {
                wide.push_back(static_cast<char16_t>(units.read_u16("wide string")));
            }
            break;
        }
        case ValueType::Set:
            for (;;) {
                const std::size_t element_offset = in_.offset();
                const std::string_view element = in_.read_short_string("set element");
                // A set has no count: an empty string, a single zero byte, closes it. Testing for
                // it before the length check lets a set of exactly max_list_length elements
                // through.
                if (element.empty()) {
                    break;
                }
                check_list_length(value.elements().size(), element_offset, "elements in one set");
                value.elements().emplace_back(element);
            }
            break;
        case ValueType::False:
        case ValueType::True:
        case ValueType::Nil:
            break;
    }
}

// Values follow one another, each with its own tag, until a zero byte. Zero is the EndOfList
// number, so no value can start with it.
void StreamReader::read_list(Value& list, std::size_t depth)
{
    for (;;) {
        require_more("a list");
        if (in_.peek_u8("list") == 0) {
            in_.read_u8("end of list");
            return;
        }
        check_list_length(list.list().size(), in_.offset(), "values in one list");
        value(list.list().emplace_back(), depth + 1);
    }
}

// An item is an optional tagged integer, the List tag, then properties up to their own zero byte;
// a further zero byte closes the collection. "item [1]" thus opens with 02 01 01: Int8, the value
// 1, List.
void StreamReader::read_collection(Value& collection, std::size_t depth)
{
    for (;;) {
        require_more("a collection");
        const std::size_t start = in_.offset();
        const std::uint8_t first = in_.peek_u8("collection");
        if (first == 0) {
            in_.read_u8("end of collection");
            return;
        }
        check_list_length(collection.items().size(), start, "items in one collection");
        CollectionItem& item = collection.items().emplace_back();
        item.position = StreamOffset{start};
        // One byte tells the two forms apart, because the List tag that opens an item without an
        // order is not an integer tag.
        if (is_integer_tag(first)) {
            Value order;
            order.position = StreamOffset{start};
            order.type = static_cast<ValueType>(in_.read_u8("order"));
            order.integer = integer_payload(order.type);
            item.order = std::move(order);
        }
        const std::size_t list_offset = in_.offset();
        const std::uint8_t list_tag = in_.read_u8("collection item");
        if (list_tag != static_cast<std::uint8_t>(ValueType::List)) {
            in_.fail(
                FormError::Kind::WrongValueType, list_offset,
                "collection item must open with tag 0x01 (List), found " + describe_tag(list_tag));
        }
        properties(item.properties, nullptr, depth + 1);
    }
}

}  // namespace

// The size is compared first because std::equal reads as many bytes as the signature has, whatever
// the stream holds.
bool has_form_stream_signature(std::span<const std::uint8_t> bytes)
{
    return bytes.size() >= form_stream_signature.size() &&
           std::equal(form_stream_signature.begin(), form_stream_signature.end(), bytes.begin());
}

// The checks run from cheap to costly: total size, signature, then the tree. Nothing may follow
// the root, so bytes left over are an error even when the tree itself was read in full.
Node read_form_stream(std::span<const std::uint8_t> bytes, std::string stream_name)
{
    ByteReader in(bytes, stream_name);
    if (bytes.size() > max_description_size) {
        in.fail(FormError::Kind::LimitExceeded, 0, description_too_large("stream", bytes.size()));
    }
    if (!has_form_stream_signature(bytes)) {
        std::string found;
        if (bytes.empty()) {
            found = "an empty stream";
        } else {
            // Shows no more bytes than a signature has, and gives the total only for a shorter
            // stream: the bytes 4f 4b appear as "4f 4b (2 bytes in all)".
            const std::size_t shown = std::min(bytes.size(), form_stream_signature.size());
            for (std::size_t i = 0; i < shown; ++i) {
                char hex[4];
                std::snprintf(hex, sizeof hex, "%02x", bytes[i]);
                found += (i == 0 ? "" : " ") + std::string(hex);
            }
            if (bytes.size() < form_stream_signature.size()) {
                found += " (" + plural(bytes.size(), "byte") + " in all)";
            }
        }
        in.fail(FormError::Kind::BadSignature, 0, "expected signature 'TPF0', found " + found);
    }
    in.read_bytes(form_stream_signature.size(), "signature");

    StreamReader reader(in);
    Node root;
    root.source = in.name();
    reader.component(root, 1);
    if (!in.empty()) {
        in.fail(FormError::Kind::TrailingBytes, in.offset(),
                plural(in.remaining(), "byte") + " after the root component");
    }
    return root;
}

}  // namespace platform
