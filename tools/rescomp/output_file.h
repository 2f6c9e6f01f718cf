#pragma once

#include <filesystem>
#include <string>

namespace rescomp {

// Replaces `out` through `out.tmp` only when the content differs, so that its time stamp moves
// only when something changed. Throws ResourceCompilerError when it cannot.
void write_if_changed(const std::filesystem::path& out, const std::string& content);

// Removes `out` and `out.tmp`, so that a failed run leaves nothing at OUT.
void remove_outputs(const std::filesystem::path& out);

}  // namespace rescomp
