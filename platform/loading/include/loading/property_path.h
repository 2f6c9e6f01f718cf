#pragma once

#include <string_view>

#include "objects/class_info.h"

namespace platform {

// Where a property name of a description leads.
struct PropertyPath {
    const PropertyInfo* property = nullptr;
    // The object that holds `property` (c's Font for "Font.Height"), when the walk started
    // from an object; null when it did not, or when an object property on the way is null.
    TObject* holder = nullptr;
};

// The published property `name` reaches from class `c`: a plain name is one of c's own or
// inherited properties; a dotted one goes through object properties, "Font.Height" being
// Height of the class Font is declared as. Names compare ignoring case. `property` is null
// when a part is not published, or a part before the last is not an object property.
// `object`, when given, is of class `c` and is walked along to find the holder. The loader
// and its check both walk names this way, so they reach the same property.
PropertyPath find_property_path(const ClassInfo& c, std::string_view name,
                                TObject* object = nullptr);

}  // namespace platform
