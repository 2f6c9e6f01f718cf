#pragma once

#include <vector>

#include "edited_component.h"

namespace form_editing {

// The components selected, in the order they were selected: the first is the one the
// others follow when a move snaps to the grid. Either the form alone, or any of its
// components; never empty once a form is open.
class Selection {
public:
    explicit Selection(EditedComponent& form) : selected_{&form} {}

    const std::vector<EditedComponent*>& components() const { return selected_; }
    EditedComponent& primary() const { return *selected_.front(); }
    bool contains(const EditedComponent& component) const;
    bool is_form() const { return selected_.front()->parent == nullptr; }

    // `component` alone.
    void select(EditedComponent& component) { selected_ = {&component}; }
    // Adds `component`, or takes it out when it is selected already (Shift+click). The form
    // and its components are never selected together: adding one replaces the other, and
    // taking out the last one selects the form.
    void toggle(EditedComponent& component, EditedComponent& form);
    void restore(std::vector<EditedComponent*> components) { selected_ = std::move(components); }

private:
    std::vector<EditedComponent*> selected_;
};

}  // namespace form_editing
