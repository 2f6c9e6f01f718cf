/*
 * Finds the file a script entry names and reads files whole into memory. The two steps are
 * separate: find_file only chooses a path, and read_file also serves for the scripts themselves,
 * so its errors carry no script position.
 */
#include "resource_files.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>

#include "rescomp_error.h"

namespace rescomp {

namespace fs = std::filesystem;

std::vector<std::uint8_t> read_file(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw ResourceCompilerError("rescomp: cannot read " + in_quotes(path.string()) + ": " +
                                    std::strerror(errno));
    }
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
    if (in.bad()) {
        throw ResourceCompilerError("rescomp: cannot read " + in_quotes(path.string()));
    }
    return bytes;
}

fs::path find_file(const ScriptEntry& entry, const std::vector<std::string>& include_dirs)
{
    const fs::path name(entry.file);
    // Passing `ec` keeps is_regular_file from throwing; a path that cannot be examined counts as
    // not found.
    std::error_code ec;
    if (name.is_absolute()) {
        if (fs::is_regular_file(name, ec)) {
            return name;
        }
        fail_at(entry.file_at, "cannot find " + in_quotes(entry.file));
    }
    // The first match wins, so the order of the directories matters: with `x.ico` in both `a` and
    // `b`, `a` supplies it.
    for (const std::string& dir : include_dirs) {
        const fs::path candidate = fs::path(dir) / name;
        if (fs::is_regular_file(candidate, ec)) {
            return candidate;
        }
    }
    if (include_dirs.empty()) {
        fail_at(entry.file_at, "cannot find " + in_quotes(entry.file) +
                                   " (no include directories given; pass -I DIR)");
    }
    std::string searched;
    for (const std::string& dir : include_dirs) {
        searched += (searched.empty() ? "" : ", ") + dir;
    }
    // fail_at does not return, so no path is needed here.
    fail_at(entry.file_at, "cannot find " + in_quotes(entry.file) + " (searched " + searched + ")");
}

}  // namespace rescomp
