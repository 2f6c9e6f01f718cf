#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "resource_script.h"
#include "resources/resources.h"

namespace rescomp {

// One row of the table the program links in.
struct TableEntry {
    platform::ResourceType type;
    std::string name;
    std::uint16_t language;
    std::vector<std::uint8_t> bytes;
    std::string note;  // what the comment above the bytes says
};

// The rows for the script's entries, in their order: an RCDATA entry's file as it is; an
// ICON entry's images, numbered through the whole script from 1, then its group directory.
// Files are found in `include_dirs` (see find_file). Throws ResourceCompilerError.
std::vector<TableEntry> build_table(const std::vector<ScriptEntry>& script,
                                    const std::vector<std::string>& include_dirs);

}  // namespace rescomp
