#include "loading/component_loader.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>

#include "description/form_error.h"
#include "description/limits.h"
#include "description/location.h"
#include "platform/rtl/identifier.h"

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
    return "an earlier entry";
}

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

class Loader {
public:
    Loader(TComponent& root, const ClassRegistry& classes) : root_(root), classes_(classes) {}

    void load(const Node& tree)
    {
        source_ = tree.source;
        if (!same_identifier(tree.class_name, root_.ClassName())) {
            throw FormError(
                Kind::RootClassMismatch, at(tree.position),
                "description is for class " + tree.class_name + ", not " + root_.ClassName(),
                tree.name);
        }
        root_.set_loading(true);
        try {
            name_root(tree);
            set_properties(root_, tree);
            for (const Node& child : tree.children) {
                load_child(child, root_, 2);
            }
            bind_fields(tree);
        } catch (...) {
            root_.set_loading(false);
            undo();
            throw;
        }
        for (TComponent* component : created_) {
            component->set_loading(false);
        }
        root_.set_loading(false);
        for (TComponent* component : created_) {
            component->Loaded();
        }
        root_.Loaded();
    }

private:
    // Where a part of the tree is, in the source the tree was read from.
    Location at(const Position& position) const { return locate(source_, position); }

    void name_root(const Node& tree)
    {
        if (!TComponent::is_valid_name(tree.name)) {
            throw FormError(Kind::InvalidComponentName, at(tree.position),
                            "'" + tree.name + "' is not a valid component name", tree.name);
        }
        // A second window of the same class while the first is open gets the next free
        // name, as its owner's names must stay unique.
        std::string name = tree.name;
        TComponent* owner = root_.Owner();
        for (int n = 1; owner && !name.empty() && owner->FindComponent(name) &&
                        owner->FindComponent(name) != &root_;
             ++n) {
            name = tree.name + "_" + std::to_string(n);
        }
        root_.SetName(name);
        names_[tree.name] = &tree.position;
    }

    // `depth` is the node's: the root is at 1.
    void load_child(const Node& node, TComponent& parent, std::size_t depth)
    {
        // A tree built in code has passed no reader's checks; the depth check also keeps this
        // recursion from overflowing the stack.
        if (depth > max_component_depth) {
            throw FormError(Kind::NestingTooDeep, at(node.position), components_too_deep(),
                            node.name);
        }
        if (created_.size() + 1 >= max_component_count) {  // the root counts too
            throw FormError(Kind::LimitExceeded, at(node.position), too_many_components(),
                            node.name);
        }
        const ClassInfo* info = classes_.find(node.class_name);
        if (!info) {
            throw FormError(
                Kind::UnknownClass, at(node.position),
                "unknown class '" + node.class_name + "' of component '" + node.name + "'",
                node.name);
        }
        if (!info->factory()) {
            throw FormError(Kind::NotAComponent, at(node.position),
                            "class '" + node.class_name + "' of component '" + node.name +
                                "' cannot be created by a description",
                            node.name);
        }
        check_name(node);
        TComponent* component = info->factory()(&root_);
        created_.push_back(component);
        component->set_loading(true);
        component->SetName(node.name);
        component->SetParentComponent(&parent);
        set_properties(*component, node);
        for (const Node& child : node.children) {
            load_child(child, *component, depth + 1);
        }
    }

    void check_name(const Node& node)
    {
        if (node.name.empty()) {
            return;
        }
        if (!TComponent::is_valid_name(node.name)) {
            throw FormError(Kind::InvalidComponentName, at(node.position),
                            "'" + node.name + "' is not a valid component name", node.name);
        }
        auto [first, inserted] = names_.emplace(node.name, &node.position);
        if (!inserted) {
            throw FormError(Kind::DuplicateComponentName, at(node.position),
                            "duplicate component name '" + node.name + "' (first at " +
                                position_of(*first->second) + ")",
                            node.name);
        }
    }

    void set_properties(TObject& target, const Node& node)
    {
        for (const Property& property : node.properties) {
            set_property(target, node, property);
        }
    }

