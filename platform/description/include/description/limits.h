#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// Every limit on a form description, the same for the binary reader, the text reader, the
// writers and the loader, so that what one accepts the others accept too; only the one on
// the components of a window is the loader's alone. Each is far beyond any real window and
// exists so that a hostile or corrupt input cannot exhaust the stack or the memory; an
// input over a limit is a FormError that names the limit.

// Components: the root is at depth 1, its children at 2, and so on. Real forms nest a few
// levels; the readers, the writers and the loader recurse once a level.
inline constexpr std::size_t max_component_depth = 64;
// Lists and collections, counted together: one that is a property's value is at depth 1,
// one inside it at 2, and so on. Each component's properties start again at depth 1, so
// the deepest recursion is the two limits added.
inline constexpr std::size_t max_value_depth = 64;

// Bytes of one description: the whole binary stream, or the whole text. Pictures make the
// largest real descriptions, a few megabytes; this bounds what a reader holds at once.
inline constexpr std::size_t max_description_size = std::size_t{256} << 20;
// Bytes of one string, identifier or binary value; a wide string counts two bytes a code
// unit. One embedded picture may be most of a description, so this is half of the whole.
inline constexpr std::size_t max_value_size = max_description_size / 2;
// Values of one list, elements of one set, items of one collection. An entry costs far more
// in the tree than in the stream (a one-byte value becomes a tree value of about a hundred
// bytes), so this caps what one list can cost; string lists of a few thousand lines are the
// largest real ones.
inline constexpr std::size_t max_list_length = std::size_t{1} << 16;
// Components of one description, the root included. Each becomes a live component with a
// native window; a crowded real window has a few hundred.
inline constexpr std::size_t max_component_count = std::size_t{1} << 16;
// Components one description makes into one window, the form included: what a backend can
// show sets this one, so the loader alone checks it (the readers and the converter take a
// description that no window could show). Qt paints a parent's controls by recursing once a
// control, and a control's own controls on top of that, so that the main thread's stack
// bounds the controls of a window however they nest: 8 MB holds about 29,000, in one parent
// or spread over several levels (docs/reliability.md).
inline constexpr std::size_t max_window_components = std::size_t{1} << 14;

// The text of the FormError for an input over a limit, the same whoever finds it; the
// finder says where and, in a tree built in memory, of what.

// NestingTooDeep, past max_component_depth: "components nested deeper than 64 levels".
std::string components_too_deep();
// NestingTooDeep, past max_value_depth: "lists and collections nested deeper than 64 levels".
std::string values_too_deep();
// LimitExceeded, past max_component_count: "more than 65536 components in one description".
std::string too_many_components();
// LimitExceeded, past max_window_components: "more than 16384 components in one window".
std::string too_many_for_one_window();
// LimitExceeded, past max_description_size: "`what` of `size` bytes is larger than the ...
// bytes a description may have"; `what` is "stream" or "text".
std::string description_too_large(std::string_view what, std::size_t size);
// LimitExceeded, past max_value_size: "`what` of `size` bytes is longer than the ... bytes a
// value may hold"; `what` names the kind of value: "string", "binary data".
std::string value_too_large(std::string_view what, std::size_t size);
// LimitExceeded, past max_list_length: "more than 65536 `entries`", `entries` saying of what:
// "values in one list", "elements in one set", "items in one collection".
std::string list_too_long(std::string_view entries);

}  // namespace platform
