#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace platform {

// The kinds of resource a program carries, numbered as Windows numbers them so that a
// value means the same in a linked-in table and in a module's resource directory.
enum class ResourceType : std::uint16_t {
    Icon = 3,        // one image of an icon; named by number ("#1")
    RawData = 10,    // bytes as the file held them, e.g. a form stream
    IconGroup = 14,  // the directory of an icon: size, depth and number of each image
};

// A resource found in the running program. The bytes belong to the program image and stay
// valid until it exits.
struct ResourceData {
    std::span<const std::uint8_t> bytes;
    std::uint16_t language = 0;  // as Windows numbers languages: 1028 is Chinese (Taiwan)
};

// Finds the resource of the given type and name in the running program. Names compare
// ignoring ASCII case; a resource named by number is asked for as "#" and the number in
// decimal ("#1"). When the name exists in several languages, the lowest language number
// wins. Throws ResourceNotFoundError when there is none.
ResourceData find_resource(ResourceType type, std::string_view name);

// One row of the table that tools/rescomp generates from a resource script on Linux, where
// the program has no resource directory of its own. Names are stored upper case; numbered
// resources as "#N".
struct ResourceEntry {
    ResourceType type;
    std::string_view name;
    std::uint16_t language;
    std::span<const std::uint8_t> bytes;
};

// Linux only: the program's table, defined by the source target_add_resources() (in
// cmake/Resources.cmake) adds to each executable. An executable that calls find_resource
// without that source fails to link, which is the intended reminder.
std::span<const ResourceEntry> linked_resources();

}  // namespace platform
