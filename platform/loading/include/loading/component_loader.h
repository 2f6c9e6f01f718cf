#pragma once

#include "objects/class_registry.h"
#include "objects/component.h"
#include "description/tree.h"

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
void load_component(TComponent& root, const Node& tree, const ClassRegistry& classes);

}  // namespace platform
