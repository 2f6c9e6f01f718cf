#pragma once

#include <cstdint>
#include <vector>

#include "description/form_error.h"
#include "description/tree.h"

namespace platform {

// Writes a tree as a binary form stream (layout: stream_format.md). A tree read by
// read_form_stream comes back as the bytes it was read from, with the exceptions that
// stream_format.md lists under "What a round trip keeps".
//
// Throws FormError, located where the offending node or value came from, for a tree the
// layout cannot hold or the reader would refuse:
//   ValueOutOfRange   an integer outside its type's range, a name, identifier, set element
//                     or String longer than 255 bytes, a real outside a Single's or Date's
//                     range, data longer than a u32 count
//   NotRepresentable  an empty property name or set element (either would end its list),
//                     a value of type EndOfList or of no known type
//   WrongValueType    a collection item order that is not an integer
//   NestingTooDeep    deeper than limits.h allows
std::vector<std::uint8_t> write_form_stream(const Node& root);

}  // namespace platform
