#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "objects/name_index.h"
#include "objects/object.h"
#include "rtl/exception.h"

namespace platform {

// A component has an owner, which destroys it, and a name unique among its owner's
// components. The owner tree is the ownership of the whole program: the application owns
// the windows, a window owns the components its description creates.
class TComponent : public TPersistent {
public:
    // Inserts the new component into `owner`'s list; null makes it unowned.
    explicit TComponent(TComponent* owner);
    // Deletes every owned component, last-added first. A component deleted directly first
    // leaves its owner's list, so the owner does not delete it again.
    ~TComponent() override;

    static const ClassInfo& static_class();
    const ClassInfo& ClassType() const override { return static_class(); }

    TComponent* Owner() const { return owner_; }
    const std::string& GetName() const { return name_; }
    // Throws ComponentError when `name` is not an identifier (empty is allowed) or another
    // component of the same owner has it already.
    void SetName(const std::string& name);

    int ComponentCount() const { return owned_ ? static_cast<int>(owned_->components.size()) : 0; }
    TComponent* Components(int index) const;
    // Case-insensitive, by hash; null when there is none. An empty name finds nothing.
    TComponent* FindComponent(std::string_view name) const;

    // Moves ownership: the component leaves its current owner first.
    void InsertComponent(TComponent* component);
    void RemoveComponent(TComponent* component);

    // What a description nests this component in, for components that have a visual
    // parent; the loader sets it and the writer reads it. Default: none.
    virtual void SetParentComponent(TComponent* parent);
    virtual TComponent* GetParentComponent() const { return nullptr; }
    // Called once the whole description this component belongs to has loaded.
    virtual void Loaded() {}
    // True while a description loads into this component, until just before Loaded(): its
    // properties and children arrive one at a time, and work that depends on all of them
    // (the tab chain of many children, say) can wait for Loaded(). The loader sets it.
    bool is_loading() const { return loading_; }
    void set_loading(bool loading) { loading_ = loading; }

    static bool is_valid_name(std::string_view name);

    // How many components exist now, of every class: what a leak check counts.
    static long live_count() { return live_count_; }

private:
    inline static long live_count_ = 0;  // components live on the GUI thread only

    // The components this one owns.
    struct Owned {
        std::vector<TComponent*> components;
        // The named ones among them, by name.
        NameIndex names;
    };

    bool loading_ = false;  // first: it fits beside TObject's last member
    TComponent* owner_ = nullptr;
    std::string name_;
    // Made when the first component is inserted: most components own none, and the list and
    // its index would be most of their size.
    std::unique_ptr<Owned> owned_;
};

// A component operation that cannot be done: an invalid or duplicate name, an index out of
// range.
class ComponentError : public Exception {
public:
    using Exception::Exception;
};

}  // namespace platform
