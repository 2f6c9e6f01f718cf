#include "loading/component_loader.h"

#include <algorithm>
#include <string_view>
#include <type_traits>
#include <unordered_map>

#include "description/form_error.h"
#include "description/limits.h"
#include "description/location.h"
#include "loading/property_path.h"
#include "rtl/identifier.h"
#include "similar_name.h"

namespace platform {

namespace {

using Kind = FormError::Kind;

// "line 4" or "offset 0x1c": where an earlier thing was, for a message about a later one.
std::string position_of(const Position& position)
{
    if (auto* at = std::get_if<TextPosition>(&position)) {
        return "line " + std::to_string(at->line);
    }
    if (auto* at = std::get_if<StreamOffset>(&position)) {
        return format_offset(at->offset);
    }
    // A tree built in code may hold neither kind of position, and the message still needs words
    // here.
    return "an earlier entry";
}

// Coarser than value_type_name: Int8 and Int64 are both "an integer". The wording matches
// expected_name, so a message can read "expects a boolean, found an integer".
const char* kind_name(ValueType type)
{
    switch (type) {
        case ValueType::Int8:
        case ValueType::Int16:
        case ValueType::Int32:
        case ValueType::Int64:
            return "an integer";
        case ValueType::Extended:
        case ValueType::Single:
        case ValueType::Currency:
        case ValueType::Date:
            return "a real number";
        case ValueType::String:
        case ValueType::LongString:
        case ValueType::WideString:
        case ValueType::Utf8String:
            return "a string";
        case ValueType::Ident:
            return "an identifier";
        case ValueType::False:
        case ValueType::True:
            return "a boolean";
        case ValueType::Binary:
            return "binary data";
        case ValueType::Set:
            return "a set";
        case ValueType::List:
            return "a list";
        case ValueType::Collection:
            return "a collection";
        case ValueType::Nil:
            return "nil";
        case ValueType::EndOfList:
            break;
    }
    return "an end of list";
}

// An object property takes no value itself. Giving Font a number fails with this hint, while
// "Font.Size" reaches a property inside it.
const char* expected_name(PropertyKind kind)
{
    switch (kind) {
        case PropertyKind::Integer:
            return "an integer";
        case PropertyKind::Boolean:
            return "a boolean";
        case PropertyKind::String:
            return "a string";
        case PropertyKind::Set:
            return "a set";
        case PropertyKind::Object:
            return "its own properties (dotted names)";
        case PropertyKind::Event:
            return "a method name";
    }
    return "a value";
}

// Loads a description into live components, or, without a root object, only checks it:
// the same walk through the same class tables either way, so that a check fails exactly
// where and how the load would. Live work (making components, calling setters, filling
// fields) happens only when there is a root object.
class Loader {
public:
    // `root`, when given, is of class `root_class`.
    Loader(const ClassInfo& root_class, TComponent* root, const ClassRegistry& classes)
        : root_class_(root_class), root_(root), classes_(classes)
    {
    }

    // A tree given as Node (not const) is let go of as it goes: each component's properties
    // once they are set, the rest once every component is, before the windows are made.
    template <class TreeNode>
    void load(TreeNode& tree)
    {
        source_ = tree.source;
        if (!same_identifier(tree.class_name, root_class_.name())) {
            throw FormError(
                Kind::RootClassMismatch, at(tree.position),
                "description is for class " + tree.class_name + ", not " + root_class_.name(),
                tree.name);
        }
        if (!root_) {
            walk(tree);
            return;
        }
        root_->set_loading(true);
        try {
            walk(tree);
        } catch (...) {
            root_->set_loading(false);
            undo();
            throw;
        }
        if constexpr (!std::is_const_v<TreeNode>) {
            // Nothing below reads the tree, and the windows are made below.
            names_.clear();
            tree = Node{};
        }
        for (TComponent* component : created_) {
            component->set_loading(false);
        }
        root_->set_loading(false);
        for (TComponent* component : created_) {
            component->Loaded();
        }
        root_->Loaded();
    }

