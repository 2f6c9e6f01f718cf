/*
 * Every edit here takes the same path: the arguments are checked first, then a StepBuilder applies
 * each change to the tree as it is added, and record() hands the whole lot to the history as one
 * step. The checks come first because the builder has no way to take back a change it has applied.
 * Set, move and resize all end in set_value, which decides between replacing a property and
 * inserting one in the writer's order. Adding and deleting components also move the selection, so
 * the builder has to exist before the selection changes. Undo and redo take a step from the
 * history and restore the selection stored in it.
 */
#include "form_editor.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "description/form_error.h"
#include "loading/component_loader.h"
#include "loading/property_path.h"
#include "objects/component.h"
#include "rtl/identifier.h"

namespace form_editing {

namespace {

using platform::FormError;
using Kind = FormError::Kind;

// The names of the properties the writer writes for class `c`, in its order: each
// published property, an object property's own ones in its place ("Font.Height").
void add_writing_order(const platform::ClassInfo& c, const std::string& prefix,
                       std::vector<std::string>& names)
{
    // Recursion carries the prefix down, so an object property adds no name of its own, only those
    // of its parts: "Font." is put before "Height". The resulting order is what writing_place
    // ranks by and what property_names lists.
    for (const platform::PropertyInfo* property : c.all_properties()) {
        if (property->kind == platform::PropertyKind::Object) {
            add_writing_order(property->object_class(), prefix + property->name + ".", names);
        } else {
            names.push_back(prefix + property->name);
        }
    }
}

// Where the writer would place a new property `name` among `properties`: after the last one
// that it writes before `name`. At the end when the class does not publish it.
std::size_t writing_place(const platform::ClassInfo* c,
                          const std::vector<EditedProperty>& properties, std::string_view name)
{
    if (!c) {
        return properties.size();
    }
    // Take a class that writes Left, Top, Width and a component holding Left and Width. A new Top
    // has rank 1; Left has rank 0 and moves the place to 1, Width has rank 2 and leaves it there,
    // so Top goes between them.
    std::vector<std::string> order;
    add_writing_order(*c, "", order);
    auto rank = [&order](std::string_view property) {
        return std::find_if(order.begin(), order.end(),
                            [property](const std::string& n) {
                                return platform::same_identifier(n, property);
                            }) -
               order.begin();
    };
    // A name that is not in the order ranks as order.size(), one past the last published one.
    const auto wanted = rank(name);
    if (wanted == static_cast<std::ptrdiff_t>(order.size())) {
        return properties.size();
    }
    std::size_t place = 0;
    // The scan goes through all properties instead of stopping at the first higher rank, because a
    // description need not list them in the writer's order. A property the class does not publish
    // has the highest rank, so it never moves the place. When nothing ranks lower, the new
    // property goes first.
    for (std::size_t i = 0; i < properties.size(); ++i) {
        if (rank(properties[i].name) < wanted) {
            place = i + 1;
        }
    }
    return place;
}

// `name` spelled as class `c` publishes it ("Font.Height" for "font.height"), as the writer
// spells it; as given when `c` does not publish it.
std::string spelled_as_published(const platform::ClassInfo* c, std::string_view name)
{
    // With no class the order stays empty, the loop finds nothing and the name comes back as it
    // was given.
    std::vector<std::string> order;
    if (c) {
        add_writing_order(*c, "", order);
    }
    for (const std::string& published : order) {
        if (platform::same_identifier(published, name)) {
            return published;
        }
    }
    return std::string(name);
}

platform::Value integer_value(std::int64_t number)
{
    platform::Value value;
    value.type = platform::smallest_integer_type(number);
    value.integer = number;
    return value;
}

platform::Value string_value(const std::string& text)
{
    platform::Value value;
    value.type = platform::narrow_string_type(text.size());
    value.bytes = text;
    return value;
}

// The size its class gives a component the description leaves unsized (the table's default
// of its Width or Height), none for a class that sizes itself, as a label does to its text.
std::optional<std::int64_t> default_extent(const platform::ClassInfo& c, std::string_view name)
{
    const platform::PropertyInfo* property = platform::find_property_path(c, name).property;
    return property ? property->default_value : std::nullopt;
}

// Calls `visit` on every component from `c` down, parents before their children.
template <typename Component, typename Visit>
void for_each_component(Component& c, const Visit& visit)
{
    visit(c);
    for (const auto& child : c.children) {
        for_each_component(*child, visit);
    }
}

// The children of `parent` in tab order, then each one's own, after the child.
void add_in_tab_order(EditedComponent& parent, std::vector<EditedComponent*>& order)
{
    // Sorts pointers rather than parent.children itself, so the order of the description is left
    // alone.
    std::vector<EditedComponent*> children;
    for (const auto& child : parent.children) {
        children.push_back(child.get());
    }
    // Children that have a TabOrder come before those without. Two without one compare as equal,
    // as do two with the same number, and the stable sort then keeps them in description order.
    // With A at 1, B without and C at 0, the result is C, A, B.
    std::stable_sort(children.begin(), children.end(),
                     [](const EditedComponent* a, const EditedComponent* b) {
                         const bool a_has = a->find_property("TabOrder") != nullptr;
                         const bool b_has = b->find_property("TabOrder") != nullptr;
                         if (a_has != b_has) {
                             return a_has;
                         }
                         return a_has && a->integer("TabOrder") < b->integer("TabOrder");
                     });
    for (EditedComponent* child : children) {
        order.push_back(child);
        add_in_tab_order(*child, order);
    }
}

}  // namespace

// Collects the changes of one step, each applied as it is added, and records them as one
// step when there are any.
class FormEditor::StepBuilder {
public:
    explicit StepBuilder(FormEditor& editor) : editor_(editor)
    {
        // Taken on construction, so a method that changes the selection as part of its step must
        // create the builder first; otherwise undo would bring back the new selection instead of
        // the old one.
        step_.selection_before = editor.selection_.components();
    }

