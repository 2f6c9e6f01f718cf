/*
 * Puts together the error messages of the tool and throws those tied to a script position.
 */
#include "rescomp_error.h"

#include <cstdio>

namespace rescomp {

[[noreturn]] void fail_at(const platform::SourceLocation& where, const std::string& detail)
{
    throw ResourceCompilerError(platform::format_location(where) + ": " + detail);
}

std::string in_quotes(std::string_view text)
{
    return "'" + std::string(text) + "'";
}

std::string hex(std::size_t value)
{
    // Room for `0x`, 16 digits and the terminator.
    char text[32];
    std::snprintf(text, sizeof text, "0x%zx", value);
    return text;
}

}  // namespace rescomp
