#pragma once

#include <string>

namespace formconv {

// Converts a form description the other way: input that opens with the stream signature
// is a binary stream and becomes text, anything else is text and becomes a stream.
// `input_name` names the input in locations and messages. The input is taken over and
// released once read, so that it and the result are not both held beside the tree.
// Throws platform::FormError when the input cannot be read or its tree cannot be written
// the other way.
std::string convert_form(std::string input, const std::string& input_name);

}  // namespace formconv
