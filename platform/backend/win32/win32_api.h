#pragma once

// The system's API as every file of this backend sees it: no min/max macros to clash with
// the standard library, none of the rarely used parts.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
