/*
 * Formats errors and warnings as one line of text, place first, then the severity and the message.
 */
#include "diagnostic.h"

namespace tools {

std::string diagnostic(const platform::FormError& error)
{
    const std::string where = platform::format_location(error.location());
    // With an empty location the colon goes too, so the line starts at "error: ".
    return (where.empty() ? "" : where + ": ") + "error: " + error.detail();
}

std::string diagnostic(const DescriptionFileError& error)
{
    return platform::name_in_message(error.path()) + ": error: " + error.reason();
}

std::string warning_diagnostic(const platform::Location& where, const std::string& message)
{
    const std::string place = platform::format_location(where);
    return (place.empty() ? "" : place + ": ") + "warning: " + message;
}

}  // namespace tools