    // Checks one property of `node`, a component of class `c` in a description read from
    // `source`, as the walk would set it.
    void check_property(const ClassInfo& c, const Node& node, const Property& property,
                        const SourceName& source)
    {
        source_ = source;
        set_property(c, nullptr, node, property);
    }

private:
    // Where a part of the tree is, in the source the tree was read from.
    Location at(const Position& position) const { return locate(source_, position); }

    template <class TreeNode>
    void walk(TreeNode& tree)
    {
        name_root(tree);
        set_properties(root_class_, root_, tree);
        for (TreeNode& child : tree.children) {
            load_child(child, root_, 2);
        }
        bind_fields(tree);
    }

    void name_root(const Node& tree)
    {
        if (!TComponent::is_valid_name(tree.name)) {
            throw FormError(Kind::InvalidComponentName, at(tree.position),
                            "'" + tree.name + "' is not a valid component name", tree.name);
        }
        // The null class marks the root's entry, which bind_fields then treats as no match. The
        // name entered is the one in the tree, even if the live root gets a numbered one below.
        names_.emplace(tree.name, Named{&tree.position, nullptr, nullptr});
        if (!root_) {
            return;
        }
        // A second window of the same class while the first is open gets the next free
        // name, as its owner's names must stay unique.
        std::string name = tree.name;
        TComponent* owner = root_->Owner();
        // With Form1 and Form1_1 taken, n = 1 tries Form1_1 and n = 2 settles on Form1_2. The
        // number is added to the tree's name, not to the last try, so suffixes do not pile up.
        // Finding the root itself under the name does not count as taken, and a root without an
        // owner keeps the name as given.
        for (int n = 1; owner && !name.empty() && owner->FindComponent(name) &&
                        owner->FindComponent(name) != root_;
             ++n) {
            name = tree.name + "_" + std::to_string(n);
        }
        root_->SetName(name);
    }

    // `depth` is the node's: the root is at 1. `parent` is null when only checking.
    template <class TreeNode>
    void load_child(TreeNode& node, TComponent* parent, std::size_t depth)
    {
        // A tree built in code has passed no reader's checks; the depth check also keeps this
        // recursion from overflowing the stack.
        if (depth > max_component_depth) {
            throw FormError(Kind::NestingTooDeep, at(node.position), components_too_deep(),
                            node.name);
        }
        // Far below the readers' limit on components, which a tree built in code has not
        // passed either.
        if (++component_count_ >= max_window_components) {  // the root counts too
            throw FormError(Kind::LimitExceeded, at(node.position), too_many_for_one_window(),
                            node.name);
        }
        const ClassInfo* info = classes_.find(node.class_name);
        if (!info) {
            SimilarName similar(node.class_name);
            for (const ClassInfo* known : classes_.classes()) {
                similar.consider(known->name());
            }
            throw FormError(Kind::UnknownClass, at(node.position),
                            "unknown class '" + node.class_name + "' of component '" + node.name +
                                "'" + similar.did_you_mean(),
                            node.name);
        }
        if (!info->factory()) {
            throw FormError(Kind::NotAComponent, at(node.position),
                            "class '" + node.class_name + "' of component '" + node.name +
                                "' cannot be created by a description",
                            node.name);
        }
        Named* named = check_name(node, *info);
        TComponent* component = nullptr;
        if (root_) {
            component = info->factory()(root_);
            created_.push_back(component);
            component->set_loading(true);
            component->SetName(node.name);
            component->SetParentComponent(parent);
            if (named) {
                named->component = component;
            }
        }
        set_properties(*info, component, node);
        if constexpr (!std::is_const_v<TreeNode>) {
            std::vector<Property>().swap(node.properties);
        }
        for (TreeNode& child : node.children) {
            load_child(child, component, depth + 1);
        }
    }

    // Where each name was given first, what class it is of (null for the root, which no
    // field can hold) and, when loading, the component made for it.
    struct Named {
        // Points into the tree, which must therefore stay alive and unchanged during the load.
        const Position* position;
        const ClassInfo* class_info;
        // Stays null in a check, where bind_fields compares classes but assigns nothing.
        TComponent* component;
    };

