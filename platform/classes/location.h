#pragma once

#include <cstddef>
#include <string>
#include <variant>

namespace platform {

// Where in a text form something is: the file's name, and line and column counted from 1.
struct SourceLocation {
    std::string file;
    int line = 0;
    int column = 0;
    friend bool operator==(const SourceLocation&, const SourceLocation&) = default;
};

// Where in a binary stream something is: the stream's name (a resource such as TFORM2, or
// a file) and the byte offset from its first byte.
struct StreamLocation {
    std::string stream;
    std::size_t offset = 0;
    friend bool operator==(const StreamLocation&, const StreamLocation&) = default;
};

// Nowhere in particular: a tree built in memory.
struct NoLocation {
    friend bool operator==(const NoLocation&, const NoLocation&) = default;
};

using Location = std::variant<NoLocation, SourceLocation, StreamLocation>;

// The one place a location becomes a message prefix:
//   "Unit2.form:14:5", "resource TFORM2: offset 0x2a", "" for NoLocation.
std::string format_location(const Location& location);

// How a byte offset reads in a message: "offset 0x2a".
std::string format_offset(std::size_t offset);

}  // namespace platform
