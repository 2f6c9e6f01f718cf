#pragma once

#include "objects/class_registry.h"

// The program's window classes, by name: the classes its descriptions load into. The build
// checks each description against its class here (formcheck, see app/CMakeLists.txt), so a
// new window class is added to this list.
const platform::ClassRegistry& window_classes();
