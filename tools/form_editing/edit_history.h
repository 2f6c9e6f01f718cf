#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "edited_component.h"

namespace form_editing {

// One property of `component` changed: set, set for the first time (no `before`), or taken
// away again (no `after`); `index` is where it is in the component's list.
struct PropertyChange {
    EditedComponent* component;
    std::size_t index;
    std::optional<EditedProperty> before;
    std::optional<EditedProperty> after;
};

struct RenameChange {
    EditedComponent* component;
    std::string before;
    std::string after;
};

// A child of `parent` at `index` added (`added`) or deleted. Whichever state leaves it out
// of the tree, the change holds it, so that undoing a deletion brings back the very
// component, source text and all.
struct ChildChange {
    EditedComponent* parent;
    std::size_t index;
    bool added;
    std::unique_ptr<EditedComponent> held;
};

using Change = std::variant<PropertyChange, RenameChange, ChildChange>;

// Applies `change` to the tree it names (forward), or takes it back.
void apply(Change& change);
void revert(Change& change);

// What one user action did: its changes in the order made, and the selection before and
// after it, which undo and redo bring back.
struct Step {
    std::vector<Change> changes;
    std::vector<EditedComponent*> selection_before;
    std::vector<EditedComponent*> selection_after;
    std::size_t serial = 0;  // set by the history
};

// The one history of an editing session: the steps done, newest last, and those undone,
// which a new step discards.
class EditHistory {
public:
    // Records `step`, whose changes are applied already.
    void record(Step step);
    bool can_undo() const { return !done_.empty(); }
    bool can_redo() const { return !undone_.empty(); }
    // Takes back the newest step and returns it; null when there is none.
    const Step* undo();
    // Applies again the step undone last and returns it; null when there is none.
    const Step* redo();

    // Whether the tree differs from what it was at the last mark_saved() (or at the start).
    bool modified() const { return current() != saved_; }
    void mark_saved() { saved_ = current(); }

private:
    std::size_t current() const { return done_.empty() ? 0 : done_.back().serial; }

    std::vector<Step> done_;
    std::vector<Step> undone_;
    std::size_t next_serial_ = 1;
    std::size_t saved_ = 0;
};

}  // namespace form_editing
