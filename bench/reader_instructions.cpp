// Reads the 1,000-button window of the loading-at-scale benchmark through one reader a given
// number of times, building its tree and destroying it each time, so that callgrind can count
// the instructions one read takes: unlike times on a shared machine, the count repeats from
// run to run. reader_instructions.sh runs it and prints the count per read.
//   reader_instructions binary|text TIMES
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "button_window.h"
#include "description/stream_reader.h"
#include "description/stream_writer.h"
#include "description/text_reader.h"

using namespace platform;

// Kept out of line so that callgrind can count from entry to return (--toggle-collect).
__attribute__((noinline)) std::size_t read_and_destroy_binary(
    const std::vector<std::uint8_t>& bytes)
{
    return read_form_stream(bytes, "resource BUTTONS").children.size();
}

__attribute__((noinline)) std::size_t read_and_destroy_text(const std::string& text)
{
    return read_form_text(text, "buttons.form").children.size();
}

int main(int argc, char** argv)
{
    const std::string reader = argc == 3 ? argv[1] : "";
    const int times = argc == 3 ? std::atoi(argv[2]) : 0;
    if ((reader != "binary" && reader != "text") || times <= 0) {
        std::fprintf(stderr, "usage: reader_instructions binary|text TIMES\n");
        return 2;
    }
    const std::string text = bench::buttons_text(1000);
    const std::vector<std::uint8_t> bytes = write_form_stream(read_form_text(text, "buttons"));
    std::size_t components = 0;
    for (int i = 0; i < times; ++i) {
        components +=
            reader == "binary" ? read_and_destroy_binary(bytes) : read_and_destroy_text(text);
    }
    std::printf("%zu bytes, %zu components read\n", reader == "binary" ? bytes.size() : text.size(),
                components);
    return 0;
}
