/*
 * Turns an icon group of the program into RGBA pixels. load_icon_image walks the group's directory
 * to a 32 x 32 entry, fetches the image resource that entry numbers and passes its bytes to
 * decode_icon_image. That function checks the header before it takes palette, pixels and mask,
 * because their sizes and positions follow from the width. Both read strictly forward, so each
 * field must be consumed in stream order even when its value is not used.
 */
#include "resources/icon_image.h"

#include <string>

#include "description/byte_reader.h"
#include "resources/resources.h"

namespace platform {

namespace {

constexpr std::uint32_t bitmap_header_size = 40;
constexpr std::uint16_t supported_bit_count = 4;
constexpr std::uint32_t palette_size = 16;
constexpr int largest_side = 256;
constexpr std::size_t group_header_size = 6;
constexpr std::size_t group_entry_size = 14;

// Rows of a bitmap are padded to whole 32-bit words.
std::size_t row_bytes(int width, int bits_per_pixel)
{
    // Rounds the bits up to whole words, then counts four bytes a word. A width of 32 at 4 bits is
    // 128 bits, so 16 bytes; a width of 33 at 1 bit needs two words, so 8 bytes.
    return (static_cast<std::size_t>(width) * bits_per_pixel + 31) / 32 * 4;
}

}  // namespace

RgbaImage decode_icon_image(std::span<const std::uint8_t> bitmap, std::string_view resource_name)
{
    ByteReader reader(bitmap, resource_name);
    // The offset is taken before the read, so that an error points at the start of the offending
    // field and not past it.
    const std::size_t header_at = reader.offset();
    const std::uint32_t header_size = reader.read_u32("the bitmap header size");
    // This minimum also keeps the unsigned subtraction of 20 further down from wrapping around.
    if (header_size < bitmap_header_size) {
        reader.fail(FormError::Kind::ValueOutOfRange, header_at,
                    "bitmap header of " + std::to_string(header_size) + " bytes, at least " +
                        std::to_string(bitmap_header_size) + " expected");
    }
    const std::size_t width_at = reader.offset();
    const std::int32_t width = reader.read_i32("the bitmap width");
    // For a 32 x 32 icon this is 64: 32 rows of image and 32 of mask. The width is bounded before
    // it is doubled, so the product cannot overflow.
    const std::int32_t doubled_height = reader.read_i32("the bitmap height");
    // The height counts the mask below the image too.
    if (width < 1 || width > largest_side || doubled_height != 2 * width) {
        reader.fail(FormError::Kind::ValueOutOfRange, width_at,
                    "icon image of " + std::to_string(width) + " x " +
                        std::to_string(doubled_height) + " (image and mask), a square of 1 to " +
                        std::to_string(largest_side) + " pixels expected");
    }
    // Read only to move on to the bit count.
    reader.read_u16("the bitmap plane count");
    const std::size_t bit_count_at = reader.offset();
    const std::uint16_t bit_count = reader.read_u16("the bitmap bit count");
    if (bit_count != supported_bit_count) {
        reader.fail(FormError::Kind::ValueOutOfRange, bit_count_at,
                    std::to_string(bit_count) + " bits per pixel, only " +
                        std::to_string(supported_bit_count) + " are read");
    }
    const std::size_t compression_at = reader.offset();
    if (const std::uint32_t compression = reader.read_u32("the bitmap compression");
        compression != 0) {
        reader.fail(FormError::Kind::ValueOutOfRange, compression_at,
                    "compression " + std::to_string(compression) + ", only 0 (none) is read");
    }
    // The fields read so far take 4 + 4 + 4 + 2 + 2 + 4 = 20 bytes. Skipping the remainder, 20
    // bytes for a 40-byte header and more for a longer one, puts the reader at the palette.
    reader.read_bytes(header_size - 20, "the rest of the bitmap header");

    // Sixteen entries of four bytes; a 4-bit index runs from 0 to 15 and so stays inside these 64
    // bytes.
    const auto palette = reader.read_bytes(palette_size * 4, "the palette");
    const int height = width;
    const std::size_t pixel_row = row_bytes(width, bit_count);
    const std::size_t mask_row = row_bytes(width, 1);
    const auto pixels = reader.read_bytes(pixel_row * height, "the pixels");
    const auto mask = reader.read_bytes(mask_row * height, "the mask");

    RgbaImage image{width, height, {}};
    image.rgba.reserve(static_cast<std::size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        // Output runs top to bottom while the data runs bottom to top: with height 32, y = 0 reads
        // stored row 31. Image and mask share this order.
        const std::size_t row = static_cast<std::size_t>(height - 1 - y);  // bottom row first
        for (int x = 0; x < width; ++x) {
            const std::uint8_t pair = pixels[row * pixel_row + x / 2];
            // Two pixels share a byte, the left one in the high half: x = 4 takes the high four
            // bits of byte 2, x = 5 the low four.
            const unsigned index = x % 2 == 0 ? pair >> 4 : pair & 0x0F;
            const auto colour = palette.subspan(index * 4, 4);  // blue, green, red, unused
            // The leftmost pixel is the highest bit of its byte: x = 10 is in byte 1, shifted
            // right by 5.
            const bool transparent = (mask[row * mask_row + x / 8] >> (7 - x % 8)) & 1;
            image.rgba.insert(image.rgba.end(), {colour[2], colour[1], colour[0],
                                                 static_cast<std::uint8_t>(transparent ? 0 : 255)});
        }
    }
    return image;
}

RgbaImage load_icon_image(std::string_view group_name)
{
    const ResourceData group = find_resource(ResourceType::IconGroup, group_name);
    const std::string group_stream = "resource " + std::string(group_name);
    ByteReader reader(group.bytes, group_stream);
    // These four bytes and the two of the count make up group_header_size, where the entries
    // begin.
    reader.read_bytes(4, "the icon group header");
    const std::uint16_t count = reader.read_u16("the icon group's image count");
    for (std::uint16_t i = 0; i < count; ++i) {
        ByteReader entry = reader.sub_reader(group_entry_size, "an icon group entry");
        const std::uint8_t width = entry.read_u8("the image width");
        const std::uint8_t height = entry.read_u8("the image height");
        // With the two sizes before it and the number after it, this fills the 14 bytes of an
        // entry.
        entry.read_bytes(10, "the image depth and size");
        const std::uint16_t id = entry.read_u16("the image number");
        // The first entry of this size is taken whatever its depth, and later ones are not looked
        // at.
        if (width == 32 && height == 32) {
            const std::string image_name = "#" + std::to_string(id);
            const ResourceData image = find_resource(ResourceType::Icon, image_name);
            return decode_icon_image(image.bytes, "resource " + image_name);
        }
    }
    // Reached also when the count is 0. The error points at the first entry, just behind the group
    // header.
    reader.fail(FormError::Kind::ValueOutOfRange, group_header_size,
                "the icon group's " + std::to_string(count) + " images hold none of 32 x 32");
}

}  // namespace platform
