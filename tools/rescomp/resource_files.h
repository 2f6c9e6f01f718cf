#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "resource_script.h"

namespace rescomp {

// The bytes of the file at `path`. Throws ResourceCompilerError when it cannot be read.
std::vector<std::uint8_t> read_file(const std::filesystem::path& path);

// The file an entry names: an absolute name as it is, a relative one looked for in each of
// `include_dirs` in turn and nowhere else, so that the result does not depend on where the
// tool runs. Throws ResourceCompilerError at the entry's file name when there is none.
std::filesystem::path find_file(const ScriptEntry& entry,
                                const std::vector<std::string>& include_dirs);

}  // namespace rescomp