    // The readers check these as they read; a tree built in code has not been read. No
    // property takes a list or a collection, so their depth needs no check here.
    void check_value_limits(const Node& node, const Property& property)
    {
        const Value& value = property.value;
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

    void set_property(TObject& component, const Node& node, const Property& property)
    {
        check_value_limits(node, property);
        // Walk a dotted name through object properties: Font.Height is Height of Font.
        TObject* holder = &component;
        const PropertyInfo* info = nullptr;
        std::string_view rest = property.name;
        while (true) {
            std::size_t dot = rest.find('.');
            std::string_view part = rest.substr(0, dot);
            info = holder->ClassType().find_property(part);
            if (!info) {
                throw unknown_property(node, property, component);
            }
            if (dot == std::string_view::npos) {
                break;
            }
            if (info->kind != PropertyKind::Object) {
                throw unknown_property(node, property, component);
            }
            holder = info->get_object(*holder);
            if (!holder) {
                throw unknown_property(node, property, component);
            }
            rest = rest.substr(dot + 1);
        }
        assign(*holder, *info, node, property);
    }

    FormError unknown_property(const Node& node, const Property& property, TObject& component)
    {
        return FormError(Kind::UnknownProperty, at(property.position),
                         "unknown property '" + property.name + "' on '" + node.name + "' (class " +
                             component.ClassName() + ")",
                         node.name, property.name);
    }

    FormError wrong_type(const Node& node, const Property& property, const PropertyInfo& info)
    {
        return FormError(Kind::WrongValueType, at(property.value.position),
                         "property '" + property.name + "' of '" + node.name + "' expects " +
                             expected_name(info.kind) + ", found " + kind_name(property.value.type),
                         node.name, property.name);
    }

    void assign(TObject& holder, const PropertyInfo& info, const Node& node,
                const Property& property)
    {
        const Value& value = property.value;
        switch (info.kind) {
            case PropertyKind::Integer:
                return info.set_integer(holder, integer_value(info, node, property));
            case PropertyKind::Boolean:
                if (value.type != ValueType::False && value.type != ValueType::True) {
                    throw wrong_type(node, property, info);
                }
                return info.set_boolean(holder, value.type == ValueType::True);
            case PropertyKind::String:
                return info.set_string(holder, string_value(info, node, property));
            case PropertyKind::Set:
                return info.set_set(holder, set_value(info, node, property));
            case PropertyKind::Event:
                return info.set_event(holder, event_value(info, node, property));
            case PropertyKind::Object:
                break;
        }
        throw wrong_type(node, property, info);
    }

    std::int64_t integer_value(const PropertyInfo& info, const Node& node, const Property& property)
    {
        const Value& value = property.value;
        std::int64_t number = 0;
        if (is_integer_type(value.type)) {
            number = value.integer;
        } else if (value.type == ValueType::Ident && info.idents) {
            const std::int64_t* named = info.idents->value_of(value.bytes);
            if (!named) {
                throw FormError(Kind::UnknownIdentifier, at(value.position),
                                "unknown identifier '" + value.bytes + "' for property '" +
                                    property.name + "' of '" + node.name + "'",
                                node.name, property.name);
            }
            number = *named;
        } else {
            throw wrong_type(node, property, info);
        }
        if (number < info.min_value || number > info.max_value) {
            throw FormError(Kind::ValueOutOfRange, at(value.position),
                            "value " + std::to_string(number) + " of property '" + property.name +
                                "' of '" + node.name + "' is out of range " +
                                std::to_string(info.min_value) + ".." +
                                std::to_string(info.max_value),
                            node.name, property.name);
        }
        return number;
    }

    AnsiString string_value(const PropertyInfo& info, const Node& node, const Property& property)
    {
        const Value& value = property.value;
        switch (value.type) {
            case ValueType::String:
            case ValueType::LongString:
                return AnsiString(value.bytes);
            case ValueType::Utf8String:
                return AnsiString(value.bytes, CP_Utf8);
            case ValueType::WideString:
                return AnsiString(utf16_to_utf8(value.wide()), CP_Utf8);
            default:
                throw wrong_type(node, property, info);
        }
    }

    std::uint32_t set_value(const PropertyInfo& info, const Node& node, const Property& property)
    {
        const Value& value = property.value;
        if (value.type != ValueType::Set) {
            throw wrong_type(node, property, info);
        }
        std::uint32_t bits = 0;
        for (const std::string& element : value.elements()) {
            auto it =
                std::find_if(info.set_elements.begin(), info.set_elements.end(),
                             [&](const std::string& e) { return same_identifier(e, element); });
            if (it == info.set_elements.end()) {
                throw FormError(Kind::UnknownIdentifier, at(value.position),
                                "unknown element '" + element + "' in property '" + property.name +
                                    "' of '" + node.name + "'",
                                node.name, property.name);
            }
            bits |= 1u << (it - info.set_elements.begin());
        }
        return bits;
    }

    Event event_value(const PropertyInfo& info, const Node& node, const Property& property)
    {
        const Value& value = property.value;
        if (value.type == ValueType::Nil) {
            return {};
        }
        if (value.type != ValueType::Ident) {
            throw wrong_type(node, property, info);
        }
        const MethodInfo* method = root_.ClassType().find_method(value.bytes);
        if (!method) {
            throw FormError(Kind::UnknownHandler, at(value.position),
                            "handler '" + value.bytes + "' for '" + property.name + "' of '" +
                                node.name + "' is not a published method of " + root_.ClassName(),
                            node.name, property.name);
        }
        return Event{&root_, method};
    }

    void bind_fields(const Node& tree)
    {
        for (const FieldInfo* field : root_.ClassType().all_fields()) {
            TComponent* component = root_.FindComponent(field->name);
            if (!component) {
                throw FormError(Kind::FieldNotFound, at(tree.position),
                                "published field '" + field->name + "' of " + root_.ClassName() +
                                    " has no component in the description",
                                tree.name);
            }
            const ClassInfo& wanted = field->field_class();
            if (!component->InheritsFrom(wanted)) {
                auto first = names_.find(component->GetName());
                throw FormError(Kind::FieldWrongClass,
                                at(first != names_.end() ? *first->second : tree.position),
                                "published field '" + field->name + "' of " + root_.ClassName() +
                                    " is a " + wanted.name() + ", but component '" +
                                    component->GetName() + "' is a " + component->ClassName(),
                                component->GetName());
            }
            field->assign(root_, component);
            bound_.push_back(field);
        }
    }

    // Leaves `root` as it was before the load, but for properties already set on it.
    void undo()
    {
        for (const FieldInfo* field : bound_) {
            field->assign(root_, nullptr);
        }
        while (!created_.empty()) {
            delete created_.back();
            created_.pop_back();
        }
    }

    TComponent& root_;
    const ClassRegistry& classes_;
    SourceName source_;  // the tree's
    std::vector<TComponent*> created_;
    std::vector<const FieldInfo*> bound_;
    // Where each name was given first, names compared ignoring case; both are the tree's,
    // which outlives the load.
    std::unordered_map<std::string_view, const Position*, IdentifierHash, SameIdentifier> names_;
};

}  // namespace

void load_component(TComponent& root, const Node& tree, const ClassRegistry& classes)
{
    Loader(root, classes).load(tree);
}

}  // namespace platform
