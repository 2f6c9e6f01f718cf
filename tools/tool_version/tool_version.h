#pragma once

namespace tools {

// Whether the command line is `TOOL --version`; if it is, the version line
// ("TOOL (KIT) VERSION") has been written to standard output, and the tool ends with 0.
bool answered_version(int argc, char** argv, const char* tool);

}  // namespace tools
