#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace platform {

class TComponent;

// The named components among those one component owns, found by name regardless of case.
// A table of pointers keyed by each component's own name: a power of two of slots, at most
// half of them used, a name in the first free slot from the one its hash picks: each entry
// costs two to four pointers' room and no allocation of its own. The index reads the names
// where they are, so a component's name changes only while the component is out of it.
class NameIndex {
public:
    // The component whose name is `name` but for case; null when none is.
    TComponent* find(std::string_view name) const;
    // Adds `component` under its name, which is not empty and which no component here has.
    void insert(TComponent* component);
    // Drops `component` when it is here; the others stay found.
    void erase(TComponent* component);

private:
    // The slot the hash of `name` picks, where its probe starts.
    std::size_t home(std::string_view name) const;
    std::size_t next(std::size_t slot) const { return (slot + 1) & (slots_.size() - 1); }
    // Puts `component` in the first free slot of its probe.
    void place(TComponent* component);

    std::vector<TComponent*> slots_;  // null is free; none until the first insert
    std::size_t count_ = 0;
};

}  // namespace platform
