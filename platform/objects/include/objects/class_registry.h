#pragma once

#include <initializer_list>
#include <string_view>
#include <vector>

#include "objects/class_info.h"

namespace platform {

// The classes a description may name, looked up by name (case-insensitively).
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

// The program's classes that descriptions may name: every class marked LOADABLE_CLASS in an
// object file the program links. Filled before main() runs; read-only after.
const ClassRegistry& loadable_classes();

// What LOADABLE_CLASS expands to: adds the class to loadable_classes() as the program starts.
// A name registered twice ends the program at start with the registry's error.
class LoadableClass {
public:
    explicit LoadableClass(const ClassInfo& info);
};

}  // namespace platform

// Marks a class as loadable by name, in the source that defines it (one line at namespace
// scope):
//   LOADABLE_CLASS(TButton);
// The line takes effect only when its object file is linked in whole: the build links the
// layer's controls whole, and compiles a program's units and control classes into the program
// itself (cmake/FormWindows.cmake), so no class is dropped by the linker for being unused.
#define LOADABLE_CLASS(Class)                                                      \
    [[maybe_unused]] static const ::platform::LoadableClass loadable_class_##Class \
    {                                                                              \
        Class::static_class()                                                      \
    }
