#pragma once

#include <string>
#include <vector>

#include "resource_table.h"

namespace rescomp {

// The C++ source that defines platform::linked_resources() as `table`: an array of bytes for
// each row, then the rows. `script` is named in its first line.
std::string generate_source(const std::vector<TableEntry>& table, const std::string& script);

}  // namespace rescomp
