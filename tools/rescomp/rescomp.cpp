// rescomp: reads a resource script and writes a C++ source that holds the same resources as
// a table for platform::find_resource, for targets whose executables have no resource
// directory of their own.
//
//   rescomp [-I DIR]... SCRIPT OUT.cpp
//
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

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <tuple>
#include <vector>

#include "description/byte_reader.h"
#include "description/little_endian.h"
#include "description/location.h"
#include "resources/resources.h"
#include "tool_version.h"

namespace {

namespace fs = std::filesystem;
using platform::append_little_endian;
using platform::ByteReader;
using platform::ResourceType;
using platform::SourceLocation;

// windres files a resource under US English until the script says otherwise.
constexpr std::uint16_t default_language = 0x0409;

// A failure the user must fix, with the message complete: "app/x.rc:3:9: unknown ...".
class ResourceCompilerError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

[[noreturn]] void fail_at(const SourceLocation& where, const std::string& detail)
{
    throw ResourceCompilerError(platform::format_location(where) + ": " + detail);
}

std::string in_quotes(std::string_view text)
{
    return "'" + std::string(text) + "'";
}

std::string hex(std::size_t value)
{
    char text[32];
    std::snprintf(text, sizeof text, "0x%zx", value);
    return text;
}

std::string upper(std::string text)
{
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return text;
}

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

enum class TokenKind { Word, Number, String, Comma, End };

struct Token {
    TokenKind kind = TokenKind::End;
    std::string text;  // as written; for a string, the content without quotes
    std::uint32_t number = 0;
    SourceLocation where;
};

std::string describe(const Token& token)
{
    switch (token.kind) {
        case TokenKind::End:
            return "the end of the file";
        case TokenKind::String:
            return "the string \"" + token.text + "\"";
        case TokenKind::Comma:
            return "','";
        default:
            return in_quotes(token.text);
    }
}

class Lexer {
public:
    Lexer(std::string_view text, std::string file) : text_(text), file_(std::move(file)) {}

    Token next()
    {
        skip_space_and_comments();
        Token token;
        token.where = here();
        if (at_end()) {
            // Something missing at the end is reported where it should have followed.
            if (last_end_.line != 0) {
                token.where = last_end_;
            }
            return token;
        }
        read_token(token);
        last_end_ = here();
        return token;
    }

private:
    void read_token(Token& token)
    {
        const char c = text_[pos_];
        if (c == ',') {
            advance();
            token.kind = TokenKind::Comma;
            token.text = ",";
        } else if (c == '"') {
            read_string(token);
        } else if (c >= '0' && c <= '9') {
            read_number(token);
        } else if (is_word_start(c)) {
            token.kind = TokenKind::Word;
            while (!at_end() && is_word_part(text_[pos_])) {
                token.text += text_[pos_];
                advance();
            }
        } else if (c == '#') {
            fail_at(token.where,
                    "unexpected '#': preprocessor lines are not read here; "
                    "write numbers instead of names from headers");
        } else if (static_cast<unsigned char>(c) >= 0x20 && static_cast<unsigned char>(c) < 0x7f) {
            fail_at(token.where, "unexpected character " + in_quotes(std::string(1, c)));
        } else {
            fail_at(token.where, "unexpected byte " + hex(static_cast<unsigned char>(c)));
        }
    }

    static bool is_word_start(char c)
    {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
    }
    static bool is_word_part(char c) { return is_word_start(c) || (c >= '0' && c <= '9'); }

    bool at_end() const { return pos_ >= text_.size(); }
    bool looking_at(std::string_view s) const { return text_.substr(pos_, s.size()) == s; }
    SourceLocation here() const { return {file_, line_, column_}; }

    void advance()
    {
        if (text_[pos_] == '\n') {
            ++line_;
            column_ = 1;
        } else {
            ++column_;
        }
        ++pos_;
    }

    void skip_space_and_comments()
    {
        while (!at_end()) {
            const char c = text_[pos_];
            if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v') {
                advance();
            } else if (looking_at("//")) {
                while (!at_end() && text_[pos_] != '\n') {
                    advance();
                }
            } else if (looking_at("/*")) {
                const SourceLocation start = here();
                advance();
                advance();
                while (!at_end() && !looking_at("*/")) {
                    advance();
                }
                if (at_end()) {
                    fail_at(start, "unterminated comment");
                }
                advance();
                advance();
            } else {
                return;
            }
        }
    }

