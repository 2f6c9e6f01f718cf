#pragma once

#include <string_view>

#include "description/tree.h"
#include "objects/class_registry.h"
#include "objects/component.h"

namespace platform {

// Turns a description into live components under `root`, which stands for the tree's root
// node and must be of the class it names:
//  - each child node becomes a component of its registered class, owned by `root`, nested
//    through SetParentComponent as the tree nests it;
//  - properties are set through the published tables (dotted names reach into object
//    properties such as Font);
//  - events bind to the published methods of `root`'s class, by name;
//  - published fields of `root`'s class are filled by component name, and each must find a
//    component of its class;
//  - every new component and `root` are loading (is_loading()) until the load ends; then
//    Loaded() is called on every new component, then on `root`.
// Any failure throws FormError naming the component, the property and the location in the
// source, after deleting every component the load created and clearing the fields it set.
// Names near a misspelt class, property, identifier, handler or field are suggested in the
// message ("did you mean 'Caption'?").
void load_component(TComponent& root, const Node& tree, const ClassRegistry& classes);
// As above, and lets go of the tree as it goes: each component's properties once they are
// set, the rest before the first Loaded() call, so that a large description is not in
// memory along with the windows a form makes as it is loaded.
void load_component(TComponent& root, Node&& tree, const ClassRegistry& classes);

// Checks a description against the class tables alone, as load_component would load it into
// a root of class `root_class`, and makes nothing: no component, no native window, no setter
// called. It is the loader's own walk with the live work left out, so it throws the FormError
// that load_component would throw, with the same kind, location and message, and returns
// where the load would succeed. What only objects can tell it does not see: a setter that
// throws, or an object property (Font) that an object holds as null.
void check_component(const ClassInfo& root_class, const Node& tree, const ClassRegistry& classes);

// The class `name` from `classes`, for a description `tree` to load into. Throws FormError
// (UnknownClass, at the root) when it is not registered, suggesting a near name and saying
// how a class is registered.
const ClassInfo& find_root_class(std::string_view name, const Node& tree,
                                 const ClassRegistry& classes);

// Checks one property of `component`, a component of class `component_class` in a
// description whose root is of class `root_class` (whose published methods its handlers
// must name), as load_component would set it: throws the FormError load_component would
// throw for it, located in `source` at the property's positions, and sets nothing.
void check_property(const ClassInfo& root_class, const ClassInfo& component_class,
                    const Node& component, const Property& property, const SourceName& source);

}  // namespace platform
