/*
 * Turns words of the command line into checked values, a program with its command or a bounded
 * number, and refuses the rest with std::invalid_argument for the caller to report.
 */
#include "command_line.h"

#include <cstdlib>
#include <sstream>
#include <stdexcept>

#include <sys/stat.h>

namespace stopwatch {

namespace {

bool is_file(const std::string& path)
{
    struct stat status {};
    return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

}  // namespace

Program parse_program(const std::string& argument)
{
    // The first equals sign divides, so later ones stay in the command.
    const std::size_t equals = argument.find('=');
    if (equals == std::string::npos || equals == 0 || equals + 1 == argument.size()) {
        throw std::invalid_argument("'" + argument + "' is not NAME=COMMAND");
    }
    Program program;
    program.name = argument.substr(0, equals);
    std::istringstream words(argument.substr(equals + 1));
    for (std::string word; words >> word;) {
        program.command.push_back(word);
        // Looked up as a path, not on PATH, and a later match replaces an earlier one.
        if (is_file(word)) {
            program.executable = word;
        }
    }
    return program;
}

int parse_count(const std::string& option, const char* value, int minimum)
{
    char* end = nullptr;
    const long count = value ? std::strtol(value, &end, 10) : 0;
    // "12x" fails because parsing stops at the x; a number too big for long is clamped by strtol
    // and fails the upper limit.
    if (!value || *end != '\0' || count < minimum || count > 100000) {
        throw std::invalid_argument(option + " needs a whole number of at least " +
                                    std::to_string(minimum));
    }
    return static_cast<int>(count);
}

}  // namespace stopwatch