    // A file name: backslash escapes only a backslash or a quote, so "dir\file" means what it
    // says; a line break before the closing quote is an error.
    void read_string(Token& token)
    {
        token.kind = TokenKind::String;
        advance();
        while (true) {
            if (at_end() || text_[pos_] == '\n') {
                fail_at(token.where, "unterminated string");
            }
            char c = text_[pos_];
            if (c == '"') {
                advance();
                return;
            }
            if (c == '\\' && pos_ + 1 < text_.size() &&
                (text_[pos_ + 1] == '\\' || text_[pos_ + 1] == '"')) {
                advance();
                c = text_[pos_];
            }
            token.text += c;
            advance();
        }
    }

    void read_number(Token& token)
    {
        token.kind = TokenKind::Number;
        while (!at_end() && is_word_part(text_[pos_])) {
            token.text += text_[pos_];
            advance();
        }
        const std::string& t = token.text;
        const bool is_hex = t.size() > 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X');
        const std::string digits = is_hex ? t.substr(2) : t;
        const std::string_view allowed = is_hex ? "0123456789abcdefABCDEF" : "0123456789";
        if (digits.empty() || digits.find_first_not_of(allowed) != std::string::npos) {
            fail_at(token.where, "bad number " + in_quotes(t));
        }
        std::uint64_t value = 0;
        for (char d : digits) {
            const int digit = d <= '9' ? d - '0' : (d | 0x20) - 'a' + 10;
            value = value * (is_hex ? 16 : 10) + static_cast<unsigned>(digit);
            if (value > 0xFFFFFFFFu) {
                fail_at(token.where, "number " + in_quotes(t) + " does not fit in 32 bits");
            }
        }
        token.number = static_cast<std::uint32_t>(value);
    }

    std::string_view text_;
    std::string file_;
    std::size_t pos_ = 0;
    int line_ = 1;
    int column_ = 1;
    SourceLocation last_end_;  // just after the last token read
};

enum class EntryKind { Icon, RawData };

struct ScriptEntry {
    EntryKind kind;
    std::string name;  // upper case, or "#N"
    std::uint16_t language;
    std::string file;  // as written in the script
    SourceLocation name_at;
    SourceLocation file_at;
};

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
    return static_cast<std::uint16_t>(sub << 10 | primary);
}

