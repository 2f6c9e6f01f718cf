/*
 * Turns script text into a flat list of resource entries, taking tokens from the lexer one by one
 * and never going back. LANGUAGE changes a running value that is copied into each entry after it,
 * so statement order matters. Only form and number ranges are checked here; the named files are
 * not opened. reject_duplicates works on a finished list, so the entries of several scripts can be
 * joined before it runs.
 */
#include "resource_script.h"

#include <map>
#include <tuple>

#include "rescomp_error.h"
#include "script_lexer.h"

namespace rescomp {

namespace {

// windres files a resource under US English until the script says otherwise.
constexpr std::uint16_t default_language = 0x0409;

// Changes ASCII letters only, so the result does not depend on the locale.
std::string upper(std::string text)
{
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return text;
}

// Expects the word LANGUAGE to be consumed already, and reads the two numbers and the comma after
// it.
std::uint16_t read_language(Lexer& lexer)
{
    auto number = [&](std::string_view what, std::uint32_t max) {
        const Token t = lexer.next();
        if (t.kind != TokenKind::Number) {
            fail_at(t.where, "expected the " + std::string(what) +
                                 " number after LANGUAGE, found " + describe(t));
        }
        if (t.number > max) {
            fail_at(t.where, std::string(what) + " " + t.text + " out of range (0 to " +
                                 std::to_string(max) + ")");
        }
        return static_cast<std::uint16_t>(t.number);
    };
    const std::uint16_t primary = number("language", 0x3FF);
    const Token comma = lexer.next();
    if (comma.kind != TokenKind::Comma) {
        fail_at(comma.where,
                "expected ',' between language and sublanguage, found " + describe(comma));
    }
    const std::uint16_t sub = number("sublanguage", 0x3F);
    // The sublanguage goes above the low 10 bits, which hold the language; the limits 0x3F and
    // 0x3FF keep the two from overlapping. `LANGUAGE 4, 1` gives 1 << 10 | 4 = 0x0404.
    return static_cast<std::uint16_t>(sub << 10 | primary);
}

}  // namespace

std::vector<ScriptEntry> parse_script(std::string_view text, const std::string& file)
{
    Lexer lexer(text, file);
    std::vector<ScriptEntry> entries;
    // Set anew in each call, so a LANGUAGE in one script does not carry over into the next.
    std::uint16_t language = default_language;
    while (true) {
        const Token first = lexer.next();
        if (first.kind == TokenKind::End) {
            return entries;
        }
        // Only the upper-case spelling is the statement; `language` is taken as a resource name.
        if (first.kind == TokenKind::Word && first.text == "LANGUAGE") {
            language = read_language(lexer);
            continue;
        }
        // The kind is a placeholder until the type word is read below.
        ScriptEntry entry{EntryKind::RawData, {}, language, {}, first.where, {}};
        if (first.kind == TokenKind::Word) {
            entry.name = upper(first.text);
        } else if (first.kind == TokenKind::Number) {
            if (first.number < 1 || first.number > 0xFFFF) {
                fail_at(first.where,
                        "resource number " + first.text + " out of range (1 to 65535)");
            }
            // Written from the value, not the spelling, so `16` and `0x10` both become "#16" and
            // count as duplicates. A word cannot start with '#', so numbers and names never
            // collide.
            entry.name = "#" + std::to_string(first.number);
        } else {
            fail_at(first.where, "expected a resource name or LANGUAGE, found " + describe(first));
        }

        const Token type = lexer.next();
        if (type.kind != TokenKind::Word) {
            fail_at(type.where, "expected a resource type after " + in_quotes(first.text) +
                                    ", found " + describe(type));
        }
        if (type.text == "ICON") {
            entry.kind = EntryKind::Icon;
        } else if (type.text == "RCDATA") {
            entry.kind = EntryKind::RawData;
        } else {
            // Types must be in upper case, unlike names; `icon` is refused, but with a hint.
            const std::string hint = upper(type.text) == "ICON" || upper(type.text) == "RCDATA"
                                         ? " (did you mean " + in_quotes(upper(type.text)) + "?)"
                                         : " (expected ICON or RCDATA)";
            fail_at(type.where, "unknown resource type " + in_quotes(type.text) + hint);
        }

        const Token file = lexer.next();
        if (file.kind != TokenKind::String) {
            fail_at(file.where, "expected a quoted file name after " + in_quotes(type.text) +
                                    ", found " + describe(file));
        }
        if (file.text.empty()) {
            fail_at(file.where, "empty file name");
        }
        entry.file = file.text;
        entry.file_at = file.where;
        entries.push_back(std::move(entry));
    }
}

void reject_duplicates(const std::vector<ScriptEntry>& entries)
{
    // The kind is part of the key, so an ICON and an RCDATA may share a name and language. The
    // pointers stay valid because `entries` does not change during the loop.
    std::map<std::tuple<EntryKind, std::string, std::uint16_t>, const ScriptEntry*> seen;
    for (const ScriptEntry& entry : entries) {
        auto [it, fresh] = seen.emplace(std::tuple(entry.kind, entry.name, entry.language), &entry);
        if (!fresh) {
            fail_at(entry.name_at, "duplicate resource " + in_quotes(entry.name) + " (" +
                                       (entry.kind == EntryKind::Icon ? "ICON" : "RCDATA") +
                                       ", language " + std::to_string(entry.language) +
                                       ", first at line " +
                                       std::to_string(it->second->name_at.line) + ")");
        }
    }
}

}  // namespace rescomp
