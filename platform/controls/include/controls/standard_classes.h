#pragma once

#include "objects/class_registry.h"

namespace platform {

// The component classes a form description may create by name: TButton and TLabel.
const ClassRegistry& standard_classes();

}  // namespace platform
