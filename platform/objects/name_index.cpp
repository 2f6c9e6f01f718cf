#include "objects/name_index.h"

#include "objects/component.h"
#include "rtl/identifier.h"

namespace platform {

namespace {

// Few components own more than a handful of named ones; the table doubles from here.
constexpr std::size_t first_slot_count = 8;

}  // namespace

std::size_t NameIndex::home(std::string_view name) const
{
    // The hash's low bits: identifier_hash mixes every character into them.
    return identifier_hash(name) & (slots_.size() - 1);
}

TComponent* NameIndex::find(std::string_view name) const
{
    if (slots_.empty()) {
        return nullptr;
    }
    // A name is in the run of used slots that starts at its home, before the first free one.
    for (std::size_t slot = home(name); slots_[slot]; slot = next(slot)) {
        if (same_identifier(slots_[slot]->GetName(), name)) {
            return slots_[slot];
        }
    }
    return nullptr;
}

void NameIndex::insert(TComponent* component)
{
    if ((count_ + 1) * 2 > slots_.size()) {
        std::vector<TComponent*> old(slots_.empty() ? first_slot_count : slots_.size() * 2);
        old.swap(slots_);
        for (TComponent* entry : old) {
            if (entry) {
                place(entry);
            }
        }
    }
    place(component);
    ++count_;
}

void NameIndex::place(TComponent* component)
{
    std::size_t slot = home(component->GetName());
    while (slots_[slot]) {
        slot = next(slot);
    }
    slots_[slot] = component;
}

void NameIndex::erase(TComponent* component)
{
    if (slots_.empty() || component->GetName().empty()) {
        return;  // an unnamed one is never here
    }
    std::size_t hole = home(component->GetName());
    while (slots_[hole] != component) {
        if (!slots_[hole]) {
            return;
        }
        hole = next(hole);
    }
    slots_[hole] = nullptr;
    --count_;
    // The entries after the hole, up to the next free slot, were probed past it. Each one
    // whose home is not between the hole and itself would now be cut off from its home, so
    // it moves back into the hole, and the hole moves to where it was.
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t slot = next(hole); slots_[slot]; slot = next(slot)) {
        const std::size_t from_home = (slot - home(slots_[slot]->GetName())) & mask;
        if (from_home >= ((slot - hole) & mask)) {
            slots_[hole] = slots_[slot];
            slots_[slot] = nullptr;
            hole = slot;
        }
    }
}

}  // namespace platform
