#include "objects/component.h"

#include <algorithm>

#include "objects/class_builder.h"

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
    ++live_count_;  // counted once constructed: a throw above runs no destructor
}

TComponent::~TComponent()
{
    release_weak_refs();
    while (owned_ && !owned_->components.empty()) {
        delete owned_->components.back();  // its destructor removes it from the list
    }
    if (owner_) {
        owner_->RemoveComponent(this);
    }
    --live_count_;
}

bool TComponent::is_valid_name(std::string_view name)
{
    return name.empty() || is_identifier(name);
}

void TComponent::SetName(const std::string& name)
{
    if (!is_valid_name(name)) {
        throw ComponentError(AnsiString("'" + name + "' is not a valid component name"));
    }
    if (owner_ && !name.empty()) {
        TComponent* other = owner_->FindComponent(name);
        if (other && other != this) {
            throw ComponentError(AnsiString("a component named '" + name + "' already exists in '" +
                                            owner_->GetName() + "'"));
        }
    }
    if (owner_) {
        owner_->forget_name(this);
    }
    name_ = name;
    if (owner_ && !name_.empty()) {
        owner_->owned_->by_name.emplace(name_, this);
    }
}

TComponent* TComponent::Components(int index) const
{
    if (index < 0 || index >= ComponentCount()) {
        throw ComponentError(AnsiString("component index " + std::to_string(index) +
                                        " out of range (count " + std::to_string(ComponentCount()) +
                                        ")"));
    }
    return owned_->components[static_cast<std::size_t>(index)];
}

TComponent* TComponent::FindComponent(std::string_view name) const
{
    if (name.empty() || !owned_) {
        return nullptr;
    }
    auto it = owned_->by_name.find(name);
    return it != owned_->by_name.end() ? it->second : nullptr;
}

void TComponent::InsertComponent(TComponent* component)
{
    if (component->owner_ == this) {
        return;
    }
    if (!component->name_.empty() && FindComponent(component->name_)) {
        throw ComponentError(AnsiString("a component named '" + component->name_ +
                                        "' already exists in '" + name_ + "'"));
    }
    if (component->owner_) {
        component->owner_->RemoveComponent(component);
    }
    if (!owned_) {
        owned_ = std::make_unique<Owned>();
    }
    owned_->components.push_back(component);
    component->owner_ = this;
    if (!component->name_.empty()) {
        owned_->by_name.emplace(component->name_, component);
    }
}

void TComponent::RemoveComponent(TComponent* component)
{
    if (!owned_) {
        return;
    }
    // From the back: the destructor removes the last-added first.
    auto& components = owned_->components;
    auto it = std::find(components.rbegin(), components.rend(), component);
    if (it != components.rend()) {
        components.erase(std::next(it).base());
        forget_name(component);
        component->owner_ = nullptr;
    }
}

void TComponent::forget_name(TComponent* component)
{
    auto it = owned_->by_name.find(component->name_);
    if (it != owned_->by_name.end() && it->second == component) {
        owned_->by_name.erase(it);
    }
}

void TComponent::SetParentComponent(TComponent*) {}

}  // namespace platform
