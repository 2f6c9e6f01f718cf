/*
 * Turns one file into text on standard output, for a caller that needs an answer whatever the
 * content is. print_text_form reads the file within the size limit, converts it with form_as_text
 * and prints the result. Content that is too large, malformed or too big for memory becomes a
 * single line from not_a_description and still counts as success. A failed read or a failed write
 * gives 1.
 */
#include "text_conversion.h"

#include <cstdint>
#include <cstdio>
#include <new>
#include <variant>

#include "bounded_file.h"
#include "description/form_error.h"
#include "description/limits.h"
#include "description/location.h"
#include "description_file_error.h"
#include "form_conversion.h"

namespace formconv {

namespace {

// Where in the content an error is, without the file's name: git names its blobs by
// temporary files, and the same blob must print the same line every time.
std::string place_of(const platform::Location& location)
{
    if (const auto* text = std::get_if<platform::SourceLocation>(&location)) {
        return "line " + std::to_string(text->line) + ", column " + std::to_string(text->column) +
               ": ";
    }
    if (const auto* stream = std::get_if<platform::StreamLocation>(&location)) {
        return platform::format_offset(stream->offset) + ": ";
    }
    return {};
}

// The one line that stands for content that is no description.
std::string not_a_description(const std::string& size, std::string why)
{
    // The message may span lines, so its breaks become blanks to keep the promise of one line;
    // "\r\n" turns into two blanks.
    for (char& c : why) {
        if (c == '\n' || c == '\r') {
            c = ' ';
        }
    }
    return "formconv --to-text: " + size + " bytes, not a form description: " + why + "\n";
}

bool print(const std::string& text)
{
    // Flushed here because a buffered write can fail late, and the exit status must tell of it.
    if (std::fwrite(text.data(), 1, text.size(), stdout) == text.size() &&
        std::fflush(stdout) == 0) {
        return true;
    }
    std::fputs("-: cannot write to standard output\n", stderr);
    return false;
}

}  // namespace

int print_text_form(const std::string& path)
{
    std::string content;
    try {
        content = tools::read_bounded_file(path, tools::Readable::AnyFile);
    } catch (const tools::DescriptionTooLargeError& error) {
        const std::string size =
            std::to_string(error.size()) + (error.size_is_exact() ? "" : " or more");
        return print(not_a_description(size, "larger than the " +
                                                 std::to_string(platform::max_description_size) +
                                                 " bytes a description may have"))
                   ? 0
                   : 1;
    } catch (const tools::DescriptionFileError& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    // Taken before the content is moved away, as both handlers below still need it.
    const std::string size = std::to_string(content.size());
    std::string text;
    try {
        text = form_as_text(std::move(content), path);
    } catch (const platform::FormError& error) {
        text = not_a_description(size, place_of(error.location()) + error.detail());
    } catch (const std::bad_alloc&) {
        text = not_a_description(size, "not enough memory to convert it");
    }
    return print(text) ? 0 : 1;
}

}  // namespace formconv
