#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

#include "description/location.h"

namespace rescomp {

// A failure the user must fix, with the message complete: "app/x.rc:3:9: unknown ...".
class ResourceCompilerError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Throws ResourceCompilerError with `detail` at `where` in the script.
[[noreturn]] void fail_at(const platform::SourceLocation& where, const std::string& detail);

// How a message quotes what the script says: 'ICON'.
std::string in_quotes(std::string_view text);

// How a message shows a number in hexadecimal: 0x2a.
std::string hex(std::size_t value);

}  // namespace rescomp
