/*
 * Keeps a tree of components in which an owner lists the components it owns and deletes them along
 * with itself. InsertComponent and RemoveComponent change the list and the component's owner
 * pointer together, so the two agree. A name must be a plain identifier, or empty for none, and
 * may not clash with another name under the same owner.
 */
#include "platform/classes/component.h"

#include <algorithm>

#include "platform/classes/class_builder.h"

namespace platform {

const ClassInfo& TComponent::static_class()
{
    static const ClassInfo info("TComponent", &TPersistent::static_class(), {}, {}, {}, {});
    return info;
}

TComponent::TComponent(TComponent* owner)
{
    if (owner) {
        owner->InsertComponent(this);
    }
}

TComponent::~TComponent()
{
    release_weak_refs();
    // The list shrinks during the loop, so it is read afresh each turn instead of iterated. The
    // component added last goes first.
    while (!components_.empty()) {
        delete components_.back();  // its destructor removes it from components_
    }
    if (owner_) {
        owner_->RemoveComponent(this);
    }
}

bool TComponent::is_valid_name(std::string_view name)
{
    auto letter = [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
    };
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    // An empty name is valid: a component may stay unnamed.
    if (name.empty()) {
        return true;
    }
    // "Button_1" passes; "1Button" fails on its first character, and "My Button" on the space.
    return letter(name[0]) &&
           std::all_of(name.begin() + 1, name.end(), [&](char c) { return letter(c) || digit(c); });
}

void TComponent::SetName(const std::string& name)
{
    if (!is_valid_name(name)) {
        throw ComponentError(AnsiString("'" + name + "' is not a valid component name"));
    }
    if (owner_ && !name.empty()) {
        TComponent* other = owner_->FindComponent(name);
        // Finding this component itself is no clash, so setting the name it already has succeeds.
        if (other && other != this) {
            throw ComponentError(AnsiString("a component named '" + name + "' already exists in '" +
                                            owner_->GetName() + "'"));
        }
    }
    name_ = name;
}

TComponent* TComponent::Components(int index) const
{
    if (index < 0 || index >= ComponentCount()) {
        throw ComponentError(AnsiString("component index " + std::to_string(index) +
                                        " out of range (count " + std::to_string(ComponentCount()) +
                                        ")"));
    }
    return components_[static_cast<std::size_t>(index)];
}

TComponent* TComponent::FindComponent(std::string_view name) const
{
    if (name.empty()) {
        return nullptr;
    }
    for (TComponent* c : components_) {
        if (same_identifier(c->name_, name)) {
            return c;
        }
    }
    return nullptr;
}

void TComponent::InsertComponent(TComponent* component)
{
    // Without this test a named component inserted again under its own owner would clash with
    // itself below.
    if (component->owner_ == this) {
        return;
    }
    // Checked before the old owner lets go, so a refused insertion leaves the component where it
    // was.
    if (!component->name_.empty() && FindComponent(component->name_)) {
        throw ComponentError(AnsiString("a component named '" + component->name_ +
                                        "' already exists in '" + name_ + "'"));
    }
    if (component->owner_) {
        component->owner_->RemoveComponent(component);
    }
    components_.push_back(component);
    component->owner_ = this;
}

void TComponent::RemoveComponent(TComponent* component)
{
    // A component that is not in the list is ignored, and its owner pointer stays as it is. The
    // component is only detached here, not deleted.
    auto it = std::find(components_.begin(), components_.end(), component);
    if (it != components_.end()) {
        components_.erase(it);
        component->owner_ = nullptr;
    }
}

void TComponent::SetParentComponent(TComponent*) {}

}  // namespace platform
