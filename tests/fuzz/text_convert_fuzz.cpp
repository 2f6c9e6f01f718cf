// formconv's conversion of a text form to a stream: any text either converts to a stream
// that reads back to the very tree the text reads as, or is refused with a FormError.
// Input that opens with the stream signature takes the conversion's other way; it must
// not crash either.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "description/stream_reader.h"
#include "description/text_reader.h"
#include "form_conversion.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string result;
    try {
        result = formconv::convert_form(text, "fuzz.form");
    } catch (const platform::FormError& error) {
        FUZZ_REQUIRE(!error.detail().empty());
        return 0;
    }
    if (platform::has_form_stream_signature({data, size})) {
        return 0;
    }
    // From here on a FormError is a finding: it escapes and aborts the run.
    const std::vector<std::uint8_t> stream(result.begin(), result.end());
    FUZZ_REQUIRE(platform::read_form_stream(stream, "fuzz.bin") ==
                 platform::read_form_text(text, "fuzz.form"));
    return 0;
}
