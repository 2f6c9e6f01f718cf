#pragma once

#include <string>
#include <string_view>

#include "description/tree.h"
#include "objects/class_info.h"

namespace form_editing {

// How a property panel shows a value and reads one typed in, by the kind of property:
//   String   the text itself, without quotes           Hello, world
//   Integer  digits, or a name of its table            -11, clBtnFace
//   Boolean  True or False
//   Set      its elements in brackets                  [fsBold, fsItalic]
//   Event    the handler's name; nothing for none      Button1Click
// What is typed is not checked here: a value of the wrong kind (an integer property given
// "abc" reads as the identifier abc) is refused by the loader's check with its message.

// The text the panel shows for `value`: as above for the kinds it lists, as the text form
// writes it for others (lists, binary data, reals).
std::string text_of_value(const platform::Value& value);

// The value `text` gives property `info`.
platform::Value value_of_text(const platform::PropertyInfo& info, std::string_view text);

}  // namespace form_editing
