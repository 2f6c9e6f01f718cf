// libFuzzer entry for the binary form stream reader. Besides never crashing, whatever it
// reads must write back to a stream that reads and writes the same bytes again, and, where
// the text form can print it, must print to text that is stable under parse and print.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/classes/form_stream_reader.h"
#include "platform/classes/form_stream_writer.h"
#include "platform/classes/form_text_reader.h"
#include "platform/classes/form_text_writer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace platform;
    Node tree;
    try {
        tree = read_form_stream({data, size}, "fuzz");
    } catch (const FormError&) {
        return 0;
    }
    // From here on a FormError is a finding: it escapes and aborts the run.
    const std::vector<std::uint8_t> once = write_form_stream(tree);
    if (write_form_stream(read_form_stream(once, "once")) != once) {
        __builtin_trap();
    }

    std::string text;
    try {
        text = write_form_text(tree);
    } catch (const FormError& error) {
        if (error.kind() != FormError::Kind::NotRepresentable) {
            throw;
        }
        return 0;
    }
    const std::string canonical = write_form_text(read_form_text(text, "fuzz.form"));
    if (write_form_text(read_form_text(canonical, "canonical.form")) != canonical) {
        __builtin_trap();
    }
    return 0;
}
