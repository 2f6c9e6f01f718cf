#pragma once

#include "description/tree.h"
#include "objects/component.h"

namespace platform {

// The description of `root` and the components it owns, from the published tables that
// loading uses: properties whose values are stored (those that differ from their defaults,
// or that say so), events bound to `root`'s methods by method name, and the owned
// components nested as GetParentComponent nests them. Loading the result into a fresh
// object of the same class rebuilds the same tree.
Node describe_component(const TComponent& root);

}  // namespace platform
