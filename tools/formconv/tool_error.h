#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace formconv {

// A failure outside the form itself, about one file: what() is "file: message", the file
// cut as every message cuts names.
class ToolError : public std::runtime_error {
public:
    ToolError(std::string_view file, const std::string& message);
};

}  // namespace formconv
