/*
 * Reads a form description whole into memory and hands it to the stream or the text parser,
 * choosing by the bytes it opens with, not by the file's name.
 */
#include "description_file.h"

#include <cstdint>
#include <span>

#include "bounded_file.h"
#include "description/stream_reader.h"
#include "description/text_reader.h"

namespace tools {

std::string read_description_bytes(const std::string& path)
{
    return read_bounded_file(path, Readable::RegularFileOnly);
}

platform::Node read_description_file(const std::string& path)
{
    const std::string content = read_description_bytes(path);
    // A view of content's own buffer, so content must outlive it.
    const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(content.data()),
                                              content.size());
    if (platform::has_form_stream_signature(bytes)) {
        return platform::read_form_stream(bytes, path);
    }
    return platform::read_form_text(content, path);
}

}  // namespace tools
