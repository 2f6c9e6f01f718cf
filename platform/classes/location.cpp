/*
 * Turns a location into the text that stands before a message. The variant's current alternative
 * picks the matching overload of Formatter.
 */
#include "platform/classes/location.h"

#include <cstdio>

namespace platform {

std::string format_location(const Location& location)
{
    struct Formatter {
        std::string operator()(const NoLocation&) const { return {}; }
        std::string operator()(const SourceLocation& at) const
        {
            return at.file + ':' + std::to_string(at.line) + ':' + std::to_string(at.column);
        }
        std::string operator()(const StreamLocation& at) const
        {
            return at.stream + ": " + format_offset(at.offset);
        }
    };
    return std::visit(Formatter{}, location);
}

std::string format_offset(std::size_t offset)
{
    // Room enough for a 64-bit offset: 9 characters of text, up to 16 hex digits and the final
    // null make 26.
    char text[32];
    std::snprintf(text, sizeof text, "offset 0x%zx", offset);
    return text;
}

}  // namespace platform
