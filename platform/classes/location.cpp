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
            char offset[32];
            std::snprintf(offset, sizeof offset, "offset 0x%zx", at.offset);
            return at.stream + ": " + offset;
        }
    };
    return std::visit(Formatter{}, location);
}

}  // namespace platform
