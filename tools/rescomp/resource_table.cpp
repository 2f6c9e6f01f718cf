/*
 * Loads the file of each script entry and lays the resources out as table rows. Raw data becomes
 * one row, its bytes moved in unchanged. An icon file is taken apart: each image gets a row and a
 * fresh number, and a group row after them lists the images by those numbers.
 */
#include "resource_table.h"

#include <filesystem>

#include "description/little_endian.h"
#include "icon_file.h"
#include "rescomp_error.h"
#include "resource_files.h"

namespace rescomp {

using platform::append_little_endian;
using platform::ResourceType;
namespace fs = std::filesystem;

std::vector<TableEntry> build_table(const std::vector<ScriptEntry>& script,
                                    const std::vector<std::string>& include_dirs)
{
    std::vector<TableEntry> table;
    // A resource compiler numbers icon images through the whole script, from 1.
    std::uint32_t next_icon_id = 1;
    for (const ScriptEntry& entry : script) {
        const fs::path path = find_file(entry, include_dirs);
        std::vector<std::uint8_t> bytes = read_file(path);
        if (entry.kind == EntryKind::RawData) {
            table.push_back({ResourceType::RawData, entry.name, entry.language, std::move(bytes),
                             "RCDATA from " + entry.file});
            continue;
        }
        const std::vector<IconFileImage> images = read_icon_file(bytes, path, entry.file_at);
        // The sum is the last id this icon would take, and read_icon_file returns at least one
        // image. With 65534 next, two images end at 65535 and fit, while three do not. Testing
        // before the loop keeps the 16-bit cast below from wrapping.
        if (next_icon_id + images.size() - 1 > 0xFFFF) {
            fail_at(entry.file_at, "too many icon images in the script (more than 65535)");
        }
        // GRPICONDIR, then one GRPICONDIRENTRY (14 bytes: the ICONDIRENTRY with a 16-bit
        // id in place of the file offset) per image.
        std::vector<std::uint8_t> group;
        // Reserved word 0, type 1, then the count: two images make a group of 6 + 2 * 14 = 34
        // bytes.
        append_little_endian(group, 0, 2);
        append_little_endian(group, 1, 2);
        append_little_endian(group, images.size(), 2);
        for (std::size_t i = 0; i < images.size(); ++i) {
            const IconFileImage& image = images[i];
            const auto id = static_cast<std::uint16_t>(next_icon_id++);
            group.insert(group.end(), {image.width, image.height, image.colours, image.reserved});
            append_little_endian(group, image.planes, 2);
            append_little_endian(group, image.bit_count, 2);
            append_little_endian(group, image.bytes.size(), 4);
            append_little_endian(group, id, 2);
            // This id must equal the one just written to the group, as it is the only link between
            // them.
            table.push_back(
                {ResourceType::Icon, "#" + std::to_string(id), entry.language, image.bytes,
                 "image " + std::to_string(i + 1) + " of " + entry.name + " from " + entry.file});
        }
        table.push_back({ResourceType::IconGroup, entry.name, entry.language, std::move(group),
                         "ICON from " + entry.file});
    }
    return table;
}

}  // namespace rescomp
