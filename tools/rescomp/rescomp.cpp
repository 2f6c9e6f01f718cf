// rescomp: reads a resource script and writes a C++ source that holds the same resources as
// a table for platform::find_resource, for targets whose executables have no resource
// directory of their own.
//
//   rescomp [-I DIR]... SCRIPT... OUT.cpp
//
// Several scripts make one table, as if they were one script (each starting in the default
// language); a name given twice across them is an error as within one.
// The script language is the part of the Windows one that windres reads the same way:
//   LANGUAGE 4, 1                 language and sublanguage, numbers only (no headers)
//   MAINICON ICON "app.ico"       an icon file, split into its images and a group directory
//   TFORM1 RCDATA "Unit1.fstream" a file's bytes as they are
// Names are identifiers (stored upper case) or numbers; `//` and `/* */` are comments. A
// relative file name is looked for in each -I directory in turn, nowhere else, so the
// result does not depend on where the tool runs.
//
// The output is written to OUT.tmp and renamed over OUT only when its content changed, so
// an unchanged script does not relink the program. On error nothing is left at OUT.

#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "output_file.h"
#include "rescomp_error.h"
#include "resource_files.h"
#include "resource_script.h"
#include "resource_table.h"
#include "table_source.h"
#include "tool_version.h"

namespace {

namespace fs = std::filesystem;
using namespace rescomp;

constexpr const char* usage = "usage: rescomp [-I DIR]... SCRIPT... OUT.cpp\n";

}  // namespace

int main(int argc, char** argv)
{
    if (tools::answered_version(argc, argv, "rescomp")) {
        return 0;
    }
    std::vector<std::string> include_dirs;
    std::vector<std::string> positional;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "-I") {
            if (i + 1 == argc) {
                std::fputs("rescomp: -I needs a directory\n", stderr);
                std::fputs(usage, stderr);
                return 2;
            }
            include_dirs.emplace_back(argv[++i]);
        } else if (arg.starts_with("-I")) {
            include_dirs.emplace_back(arg.substr(2));
        } else if (arg == "-h" || arg == "--help") {
            std::fputs(usage, stdout);
            return 0;
        } else if (arg.size() > 1 && arg.front() == '-') {
            std::fprintf(stderr, "rescomp: unknown option '%s'\n", argv[i]);
            std::fputs(usage, stderr);
            return 2;
        } else {
            positional.emplace_back(arg);
        }
    }
    if (positional.size() < 2) {
        std::fputs(usage, stderr);
        return 2;
    }
    const fs::path out = positional.back();
    positional.pop_back();
    try {
        std::vector<ScriptEntry> entries;
        std::string scripts;
        for (const std::string& script : positional) {
            const std::vector<std::uint8_t> bytes = read_file(script);
            const std::string text(bytes.begin(), bytes.end());
            std::vector<ScriptEntry> more = parse_script(text, script);
            entries.insert(entries.end(), std::make_move_iterator(more.begin()),
                           std::make_move_iterator(more.end()));
            scripts += (scripts.empty() ? "" : ", ") + script;
        }
        reject_duplicates(entries);
        write_if_changed(out, generate_source(build_table(entries, include_dirs), scripts));
        return 0;
    } catch (const ResourceCompilerError& error) {
        remove_outputs(out);
        std::fprintf(stderr, "%s\n", error.what());
    } catch (const std::exception& error) {
        remove_outputs(out);
        std::fprintf(stderr, "rescomp: %s\n", error.what());
    }
    return 1;
}
