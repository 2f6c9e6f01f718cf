#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

namespace platform {

// The name of a file or stream, held once and shared by the tree read from it and by the
// location of every error in it: a tree read from a long path keeps one copy of the path.
// Copies share the text; comparison is by text.
class SourceName {
public:
    SourceName() = default;
    SourceName(std::string name) : text_(std::make_shared<const std::string>(std::move(name))) {}
    SourceName(std::string_view name) : SourceName(std::string(name)) {}
    SourceName(const char* name) : SourceName(std::string(name)) {}

    const std::string& str() const { return text_ ? *text_ : empty(); }

    friend bool operator==(const SourceName& a, const SourceName& b) { return a.str() == b.str(); }

private:
    static const std::string& empty()
    {
        static const std::string none;
        return none;
    }

    std::shared_ptr<const std::string> text_;
};

// Where in a text form something is: the file's name, and line and column counted from 1.
struct SourceLocation {
    SourceName file;
    int line = 0;
    int column = 0;
    friend bool operator==(const SourceLocation&, const SourceLocation&) = default;
};

// Where in a binary stream something is: the stream's name (a resource such as TFORM2, or
// a file) and the byte offset from its first byte.
struct StreamLocation {
    SourceName stream;
    std::size_t offset = 0;
    friend bool operator==(const StreamLocation&, const StreamLocation&) = default;
};

// Nowhere in particular: a tree built in memory.
struct NoLocation {
    friend bool operator==(const NoLocation&, const NoLocation&) = default;
};

using Location = std::variant<NoLocation, SourceLocation, StreamLocation>;

// Where in its source a part of a tree is. The source's name is the same for the whole tree
// and is held once, by the root (Node::source), so that a part carries no more than a
// position: line and column of a text, or a byte offset of a stream.
struct TextPosition {
    int line = 0;
    int column = 0;
    friend bool operator==(const TextPosition&, const TextPosition&) = default;
};

struct StreamOffset {
    std::size_t offset = 0;
    friend bool operator==(const StreamOffset&, const StreamOffset&) = default;
};

using Position = std::variant<NoLocation, TextPosition, StreamOffset>;

// The location that `at` is in the source named `source`; NoLocation stays NoLocation.
Location locate(const SourceName& source, const Position& at);

// The one place a location becomes a message prefix:
//   "Unit2.form:14:5", "resource TFORM2: offset 0x2a", "" for NoLocation.
// A name longer than max_name_in_message bytes is cut to its first and last parts joined
// by "...", so that a message stays readable whatever a file is called.
std::string format_location(const Location& location);

// The longest name, in bytes, that a message shows whole.
inline constexpr std::size_t max_name_in_message = 200;

// `name` as a message shows it: whole up to max_name_in_message bytes, otherwise its first
// and last parts around "...".
std::string name_in_message(std::string_view name);

// `detail`, the text of a message, with each name quoted in it ('Button1') cut as
// name_in_message cuts it, so that no identifier makes a message longer than a file's name
// does. The one place names inside a message are cut; FormError applies it to every detail.
std::string names_in_message(std::string_view detail);

// How a byte offset reads in a message: "offset 0x2a".
std::string format_offset(std::size_t offset);

// How a byte reads in a message: "0x0f".
std::string format_byte(std::uint8_t byte);

}  // namespace platform