    // The entry made for the node's name; null for a node without a name.
    Named* check_name(const Node& node, const ClassInfo& info)
    {
        if (node.name.empty()) {
            return nullptr;
        }
        if (!TComponent::is_valid_name(node.name)) {
            throw FormError(Kind::InvalidComponentName, at(node.position),
                            "'" + node.name + "' is not a valid component name", node.name);
        }
        // When the name is taken, emplace leaves the old entry alone and returns it, which is how
        // the message can tell where the name came first. Case is ignored, so Button1 and BUTTON1
        // clash. Components without names returned earlier and may be repeated freely.
        auto [first, inserted] = names_.emplace(node.name, Named{&node.position, &info, nullptr});
        if (!inserted) {
            throw FormError(Kind::DuplicateComponentName, at(node.position),
                            "duplicate component name '" + node.name + "' (first at " +
                                position_of(*first->second.position) + ")",
                            node.name);
        }
        return &first->second;
    }

    // `target` is the object of class `c` that the node became, null when only checking.
    void set_properties(const ClassInfo& c, TObject* target, const Node& node)
    {
        // Properties are applied in the tree's order, and one given twice is assigned twice.
        for (const Property& property : node.properties) {
            set_property(c, target, node, property);
        }
    }

    // The readers check these as they read; a tree built in code has not been read. No
    // property takes a list or a collection, so their depth needs no check here.
    void check_value_limits(const Node& node, const Property& property)
    {
        const Value& value = property.value;
        // Measured in bytes: a UTF-16 unit takes two, so wide text of 3 units counts as 6.
        // Whichever of the two stores is unused has size 0, and max ignores it without a look at
        // the type.
        const std::size_t size = std::max(value.bytes.size(), value.wide().size() * 2);
        if (size > max_value_size) {
            throw FormError(
                Kind::LimitExceeded, at(value.position),
                value_too_large(value.type == ValueType::Binary ? "binary data" : "string", size),
                node.name, property.name);
        }
        if (value.elements().size() > max_list_length) {
            throw FormError(Kind::LimitExceeded, at(value.position),
                            list_too_long("elements in one set"), node.name, property.name);
        }
    }

    void set_property(const ClassInfo& c, TObject* target, const Node& node,
                      const Property& property)
    {
        check_value_limits(node, property);
        // For a name such as "Font.Size" the property found is Size, and the holder is the object
        // it is set on, not the component. When only checking, the holder stays null, and the
        // assign step converts the value without setting it.
        const PropertyPath path = find_property_path(c, property.name, target);
        // A null object property (target given, no holder found) has nothing to set either.
        if (!path.property || (target && !path.holder)) {
            throw unknown_property(c, node, property);
        }
        assign(path.holder, *path.property, c, node, property);
    }

    // Returns the error instead of throwing it, so that the throw stands in the caller, where it
    // is plain that control does not go on.
    FormError unknown_property(const ClassInfo& c, const Node& node, const Property& property)
    {
        SimilarName similar(property.name);
        // The dots decide how deep to look for suggestions. A misspelt "Font.Siz" has one, so it
        // is compared with names such as "Font.Size" but not with a plain "Left".
        const auto dots = std::count(property.name.begin(), property.name.end(), '.');
        consider_property_names(similar, c, "", dots);
        return FormError(Kind::UnknownProperty, at(property.position),
                         "unknown property '" + property.name + "' on '" + node.name + "' (class " +
                             c.name() + ")" + similar.did_you_mean(),
                         node.name, property.name);
    }

    // Offers every name of `dots` dots that c's properties and their object properties give.
    static void consider_property_names(SimilarName& similar, const ClassInfo& c,
                                        const std::string& prefix, std::ptrdiff_t dots)
    {
        for (const PropertyInfo* p : c.all_properties()) {
            if (dots == 0) {
                similar.consider(prefix + p->name);
            } else if (p->kind == PropertyKind::Object) {
                // Each level uses up one dot, so the recursion ends even if a class has an object
                // property of its own class.
                consider_property_names(similar, p->object_class(), prefix + p->name + ".",
                                        dots - 1);
            }
        }
    }

