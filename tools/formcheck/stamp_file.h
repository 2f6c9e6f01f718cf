#pragma once

#include <string>

namespace formcheck {

// The stamp a build system keeps beside a checked description, that says it matched.

// Whether `stamp` names the same file as `description` (same device and inode), by any
// path, hard link or symbolic link: a stamp written or removed there would be the
// description's loss.
bool is_same_file(const std::string& stamp, const std::string& description);

// Writes the stamp as a new file beside `stamp` and renames it over `stamp`, so that what
// was there (a file, a symbolic link) is replaced and never written through. Throws
// tools::DescriptionFileError naming `stamp` when it cannot.
void write_stamp(const std::string& stamp, const std::string& content);

// Removes the stamp, a symbolic link itself and not what it points to; nothing there is
// no failure.
void remove_stamp(const std::string& stamp);

}  // namespace formcheck
