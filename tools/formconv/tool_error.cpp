/*
 * Builds the whole what() text at construction, the file name passed through name_in_message
 * first.
 */
#include "tool_error.h"

#include "description/location.h"

namespace formconv {

ToolError::ToolError(std::string_view file, const std::string& message)
    : std::runtime_error(platform::name_in_message(file) + ": " + message)
{
}

}  // namespace formconv