    // "'Left' of 'Button1' (class TButton)": a property of a component, as messages name it.
    static std::string property_of(const ClassInfo& c, const Node& node, const Property& property)
    {
        return "'" + property.name + "' of '" + node.name + "' (class " + c.name() + ")";
    }

    FormError wrong_type(const PropertyInfo& info, const ClassInfo& c, const Node& node,
                         const Property& property)
    {
        // Points at the value, since the property's name was found and only what it was given is
        // wrong.
        return FormError(Kind::WrongValueType, at(property.value.position),
                         "property " + property_of(c, node, property) + " expects " +
                             expected_name(info.kind) + ", found " + kind_name(property.value.type),
                         node.name, property.name);
    }

    // Converts the value to what the property takes, and sets it when there is a holder.
    void assign(TObject* holder, const PropertyInfo& info, const ClassInfo& c, const Node& node,
                const Property& property)
    {
        const Value& value = property.value;
        switch (info.kind) {
            case PropertyKind::Integer: {
                // Here and in the cases below, the value is converted and checked before the
                // holder is looked at. A check therefore throws the same errors as a load, and a
                // bad value does not reach a setter.
                const std::int64_t number = integer_value(info, c, node, property);
                if (holder) {
                    info.set_integer(*holder, number);
                }
                return;
            }
            case PropertyKind::Boolean:
                if (value.type != ValueType::False && value.type != ValueType::True) {
                    throw wrong_type(info, c, node, property);
                }
                if (holder) {
                    info.set_boolean(*holder, value.type == ValueType::True);
                }
                return;
            case PropertyKind::String: {
                AnsiString text = string_value(info, c, node, property);
                if (holder) {
                    info.set_string(*holder, text);
                }
                return;
            }
            case PropertyKind::Set: {
                const std::uint32_t bits = set_value(info, c, node, property);
                if (holder) {
                    info.set_set(*holder, bits);
                }
                return;
            }
            case PropertyKind::Event: {
                const Event handler = event_value(info, c, node, property);
                if (holder) {
                    info.set_event(*holder, handler);
                }
                return;
            }
            // Leaves the switch for the throw below, as no value type fits an object property.
            case PropertyKind::Object:
                break;
        }
        throw wrong_type(info, c, node, property);
    }

    // Takes an integer of any width, or an identifier if the property has a table of them. Without
    // a table, an identifier is a wrong type, not an unknown name.
    std::int64_t integer_value(const PropertyInfo& info, const ClassInfo& c, const Node& node,
                               const Property& property)
    {
        const Value& value = property.value;
        std::int64_t number = 0;
        if (is_integer_type(value.type)) {
            number = value.integer;
        } else if (value.type == ValueType::Ident && info.idents) {
            const std::int64_t* named = info.idents->value_of(value.bytes);
            if (!named) {
                SimilarName similar(value.bytes);
                for (const IdentTable::Entry& entry : info.idents->entries()) {
                    similar.consider(entry.first);
                }
                throw FormError(Kind::UnknownIdentifier, at(value.position),
                                "unknown identifier '" + value.bytes + "' for property " +
                                    property_of(c, node, property) + similar.did_you_mean(),
                                node.name, property.name);
            }
            number = *named;
        } else {
            throw wrong_type(info, c, node, property);
        }
        // Both ends are allowed: for 0..10, 10 passes and 11 throws. Numbers that came from
        // identifiers are tested too.
        if (number < info.min_value || number > info.max_value) {
            throw FormError(Kind::ValueOutOfRange, at(value.position),
                            "value " + std::to_string(number) + " of property " +
                                property_of(c, node, property) + " is out of range " +
                                std::to_string(info.min_value) + ".." +
                                std::to_string(info.max_value),
                            node.name, property.name);
        }
        return number;
    }