    // The change takes effect before the next one is built, so indexes worked out for a later
    // change must be read from the tree at that moment, not gathered beforehand.
    void add(Change change)
    {
        apply(change);
        step_.changes.push_back(std::move(change));
    }

    // Records the step, with the selection as it is now, unless it changed nothing.
    void record()
    {
        if (step_.changes.empty()) {
            return;
        }
        // The selection is read here, at the end, so any new selection must be made before this
        // call. The step is moved into the history, which leaves the builder spent: one builder
        // records one step.
        step_.selection_after = editor_.selection_.components();
        editor_.history_.record(std::move(step_));
    }

private:
    FormEditor& editor_;
    Step step_;
};

// selection_ starts from the root of form_, so form_ must stay declared before it in the class:
// members are initialized in declaration order.
FormEditor::FormEditor(std::string text, std::string file_name, FormClasses classes)
    : form_(std::move(text), std::move(file_name)), classes_(classes), selection_(form_.root())
{
}

const platform::ClassInfo* FormEditor::class_of(const EditedComponent& component) const
{
    // The form is known by having no parent, not by its class name, which is never looked up in
    // the component registry. The program's class wins over the general form class when there is
    // one.
    if (!component.parent) {
        return classes_.program_form ? classes_.program_form : &classes_.form;
    }
    return classes_.components.find(component.class_name);
}

void FormEditor::select_next(TabDirection direction)
{
    std::vector<EditedComponent*> order;
    add_in_tab_order(root(), order);
    // A form without components has nothing to step to, and the modulo below needs a size above
    // zero.
    if (order.empty()) {
        return;
    }
    // The form itself is not in the order, so when it is the primary selection the search ends at
    // order.end(). Forward then starts at 0 and backward at the last one. Among three components,
    // forward from index 2 gives (2 + 1) % 3 = 0, and backward from index 0 gives 2.
    const auto at = std::find(order.begin(), order.end(), &selection_.primary());
    std::size_t next = 0;
    if (direction == TabDirection::Forward) {
        next = at == order.end() ? 0 : (at - order.begin() + 1) % order.size();
    } else {
        next = at == order.end() || at == order.begin() ? order.size() - 1 : at - order.begin() - 1;
    }
    selection_.select(*order[next]);
}

void FormEditor::set_value(StepBuilder& step, EditedComponent& component, std::string_view name,
                           platform::Value value)
{
    if (const std::optional<std::size_t> index = component.property_index(name)) {
        const EditedProperty& before = component.properties[*index];
        // Returning without a change is what keeps a step empty, and record() drops an empty step.
        // Setting a value a property already holds thus leaves nothing to undo.
        if (before.value == value) {
            return;
        }
        // Starts from a copy so that the name and the rest of the property stay as they are and
        // only the value differs.
        EditedProperty after = before;
        after.value = std::move(value);
        step.add(PropertyChange{&component, *index, before, std::move(after)});
        return;
    }
    const platform::ClassInfo* c = class_of(component);
    const std::size_t place = writing_place(c, component.properties, name);
    // No property before the change means an insertion at `place`; clear_property does the
    // reverse, with no property after it. The name is stored in the published spelling, whatever
    // case the caller used.
    step.add(PropertyChange{
        &component, place, std::nullopt,
        EditedProperty{spelled_as_published(c, name), std::move(value), std::nullopt}});
}

void FormEditor::set_integer(StepBuilder& step, EditedComponent& component, std::string_view name,
                             std::int64_t value)
{
    // A place or size the description leaves out counts as 0 (integer()); one that stays
    // what it was is not written, so that moving along one axis adds nothing on the other.
    if (component.integer(name) != value) {
        set_value(step, component, name, integer_value(value));
    }
}

std::vector<EditedComponent*> FormEditor::outermost_selected() const
{
    // With a panel and a button on it both selected, only the panel is returned. Moving both would
    // shift the button twice, and deleting both would try to remove a child that had already gone
    // with its parent. The order of the selection is kept.
    std::vector<EditedComponent*> outermost;
    for (EditedComponent* c : selection_.components()) {
        const bool inside_another = std::any_of(
            selection_.components().begin(), selection_.components().end(),
            [c](const EditedComponent* other) { return other != c && c->is_within(*other); });
        if (!inside_another) {
            outermost.push_back(c);
        }
    }
    return outermost;
}

void FormEditor::move_selection(int dx, int dy, Snap snap)
{
    const EditedComponent& first = selection_.primary();
    // Snapping is turned into a new distance, worked out once from the primary component and then
    // used for all, which keeps their spacing. With Left at 13 and dx of 5, the target 18 snaps to
    // 16, so every component moves by 3. A dx of 0 still pulls an edge that is off the grid: 13
    // snaps to 16.
    if (snap == Snap::ToGrid) {
        const auto left = static_cast<int>(first.integer("Left"));
        const auto top = static_cast<int>(first.integer("Top"));
        dx = snap_to_grid(left + dx) - left;
        dy = snap_to_grid(top + dy) - top;
    }
    StepBuilder step(*this);
    for (EditedComponent* c : outermost_selected()) {
        set_integer(step, *c, "Left", c->integer("Left") + dx);
        set_integer(step, *c, "Top", c->integer("Top") + dy);
    }
    step.record();
}

void FormEditor::resize_selection(Edges edges, int dx, int dy, Snap snap)
{
    // It is the edge's new position that snaps, not the distance. Components that start at
    // different offsets from the grid can therefore move by different amounts in one resize.
    auto moved = [snap](std::int64_t edge, int by) {
        const std::int64_t to = edge + by;
        return snap == Snap::ToGrid ? snap_to_grid(static_cast<int>(to)) : to;
    };
    StepBuilder step(*this);
    for (EditedComponent* c : selection_.components()) {
        // Works on the four edges rather than on place and size, so that moving the left or top
        // edge leaves the opposite one where it is. With Left 16 and Width 40, moving the left
        // edge by -8 gives Left 8 and Width 48, and the right edge stays at 56.
        std::int64_t left = c->integer("Left");
        std::int64_t top = c->integer("Top");
        std::int64_t right = left + c->integer("Width");
        std::int64_t bottom = top + c->integer("Height");
        if (edges.left) {
            // A moved edge stops at the opposite one instead of crossing it. With Left 10 and
            // right edge 30, a dx of 50 would put the left edge at 60; it stops at 30 and the
            // width becomes 0.
            left = std::min(moved(left, dx), right);
        }
        if (edges.right) {
            right = std::max(moved(right, dx), left);
        }
        if (edges.top) {
            top = std::min(moved(top, dy), bottom);
        }
        if (edges.bottom) {
            bottom = std::max(moved(bottom, dy), top);
        }
        // All four are passed on whichever edges moved; set_integer leaves out those that came out
        // the same, so a pure right-edge resize changes only Width.
        set_integer(step, *c, "Left", left);
        set_integer(step, *c, "Top", top);
        set_integer(step, *c, "Width", right - left);
        set_integer(step, *c, "Height", bottom - top);
    }
    step.record();
}

void FormEditor::check_value(const EditedComponent& component, std::string_view name,
                             const platform::Value& value) const
{
    const platform::ClassInfo* c = class_of(component);
    // Without a class there is nothing to check a value against, so no property of such a
    // component can be set. clear_property does not come through here and still works on it.
    if (!c) {
        throw FormError(
            Kind::UnknownClass, platform::NoLocation{},
            "unknown class '" + component.class_name + "' of component '" + component.name + "'",
            component.name);
    }
    // The loader's check takes tree nodes, so a bare node with only the component's class and name
    // is built for it, and the value is wrapped as a property.
    platform::Node node;
    node.class_name = component.class_name;
    node.name = component.name;
    const platform::Property property{std::string(name), value, {}};
    const platform::PropertyInfo* info = platform::find_property_path(*c, name).property;
    // Without the program's class, an event takes either Nil, meaning no handler, or an
    // identifier: Button1Click as an Ident passes, while the same letters as a string value throw.
    // Everything else, including a name the class does not publish, goes to the loader's own check
    // below.
    if (info && info->kind == platform::PropertyKind::Event && !classes_.program_form) {
        // Which methods the program's class publishes is not known; a name is all it can be.
        if (value.type != platform::ValueType::Nil &&
            (value.type != platform::ValueType::Ident || !platform::is_identifier(value.bytes))) {
            throw FormError(Kind::WrongValueType, platform::NoLocation{},
                            "handler for '" + property.name + "' of '" + component.name +
                                "' must be a method name (an identifier)",
                            component.name, property.name);
        }
    } else {
        const platform::ClassInfo& form_class =
            classes_.program_form ? *classes_.program_form : classes_.form;
        platform::check_property(form_class, *c, node, property, form_.root().source()->source);
    }
}

void FormEditor::set_property(EditedComponent& component, std::string_view name,
                              platform::Value value)
{
    // Runs before the builder exists, so a value that throws leaves the tree, the selection and
    // the history as they were.
    check_value(component, name, value);
    StepBuilder step(*this);
    set_value(step, component, name, std::move(value));
    step.record();
}

void FormEditor::set_properties(EditedComponent& component,
                                std::vector<std::pair<std::string, platform::Value>> values)
{
    // A separate pass over all the values before the first is set. With one loop doing both, a bad
    // third value would throw after two had already been changed, outside any recorded step.
    for (const auto& [name, value] : values) {
        check_value(component, name, value);
    }
    StepBuilder step(*this);
    for (auto& [name, value] : values) {
        set_value(step, component, name, std::move(value));
    }
    step.record();
}

std::string FormEditor::problem_of(const EditedComponent& component, std::string_view name) const
{
    // A property left out of the description has no value to judge, so it gives no problem, even
    // in a component of an unregistered class. One that is set there reports the unknown class.
    const EditedProperty* property = component.find_property(name);
    if (!property) {
        return {};
    }
    try {
        check_value(component, name, property->value);
    } catch (const FormError& error) {
        return error.detail();
    }
    return {};
}

std::vector<std::string> FormEditor::handler_names() const
{
    std::vector<std::string> names;
    if (classes_.program_form) {
        for (const platform::MethodInfo* method : classes_.program_form->all_methods()) {
            names.push_back(method->name);
        }
        return names;
    }
    // Only events set to a method name count; one set to Nil names no handler. Components of an
    // unregistered class add nothing, since property_info finds no kind for their properties.
    // Names come in the order the form is walked, parents first.
    for_each_component(form_.root(), [&](const EditedComponent& c) {
        for (const EditedProperty& property : c.properties) {
            const platform::PropertyInfo* info = property_info(c, property.name);
            if (info && info->kind == platform::PropertyKind::Event &&
                property.value.type == platform::ValueType::Ident &&
                std::find(names.begin(), names.end(), property.value.bytes) == names.end()) {
                names.push_back(property.value.bytes);
            }
        }
    });
    return names;
}

std::vector<std::string> FormEditor::property_names(const EditedComponent& component) const
{
    std::vector<std::string> names;
    if (const platform::ClassInfo* c = class_of(component)) {
        add_writing_order(*c, "", names);
    }
    return names;
}

const platform::PropertyInfo* FormEditor::property_info(const EditedComponent& component,
                                                        std::string_view name) const
{
    const platform::ClassInfo* c = class_of(component);
    return c ? platform::find_property_path(*c, name).property : nullptr;
}

void FormEditor::clear_property(EditedComponent& component, std::string_view name)
{
    if (const std::optional<std::size_t> index = component.property_index(name)) {
        StepBuilder step(*this);
        step.add(PropertyChange{&component, *index, component.properties[*index], std::nullopt});
        step.record();
    }
}

bool FormEditor::name_taken(std::string_view name, const EditedComponent* except) const
{
    bool taken = false;
    // The walk starts at the root, so the form's own name is taken too. `except` lets a component
    // be compared with all but itself, which is what allows button1 to be renamed to Button1.
    for_each_component(form_.root(), [&](const EditedComponent& c) {
        taken = taken || (&c != except && platform::same_identifier(c.name, name));
    });
    return taken;
}

std::string FormEditor::binding_of(const EditedComponent& component) const
{
    const platform::ClassInfo* program = classes_.program_form;
    // The form is left out because fields bind the components inside it, and an unnamed component
    // cannot be bound by name.
    if (!program || !component.parent || component.name.empty() ||
        !program->find_field(component.name)) {
        return {};
    }
    return "field '" + component.name + "' of " + program->name() +
           " is bound to this component by name; without it the form does not load: published "
           "field '" +
           component.name + "' of " + program->name() + " has no component in the description";
}

std::vector<std::string> FormEditor::rename(EditedComponent& component, const std::string& name)
{
    // An exact comparison, unlike the one in name_taken: a change of letter case alone is a real
    // rename and makes a step.
    if (name == component.name) {
        return {};
    }
    if (name.empty() || !platform::TComponent::is_valid_name(name)) {
        throw FormError(Kind::InvalidComponentName, platform::NoLocation{},
                        "'" + name + "' is not a valid component name", component.name);
    }
    if (name_taken(name, &component)) {
        throw FormError(Kind::DuplicateComponentName, platform::NoLocation{},
                        "duplicate component name '" + name + "': another component has it",
                        component.name);
    }
    std::vector<std::string> warnings;
    // Has to be asked before the change is applied, because binding_of looks the field up by the
    // component's current name.
    if (std::string bound = binding_of(component); !bound.empty()) {
        warnings.push_back(std::move(bound));
    }
    StepBuilder step(*this);
    step.add(RenameChange{&component, component.name, name});
    step.record();
    return warnings;
}

EditedComponent& FormEditor::add_component(std::string_view class_name, EditedComponent& parent,
                                           int x, int y, Snap snap)
{
    const platform::ClassInfo* info = classes_.components.find(class_name);
    if (!info) {
        throw FormError(Kind::UnknownClass, platform::NoLocation{},
                        "unknown class '" + std::string(class_name) + "'");
    }
    // A class can be registered and still have no factory; the two cases get different errors.
    if (!info->factory()) {
        throw FormError(Kind::NotAComponent, platform::NoLocation{},
                        "class '" + info->name() + "' cannot be created by a description");
    }
    // Drops the leading T of a class name: TButton gives Button1. A class called just "T" keeps
    // it, so the base is never emptied.
    std::string base = info->name();
    if (base.size() > 1 && base[0] == 'T') {
        base.erase(0, 1);
    }
    std::string name;
    // The empty name only gets the loop started. Numbers are tried from 1 up, so a gap is filled:
    // with Button1 and Button3 in the form, the new one is Button2.
    for (int n = 1; name.empty() || name_taken(name, nullptr); ++n) {
        name = base + std::to_string(n);
    }

    // The component is filled in while it is still outside the tree, with its properties inserted
    // directly and not as changes. The step then holds a single change, and one undo removes the
    // component whole.
    auto component = std::make_unique<EditedComponent>(info->name(), name);
    auto add = [&](std::string_view property, platform::Value value) {
        // A property the class does not publish is skipped, so a class without a Caption or
        // TabOrder simply gets none.
        if (platform::find_property_path(*info, property).property) {
            const std::size_t place = writing_place(info, component->properties, property);
            component->properties.insert(
                component->properties.begin() + static_cast<std::ptrdiff_t>(place),
                EditedProperty{std::string(property), std::move(value), std::nullopt});
        }
    };
    add("Left", integer_value(snap == Snap::ToGrid ? snap_to_grid(x) : x));
    add("Top", integer_value(snap == Snap::ToGrid ? snap_to_grid(y) : y));
    for (const std::string_view extent : {"Width", "Height"}) {
        if (const std::optional<std::int64_t> size = default_extent(*info, extent)) {
            add(extent, integer_value(*size));
        }
    }
    add("Caption", string_value(name));
    // One more than the highest TabOrder among the siblings, not their count: siblings at 0, 1 and
    // 5 give 6. Siblings without one are passed over, and the first component to have one gets 0.
    std::int64_t tab_order = 0;
    for (const auto& sibling : parent.children) {
        if (sibling->find_property("TabOrder")) {
            tab_order = std::max(tab_order, sibling->integer("TabOrder") + 1);
        }
    }
    add("TabOrder", integer_value(tab_order));

    // Taken before the pointer is moved into the change. The component itself stays at the same
    // address, so the reference remains good for the selection and the return value.
    EditedComponent& added = *component;
    StepBuilder step(*this);
    selection_.select(added);
    step.add(ChildChange{&parent, parent.children.size(), true, std::move(component)});
    step.record();
    return added;
}

std::vector<std::string> FormEditor::delete_selection()
{
    std::vector<EditedComponent*> deleted = outermost_selected();
    // The form has no parent to be removed from. When it is selected along with others, they all
    // lie within it and outermost_selected() has already dropped them, so nothing is deleted.
    std::erase_if(deleted, [](const EditedComponent* c) { return !c->parent; });
    if (deleted.empty()) {
        return {};
    }
    std::vector<std::string> warnings;
    // Gathered while the components are still in place, and over everything inside them as well,
    // since a bound component nested in a deleted panel goes with it.
    for (EditedComponent* c : deleted) {
        for_each_component(*c, [&](EditedComponent& inside) {
            if (std::string bound = binding_of(inside); !bound.empty()) {
                warnings.push_back(std::move(bound));
            }
        });
    }
    StepBuilder step(*this);
    // This parent outlives the step: were it inside another deleted component, its child would not
    // have counted as outermost. Selecting it before the removals keeps the selection from
    // pointing at components that leave the tree.
    EditedComponent& parent = *deleted.front()->parent;
    selection_.select(parent);
    for (EditedComponent* c : deleted) {
        EditedComponent& from = *c->parent;
        // The index is looked up anew for each one because the earlier removals have shifted the
        // rest: deleting A and B out of A, B, C removes index 0 twice. No component is passed in,
        // as the tree still holds it until the change is applied.
        step.add(ChildChange{&from, from.index_of(*c), false, nullptr});
    }
    step.record();
    return warnings;
}

bool FormEditor::undo()
{
    const Step* step = history_.undo();
    if (step) {
        // Comes after the history has put the tree back, since the old selection may name
        // components that were out of the tree until then.
        selection_.restore(step->selection_before);
    }
    return step != nullptr;
}

bool FormEditor::redo()
{
    const Step* step = history_.redo();
    if (step) {
        selection_.restore(step->selection_after);
    }
    return step != nullptr;
}

}  // namespace form_editing
