/*
 * Converts descriptions held in memory by way of a tree: the stream signature picks the reader,
 * and the function called decides what is written. Each step frees what the next no longer needs,
 * to keep peak memory low.
 */
#include "form_conversion.h"

#include <cstdint>
#include <span>
#include <vector>

#include "description/stream_reader.h"
#include "description/stream_writer.h"
#include "description/text_reader.h"
#include "description/text_writer.h"

namespace formconv {

std::string convert_form(std::string input, const std::string& input_name)
{
    const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(input.data()),
                                              input.size());
    if (platform::has_form_stream_signature(bytes)) {
        platform::Node tree = platform::read_form_stream(bytes, input_name);
        // Swapping with an empty string gives the memory back, where clear() could keep the
        // capacity. `bytes` points into the old buffer and must not be used from here on.
        std::string{}.swap(input);
        return platform::write_form_text(tree);
    }
    platform::Node tree = platform::read_form_text(input, input_name);
    std::string{}.swap(input);
    const std::vector<std::uint8_t> stream = platform::write_form_stream(tree);
    // Emptied before the stream is copied into the returned string, when two copies of the result
    // exist.
    tree = {};
    return std::string(stream.begin(), stream.end());
}

std::string form_as_text(std::string input, const std::string& input_name)
{
    const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(input.data()),
                                              input.size());
    platform::Node tree = platform::has_form_stream_signature(bytes)
                              ? platform::read_form_stream(bytes, input_name)
                              : platform::read_form_text(input, input_name);
    std::string{}.swap(input);
    return platform::write_form_text(tree);
}

}  // namespace formconv
