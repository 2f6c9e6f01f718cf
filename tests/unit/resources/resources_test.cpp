/*
 * Checks what find_resource returns for a type and a name: the bytes, the language, and for icon
 * groups the directory layout. It also checks the ResourceNotFoundError thrown when nothing
 * matches. Expected bytes come from fixture files through data_file, and bytes_of copies a found
 * span into a vector so that the two can be compared. The icon test reads the .ico file and the
 * group directory side by side with u16 and u32, then feeds each image number it finds back into
 * find_resource. The tests share no state, so their order does not matter.
 */
#include "resources/resources.h"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <span>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "resources/resource_not_found_error.h"

// Looks up what tests/data/resources/test.rc puts into unit_tests: on Linux the table rescomp
// generates, on Windows the resource directory windres builds. One contract, so one set of
// tests for both; the expectations are read from the files the script names.

namespace platform {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes data_file(const std::string& name)
{
    std::ifstream in(std::string(TEST_DATA_DIR) + "/resources/" + name, std::ios::binary);
    // A file that does not open fails the test but still yields an empty vector. Without this
    // check a missing empty.bin would match the TEMPTY resource.
    EXPECT_TRUE(in) << name;
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

Bytes bytes_of(const ResourceData& found)
{
    return Bytes(found.bytes.begin(), found.bytes.end());
}

// Reads two bytes, low byte first: 10 00 gives 16. Both at and at + 1 must lie inside b, so
// callers check the size first.
std::uint16_t u16(std::span<const std::uint8_t> b, std::size_t at)
{
    return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}

std::uint32_t u32(std::span<const std::uint8_t> b, std::size_t at)
{
    // The high half is widened before the shift, because u16 promotes to int and a half of 0x8000
    // or more would not fit after moving up 16 bits. Bytes 78 56 34 12 give 0x5678 | 0x12340000 =
    // 0x12345678.
    return u16(b, at) | static_cast<std::uint32_t>(u16(b, at + 2)) << 16;
}

// 0x0404 is 1028 in decimal, the lower of the two languages of TwoLang.
constexpr std::uint16_t chinese_taiwan = 0x0404;
constexpr std::uint16_t neutral = 0;

TEST(FindResource, FindsEachResourceOfTheScriptInItsLanguage)
{
    struct Case {
        const char* why;
        const char* name;
        const char* file;  // what the bytes must be
        std::uint16_t language;
    };
    const Case cases[] = {
        {"raw data", "TFORM1", "all_bytes.bin", neutral},
        {"empty file", "TEMPTY", "empty.bin", neutral},
        {"lower case asked, upper case stored", "tform1", "all_bytes.bin", neutral},
        {"mixed case asked", "TForm1", "all_bytes.bin", neutral},
        {"mixed case in the script, upper case asked", "LOWER", "all_bytes.bin", neutral},
        {"mixed case in the script, lower case asked", "lower", "all_bytes.bin", neutral},
        {"mixed case in the script, asked as written", "Lower", "all_bytes.bin", neutral},
        {"numbered", "#7", "all_bytes.bin", neutral},
        // 1033 comes first in the script and in the directory; 1028 is the lower number.
        {"two languages", "TwoLang", "all_bytes.bin", chinese_taiwan},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const ResourceData found = find_resource(ResourceType::RawData, c.name);
        EXPECT_EQ(bytes_of(found), data_file(c.file));
        EXPECT_EQ(found.language, c.language);
    }
}

TEST(FindResource, MissingResourceThrowsNamingIt)
{
    struct Case {
        const char* why;
        ResourceType type;
        const char* name;
    };
    // The numbered names are near misses of #7, which exists. 65543 is 65536 + 7, so a number cut
    // to 16 bits would wrongly find it, as would a parser that skips leading zeros or stops at the
    // first letter.
    const Case cases[] = {
        {"no such name", ResourceType::RawData, "TFORM3"},
        {"name exists with another type", ResourceType::IconGroup, "TFORM1"},
        {"group name asked for as raw data", ResourceType::RawData, "MAINICON"},
        {"icon image numbers stop at 4", ResourceType::Icon, "#5"},
        {"a number is not a name", ResourceType::RawData, "7"},
        {"empty name", ResourceType::RawData, ""},
        {"number 0 does not exist", ResourceType::RawData, "#0"},
        {"numbers stop at 65535", ResourceType::RawData, "#65543"},
        {"a number is written without leading zeros", ResourceType::RawData, "#07"},
        {"a number is decimal digits only", ResourceType::RawData, "#7a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        try {
            find_resource(c.type, c.name);
            // Reached only when the lookup returns; ADD_FAILURE does not leave the test, so the
            // remaining cases still run.
            ADD_FAILURE() << "found " << c.name;
        } catch (const ResourceNotFoundError& error) {
            EXPECT_EQ(error.type(), c.type);
            EXPECT_EQ(error.name(), c.name);
            // The message carries the name exactly as asked for, so the empty name gives "resource
            // : not found".
            EXPECT_EQ(std::string(error.what()), "resource " + std::string(c.name) + ": not found");
        }
    }
}

TEST(FindResource, NotFoundIsAPlatformException)
{
    EXPECT_THROW(find_resource(ResourceType::RawData, "TFORM3"), Exception);
}

// Each icon group must describe the images of two_images.ico in order, with the file's
// offsets replaced by the numbers of Icon resources that hold exactly the image bytes.
TEST(FindResource, IconGroupsListTheImagesOfTheIconFile)
{
    const Bytes ico = data_file("two_images.ico");
    // A 6-byte header and two 16-byte entries make 38 bytes. This has to hold before the reads
    // below, which index without checking.
    ASSERT_GE(ico.size(), 6u + 2 * 16);
    ASSERT_EQ(u16(ico, 4), 2) << "fixture changed";

    struct ExpectedImage {
        std::uint8_t width, height, colours;
        std::uint16_t planes, bit_count;  // the first image's are 0 in the file
    };
    // Planes and bit count are stated here because the file cannot supply them for the first
    // image: the group must say 1 and 1 where the .ico entry says 0.
    const ExpectedImage images[] = {{16, 16, 2, 1, 1}, {32, 32, 16, 1, 4}};

    struct Group {
        const char* name;
        std::uint16_t first_id;
    };
    // Numbers run on through the script, so the second group's images are 3 and 4.
    for (const Group& group : {Group{"MAINICON", 1}, Group{"second", 3}}) {
        SCOPED_TRACE(group.name);
        const ResourceData found = find_resource(ResourceType::IconGroup, group.name);
        EXPECT_EQ(found.language, chinese_taiwan);
        const std::span<const std::uint8_t> dir = found.bytes;
        // An entry is 14 bytes here against 16 in the file, since a 2-byte number replaces the
        // 4-byte offset. Stopping on a wrong size protects the indexing that follows.
        ASSERT_EQ(dir.size(), 6u + 2 * 14);
        EXPECT_EQ(u16(dir, 0), 0);
        EXPECT_EQ(u16(dir, 2), 1);
        EXPECT_EQ(u16(dir, 4), 2);
        for (std::size_t i = 0; i < 2; ++i) {
            SCOPED_TRACE("image " + std::to_string(i + 1));
            // For the second image, entry is 20 and file_entry is 22.
            const std::size_t entry = 6 + i * 14;
            const std::size_t file_entry = 6 + i * 16;
            EXPECT_EQ(dir[entry + 0], images[i].width);
            EXPECT_EQ(dir[entry + 1], images[i].height);
            EXPECT_EQ(dir[entry + 2], images[i].colours);
            EXPECT_EQ(dir[entry + 3], 0);
            EXPECT_EQ(u16(dir, entry + 4), images[i].planes);
            EXPECT_EQ(u16(dir, entry + 6), images[i].bit_count);
            const std::uint32_t size = u32(ico, file_entry + 8);
            const std::uint32_t offset = u32(ico, file_entry + 12);
            EXPECT_EQ(u32(dir, entry + 8), size);
            const std::uint16_t id = u16(dir, entry + 12);
            // The second image of "second" must be number 3 + 1 = 4.
            EXPECT_EQ(id, group.first_id + i);

            const ResourceData image = find_resource(ResourceType::Icon, "#" + std::to_string(id));
            EXPECT_EQ(image.language, chinese_taiwan);
            // Must come before the iterators below are formed, as they may not go past the end of
            // ico.
            ASSERT_LE(std::size_t{offset} + size, ico.size());
            EXPECT_EQ(bytes_of(image), Bytes(ico.begin() + offset, ico.begin() + offset + size));
        }
    }
}

}  // namespace
}  // namespace platform