    AnsiString string_value(const PropertyInfo& info, const ClassInfo& c, const Node& node,
                            const Property& property)
    {
        const Value& value = property.value;
        switch (value.type) {
            case ValueType::String:
            case ValueType::LongString:
                // These types carry bytes without a code page, so none is passed on. The two cases
                // below hold Unicode text and mark their result as UTF-8, which keeps characters
                // outside the local code page.
                return AnsiString(value.bytes);
            case ValueType::Utf8String:
                return AnsiString(value.bytes, CP_Utf8);
            case ValueType::WideString:
                return AnsiString(utf16_to_utf8(value.wide()), CP_Utf8);
            default:
                throw wrong_type(info, c, node, property);
        }
    }

    // Inverse of what the description writer does with a set. For known elements akLeft, akTop,
    // akRight, the value [akRight, akLeft] gives 1 << 2 | 1 << 0, which is 5. Order does not
    // matter, a repeated element sets the same bit again, and an empty set gives 0. The 32-bit
    // result leaves room for at most 32 known elements.
    std::uint32_t set_value(const PropertyInfo& info, const ClassInfo& c, const Node& node,
                            const Property& property)
    {
        const Value& value = property.value;
        if (value.type != ValueType::Set) {
            throw wrong_type(info, c, node, property);
        }
        std::uint32_t bits = 0;
        for (const std::string& element : value.elements()) {
            auto it =
                std::find_if(info.set_elements.begin(), info.set_elements.end(),
                             [&](const std::string& e) { return same_identifier(e, element); });
            if (it == info.set_elements.end()) {
                SimilarName similar(element);
                for (const std::string& known : info.set_elements) {
                    similar.consider(known);
                }
                throw FormError(Kind::UnknownIdentifier, at(value.position),
                                "unknown element '" + element + "' in property " +
                                    property_of(c, node, property) + similar.did_you_mean(),
                                node.name, property.name);
            }
            bits |= 1u << (it - info.set_elements.begin());
        }
        return bits;
    }

    // Handlers are looked up in the root's class, not in the class of the component that has the
    // event. Nil gives an empty event, which assign still sets, so it can replace a handler that
    // was there.
    Event event_value(const PropertyInfo& info, const ClassInfo& c, const Node& node,
                      const Property& property)
    {
        const Value& value = property.value;
        if (value.type == ValueType::Nil) {
            return {};
        }
        if (value.type != ValueType::Ident) {
            throw wrong_type(info, c, node, property);
        }
        // Every published method takes the one handler signature, so any fits any event.
        const MethodInfo* method = root_class_.find_method(value.bytes);
        if (!method) {
            SimilarName similar(value.bytes);
            for (const MethodInfo* known : root_class_.all_methods()) {
                similar.consider(known->name);
            }
            throw FormError(Kind::UnknownHandler, at(value.position),
                            "handler '" + value.bytes + "' for '" + property.name + "' of '" +
                                node.name + "' is not a published method of " + root_class_.name() +
                                similar.did_you_mean(),
                            node.name, property.name);
        }
        // When only checking, the receiver here is null, but there is then no holder and the event
        // is not set on anything.
        return Event{root_, method};
    }

    // Goes through the root class's fields, not through the components: each field must find a
    // component, while a component without a field is fine.
    void bind_fields(const Node& tree)
    {
        for (const FieldInfo* field : root_class_.all_fields()) {
            auto named = names_.find(field->name);
            if (named == names_.end() || !named->second.class_info) {
                throw field_not_found(*field, tree);
            }
            const Named& component = named->second;
            const ClassInfo& wanted = field->field_class();
            // A derived class is accepted, so a field of class TControl can hold a TButton if that
            // derives from it. The reverse is refused, as the field would then promise more than
            // the object has.
            if (!component.class_info->is_derived_from(wanted)) {
                const std::string name(named->first);
                throw FormError(Kind::FieldWrongClass, at(*component.position),
                                "published field '" + field->name + "' of " + root_class_.name() +
                                    " is a " + wanted.name() + ", but component '" + name +
                                    "' is a " + component.class_info->name(),
                                name);
            }
            if (root_) {
                field->assign(*root_, component.component);
                // Recorded so that undo can clear this field if a later one finds no component or
                // one of the wrong class.
                bound_.push_back(field);
            }
        }
    }

