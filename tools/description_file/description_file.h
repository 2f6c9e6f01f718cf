#pragma once

#include <string>

#include "description/tree.h"
#include "description_file_error.h"

namespace tools {

// The tree of the description in the regular file at `path`: its binary stream when the file
// opens with the stream signature, else its text form. `path` names it in every location.
// Reading never blocks: whatever is not a regular file is refused without waiting for a
// writer. Throws DescriptionFileError when the file cannot be read (see read_bounded_file),
// platform::FormError when its content is not a description.
platform::Node read_description_file(const std::string& path);

// The bytes of the file at `path`, read as read_description_file reads them (up to one byte
// past the largest description), for a reader of its own. Throws DescriptionFileError as
// read_description_file does.
std::string read_description_bytes(const std::string& path);

}  // namespace tools
