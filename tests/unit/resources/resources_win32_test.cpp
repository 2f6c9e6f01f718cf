#include <cstdint>
#include <fstream>
#include <iterator>
#include <span>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include "resources/resource_not_found_error.h"
#include "resources/resources.h"

// Looks up what windres put into unit_tests' resource directory from
// tests/data/resources/test.rc; the expectations are read from the files that script names.

namespace platform {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes data_file(const std::string& name)
{
    std::ifstream in(std::string(TEST_DATA_DIR) + "/resources/" + name, std::ios::binary);
    EXPECT_TRUE(in) << name;
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

Bytes bytes_of(const ResourceData& found)
{
    return Bytes(found.bytes.begin(), found.bytes.end());
}

constexpr std::uint16_t chinese_taiwan = 0x0404;
constexpr std::uint16_t neutral = 0;

TEST(FindResourceWin32, FindsEachResourceOfTheScriptInItsLanguage)
{
    struct Case {
        const char* why;
        ResourceType type;
        const char* name;
        const char* file;  // what the bytes must be
        std::uint16_t language;
    };
    const Case cases[] = {
        {"raw data", ResourceType::RawData, "TFORM1", "all_bytes.bin", neutral},
        {"empty file", ResourceType::RawData, "TEMPTY", "empty.bin", neutral},
        {"lower case asked, upper case stored", ResourceType::RawData, "tform1", "all_bytes.bin",
         neutral},
        {"mixed case in the script", ResourceType::RawData, "LOWER", "all_bytes.bin", neutral},
        {"numbered", ResourceType::RawData, "#7", "all_bytes.bin", neutral},
        // 1033 comes first in the script and in the directory; 1028 is the lower number.
        {"two languages", ResourceType::RawData, "TwoLang", "all_bytes.bin", chinese_taiwan},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const ResourceData found = find_resource(c.type, c.name);
        EXPECT_EQ(bytes_of(found), data_file(c.file));
        EXPECT_EQ(found.language, c.language);
    }
}

TEST(FindResourceWin32, MissingResourceThrowsNamingIt)
{
    struct Case {
        const char* why;
        ResourceType type;
        const char* name;
    };
    const Case cases[] = {
        {"no such name", ResourceType::RawData, "TFORM3"},
        {"name exists with another type", ResourceType::IconGroup, "TFORM1"},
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
            ADD_FAILURE() << "found " << c.name;
        } catch (const ResourceNotFoundError& error) {
            EXPECT_EQ(error.type(), c.type);
            EXPECT_EQ(error.name(), c.name);
            EXPECT_EQ(std::string(error.what()), "resource " + std::string(c.name) + ": not found");
        }
    }
}

// The bytes are the module's own, where the loader mapped its resource section, so they
// stay valid for the life of the program without a copy.
TEST(FindResourceWin32, BytesLieInTheProgramImage)
{
    const auto* image = reinterpret_cast<const std::uint8_t*>(GetModuleHandleW(nullptr));
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(image);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(image + dos->e_lfanew);
    const std::uint8_t* image_end = image + nt->OptionalHeader.SizeOfImage;

    const ResourceData first = find_resource(ResourceType::RawData, "TFORM1");
    ASSERT_FALSE(first.bytes.empty());
    EXPECT_GE(first.bytes.data(), image);
    EXPECT_LE(first.bytes.data() + first.bytes.size(), image_end);
    EXPECT_EQ(find_resource(ResourceType::RawData, "tform1").bytes.data(), first.bytes.data());
}

// The group directory and its images are what the system's own icon functions read: the
// image the system picks for each size is there, and it makes an icon of that size.
TEST(FindResourceWin32, SystemMakesIconsFromTheGroupAndItsImages)
{
    for (const char* group_name : {"MAINICON", "SECOND"}) {
        const ResourceData group = find_resource(ResourceType::IconGroup, group_name);
        for (int size : {16, 32}) {
            SCOPED_TRACE(std::string(group_name) + " at " + std::to_string(size) + " pixels");
            Bytes directory = bytes_of(group);
            const int id =
                LookupIconIdFromDirectoryEx(directory.data(), TRUE, size, size, LR_DEFAULTCOLOR);
            ASSERT_GT(id, 0);
            Bytes image = bytes_of(find_resource(ResourceType::Icon, "#" + std::to_string(id)));
            HICON icon = CreateIconFromResourceEx(image.data(), static_cast<DWORD>(image.size()),
                                                  TRUE, 0x00030000, size, size, LR_DEFAULTCOLOR);
            ASSERT_NE(icon, nullptr);
            ICONINFO info{};
            ASSERT_TRUE(GetIconInfo(icon, &info));
            BITMAP mask{};
            GetObjectW(info.hbmMask, sizeof mask, &mask);
            EXPECT_EQ(mask.bmWidth, size);
            if (info.hbmColor) {
                DeleteObject(info.hbmColor);
            }
            DeleteObject(info.hbmMask);
            DestroyIcon(icon);
        }
    }
}

}  // namespace
}  // namespace platform