    FormError field_not_found(const FieldInfo& field, const Node& tree)
    {
        SimilarName similar(field.name);
        for (const auto& [name, named] : names_) {
            // The root's name is not offered, as a field could not be bound to it anyway.
            if (named.class_info) {
                similar.consider(name);
            }
        }
        std::string hint;
        if (!similar.found().empty()) {
            // The suggestion is one of the keys offered in the loop above, so this lookup finds
            // its entry.
            const Named& near = names_.find(similar.found())->second;
            hint = " (did you mean component '" + std::string(similar.found()) + "' at " +
                   position_of(*near.position) + "?)";
        }
        return FormError(Kind::FieldNotFound, at(tree.position),
                         "published field '" + field.name + "' of " + root_class_.name() +
                             " has no component in the description" + hint,
                         tree.name);
    }

    // Leaves the root as it was before the load, but for properties already set on it.
    void undo()
    {
        // Fields are cleared before the components are deleted, so the root is not left pointing
        // at freed objects.
        for (const FieldInfo* field : bound_) {
            field->assign(*root_, nullptr);
        }
        while (!created_.empty()) {
            // Deletes from the back, the reverse of creation: if Panel1 was made and then Button1
            // inside it, Button1 goes first. A parent is thus still alive while the components
            // inside it are destroyed.
            delete created_.back();
            created_.pop_back();
        }
    }

    const ClassInfo& root_class_;
    TComponent* root_;  // null when only checking
    const ClassRegistry& classes_;
    SourceName source_;                // the tree's
    std::size_t component_count_ = 0;  // below the root
    // In creation order, a parent before its children; empty when only checking.
    std::vector<TComponent*> created_;
    // Fields that point at new components, kept for undo.
    std::vector<const FieldInfo*> bound_;
    // Names compared ignoring case; the keys are the tree's, which outlives the load.
    std::unordered_map<std::string_view, Named, IdentifierHash, SameIdentifier> names_;
};

}  // namespace

// The class comes from the live object itself, so the tables used in the walk are those of the
// root's real class. Each call has its own Loader, so names and counts do not carry over from one
// load to the next.
void load_component(TComponent& root, const Node& tree, const ClassRegistry& classes)
{
    Loader(root.ClassType(), &root, classes).load(tree);
}

void load_component(TComponent& root, Node&& tree, const ClassRegistry& classes)
{
    Loader(root.ClassType(), &root, classes).load(tree);
}

// The null root is what makes this a check: the walk, its order and its errors stay the same, and
// each step that would touch a live object is skipped. A tree that passes may still fail to load
// if a setter or a factory throws.
void check_component(const ClassInfo& root_class, const Node& tree, const ClassRegistry& classes)
{
    Loader(root_class, nullptr, classes).load(tree);
}

const ClassInfo& find_root_class(std::string_view name, const Node& tree,
                                 const ClassRegistry& classes)
{
    if (const ClassInfo* info = classes.find(name)) {
        return *info;
    }
    SimilarName similar(name);
    for (const ClassInfo* known : classes.classes()) {
        similar.consider(known->name());
    }
    throw FormError(Kind::UnknownClass, locate(tree.source, tree.position),
                    "window class '" + std::string(name) + "' is not registered" +
                        similar.did_you_mean() +
                        "; a LOADABLE_CLASS line beside its definition registers it",
                    tree.name);
}

void check_property(const ClassInfo& root_class, const ClassInfo& component_class,
                    const Node& component, const Property& property, const SourceName& source)
{
    const ClassRegistry no_classes;  // a property names no class
    Loader(root_class, nullptr, no_classes)
        .check_property(component_class, component, property, source);
}

}  // namespace platform
