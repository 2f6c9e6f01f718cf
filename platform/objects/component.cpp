/*
 * Keeps the owner tree of components and, for each owner, an index of its named children. A
 * component is in its owner's list exactly while its owner_ points there, and in the index only
 * while it also has a name. Insertion, removal and renaming update these together, and destruction
 * relies on removal to empty the list.
 */
#include "objects/component.h"

#include <algorithm>

#include "objects/class_builder.h"
#include "rtl/identifier.h"

namespace platform {

const ClassInfo& TComponent::static_class()
{
    static const ClassInfo info("TComponent", &TPersistent::static_class(), {}, {}, {}, {});
    return info;
}

TComponent::TComponent(TComponent* owner)
{
    if (owner) {
        // name_ is still empty here, so the insertion skips the duplicate check and the index;
        // SetName indexes the component later.
        owner->InsertComponent(this);
    }
    ++live_count_;  // counted once constructed: a throw above runs no destructor
}

TComponent::~TComponent()
{
    release_weak_refs();
    // Ends only because each deleted child calls RemoveComponent on this object, which shortens
    // the list.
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

// Both checks come before any change, so a throw leaves the old name and its index entry intact.
void TComponent::SetName(const std::string& name)
{
    if (!is_valid_name(name)) {
        throw ComponentError(AnsiString("'" + name + "' is not a valid component name"));
    }
    if (owner_ && !name.empty()) {
        TComponent* other = owner_->FindComponent(name);
        // Lookup ignores case, so renaming Edit1 to EDIT1 finds the component itself, which is no
        // clash.
        if (other && other != this) {
            throw ComponentError(AnsiString("a component named '" + name + "' already exists in '" +
                                            owner_->GetName() + "'"));
        }
    }
    // The owner's index reads name_, so the name changes while this is out of it.
    if (owner_) {
        owner_->owned_->names.erase(this);
    }
    name_ = name;
    if (owner_ && !name_.empty()) {
        owner_->owned_->names.insert(this);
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
    return owned_->names.find(name);
}

void TComponent::InsertComponent(TComponent* component)
{
    if (component->owner_ == this) {
        return;
    }
    // Checked before the component leaves its current owner, so a clash leaves it where it was.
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
        owned_->names.insert(component);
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
        // A reverse iterator's base() is one place further on, hence the step: for the last of
        // three, it.base() is index 3 and next(it).base() is index 2.
        components.erase(std::next(it).base());
        owned_->names.erase(component);
        component->owner_ = nullptr;
    }
}

void TComponent::SetParentComponent(TComponent*) {}

}  // namespace platform
