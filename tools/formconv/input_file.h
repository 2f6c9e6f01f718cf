#pragma once

#include <string>

namespace formconv {

// The whole content of the file at `path`, which may be anything that can be read to its
// end (a regular file, a device, a FIFO, standard input as /dev/stdin). No more than one
// byte past the size a description may have is ever read or held: a regular file that says
// it is larger is refused before reading, and any other input as soon as that byte comes.
// Throws ToolError for a directory, a file that cannot be opened or read, or one too large.
std::string read_input(const std::string& path);

}  // namespace formconv
