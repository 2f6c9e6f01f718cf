#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include "resources/resources.h"

// What only the Windows build promises beyond the contract tests/unit/resources/resources_test.cpp
// checks on both: the resources are the module's own, and the system's functions read them.

namespace platform {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes bytes_of(const ResourceData& found)
{
    return Bytes(found.bytes.begin(), found.bytes.end());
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
