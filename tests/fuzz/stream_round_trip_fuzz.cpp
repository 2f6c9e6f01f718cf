// What the binary reader accepts, written back and read again, gives the same tree, and
// writing that tree gives the same bytes again. Where the text form can print the tree,
// the printed text is stable under reading and printing.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "description/stream_reader.h"
#include "description/stream_writer.h"
#include "description/text_reader.h"
#include "description/text_writer.h"
#include "fuzz_check.h"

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
    const Node again = read_form_stream(once, "once");
    FUZZ_REQUIRE(again == tree);
    FUZZ_REQUIRE(write_form_stream(again) == once);

    std::string text;
    try {
        text = write_form_text(tree);
    } catch (const FormError& error) {
        FUZZ_REQUIRE(error.kind() == FormError::Kind::NotRepresentable);
        return 0;
    }
    const std::string canonical = write_form_text(read_form_text(text, "fuzz.form"));
    FUZZ_REQUIRE(write_form_text(read_form_text(canonical, "canonical.form")) == canonical);
    return 0;
}
