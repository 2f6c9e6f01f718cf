#pragma once

#include <cstddef>

namespace platform {

// How deep a form description may nest, the same for both codecs. Real forms nest a few
// levels; the limits keep a hostile or corrupt input from exhausting the stack through the
// readers' recursion.
//
// Components: the root is at depth 1, its children at 2, and so on.
inline constexpr std::size_t max_component_depth = 64;
// Lists and collections, counted together: one that is a property's value is at depth 1,
// one inside it at 2, and so on. Each component's properties start again at depth 1.
inline constexpr std::size_t max_value_depth = 64;

}  // namespace platform
