/*
 * Finds components by address and changes the selection on a toggle without ever emptying it.
 */
#include "selection.h"

#include <algorithm>

namespace form_editing {

bool Selection::contains(const EditedComponent& component) const
{
    return std::find(selected_.begin(), selected_.end(), &component) != selected_.end();
}

void Selection::toggle(EditedComponent& component, EditedComponent& form)
{
    if (&component == &form || is_form()) {
        select(component);
        return;
    }
    const auto found = std::find(selected_.begin(), selected_.end(), &component);
    if (found == selected_.end()) {
        selected_.push_back(&component);
    } else if (selected_.size() > 1) {
        // Erasing keeps the others' order: taking A out of A, B, C makes B the primary.
        selected_.erase(found);
    } else {
        // Erasing the last one would leave primary() and is_form() calling front() on an empty
        // vector.
        select(form);
    }
}

}  // namespace form_editing
