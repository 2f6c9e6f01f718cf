/*
 * Implements ownership between components: an owner lists the components it owns, deletes them in
 * its destructor, and indexes the named ones for lookup. The list, the name index and each
 * component's owner pointer must agree, so insertion, removal and renaming update them together.
 * Names are unique within one owner, though any number of components may be unnamed, because empty
 * names never enter the index.
 */
#include "objects/component.h"

#include <algorithm>

#include "objects/class_builder.h"

namespace platform {

const ClassInfo& TComponent::static_class()
{
    // Built on the first call, which also builds the parent's description first, so the order in
    // which classes are used does not matter.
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
    // The list is read afresh on each pass, since deleting one component may remove others from
    // it.
    while (!components_.empty()) {
        delete components_.back();  // its destructor removes it from components_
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
        // Finding the component itself is no conflict, so setting its current name again succeeds.
        if (other && other != this) {
            throw ComponentError(AnsiString("a component named '" + name + "' already exists in '" +
                                            owner_->GetName() + "'"));
        }
    }
    // This must come before name_ changes, because forget_name looks up the index entry by the old
    // name.
    if (owner_) {
        owner_->forget_name(this);
    }
    name_ = name;
    if (owner_ && !name_.empty()) {
        owner_->by_name_.emplace(name_, this);
    }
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
    auto it = by_name_.find(name);
    return it != by_name_.end() ? it->second : nullptr;
}

void TComponent::InsertComponent(TComponent* component)
{
    if (component->owner_ == this) {
        return;
    }
    // Checked before the component leaves its former owner, so a name conflict throws with both
    // owners unchanged.
    if (!component->name_.empty() && FindComponent(component->name_)) {
        throw ComponentError(AnsiString("a component named '" + component->name_ +
                                        "' already exists in '" + name_ + "'"));
    }
    if (component->owner_) {
        component->owner_->RemoveComponent(component);
    }
    components_.push_back(component);
    component->owner_ = this;
    if (!component->name_.empty()) {
        by_name_.emplace(component->name_, component);
    }
}

void TComponent::RemoveComponent(TComponent* component)
{
    // From the back: the destructor removes the last-added first.
    auto it = std::find(components_.rbegin(), components_.rend(), component);
    if (it != components_.rend()) {
        // A reverse iterator's base() is one place past its element, hence the step: for index 2,
        // it.base() is index 3 and std::next(it).base() is index 2.
        components_.erase(std::next(it).base());
        forget_name(component);
        component->owner_ = nullptr;
    }
}

void TComponent::forget_name(TComponent* component)
{
    auto it = by_name_.find(component->name_);
    // The entry is erased only if it belongs to this component, so another one's entry under that
    // name stays.
    if (it != by_name_.end() && it->second == component) {
        by_name_.erase(it);
    }
}

// The base class keeps no parent, so the argument is ignored.
void TComponent::SetParentComponent(TComponent*) {}

}  // namespace platform
