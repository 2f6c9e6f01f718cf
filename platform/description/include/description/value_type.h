#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>

namespace platform {

// The kinds of value a form description holds. The numbers are the tag bytes of the
// binary stream (see stream_format.md); the text form tells them apart by spelling.
enum class ValueType : std::uint8_t {
    EndOfList = 0,
    List = 1,
    Int8 = 2,
    Int16 = 3,
    Int32 = 4,
    Extended = 5,
    String = 6,  // 8-bit, up to max_short_string_size bytes
    Ident = 7,
    False = 8,
    True = 9,
    Binary = 10,
    Set = 11,
    LongString = 12,  // 8-bit, 32-bit length
    Nil = 13,
    Collection = 14,
    Single = 15,
    Currency = 16,
    Date = 17,
    WideString = 18,  // UTF-16
    Int64 = 19,
    Utf8String = 20,
};

// True when `tag` is the number of a ValueType; a stream may hold any byte.
constexpr bool is_value_type(std::uint8_t tag)
{
    return tag <= static_cast<std::uint8_t>(ValueType::Utf8String);
}

// The type's name as messages spell it: "Int32", "WideString", "end of list"; "unknown"
// for a number outside the enumeration.
std::string value_type_name(ValueType type);

// Int8, Int16, Int32 or Int64.
constexpr bool is_integer_type(ValueType type)
{
    return type == ValueType::Int8 || type == ValueType::Int16 || type == ValueType::Int32 ||
           type == ValueType::Int64;
}

// What an integer type holds and how many bytes a stream gives it.
struct IntegerRange {
    std::int64_t min;
    std::int64_t max;
    std::size_t size;
};

// The range of `type`, one of the integer types.
constexpr IntegerRange integer_range(ValueType type)
{
    switch (type) {
        case ValueType::Int8:
            return {std::numeric_limits<std::int8_t>::min(),
                    std::numeric_limits<std::int8_t>::max(), 1};
        case ValueType::Int16:
            return {std::numeric_limits<std::int16_t>::min(),
                    std::numeric_limits<std::int16_t>::max(), 2};
        case ValueType::Int32:
            return {std::numeric_limits<std::int32_t>::min(),
                    std::numeric_limits<std::int32_t>::max(), 4};
        default:
            return {std::numeric_limits<std::int64_t>::min(),
                    std::numeric_limits<std::int64_t>::max(), 8};
    }
}

// The smallest of Int8, Int16, Int32 and Int64 that holds `value`: the type the text reader
// gives a number, and the type the stream writer and the component describer give an integer
// that has no type of its own.
constexpr ValueType smallest_integer_type(std::int64_t value)
{
    for (ValueType type : {ValueType::Int8, ValueType::Int16, ValueType::Int32}) {
        const IntegerRange range = integer_range(type);
        if (value >= range.min && value <= range.max) {
            return type;
        }
    }
    return ValueType::Int64;
}

// The most bytes a short string holds: a String, an identifier, a name, a set element.
inline constexpr std::size_t max_short_string_size = 255;

// String for 8-bit text of `size` bytes that a short string holds, else LongString.
constexpr ValueType narrow_string_type(std::size_t size)
{
    return size <= max_short_string_size ? ValueType::String : ValueType::LongString;
}

}  // namespace platform
