#pragma once

#include <memory>
#include <string>

#include "objects/class_info.h"

namespace platform {

// Root of every class the layer knows at run time. Each class answers its ClassInfo through
// the virtual ClassType(); static_class() gives it without an object.
class TObject {
public:
    TObject() = default;
    TObject(const TObject&) = delete;
    TObject& operator=(const TObject&) = delete;
    virtual ~TObject() = default;

    static const ClassInfo& static_class();
    virtual const ClassInfo& ClassType() const { return static_class(); }
    const std::string& ClassName() const { return ClassType().name(); }
    bool InheritsFrom(const ClassInfo& ancestor) const
    {
        return ClassType().is_derived_from(ancestor);
    }

protected:
    // Expires every WeakRef to this object. Destructors of classes whose destruction calls
    // out (into a toolkit, say) call it first, so nothing sees the half-destroyed object
    // as alive.
    void release_weak_refs()
    {
        alive_.reset();
        weak_refs_released_ = true;
    }

private:
    template <class T>
    friend class WeakRef;
    // What a new WeakRef watches: made for the first one, as most objects never get one;
    // nothing once the object's weak references are released, so that one made then is
    // expired from the start.
    std::weak_ptr<char> watch()
    {
        if (!alive_ && !weak_refs_released_) {
            alive_ = std::make_shared<char>();
        }
        return alive_;
    }

    // Expires when the object is destroyed; WeakRef watches it.
    std::shared_ptr<char> alive_;
    bool weak_refs_released_ = false;
};

// A pointer that becomes null when its object is destroyed. For code that calls out (a
// handler, a nested loop) and must not touch the object afterwards if it died meanwhile.
template <class T>
class WeakRef {
public:
    WeakRef() = default;
    explicit WeakRef(T* object) : object_(object)
    {
        if (object) {
            alive_ = object->watch();
        }
    }

    T* get() const { return alive_.expired() ? nullptr : object_; }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const { return get(); }

private:
    T* object_ = nullptr;
    std::weak_ptr<char> alive_;
};

class TPersistent : public TObject {
public:
    static const ClassInfo& static_class();
    const ClassInfo& ClassType() const override { return static_class(); }
};

}  // namespace platform
