/*
 * Resolves a dotted name one part at a time, moving through the declared classes and, when an
 * object is given, through the live objects alongside them.
 */
#include "loading/property_path.h"

#include "objects/object.h"

namespace platform {

PropertyPath find_property_path(const ClassInfo& c, std::string_view name, TObject* object)
{
    const ClassInfo* holder_class = &c;
    TObject* holder = object;
    while (true) {
        const std::size_t dot = name.find('.');
        // For "Font.Height" the first pass looks up "Font"; without a dot, substr takes the whole
        // rest.
        const PropertyInfo* info = holder_class->find_property(name.substr(0, dot));
        if (!info) {
            return {};
        }
        if (dot == std::string_view::npos) {
            return {info, holder};
        }
        if (info->kind != PropertyKind::Object) {
            return {};
        }
        holder_class = &info->object_class();
        if (holder) {
            holder = info->get_object(*holder);
        }
        name = name.substr(dot + 1);
    }
}

}  // namespace platform
