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

// The text form of a description in either form: a stream printed as text, a text read and
// printed again in the one layout write_form_text gives. Nothing of the input's name or of
// the time goes into it, so the same description gives the same bytes every time: what a
// git text-conversion driver needs. Throws platform::FormError as convert_form does.
std::string form_as_text(std::string input, const std::string& input_name);

}  // namespace formconv
