#pragma once

#include "controls/native_window.h"

namespace platform {

// Static text, on one line from its top-left corner, in its font's colour over whatever is
// behind it: it has no colour of its own, takes no focus and lets clicks through to what it
// covers.
class NativeLabel : public NativeWindow {};

}  // namespace platform
