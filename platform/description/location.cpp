/*
 * Turns positions into the words that messages show. locate() joins a source name with a position
 * from the tree into a Location, and format_location() prints whichever kind that holds. Names
 * pass through name_in_message(), which cuts the middle out of an overlong one.
 */
#include "description/location.h"

#include <cstdio>

namespace platform {

namespace {

bool is_utf8_continuation(char c)
{
    return (static_cast<unsigned char>(c) & 0xc0) == 0x80;
}

}  // namespace

std::string name_in_message(std::string_view name)
{
    if (name.size() <= max_name_in_message) {
        return std::string(name);
    }
    // Both cuts move to a character boundary, so neither part ends in half a character.
    const std::size_t part = (max_name_in_message - 3) / 2;
    std::size_t head = part;
    // name[head] is the first byte dropped. While it continues a character, the cut is inside that
    // character, so the cut moves back to drop it whole.
    while (head > 0 && is_utf8_continuation(name[head])) {
        --head;
    }
    std::size_t tail = name.size() - part;
    while (tail < name.size() && is_utf8_continuation(name[tail])) {
        ++tail;
    }
    std::string text(name.substr(0, head));
    text += "...";
    text += name.substr(tail);
    return text;
}

std::string names_in_message(std::string_view detail)
{
    std::string text;
    for (;;) {
        // Quotes pair up from left to right. Text outside a pair, and everything from an unpaired
        // last quote on, is copied unchanged.
        const std::size_t open = detail.find('\'');
        const std::size_t close =
            open == std::string_view::npos ? open : detail.find('\'', open + 1);
        if (close == std::string_view::npos) {
            text += detail;
            return text;
        }
        text += detail.substr(0, open + 1);
        text += name_in_message(detail.substr(open + 1, close - open - 1));
        text += '\'';
        detail.remove_prefix(close + 1);
    }
}

std::string format_location(const Location& location)
{
    struct Formatter {
        std::string operator()(const NoLocation&) const { return {}; }
        std::string operator()(const SourceLocation& at) const
        {
            return name_in_message(at.file.str()) + ':' + std::to_string(at.line) + ':' +
                   std::to_string(at.column);
        }
        std::string operator()(const StreamLocation& at) const
        {
            return name_in_message(at.stream.str()) + ": " + format_offset(at.offset);
        }
    };
    return std::visit(Formatter{}, location);
}

Location locate(const SourceName& source, const Position& at)
{
    if (const auto* text = std::get_if<TextPosition>(&at)) {
        return SourceLocation{source, text->line, text->column};
    }
    if (const auto* stream = std::get_if<StreamOffset>(&at)) {
        return StreamLocation{source, stream->offset};
    }
    // A position of neither kind ends up as an empty string in format_location().
    return NoLocation{};
}

std::string format_offset(std::size_t offset)
{
    char text[32];
    // Nine characters, up to 16 digits of a 64-bit offset and the NUL make 26, so the text fits.
    // 31 gives "offset 0x1f".
    std::snprintf(text, sizeof text, "offset 0x%zx", offset);
    return text;
}

std::string format_byte(std::uint8_t byte)
{
    char text[8];
    std::snprintf(text, sizeof text, "0x%02x", byte);
    return text;
}

}  // namespace platform