std::vector<ScriptEntry> parse_script(std::string_view text, const std::string& file)
{
    Lexer lexer(text, file);
    std::vector<ScriptEntry> entries;
    std::uint16_t language = default_language;
    while (true) {
        const Token first = lexer.next();
        if (first.kind == TokenKind::End) {
            return entries;
        }
        if (first.kind == TokenKind::Word && first.text == "LANGUAGE") {
            language = read_language(lexer);
            continue;
        }
        ScriptEntry entry{EntryKind::RawData, {}, language, {}, first.where, {}};
        if (first.kind == TokenKind::Word) {
            entry.name = upper(first.text);
        } else if (first.kind == TokenKind::Number) {
            if (first.number < 1 || first.number > 0xFFFF) {
                fail_at(first.where,
                        "resource number " + first.text + " out of range (1 to 65535)");
            }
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

fs::path find_file(const ScriptEntry& entry, const std::vector<std::string>& include_dirs)
{
    const fs::path name(entry.file);
    std::error_code ec;
    if (name.is_absolute()) {
        if (fs::is_regular_file(name, ec)) {
            return name;
        }
        fail_at(entry.file_at, "cannot find " + in_quotes(entry.file));
    }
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
    fail_at(entry.file_at, "cannot find " + in_quotes(entry.file) + " (searched " + searched + ")");
}

// One image of an .ico file: its directory entry, then its bytes.
struct IconFileImage {
    std::uint8_t width, height, colours, reserved;
    std::uint16_t planes, bit_count;
    std::vector<std::uint8_t> bytes;
};

// An .ico file: ICONDIR (reserved 0, type 1, count), count ICONDIRENTRYs of 16 bytes
// (width, height, colours, reserved, planes, bit count, size, offset), then the images.
std::vector<IconFileImage> read_icon_file(const std::vector<std::uint8_t>& file,
                                          const fs::path& path, const SourceLocation& where)
{
    // The script position names the entry; the offset is the icon file's own. Each read is
    // checked here first, so that the message says what is wrong with the file.
    auto bad = [&](std::size_t offset, const std::string& detail) {
        fail_at(where,
                in_quotes(path.string()) + ": " + platform::format_offset(offset) + ": " + detail);
    };
    const std::string name = path.string();
    ByteReader reader(file, name);
    const std::size_t size = file.size();
    if (size < 6) {
        bad(size, "icon directory needs 6 bytes, the file has " + std::to_string(size));
    }
    if (const std::uint16_t must_be_zero = reader.read_u16("the reserved word");
        must_be_zero != 0) {
        bad(0,
            "not an icon file: reserved word is " + std::to_string(must_be_zero) + ", expected 0");
    }
    if (const std::uint16_t type = reader.read_u16("the icon type"); type != 1) {
        bad(2, "not an icon file: type is " + std::to_string(type) +
                   (type == 2 ? " (a cursor)" : "") + ", expected 1");
    }
    const std::size_t count = reader.read_u16("the image count");
    if (count == 0) {
        bad(4, "the icon holds no images");
    }
    if (size - 6 < count * 16) {
        bad(size, "directory of " + std::to_string(count) + " images needs " +
                      std::to_string(6 + count * 16) + " bytes, the file has " +
                      std::to_string(size));
    }
    std::vector<IconFileImage> images;
    for (std::size_t i = 0; i < count; ++i) {
        ByteReader entry = reader.sub_reader(16, "a directory entry");
        const std::size_t at = entry.offset();
        const std::string which =
            "image " + std::to_string(i + 1) + " of " + std::to_string(count) + ": ";
        IconFileImage image{};
        image.width = entry.read_u8("the image width");
        image.height = entry.read_u8("the image height");
        image.colours = entry.read_u8("the colour count");
        image.reserved = entry.read_u8("the reserved byte");
        image.planes = entry.read_u16("the plane count");
        image.bit_count = entry.read_u16("the bit count");
        const std::uint32_t length = entry.read_u32("the image size");
        const std::uint32_t offset = entry.read_u32("the image offset");
        if (length == 0) {
            bad(at + 8, which + "size is 0");
        }
        if (offset > size || length > size - offset) {
            bad(at + 8, which + std::to_string(length) + " bytes at " + hex(offset) +
                            " run past the end of the file (" + std::to_string(size) + " bytes)");
        }
        image.bytes.assign(file.begin() + offset, file.begin() + offset + length);
        // Icon editors often leave planes and bit count 0 in the directory; the image's own
        // BITMAPINFOHEADER has them (a PNG image has no such header).
        if (length >= 16) {
            ByteReader header(image.bytes, name);
            const bool is_dib = header.read_u32("the image header size") >= 40;
            header.read_bytes(8, "the image width and height");
            const std::uint16_t planes = header.read_u16("the image plane count");
            const std::uint16_t bit_count = header.read_u16("the image bit count");
            if (is_dib && image.planes == 0) {
                image.planes = planes;
            }
            if (is_dib && image.bit_count == 0) {
                image.bit_count = bit_count;
            }
        }
        images.push_back(std::move(image));
    }
    return images;
}

struct TableEntry {
    ResourceType type;
    std::string name;
    std::uint16_t language;
    std::vector<std::uint8_t> bytes;
    std::string note;  // what the comment above the bytes says
};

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
        if (next_icon_id + images.size() - 1 > 0xFFFF) {
            fail_at(entry.file_at, "too many icon images in the script (more than 65535)");
        }
        // GRPICONDIR, then one GRPICONDIRENTRY (14 bytes: the ICONDIRENTRY with a 16-bit
        // id in place of the file offset) per image.
        std::vector<std::uint8_t> group;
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
            table.push_back(
                {ResourceType::Icon, "#" + std::to_string(id), entry.language, image.bytes,
                 "image " + std::to_string(i + 1) + " of " + entry.name + " from " + entry.file});
        }
        table.push_back({ResourceType::IconGroup, entry.name, entry.language, std::move(group),
                         "ICON from " + entry.file});
    }
    return table;
}

