#pragma once
// What the harnesses' command lines share: a program given as NAME=COMMAND, and counts.
#include <string>

#include "program_run.h"

namespace stopwatch {

// NAME=COMMAND, COMMAND split at spaces. The executable reported is the last word of the
// command that names a file, so that "wine program.exe" reports the .exe and not the loader.
// Throws std::invalid_argument for anything else.
Program parse_program(const std::string& argument);

// The value of `option` as a whole number from `minimum` to 100,000; throws
// std::invalid_argument naming the option when it is missing (null) or not one.
int parse_count(const std::string& option, const char* value, int minimum);

}  // namespace stopwatch
