// The binary reader alone: any bytes either read to a tree or are refused with a FormError
// located inside the input.

#include <cstddef>
#include <cstdint>
#include <variant>

#include "description/stream_reader.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    try {
        platform::read_form_stream({data, size}, "fuzz");
    } catch (const platform::FormError& error) {
        const auto* at = std::get_if<platform::StreamLocation>(&error.location());
        FUZZ_REQUIRE(at != nullptr && at->offset <= size);
        FUZZ_REQUIRE(!error.detail().empty());
    }
    return 0;
}