std::string type_enumerator(ResourceType type)
{
    switch (type) {
        case ResourceType::Icon:
            return "ResourceType::Icon";
        case ResourceType::RawData:
            return "ResourceType::RawData";
        case ResourceType::IconGroup:
            return "ResourceType::IconGroup";
    }
    throw std::logic_error("resource type without a name");
}

std::string generate_source(const std::vector<TableEntry>& table, const std::string& script)
{
    std::ostringstream out;
    out << "// Generated by rescomp from " << script << "; do not edit.\n"
        << "#include <cstdint>\n#include <span>\n\n"
        << "#include \"resources/resources.h\"\n\n";
    if (table.empty()) {
        out << "std::span<const platform::ResourceEntry> platform::linked_resources()\n"
            << "{\n    return {};\n}\n";
        return out.str();
    }
    out << "namespace {\n";
    for (std::size_t i = 0; i < table.size(); ++i) {
        const TableEntry& entry = table[i];
        if (entry.bytes.empty()) {
            continue;  // an array cannot be empty; the row gets an empty span instead
        }
        out << "\n// " << entry.name << ", language " << entry.language << ": " << entry.note
            << ", " << entry.bytes.size() << " bytes\n"
            << "alignas(8) constexpr std::uint8_t resource_" << i << "[] = {";
        for (std::size_t j = 0; j < entry.bytes.size(); ++j) {
            char byte[8];
            std::snprintf(byte, sizeof byte, "0x%02x,", entry.bytes[j]);
            out << (j % 16 == 0 ? "\n    " : " ") << byte;
        }
        out << "\n};\n";
    }
    out << "\n}  // namespace\n\n"
        << "std::span<const platform::ResourceEntry> platform::linked_resources()\n"
        << "{\n    static constexpr ResourceEntry table[] = {\n";
    for (std::size_t i = 0; i < table.size(); ++i) {
        const TableEntry& entry = table[i];
        out << "        {" << type_enumerator(entry.type) << ", \"" << entry.name << "\", "
            << entry.language << ", ";
        if (entry.bytes.empty()) {
            out << "{}";
        } else {
            out << "resource_" << i;
        }
        out << "},\n";
    }
    out << "    };\n    return table;\n}\n";
    return out.str();
}

// Replaces `out` through `out.tmp` only when the content differs, so its time stamp moves
// only when something changed.
void write_if_changed(const fs::path& out, const std::string& content)
{
    {
        std::ifstream old(out, std::ios::binary);
        if (old) {
            const std::string existing((std::istreambuf_iterator<char>(old)),
                                       std::istreambuf_iterator<char>());
            if (existing == content) {
                return;
            }
        }
    }
    fs::path tmp = out;
    tmp += ".tmp";
    std::ofstream file(tmp, std::ios::binary | std::ios::trunc);
    if (!file) {
        throw ResourceCompilerError("rescomp: cannot write " + in_quotes(tmp.string()) + ": " +
                                    std::strerror(errno));
    }
    file.write(content.data(), static_cast<std::streamsize>(content.size()));
    file.close();
    if (!file) {
        throw ResourceCompilerError("rescomp: cannot write " + in_quotes(tmp.string()));
    }
    std::error_code ec;
    fs::rename(tmp, out, ec);
    if (ec) {
        throw ResourceCompilerError("rescomp: cannot rename " + in_quotes(tmp.string()) + " to " +
                                    in_quotes(out.string()) + ": " + ec.message());
    }
}

void remove_outputs(const fs::path& out)
{
    std::error_code ec;
    fs::remove(out, ec);
    fs::path tmp = out;
    tmp += ".tmp";
    fs::remove(tmp, ec);
}

constexpr const char* usage = "usage: rescomp [-I DIR]... SCRIPT OUT.cpp\n";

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
    if (positional.size() != 2) {
        std::fputs(usage, stderr);
        return 2;
    }
    const std::string& script = positional[0];
    const fs::path out = positional[1];
    try {
        const std::vector<std::uint8_t> bytes = read_file(script);
        const std::string text(bytes.begin(), bytes.end());
        const std::vector<ScriptEntry> entries = parse_script(text, script);
        reject_duplicates(entries);
        write_if_changed(out, generate_source(build_table(entries, include_dirs), script));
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
