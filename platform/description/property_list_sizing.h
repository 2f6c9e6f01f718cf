#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <vector>

#include "description/limits.h"
#include "description/tree.h"

namespace platform {

// How the readers size the property lists they fill. Properties are read straight into their
// list, which is first sized for as many as the last list of the same value depth held:
// sibling components mostly have alike properties, so the guess is mostly exact and no
// property is moved. A list that comes out shorter than its guess is trimmed, so each list
// ends exactly sized whatever was guessed.
class PropertyListSizing {
public:
    // `list` is empty and about to be filled at `depth` (1 for a component's properties).
    void start(std::vector<Property>& list, std::size_t depth) const
    {
        list.reserve(std::min(last_[depth], max_guess));
    }

    // `list` at `depth` is complete.
    void finish(std::vector<Property>& list, std::size_t depth)
    {
        if (list.capacity() > list.size()) {
            list.shrink_to_fit();
        }
        last_[depth] = list.size();
    }

private:
    // No guess is for more than this, so that one long list does not make every list after
    // it reserve as much; a real component has a few dozen properties at most.
    static constexpr std::size_t max_guess = 64;

    // Indexed by depth. The readers refuse a collection deeper than max_value_depth before
    // reading its items, whose properties are one deeper.
    std::array<std::size_t, max_value_depth + 2> last_{};
};

}  // namespace platform
