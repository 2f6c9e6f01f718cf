#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "description/location.h"

namespace rescomp {

// One image of an .ico file: its directory entry, then its bytes.
struct IconFileImage {
    std::uint8_t width, height, colours, reserved;
    std::uint16_t planes, bit_count;
    std::vector<std::uint8_t> bytes;
};

// The images of the .ico file `file`, read from `path`. A directory entry that leaves planes
// or bit count 0 takes them from its image's own header. Throws ResourceCompilerError at
// `where`, the script's file name, saying what is wrong and at which offset of the file.
std::vector<IconFileImage> read_icon_file(const std::vector<std::uint8_t>& file,
                                          const std::filesystem::path& path,
                                          const platform::SourceLocation& where);

}  // namespace rescomp
