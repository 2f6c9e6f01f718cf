#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "description/location.h"

namespace rescomp {

enum class EntryKind { Icon, RawData };

// One resource the script lists.
struct ScriptEntry {
    EntryKind kind;
    std::string name;  // upper case, or "#N"
    std::uint16_t language;
    std::string file;  // as written in the script
    platform::SourceLocation name_at;
    platform::SourceLocation file_at;
};

// The entries of the resource script `text`, which `file` names in messages, in their order:
//   LANGUAGE 4, 1                 language and sublanguage for the entries after it
//   MAINICON ICON "app.ico"       NAME TYPE "FILE", NAME an identifier or a number
// Throws ResourceCompilerError at the first mistake.
std::vector<ScriptEntry> parse_script(std::string_view text, const std::string& file);

// Throws ResourceCompilerError at the second entry of the same kind, name and language.
void reject_duplicates(const std::vector<ScriptEntry>& entries);

}  // namespace rescomp
