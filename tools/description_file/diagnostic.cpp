/*
 * Puts both kinds of error into one line, place first, and leaves the place out when the location
 * formats as empty.
 */
#include "diagnostic.h"

namespace tools {

std::string diagnostic(const platform::FormError& error)
{
    const std::string where = platform::format_location(error.location());
    return (where.empty() ? "" : where + ": ") + "error: " + error.detail();
}

std::string diagnostic(const DescriptionFileError& error)
{
    return platform::name_in_message(error.path()) + ": error: " + error.reason();
}

}  // namespace tools
