#pragma once

#include <string>

namespace formconv {

// The whole content of the file at `path`, which may be anything that can be read to its
// end (a regular file, a device, a FIFO). Throws ToolError for a directory or a file that
// cannot be opened or read.
std::string read_input(const std::string& path);

}  // namespace formconv
