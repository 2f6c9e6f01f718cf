#include "text_wrap.h"

#include <algorithm>
#include <cstddef>

namespace formview {

namespace {

bool starts_character(char byte)
{
    return (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
}

// Where each character of `text` ends, for the first `most` characters.
std::vector<std::size_t> character_ends(std::string_view text, std::size_t most)
{
    std::vector<std::size_t> ends;
    for (std::size_t at = 1; at <= text.size() && ends.size() < most; ++at) {
        if (at == text.size() || starts_character(text[at])) {
            ends.push_back(at);
        }
    }
    return ends;
}

// Breaks one paragraph, a text without line feeds, into `lines`.
void wrap_paragraph(std::string_view text, int width,
                    const std::function<int(std::string_view)>& width_of,
                    std::vector<std::string>& lines)
{
    while (true) {
        if (text.empty() || width_of(text) <= width) {
            lines.emplace_back(text);
            return;
        }
        // The most characters that fit, searched for by halves. A character is a pixel wide
        // at least, so a line holds no more characters than it has pixels.
        const std::vector<std::size_t> ends =
            character_ends(text, static_cast<std::size_t>(std::max(width, 1)));
        std::size_t fitting = 1;  // at least one, fitting or not
        std::size_t low = 1, high = ends.size();
        while (low <= high) {
            const std::size_t middle = (low + high) / 2;
            if (width_of(text.substr(0, ends[middle - 1])) <= width) {
                fitting = middle;
                low = middle + 1;
            } else {
                high = middle - 1;
            }
        }
        std::size_t cut = ends[fitting - 1];
        // Back to the last space, unless the line would hold none of the word before it.
        if (cut < text.size() && text[cut] != ' ') {
            const std::size_t space = text.substr(0, cut).find_last_of(' ');
            if (space != std::string_view::npos && space > 0) {
                cut = space;
            }
        }
        const std::size_t line_end = text.substr(0, cut).find_last_not_of(' ');
        lines.emplace_back(text.substr(0, line_end == std::string_view::npos ? 0 : line_end + 1));
        const std::size_t next = text.find_first_not_of(' ', cut);
        if (next == std::string_view::npos) {
            return;
        }
        text.remove_prefix(next);
    }
}

}  // namespace

std::vector<std::string> wrap_text(std::string_view text, int width,
                                   const std::function<int(std::string_view)>& width_of)
{
    std::vector<std::string> lines;
    while (true) {
        const std::size_t feed = text.find('\n');
        wrap_paragraph(text.substr(0, feed), width, width_of, lines);
        if (feed == std::string_view::npos) {
            return lines;
        }
        text.remove_prefix(feed + 1);
    }
}

}  // namespace formview
