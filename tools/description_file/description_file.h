#pragma once

#include <stdexcept>
#include <string>

#include "description/tree.h"

namespace tools {

// A description file that cannot be read at all (missing, a directory, a FIFO or a device,
// unreadable); what is wrong inside one is a platform::FormError instead. Reading never
// blocks: whatever is not a regular file is refused without waiting for a writer.
class DescriptionFileError : public std::runtime_error {
public:
    DescriptionFileError(std::string path, std::string reason);

    const std::string& path() const { return path_; }
    const std::string& reason() const { return reason_; }

private:
    std::string path_;
    std::string reason_;
};

// The tree of the description in the file at `path`: its binary stream when the file opens
// with the stream signature, else its text form. `path` names it in every location. Throws
// DescriptionFileError when the file cannot be read, platform::FormError when its content is
// not a description.
platform::Node read_description_file(const std::string& path);

// The bytes of the file at `path`, read as read_description_file reads them (up to one byte
// past the largest description), for a reader of its own. Throws DescriptionFileError as
// read_description_file does.
std::string read_description_bytes(const std::string& path);

}  // namespace tools
