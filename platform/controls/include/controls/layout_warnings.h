#pragma once

#include <string>
#include <vector>

#include "description/location.h"
#include "description/tree.h"
#include "objects/class_registry.h"

namespace platform {

// A layout a description may give, and that loads, but that no user wants to see.
struct LayoutWarning {
    Location where;
    std::string message;
};

// What of the layout of `tree` (a description that loads into `root_class`, as check_component
// has found) is likely a mistake, read from the description alone with each class's default
// for a size it leaves out:
//  - a form too small to show its title: narrower than its frame's buttons and caption take,
//    or lower than a title bar (estimated at 96 pixels per inch);
//  - a control wholly outside its parent: left of or above it, or at or past its right or
//    bottom edge, the parent's size taken whole (a form's frame not taken off, so that no
//    control that shows is reported).
// A label sized to its text counts as the point at its Left and Top. Empty when nothing is.
std::vector<LayoutWarning> layout_warnings(const ClassInfo& root_class, const Node& tree,
                                           const ClassRegistry& classes);

}  // namespace platform
