#pragma once

#include <string>
#include <string_view>

namespace formconv {

// Puts a complete result at `path`, harming nothing else:
//   "-"                      standard output, written directly
//   nothing there            a new regular file, written in full under a temporary name
//                            in the same folder and then renamed into place
//   a regular file           left alone when it holds `content` already (its time stamp
//                            stays, so nothing that depends on it rebuilds); otherwise
//                            replaced the same way, keeping its permissions. This makes
//                            IN and OUT the same file safe: the input was read in full
//                            before, and is replaced only by a complete result.
//   a device or a FIFO       opened and written directly, never replaced
//   a symbolic link          followed: what it points to is treated as above, and the
//                            link stays; a link to nothing is refused
//   a directory, a socket    refused
// Throws ToolError naming the path; nothing that was there before is removed or changed
// by a failure, and no temporary file is left.
void write_result(const std::string& path, std::string_view content);

}  // namespace formconv
