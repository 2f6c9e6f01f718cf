#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "description/tree.h"
#include "edit_history.h"
#include "edited_form.h"
#include "grid.h"
#include "objects/class_info.h"
#include "objects/class_registry.h"
#include "selection.h"

namespace form_editing {

// The class tables an edit is checked against.
struct FormClasses {
    // The classes the form's components may be of: the palette, and what their properties
    // are checked against.
    const platform::ClassRegistry& components;
    // The class the form's own properties are checked against.
    const platform::ClassInfo& form;
    // The program's class of the form, when known: its published methods are what handlers
    // may name and its fields bind components by name. Without it, a handler name need
    // only be an identifier, and nothing is known to be bound.
    const platform::ClassInfo* program_form = nullptr;
};

// Which edges of the selection a size moves: the right and bottom ones for Shift+arrows,
// any for a handle.
struct Edges {
    bool left = false;
    bool top = false;
    bool right = false;
    bool bottom = false;
};

enum class TabDirection { Forward, Backward };

// Edits one form description: the selection, every change as a step of one history, each
// value checked as the loader checks it. Changes that change nothing make no step. The
// class tables in `classes` must outlive the editor.
class FormEditor {
public:
    // Reads the text form `text`, named `file_name` in messages; throws platform::FormError
    // as read_form_text does. The form is selected.
    FormEditor(std::string text, std::string file_name, FormClasses classes);

    const EditedForm& form() const { return form_; }
    const FormClasses& classes() const { return classes_; }
    EditedComponent& root() { return form_.root(); }
    const Selection& selection() const { return selection_; }

    // Selection; none of these is a step.
    void select(EditedComponent& component) { selection_.select(component); }
    void toggle_selected(EditedComponent& component) { selection_.toggle(component, root()); }
    void select_form() { selection_.select(root()); }
    // The next component in tab order (Tab), or the one before (Shift+Tab), round the form's
    // components: each parent's children by TabOrder, those without one after in the order
    // of the description, each followed by its own children. From the form, the first or
    // the last.
    void select_next(TabDirection direction);

    // Moves the selection by dx, dy. With Snap::ToGrid the first selected component lands
    // on the grid and the others keep where they are from it. A component inside another
    // selected one moves with it, not on its own.
    void move_selection(int dx, int dy, Snap snap);
    // Moves the `edges` of the selection by dx (left, right) and dy (top, bottom), each
    // component on its own; with Snap::ToGrid each moved edge lands on the grid. No size
    // goes below zero.
    void resize_selection(Edges edges, int dx, int dy, Snap snap);

    // Sets property `name` of `component` to `value`, checked as the loader would set it:
    // a bad one throws the loader's platform::FormError, and changes nothing. A property set
    // for the first time goes where the writer places it among the class's properties.
    void set_property(EditedComponent& component, std::string_view name, platform::Value value);
    // Sets several properties of `component` as one step (a font dialog's name, height and
    // style), each checked as set_property checks it; the first bad one throws, and nothing
    // changes.
    void set_properties(EditedComponent& component,
                        std::vector<std::pair<std::string, platform::Value>> values);

    // The loader's message for the value the description gives property `name` of
    // `component` (a handler the program's class does not publish, say); empty when it
    // loads or the description does not set it.
    std::string problem_of(const EditedComponent& component, std::string_view name) const;

    // The handler names an event may be given: the published methods of the program's form
    // class when it is known (every one takes the one handler signature), else those the
    // description already uses, once each.
    std::vector<std::string> handler_names() const;

    // Takes property `name` out of `component`'s description, which then leaves it to the
    // class's default. Nothing when the description does not set it.
    void clear_property(EditedComponent& component, std::string_view name);

    // Renames `component`. Throws platform::FormError (InvalidComponentName,
    // DuplicateComponentName) when `name` is not a name or another component has it,
    // ignoring case. Returns a warning when the form's class binds the old name.
    std::vector<std::string> rename(EditedComponent& component, const std::string& name);

    // Adds a component of `class_name` at the end of `parent`'s children, at x, y (on the
    // grid with Snap::ToGrid), with the first free name of its class (Button1, Button2…),
    // its class's default size, its name as caption, and the tab order after its siblings';
    // selects it. Throws platform::FormError for a class that is not registered or cannot be
    // made by a description.
    EditedComponent& add_component(std::string_view class_name, EditedComponent& parent, int x,
                                   int y, Snap snap);

    // Deletes the selected components and those inside them, and selects the parent of the
    // first. The form itself is not deleted. Returns a warning for each deleted component
    // that the form's class binds a field to.
    std::vector<std::string> delete_selection();

    // What a property panel lists for `component`: the properties its class publishes, in
    // the writer's order, an object property's own ones under its name ("Font.Height");
    // none for a class that is not registered.
    std::vector<std::string> property_names(const EditedComponent& component) const;
    // The published property `name` of `component`'s class; null when there is none.
    const platform::PropertyInfo* property_info(const EditedComponent& component,
                                                std::string_view name) const;

    // The warning for a component that the form's class binds a field to, as formcheck
    // would report its absence; empty when it binds none.
    std::string binding_of(const EditedComponent& component) const;

    // Undo and redo bring back the selection the step started or ended with. False when
    // there is nothing to undo or redo.
    bool undo();
    bool redo();
    bool can_undo() const { return history_.can_undo(); }
    bool can_redo() const { return history_.can_redo(); }

    // Whether the form differs from its last save; mark_saved() is called once the text
    // (form().text()) is written.
    bool modified() const { return history_.modified(); }
    void mark_saved() { history_.mark_saved(); }

private:
    class StepBuilder;

    // The class `component`'s properties are checked against; null for a class that is not
    // registered.
    const platform::ClassInfo* class_of(const EditedComponent& component) const;
    // Throws the loader's platform::FormError when `value` is not one property `name` of
    // `component` may take.
    void check_value(const EditedComponent& component, std::string_view name,
                     const platform::Value& value) const;
    // Sets property `name` to `value` within `step`: no change when it holds that already.
    void set_value(StepBuilder& step, EditedComponent& component, std::string_view name,
                   platform::Value value);
    // Sets a place or size, unless it is that already.
    void set_integer(StepBuilder& step, EditedComponent& component, std::string_view name,
                     std::int64_t value);
    // The selected components that no other selected one holds.
    std::vector<EditedComponent*> outermost_selected() const;
    bool name_taken(std::string_view name, const EditedComponent* except) const;

    EditedForm form_;
    FormClasses classes_;
    Selection selection_;
    EditHistory history_;
};

}  // namespace form_editing
