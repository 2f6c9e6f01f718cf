#include "resources/icon_image.h"

#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "description/form_error.h"
#include "resources/resource_not_found_error.h"
#include "support/expect_form_error.h"
#include "support/stream_bytes.h"

namespace platform {
namespace {

using Bytes = std::vector<std::uint8_t>;
using test::StreamBytes;

// A 16 x 16 image in 16 colours: the top-left quarter red except its first pixel, which is
// green, the rest blue, and the bottom-right pixel transparent. Different left and right
// neighbours, top and bottom halves and colour channels show each way the decoding could
// be turned around.
Bytes sixteen_colour_bitmap()
{
    StreamBytes b;
    // Bitmap header; its height counts the mask below the image too.
    b.u32(40).u32(16).u32(32).little_endian(1, 2).little_endian(4, 2);
    for (int i = 0; i < 6; ++i) {
        b.u32(0);
    }
    // Palette entries are blue, green, red, 0: as a little-endian word, 0x00RRGGBB.
    for (std::uint32_t i = 0; i < 16; ++i) {
        b.u32(i == 1 ? 0xFF0000 : i == 2 ? 0x0000FF : i == 3 ? 0x00FF00 : 0);
    }
    for (int row = 0; row < 16; ++row) {  // bottom row first
        for (int pair = 0; pair < 8; ++pair) {
            const bool red = row >= 8 && pair < 4;
            b.u8({static_cast<std::uint8_t>(row == 15 && pair == 0 ? 0x31 : red ? 0x11 : 0x22)});
        }
    }
    for (int row = 0; row < 16; ++row) {  // mask, a 32-bit word a row: set bits are clear
        b.u8({0, static_cast<std::uint8_t>(row == 0 ? 0x01 : 0), 0, 0});
    }
    return b.bytes;
}

struct Rgba {
    int r, g, b, a;
    friend bool operator==(const Rgba&, const Rgba&) = default;
};

Rgba pixel(const RgbaImage& image, int x, int y)
{
    const auto at = (static_cast<std::size_t>(y) * image.width + x) * 4;
    return {image.rgba[at], image.rgba[at + 1], image.rgba[at + 2], image.rgba[at + 3]};
}

TEST(IconImageResource, DecodesFourBitPixelsTopRowFirstWithTheMaskAsAlpha)
{
    const RgbaImage image = decode_icon_image(sixteen_colour_bitmap(), "resource #1");
    ASSERT_EQ(image.width, 16);
    ASSERT_EQ(image.height, 16);
    ASSERT_EQ(image.rgba.size(), 16u * 16u * 4u);
    const Rgba red{255, 0, 0, 255}, green{0, 255, 0, 255}, blue{0, 0, 255, 255};
    EXPECT_EQ(pixel(image, 0, 0), green);
    EXPECT_EQ(pixel(image, 1, 0), red);
    EXPECT_EQ(pixel(image, 7, 7), red);
    EXPECT_EQ(pixel(image, 8, 0), blue);
    EXPECT_EQ(pixel(image, 0, 8), blue);
    EXPECT_EQ(pixel(image, 14, 15), blue);
    EXPECT_EQ(pixel(image, 15, 15).a, 0);
}

TEST(IconImageResource, NamesWhatItCannotDecodeAndWhere)
{
    struct Case {
        const char* name;
        std::function<void(Bytes&)> change;
        FormError::Kind kind;
        std::size_t offset;
    };
    auto put32 = [](Bytes& b, std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
        }
    };
    const Case cases[] = {
        {"header cut short", [](Bytes& b) { b.resize(10); }, FormError::Kind::Truncated, 10},
        {"header too small", [&](Bytes& b) { put32(b, 0, 12); }, FormError::Kind::ValueOutOfRange,
         0},
        {"not square", [&](Bytes& b) { put32(b, 8, 20); }, FormError::Kind::ValueOutOfRange, 4},
        {"no pixels", [&](Bytes& b) { put32(b, 4, 0); }, FormError::Kind::ValueOutOfRange, 4},
        {"8 bits per pixel", [](Bytes& b) { b[14] = 8; }, FormError::Kind::ValueOutOfRange, 14},
        {"compressed", [&](Bytes& b) { put32(b, 16, 2); }, FormError::Kind::ValueOutOfRange, 16},
        {"mask cut short", [](Bytes& b) { b.pop_back(); }, FormError::Kind::Truncated,
         40 + 64 + 128 + 63},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes bitmap = sixteen_colour_bitmap();
        c.change(bitmap);
        test::expect_form_error(
            [&] { decode_icon_image(bitmap, "resource #1"); },
            {.kind = c.kind, .location = StreamLocation{"resource #1", c.offset}});
    }
}

// tests/data/resources/test.rc carries two_images.ico as MAINICON: a 16 x 16 image at one bit
// a pixel, then the 32 x 32 one at four.
TEST(IconImageResource, LoadsTheThirtyTwoPixelImageOfAnIconGroup)
{
    std::ifstream in(std::string(TEST_DATA_DIR) + "/resources/two_images.ico", std::ios::binary);
    const Bytes file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto u32 = [&](std::size_t at) {
        return static_cast<std::size_t>(file[at] | file[at + 1] << 8 | file[at + 2] << 16 |
                                        file[at + 3] << 24);
    };
    const std::size_t entry = 6 + 16;  // the file's directory entry of its second image
    ASSERT_GT(file.size(), entry + 16);
    const std::size_t size = u32(entry + 8), offset = u32(entry + 12);
    ASSERT_LE(offset + size, file.size());
    const Bytes second(file.begin() + offset, file.begin() + offset + size);

    const RgbaImage loaded = load_icon_image("MAINICON");
    EXPECT_EQ(loaded.width, 32);
    EXPECT_EQ(loaded.height, 32);
    EXPECT_EQ(loaded.rgba, decode_icon_image(second, "two_images.ico").rgba);

    EXPECT_THROW(load_icon_image("NOICON"), ResourceNotFoundError);
}

}  // namespace
}  // namespace platform
