#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "description/form_error.h"
#include "description/tree.h"

namespace platform {

// The four bytes a binary form stream opens with.
inline constexpr std::array<std::uint8_t, 4> form_stream_signature = {'T', 'P', 'F', '0'};

// A component whose byte before its class name has the high four bits set has flags in the
// low four: 0xf0 | flags.
inline constexpr std::uint8_t component_prefix = 0xf0;
inline constexpr std::uint8_t component_flag_inherited = 1;
inline constexpr std::uint8_t component_flag_child_position = 2;
inline constexpr std::uint8_t component_flag_inline = 4;

// True when `bytes` open with the signature; says nothing about the rest.
bool has_form_stream_signature(std::span<const std::uint8_t> bytes);

// Reads a whole binary form stream into a tree. The byte layout is described once, in
// stream_format.md beside this header.
//
// `stream_name` names the stream in locations and messages: "resource TFORM2", or the path
// of a file; the root holds it as its source. Every node, property, value and collection
// item of the result carries the offset of its first byte as its position.
//
// Throws FormError, located at the first bad or missing byte:
//   BadSignature     the stream does not open with "TPF0"
//   Truncated        the stream ends inside something
//   LengthPastEnd    a length or count reaches past the end of the stream
//   UnknownValueTag  a value tag that is not a ValueType, or 00 where a value belongs
//   WrongValueType   a child position or collection item order that is not an integer,
//                    a collection item that does not open with tag 01
//   UnknownFlags     a component prefix with bit 8 set
//   NestingTooDeep   components or lists and collections deeper than limits.h allows
//   LimitExceeded    a stream, a value, a list or a component count over limits.h
//   TrailingBytes    bytes after the root component
// The component and, inside a property, the property are filled in where known.
Node read_form_stream(std::span<const std::uint8_t> bytes, std::string stream_name);

}  // namespace platform
