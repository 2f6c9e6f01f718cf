#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace platform {

// A picture as straight RGBA bytes, four a pixel, top row first: what an icon image decodes to.
struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

// Decodes the bitmap of an icon image resource: a bitmap header, a 16-colour palette, the
// 4-bit pixels bottom row first, then the 1-bit mask where a set bit is transparent.
// Only 4-bit images are read, as that is what the program carries. `resource_name` is
// the stream named in errors. Throws FormError naming the offset of what is missing or
// not supported.
RgbaImage decode_icon_image(std::span<const std::uint8_t> bitmap, std::string_view resource_name);

// The 32 x 32 image of the program's icon group `group_name`, decoded. Throws
// ResourceNotFoundError when the program carries no such group, FormError when the group
// lists no 32 x 32 image or the image cannot be decoded.
RgbaImage load_icon_image(std::string_view group_name);

}  // namespace platform
