#pragma once

#include <iosfwd>
#include <memory>

#include "description/tree.h"
#include "objects/class_info.h"

namespace formview {

// The class a description's root is shown as: a plain form under the root's own class name,
// publishing a stand-in for every handler the description names. A stand-in prints the
// handler's and the sender's names on `out`, "Button1Click(Button1)", so that a preview can
// be clicked through; `out` must outlive the class. Throws platform::FormError at the root
// when its class is a control, not a form.
//
// A program's formview (built with its units, cmake/FormWindows.cmake) knows its window
// classes: a description of one is first checked against it as formcheck checks it, so that
// a handler the class does not publish fails here as it fails the build, and a root class it
// does not know fails with a near name suggested. The plain formview knows none, and shows any
// form class it is given. The editor shows a form of a known class as edited without the
// check against it (RootCheck::None): a component deleted from a field that binds it is said
// in its panel, and the form shows without it.
enum class RootCheck { AsBuilt, None };
std::unique_ptr<platform::ClassInfo> make_preview_class(const platform::Node& tree,
                                                        std::ostream& out,
                                                        RootCheck check = RootCheck::AsBuilt);

}  // namespace formview
