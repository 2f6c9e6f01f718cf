/*
 * Turns a parsed description into a tree that can be edited, and back again. Names and values are
 * copied, while pointers to the source node and its spans, and each property's source index, keep
 * the link to where they came from. tree() writes out the edited state and follows those links for
 * positions and flags.
 */
#include "edited_component.h"

#include "rtl/identifier.h"

namespace form_editing {

EditedComponent::EditedComponent(const platform::Node& source,
                                 const platform::ComponentSpans& spans)
    : class_name(source.class_name), name(source.name), source_(&source), spans_(&spans)
{
    properties.reserve(source.properties.size());
    for (std::size_t i = 0; i < source.properties.size(); ++i) {
        properties.push_back({source.properties[i].name, source.properties[i].value, i});
    }
    children.reserve(source.children.size());
    for (std::size_t i = 0; i < source.children.size(); ++i) {
        // One index serves both lists, so the spans must have an entry for each source child, in
        // the same order.
        auto& child = children.emplace_back(
            std::make_unique<EditedComponent>(source.children[i], spans.children[i]));
        // The child keeps this object's address, so a component with children must not be moved
        // elsewhere.
        child->parent = this;
    }
}

EditedComponent::EditedComponent(std::string class_name, std::string name)
    : class_name(std::move(class_name)), name(std::move(name))
{
}

std::optional<std::size_t> EditedComponent::property_index(std::string_view property_name) const
{
    for (std::size_t i = 0; i < properties.size(); ++i) {
        if (platform::same_identifier(properties[i].name, property_name)) {
            return i;
        }
    }
    return std::nullopt;
}

const EditedProperty* EditedComponent::find_property(std::string_view property_name) const
{
    const std::optional<std::size_t> index = property_index(property_name);
    // Points into the properties list, so it may dangle once a property is added or removed.
    return index ? &properties[*index] : nullptr;
}

std::int64_t EditedComponent::integer(std::string_view property_name, std::int64_t absent) const
{
    const EditedProperty* property = find_property(property_name);
    if (!property || !platform::is_integer_type(property->value.type)) {
        return absent;
    }
    return property->value.integer;
}

std::size_t EditedComponent::index_of(const EditedComponent& child) const
{
    for (std::size_t i = 0; i < children.size(); ++i) {
        if (children[i].get() == &child) {
            return i;
        }
    }
    // For a component that is not a direct child the result is one past the last index.
    return children.size();
}

bool EditedComponent::is_within(const EditedComponent& ancestor) const
{
    for (const EditedComponent* c = this; c; c = c->parent) {
        if (c == &ancestor) {
            return true;
        }
    }
    return false;
}

platform::Node EditedComponent::tree() const
{
    platform::Node node;
    if (source_) {
        node.inherited = source_->inherited;
        node.is_inline = source_->is_inline;
        node.child_position = source_->child_position;
        node.position = source_->position;
        node.source = source_->source;
    }
    node.class_name = class_name;
    node.name = name;
    node.properties.reserve(properties.size());
    for (const EditedProperty& property : properties) {
        platform::Position position;
        // Looked up by source index, not by present place: with the first property removed, the
        // second stands at 0 but still takes the position of source property 1.
        if (property.source_index) {
            position = source_->properties[*property.source_index].position;
        }
        node.properties.emplace_back(property.name, property.value, position);
    }
    node.children.reserve(children.size());
    for (const auto& child : children) {
        node.children.push_back(child->tree());
    }
    return node;
}

}  // namespace form_editing
