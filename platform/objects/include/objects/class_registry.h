#pragma once

#include <initializer_list>
#include <string_view>
#include <vector>

#include "objects/class_info.h"

namespace platform {

// The classes a description may name, looked up by name (case-insensitively). Built from an
// explicit list, so that registration does not depend on which object files the linker keeps.
class ClassRegistry {
public:
    ClassRegistry() = default;
    ClassRegistry(std::initializer_list<const ClassInfo*> classes);

    // Throws ComponentError when a class of the same name is registered already.
    void add(const ClassInfo& info);
    // Null when no class of that name is registered.
    const ClassInfo* find(std::string_view name) const;
    const std::vector<const ClassInfo*>& classes() const { return classes_; }

private:
    std::vector<const ClassInfo*> classes_;
};

}  // namespace platform
