// formconv IN OUT: converts a form description between its text form and its binary
// stream, either way; the input's content says which it is (see form_conversion.h).
// formconv --to-text FILE prints the text form, for git's text conversion of streams
// (text_conversion.h).
// What OUT may be, and how it is written, is in output_file.h and the help below.
// Every message is "file: message" on standard error; a bad form, a file that cannot be read
// or written and a lack of memory exit with 1, a wrong command line with 2. --to-text exits
// with 0 on content that is no description, since git stops at any other code.

#include <cstdio>
#include <cstring>
#include <exception>
#include <new>
#include <string>

#include "bounded_file.h"
#include "description/location.h"
#include "form_conversion.h"
#include "output_file.h"
#include "temporary_file.h"
#include "text_conversion.h"
#include "tool_version.h"

namespace {

constexpr const char* help =
    "usage: formconv IN OUT\n"
    "       formconv --to-text FILE\n"
    "Converts a text form description to a binary stream, or a stream (a file opening\n"
    "with TPF0) to text. IN may be a file, a device, a FIFO or /dev/stdin; an IN larger\n"
    "than a description may have is refused as soon as that shows.\n"
    "\n"
    "OUT is written only once the whole result is ready, and nothing but OUT is changed:\n"
    "  -                     standard output\n"
    "  a new file            written in full beside OUT, then renamed to OUT\n"
    "  a regular file        left untouched when it holds the result already; else\n"
    "                        replaced the same way, the replacement first given OUT's\n"
    "                        owner and group, permissions, ACL and extended attributes.\n"
    "                        Where it cannot be given all of them, where OUT has more\n"
    "                        than one hard link or its folder takes no new file, OUT is\n"
    "                        written in place instead, as cp does. An OUT the user may\n"
    "                        not write is refused. IN and OUT may be the same.\n"
    "  a device or a FIFO    written directly\n"
    "  a symbolic link       followed: its target is written as above, the link stays;\n"
    "                        a link to nothing is refused\n"
    "  a directory           refused\n"
    "When the conversion fails, OUT is left as it was. SIGINT, SIGTERM and SIGHUP remove\n"
    "the temporary file before they end formconv.\n"
    "\n"
    "--to-text prints the text form of FILE, a stream or a text, on standard output: the\n"
    "same bytes for the same description, as git's text conversion for diffs needs.\n"
    "A FILE that holds no description (garbage, an empty file, one over the size\n"
    "limit) prints one line instead, saying so, why, and how many bytes it has, and\n"
    "formconv exits with 0, in this mode only, so that git diff and git log -p go on\n"
    "past it. A FILE that cannot be opened or read exits with 1.\n";

}  // namespace

int main(int argc, char** argv)
{
    if (tools::answered_version(argc, argv, "formconv")) {
        return 0;
    }
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(help, stdout);
        return 0;
    }
    if (argc != 3) {
        std::fputs(help, stderr);
        return 2;
    }
    if (std::strcmp(argv[1], "--to-text") == 0) {
        return formconv::print_text_form(argv[2]);
    }
    formconv::remove_temporary_file_on_signals();
    const std::string input_path = argv[1];
    const std::string output_path = argv[2];
    try {
        formconv::write_result(
            output_path,
            formconv::convert_form(tools::read_bounded_file(input_path, tools::Readable::AnyFile),
                                   input_path));
        return 0;
    } catch (const std::bad_alloc&) {
        // The input, the tree and the result are gone by now, so the message has room.
        std::fprintf(stderr, "%s: not enough memory to convert\n",
                     platform::name_in_message(input_path).c_str());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
    }
    return 1;
}
