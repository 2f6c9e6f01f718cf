#pragma once

#include "rtl/exception.h"

namespace platform {

// A control used in a way it cannot be: showing a window modally twice at once, focusing a
// hidden control, running an application without a main window.
class ControlError : public Exception {
public:
    using Exception::Exception;
};

}  // namespace platform
