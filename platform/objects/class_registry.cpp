#include "objects/class_registry.h"

#include "objects/component.h"
#include "rtl/identifier.h"

namespace platform {

ClassRegistry::ClassRegistry(std::initializer_list<const ClassInfo*> classes)
{
    for (const ClassInfo* info : classes) {
        add(*info);
    }
}

void ClassRegistry::add(const ClassInfo& info)
{
    // Names differing only in case count as the same class here.
    if (find(info.name())) {
        throw ComponentError(AnsiString("class '" + info.name() + "' is registered twice"));
    }
    classes_.push_back(&info);
}

const ClassInfo* ClassRegistry::find(std::string_view name) const
{
    for (const ClassInfo* info : classes_) {
        if (same_identifier(info->name(), name)) {
            return info;
        }
    }
    return nullptr;
}

namespace {

// Made on first use, so that registrations from any object file's static initialisation
// find it constructed whatever order the linker put the files in.
ClassRegistry& program_registry()
{
    static ClassRegistry registry;
    return registry;
}

}  // namespace

const ClassRegistry& loadable_classes()
{
    return program_registry();
}

LoadableClass::LoadableClass(const ClassInfo& info)
{
    program_registry().add(info);
}

}  // namespace platform
