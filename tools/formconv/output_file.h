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
//                            replaced the same way, the replacement first given the file's
//                            owner and group, permission bits, ACL and other extended
//                            attributes. Where the user may not give it all of them, where
//                            the file has more than one hard link, or where its folder
//                            takes no new file, the file itself is written instead, as cp
//                            does. One the user may not write is refused, as the shell's
//                            `>` refuses it. IN and OUT may be the same file: the input
//                            was read in full before.
//   a device or a FIFO       opened and written directly, never replaced
//   a symbolic link          followed: what it points to is treated as above, and the
//                            link stays; a link to nothing is refused
//   a directory, a socket    refused
// Throws tools::DescriptionFileError naming the path; nothing that was there before is
// removed or changed by a failure before writing, and no temporary file is left, also when
// SIGINT, SIGTERM or SIGHUP end the process (see temporary_file.h).
void write_result(const std::string& path, std::string_view content);

}  // namespace formconv
