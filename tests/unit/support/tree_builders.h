/*
 * Builds Value nodes in a single expression: make() sets the type, and each other maker then fills
 * the one member that holds its content.
 */
#pragma once

// One-line makers of tree values, for tests that build descriptions in code.

#include <cstdint>
#include <string>
#include <vector>

#include "description/tree.h"

namespace platform::test {

inline Value make(ValueType type)
{
    Value value;
    value.type = type;
    return value;
}

// Neither the type nor the range of n is checked, so the caller must pass a type that keeps its
// content in the integer member.
inline Value integer(ValueType type, std::int64_t n)
{
    Value value = make(type);
    value.integer = n;
    return value;
}

inline Value real(ValueType type, long double x)
{
    Value value = make(type);
    value.real = x;
    return value;
}

// String, LongString, Utf8String, Ident or Binary.
inline Value bytes(ValueType type, std::string b)
{
    Value value = make(type);
    value.bytes = std::move(b);
    return value;
}

inline Value wide(std::u16string w)
{
    Value value = make(ValueType::WideString);
    value.wide() = std::move(w);
    return value;
}

inline Value set(std::vector<std::string> elements)
{
    Value value = make(ValueType::Set);
    value.elements() = std::move(elements);
    return value;
}

// Items keep their order and may be lists themselves, so calls nest: list({list({}), list({})})
// holds two empty lists.
inline Value list(std::vector<Value> items)
{
    Value value = make(ValueType::List);
    value.list() = std::move(items);
    return value;
}

}  // namespace platform::test
