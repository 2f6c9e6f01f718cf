#pragma once

#include <string>
#include <string_view>

#include "description/form_error.h"
#include "description/text_spans.h"
#include "description/tree.h"

namespace platform {

// Parses the text form of a form description (UTF-8, a leading byte-order mark is skipped):
//
//   object Form1: TForm1
//     Left = 280
//     Caption = 'Form1'
//     Font.Style = [fsBold]
//     object Button1: TButton
//       OnClick = Button1Click
//     end
//   end
//
// Grammar (layout is free: line breaks and indentation mean nothing):
//
//   component  = ("object" | "inherited" | "inline") [name ":"] class ["[" integer "]"]
//                property* component* "end"
//   property   = name "=" value                  names may be dotted: Font.Name
//   value      = number | string | identifier | set | list | binary | collection
//   set        = "[" [identifier ("," identifier)*] "]"
//   list       = "(" value* ")"
//   binary     = "{" hex digits, two a byte, blanks between bytes allowed "}"
//   collection = "<" item* ">"
//   item       = "item" ["[" integer "]"] property* "end"
//
// The keywords (object, inherited, inline, end, item) and False, True and nil are matched
// without regard to case. A keyword followed by "=" is a property's name.
//
// Values and the type each reads as:
//   -12, 300            the smallest of Int8, Int16, Int32, Int64 that holds it
//   1.5, -2.5e+30       Extended; a real needs a '.' or an exponent
//   1.5s  1.5d          Single, Date (the same digits with a suffix)
//   12.5c               Currency: at most four decimals, no exponent; read exactly
//   'It''s'#13#10'x'    quoted runs ('' is a quote) and #nnn character codes (0..65535)
//                       with nothing between them; parts joined by "+" form one string
//   False True nil      False, True, Nil
//   clBtnFace           Ident, anything else of letters, digits, '_' and '.' except
//                       the keywords end, object, inherited and inline
// A string all of whose characters are below 128 is a String (up to 255 bytes) or a
// LongString; any other is a WideString (quoted text is decoded from UTF-8 to UTF-16).
// What the text form cannot tell apart is listed in text_writer.h.
//
// Locations: `file_name` and line and column from 1; columns count characters, not bytes.
// The root holds `file_name` as its source; every node, property, value and collection item
// carries the line and column of its first token as its position.
//
// Throws FormError located at the offending text:
//   Syntax           something other than what the grammar allows here: the message says
//                    what was expected and what was found (a '{' outside a value is named
//                    as such: braces hold binary data; the text form has no comments);
//                    also an unterminated string, a missing 'end', a '#' without a code,
//                    an odd number of hex digits
//   ValueOutOfRange  an integer beyond Int64, a real beyond its type, a character code
//                    above 65535, a Currency with more than four decimals
//   InvalidEncoding  bytes that are not UTF-8
//   NestingTooDeep   deeper than limits.h allows
//   LimitExceeded    a text, a value, a list or a component count over limits.h
// The component and, inside a property, the property are filled in where known.
Node read_form_text(std::string_view text, std::string file_name);

// The same, and where each component, property and value is in `text` (byte offsets), for
// an editor that changes some of the text and keeps the rest as it was. Accepts and
// refuses exactly what read_form_text does.
Node read_form_text(std::string_view text, std::string file_name, ComponentSpans& spans);

}  // namespace platform
