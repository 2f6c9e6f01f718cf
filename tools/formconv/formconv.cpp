// formconv IN OUT: converts a form description between its text form and its binary
// stream, either way. The input's content says which it is: a file opening with the
// stream signature is a stream and becomes text; anything else is text and becomes a
// stream. OUT "-" is standard output.
//
// A file OUT is written as OUT.tmp and renamed into place, and left untouched when its
// content would not change. On an error the message goes to standard error as
// "file:line:column: message" or "file: offset 0x..: message", no OUT is left behind (not
// even one from an earlier run), and the exit code is 1; a wrong command line exits with 2.

#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/classes/form_stream_reader.h"
#include "platform/classes/form_stream_writer.h"
#include "platform/classes/form_text_reader.h"
#include "platform/classes/form_text_writer.h"

namespace {

namespace fs = std::filesystem;

// A failure outside the form itself (a file that cannot be read or written): the message
// is complete.
struct ToolError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

std::string read_file(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw ToolError(path + ": cannot open for reading");
    }
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        throw ToolError(path + ": cannot read");
    }
    return bytes;
}

std::string convert(const std::string& input, const std::string& input_path)
{
    const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(input.data()),
                                              input.size());
    if (platform::has_form_stream_signature(bytes)) {
        return platform::write_form_text(platform::read_form_stream(bytes, input_path));
    }
    const std::vector<std::uint8_t> stream =
        platform::write_form_stream(platform::read_form_text(input, input_path));
    return std::string(stream.begin(), stream.end());
}

void write_output(const std::string& path, const std::string& content)
{
    if (path == "-") {
        if (std::fwrite(content.data(), 1, content.size(), stdout) != content.size() ||
            std::fflush(stdout) != 0) {
            throw ToolError("-: cannot write to standard output");
        }
        return;
    }
    std::error_code ignored;
    if (fs::is_regular_file(path, ignored)) {
        std::ifstream existing(path, std::ios::binary);
        const std::string old((std::istreambuf_iterator<char>(existing)),
                              std::istreambuf_iterator<char>());
        if (existing && old == content) {
            return;  // unchanged: keep its time stamp, so nothing that depends on it rebuilds
        }
    }
    const std::string temporary = path + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(content.data(), static_cast<std::streamsize>(content.size()));
        out.close();
        if (!out) {
            fs::remove(temporary, ignored);
            throw ToolError(temporary + ": cannot write");
        }
    }
    std::error_code error;
    fs::rename(temporary, path, error);
    if (error) {
        fs::remove(temporary, ignored);
        throw ToolError(path + ": cannot replace: " + error.message());
    }
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr,
                     "usage: formconv IN OUT\n"
                     "  converts a text form to a binary stream, or a stream (a file opening "
                     "with TPF0) to text;\n"
                     "  OUT '-' writes to standard output\n");
        return 2;
    }
    const std::string input_path = argv[1];
    const std::string output_path = argv[2];
    try {
        write_output(output_path, convert(read_file(input_path), input_path));
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
    }
    if (output_path != "-") {
        // What an earlier run left would pass for the result of this one.
        std::error_code ignored;
        fs::remove(output_path, ignored);
        fs::remove(output_path + ".tmp", ignored);
    }
    return 1;
}
