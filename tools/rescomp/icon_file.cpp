#include "icon_file.h"

#include <string>

#include "description/byte_reader.h"
#include "rescomp_error.h"

namespace rescomp {

using platform::ByteReader;

// An .ico file: ICONDIR (reserved 0, type 1, count), count ICONDIRENTRYs of 16 bytes
// (width, height, colours, reserved, planes, bit count, size, offset), then the images.
std::vector<IconFileImage> read_icon_file(const std::vector<std::uint8_t>& file,
                                          const std::filesystem::path& path,
                                          const platform::SourceLocation& where)
{
    // The script position names the entry; the offset is the icon file's own. Each read is
    // checked here first, so that the message says what is wrong with the file.
    auto bad = [&](std::size_t offset, const std::string& detail) {
        fail_at(where,
                in_quotes(path.string()) + ": " + platform::format_offset(offset) + ": " + detail);
    };
    const std::string name = path.string();
    ByteReader reader(file, name);
    const std::size_t size = file.size();
    if (size < 6) {
        bad(size, "icon directory needs 6 bytes, the file has " + std::to_string(size));
    }
    if (const std::uint16_t must_be_zero = reader.read_u16("the reserved word");
        must_be_zero != 0) {
        bad(0,
            "not an icon file: reserved word is " + std::to_string(must_be_zero) + ", expected 0");
    }
    if (const std::uint16_t type = reader.read_u16("the icon type"); type != 1) {
        bad(2, "not an icon file: type is " + std::to_string(type) +
                   (type == 2 ? " (a cursor)" : "") + ", expected 1");
    }
    const std::size_t count = reader.read_u16("the image count");
    if (count == 0) {
        bad(4, "the icon holds no images");
    }
    if (size - 6 < count * 16) {
        bad(size, "directory of " + std::to_string(count) + " images needs " +
                      std::to_string(6 + count * 16) + " bytes, the file has " +
                      std::to_string(size));
    }
    std::vector<IconFileImage> images;
    for (std::size_t i = 0; i < count; ++i) {
        ByteReader entry = reader.sub_reader(16, "a directory entry");
        const std::size_t at = entry.offset();
        const std::string which =
            "image " + std::to_string(i + 1) + " of " + std::to_string(count) + ": ";
        IconFileImage image{};
        image.width = entry.read_u8("the image width");
        image.height = entry.read_u8("the image height");
        image.colours = entry.read_u8("the colour count");
        image.reserved = entry.read_u8("the reserved byte");
        image.planes = entry.read_u16("the plane count");
        image.bit_count = entry.read_u16("the bit count");
        const std::uint32_t length = entry.read_u32("the image size");
        const std::uint32_t offset = entry.read_u32("the image offset");
        if (length == 0) {
            bad(at + 8, which + "size is 0");
        }
        if (offset > size || length > size - offset) {
            bad(at + 8, which + std::to_string(length) + " bytes at " + hex(offset) +
                            " run past the end of the file (" + std::to_string(size) + " bytes)");
        }
        image.bytes.assign(file.begin() + offset, file.begin() + offset + length);
        // Icon editors often leave planes and bit count 0 in the directory; the image's own
        // BITMAPINFOHEADER has them (a PNG image has no such header).
        if (length >= 16) {
            ByteReader header(image.bytes, name);
            const bool is_dib = header.read_u32("the image header size") >= 40;
            header.read_bytes(8, "the image width and height");
            const std::uint16_t planes = header.read_u16("the image plane count");
            const std::uint16_t bit_count = header.read_u16("the image bit count");
            if (is_dib && image.planes == 0) {
                image.planes = planes;
            }
            if (is_dib && image.bit_count == 0) {
                image.bit_count = bit_count;
            }
        }
        images.push_back(std::move(image));
    }
    return images;
}

}  // namespace rescomp
