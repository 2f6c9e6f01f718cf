/*
 * Turns the bytes of an .ico file into a big and a small icon without writing them to disk. The
 * IconFile constructor checks the header, the directory and the extent of each image, and builds a
 * second directory in the resource layout as it goes. Its icon() hands that directory to the
 * system, which answers with an image number, and makes the icon from that image's bytes. Anything
 * that does not fit ends in an Exception, so icon() can copy image bytes without checking ranges
 * again.
 */
#include "platform/backend/win32/win32_icon_file.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/rtl/exception.h"

namespace platform::win32 {

namespace {

// An .ico file: a 6-byte header (reserved, type 1, count), then a 16-byte entry an image
// (width, height, colours, reserved, planes, bits per pixel, size, offset), then the images.
constexpr std::size_t header_size = 6;
constexpr std::size_t file_entry_size = 16;
// The same directory as an icon group resource holds it, which is what the system's
// chooser reads: 14-byte entries, a 16-bit image number in place of the offset.
constexpr std::size_t group_entry_size = 14;

[[noreturn]] void fail(const std::string& what)
{
    throw Exception(AnsiString("window icon: " + what));
}

// Little-endian: the bytes 0x34, 0x12 give 0x1234. The casts keep bytes from 0x80 up from turning
// negative where char is signed. The range is not checked, so callers must know that at + 1 lies
// inside.
unsigned u16(std::string_view bytes, std::size_t at)
{
    return static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1]) << 8;
}

std::uint32_t u32(std::string_view bytes, std::size_t at)
{
    return u16(bytes, at) | static_cast<std::uint32_t>(u16(bytes, at + 2)) << 16;
}

std::string hex(std::size_t value)
{
    char text[24];
    std::snprintf(text, sizeof text, "0x%zx", value);
    return text;
}

struct Image {
    std::size_t offset;
    std::size_t size;
};

class IconFile {
public:
    explicit IconFile(std::string_view bytes) : bytes_(bytes)
    {
        if (bytes_.size() < header_size) {
            fail("the " + std::to_string(bytes_.size()) + " bytes are too few for an icon file's " +
                 std::to_string(header_size) + "-byte header");
        }
        if (u16(bytes_, 0) != 0 || u16(bytes_, 2) != 1) {
            fail("the bytes are not an icon file: header " + std::to_string(u16(bytes_, 0)) + ", " +
                 std::to_string(u16(bytes_, 2)) + " where 0, 1 was expected");
        }
        const unsigned count = u16(bytes_, 4);
        if (count == 0) {
            fail("the icon file holds no image");
        }
        // Two images need 6 + 16 * 2 = 38 bytes. The count is at most 65535, so the product cannot
        // overflow.
        const std::size_t directory_end = header_size + file_entry_size * count;
        if (directory_end > bytes_.size()) {
            fail("the directory of " + std::to_string(count) + " images needs " +
                 std::to_string(directory_end) + " bytes, the file has " +
                 std::to_string(bytes_.size()));
        }
        group_.assign(bytes_.begin(), bytes_.begin() + header_size);
        for (unsigned i = 0; i < count; ++i) {
            const std::size_t entry = header_size + file_entry_size * i;
            const Image image{u32(bytes_, entry + 12), u32(bytes_, entry + 8)};
            // Compared by subtraction because offset + size could wrap in a 32-bit size_t; the
            // offset is tested first so that the subtraction cannot. In a 1000-byte file, an image
            // of 200 bytes at offset 900 fails, as only 100 remain.
            if (image.offset > bytes_.size() || image.size > bytes_.size() - image.offset) {
                fail("image " + std::to_string(i + 1) + " at offset " + hex(image.offset) + " of " +
                     std::to_string(image.size) + " bytes runs past the end of the " +
                     std::to_string(bytes_.size()) + "-byte file");
            }
            images_.push_back(image);
            group_.append(bytes_.substr(entry, 12));  // size, colours, planes, depth, bytes
            // Images are numbered from 1, because the lookup returns 0 for failure. The number is
            // stored low byte first: image 300 (0x12C) becomes 0x2C, 0x01.
            group_ += static_cast<char>((i + 1) & 0xFF);
            group_ += static_cast<char>((i + 1) >> 8);
        }
    }

    IconHandle icon(int size) const
    {
        // The group directory is read as WORDs and DWORDs: give it aligned storage.
        std::vector<std::uint32_t> group((group_.size() + 3) / 4);
        // Two images make a directory of 6 + 14 * 2 = 34 bytes, held in 9 words; the 2 bytes left
        // over stay zero.
        group_.copy(reinterpret_cast<char*>(group.data()), group_.size());
        const int number = LookupIconIdFromDirectoryEx(reinterpret_cast<PBYTE>(group.data()), TRUE,
                                                       size, size, LR_DEFAULTCOLOR);
        if (number < 1 || number > static_cast<int>(images_.size())) {
            fail("the system finds no image of the " + std::to_string(images_.size()) +
                 " in the file fit for a " + std::to_string(size) + "-pixel icon");
        }
        // The number counts from 1 and the vector from 0; the check above keeps the index in
        // range.
        const Image& image = images_[static_cast<std::size_t>(number - 1)];
        std::vector<std::uint32_t> bits((image.size + 3) / 4);
        bytes_.copy(reinterpret_cast<char*>(bits.data()), image.size, image.offset);
        HICON made = CreateIconFromResourceEx(reinterpret_cast<PBYTE>(bits.data()),
                                              static_cast<DWORD>(image.size), TRUE, 0x00030000,
                                              size, size, LR_DEFAULTCOLOR);
        if (!made) {
            fail("the system cannot make a " + std::to_string(size) + "-pixel icon of image " +
                 std::to_string(number) + " (error " + std::to_string(GetLastError()) + ")");
        }
        return IconHandle(made);
    }

private:
    // Only a view: the caller's bytes must outlive this object, since icon() reads the images from
    // them.
    std::string_view bytes_;
    std::vector<Image> images_;
    std::string group_;
};

}  // namespace

WindowIcons icons_from_file(std::string_view icon_file)
{
    // The file is checked once for both icons. If the second cannot be made, the first is
    // destroyed as the exception leaves.
    const IconFile file(icon_file);
    WindowIcons icons;
    icons.big = file.icon(GetSystemMetrics(SM_CXICON));
    icons.small_icon = file.icon(GetSystemMetrics(SM_CXSMICON));
    return icons;
}

}  // namespace platform::win32
