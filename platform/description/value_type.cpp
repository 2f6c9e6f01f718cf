/*
 * Gives messages a readable name for a value's type tag. The switch has no default, so a tag that
 * matches none of its cases drops to the final return, and the caller gets a string for any input
 * instead of an exception or undefined behaviour.
 */
#include "description/value_type.h"

namespace platform {

std::string value_type_name(ValueType type)
{
    switch (type) {
        case ValueType::EndOfList:
            return "end of list";
        case ValueType::List:
            return "List";
        case ValueType::Int8:
            return "Int8";
        case ValueType::Int16:
            return "Int16";
        case ValueType::Int32:
            return "Int32";
        case ValueType::Extended:
            return "Extended";
        case ValueType::String:
            return "String";
        case ValueType::Ident:
            return "Ident";
        case ValueType::False:
            return "False";
        case ValueType::True:
            return "True";
        case ValueType::Binary:
            return "Binary";
        case ValueType::Set:
            return "Set";
        case ValueType::LongString:
            return "LongString";
        case ValueType::Nil:
            return "Nil";
        case ValueType::Collection:
            return "Collection";
        case ValueType::Single:
            return "Single";
        case ValueType::Currency:
            return "Currency";
        case ValueType::Date:
            return "Date";
        case ValueType::WideString:
            return "WideString";
        case ValueType::Int64:
            return "Int64";
        case ValueType::Utf8String:
            return "Utf8String";
    }
    // Reached by a number cast to ValueType without a check, which a message may still have to
    // print.
    return "unknown";
}

}  // namespace platform
