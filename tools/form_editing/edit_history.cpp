/*
 * Applies and reverts changes to a tree of components, and keeps the steps on two stacks, done and
 * undone. Undo moves a step across and reverts its changes; redo moves it back and applies them.
 * Changes hold raw pointers and list indexes, so each fits the tree only in the state it was made
 * for.
 */
#include "edit_history.h"

#include <utility>

namespace form_editing {

namespace {

void set_property(EditedComponent& component, std::size_t index,
                  const std::optional<EditedProperty>& from,
                  const std::optional<EditedProperty>& to)
{
    auto& properties = component.properties;
    // revert passes the two values swapped, so undoing a first setting arrives with no `to` and
    // erases the entry.
    if (from && to) {
        properties[index] = *to;
    } else if (to) {
        properties.insert(properties.begin() + static_cast<std::ptrdiff_t>(index), *to);
    } else {
        properties.erase(properties.begin() + static_cast<std::ptrdiff_t>(index));
    }
}

// Puts the held child into the tree, or takes it out into `held`.
void insert_child(ChildChange& change)
{
    change.held->parent = change.parent;
    auto& children = change.parent->children;
    children.insert(children.begin() + static_cast<std::ptrdiff_t>(change.index),
                    std::move(change.held));
}

void remove_child(ChildChange& change)
{
    auto& children = change.parent->children;
    // Moved out before the erase, which would otherwise destroy the component; its address stays
    // the same, so other changes may go on pointing to it.
    change.held = std::move(children[change.index]);
    change.held->parent = nullptr;
    children.erase(children.begin() + static_cast<std::ptrdiff_t>(change.index));
}

}  // namespace

void apply(Change& change)
{
    if (auto* property = std::get_if<PropertyChange>(&change)) {
        set_property(*property->component, property->index, property->before, property->after);
    } else if (auto* rename = std::get_if<RenameChange>(&change)) {
        rename->component->name = rename->after;
    } else {
        auto& child = std::get<ChildChange>(change);
        child.added ? insert_child(child) : remove_child(child);
    }
}

void revert(Change& change)
{
    if (auto* property = std::get_if<PropertyChange>(&change)) {
        set_property(*property->component, property->index, property->after, property->before);
    } else if (auto* rename = std::get_if<RenameChange>(&change)) {
        rename->component->name = rename->before;
    } else {
        auto& child = std::get<ChildChange>(change);
        child.added ? remove_child(child) : insert_child(child);
    }
}

void EditHistory::record(Step step)
{
    // Serials are not reused: save at serial 2, undo, record another step, and it gets 3, so
    // modified() is true although as many steps are done.
    step.serial = next_serial_++;
    done_.push_back(std::move(step));
    undone_.clear();
}

const Step* EditHistory::undo()
{
    if (done_.empty()) {
        return nullptr;
    }
    Step& step = undone_.emplace_back(std::move(done_.back()));
    done_.pop_back();
    // Newest change first, since each index counts in the list as the earlier changes left it.
    for (auto change = step.changes.rbegin(); change != step.changes.rend(); ++change) {
        revert(*change);
    }
    return &step;
}

const Step* EditHistory::redo()
{
    if (undone_.empty()) {
        return nullptr;
    }
    Step& step = done_.emplace_back(std::move(undone_.back()));
    undone_.pop_back();
    for (Change& change : step.changes) {
        apply(change);
    }
    return &step;
}

}  // namespace form_editing
