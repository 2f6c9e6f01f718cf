#pragma once

#include <string>

#include "description/form_error.h"
#include "description/tree.h"

namespace platform {

// Prints a tree in the text form that read_form_text parses (grammar in
// text_reader.h), in one canonical layout: two spaces of indent a level, one property
// a line, "\n" line ends, a final line end.
//
//   Left = 280                 Int8..Int64 as plain digits
//   Scale = -1.5               Extended; Single, Currency, Date end in s, c, d
//   Font.Style = [fsBold]      sets; empty ones as [], () for lists, {} binary, <> collections
//   Lines = (                  a list: one item a line, ')' under the name
//     'one'
//     'two'
//   )
//   Data = {                   binary: 32 bytes of upper-case hex a line
//     0A1B2C
//   }
//   Panels = <                 a collection: "item", or "item [n]" with an order
//     item [1]
//       Width = 40
//     end
//   >
//   Caption =                  a string longer than one 64-character segment: each segment
//     'the first segment' +    on a line of its own, joined by "+"
//     'the rest'
//
// Reals take the shortest digits that read back as the same value (std::to_chars), with
// ".0" added where the digits alone would read as an integer; Currency is written exactly.
// Strings: in String and LongString, bytes 32..126 go in quotes and every other byte as
// #nnn; in WideString and Utf8String, printable characters go in quotes as UTF-8 and
// control characters and unpaired surrogates as #nnn.
//
// Printing what read_form_text parsed gives back the text exactly when that text was in
// this layout, and read_form_text(write_form_text(tree)) == tree for every tree the text
// form can express. It cannot express, and so reads back differently:
//   - an integer in a wider type than its value needs: it reads back in the smallest of
//     Int8, Int16, Int32, Int64 (the same holds for a child position, which the tree keeps
//     as a plain number, and for a collection item's order)
//   - String vs LongString: the length decides (255 bytes or fewer is a String)
//   - a String or LongString with bytes above 127: written as #nnn, read back as a
//     WideString of those code units
//   - a WideString or Utf8String whose characters are all below 128: reads back as a
//     String or LongString; otherwise a Utf8String reads back as a WideString (invalid
//     UTF-8 in it is written as U+FFFD)
//   - an Ident spelled False, True or nil in any case: reads back as that value
//   - a Single or Date real that its type cannot hold exactly: the written digits are those
//     of the rounded value
//
// Throws FormError, located where the offending node or value came from:
//   NotRepresentable  a class, component or property name, identifier or set element
//                     that is not an identifier (letters, digits, '_', dots only in
//                     property names, identifiers and set elements); an identifier
//                     spelled end, object, inherited or inline; a non-finite real;
//                     a node both inherited and inline; a value of type EndOfList or of no
//                     known type
//   WrongValueType    a collection item order that is not an integer
//   NestingTooDeep    deeper than limits.h allows
std::string write_form_text(const Node& root);

// One property as write_form_text prints it among properties indented by `indent` spaces:
// from its name to the end of its value, without the indent before the name or the line
// end after the value; a value of several lines indents its lines below the name as the
// tree writer does. Throws FormError as write_form_text does.
std::string write_property_text(const Property& property, int indent);

}  // namespace platform
