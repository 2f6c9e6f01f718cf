#pragma once

#include <cstdio>
#include <exception>
#include <utility>

#include "platform/backend/win32/win32_api.h"

namespace platform::win32 {

// Every call a window procedure makes into the controls runs through here. The system's
// frames between DispatchMessage and the procedure know nothing of C++ exceptions, so none
// may unwind through them: one that gets this far is reported (stderr and the debugger) and
// dropped, and the message is finished as if the call had returned. The controls promise
// their callbacks do not throw; this is the backstop, not the error path.
template <typename Body>
void call_from_system(const char* where, Body&& body) noexcept
{
    char report[512];
    try {
        std::forward<Body>(body)();
        return;
    } catch (const std::exception& e) {
        std::snprintf(report, sizeof report, "platform: exception dropped in %s: %s\n", where,
                      e.what());
    } catch (...) {
        std::snprintf(report, sizeof report,
                      "platform: exception dropped in %s: not a std::exception\n", where);
    }
    OutputDebugStringA(report);
    std::fputs(report, stderr);
}

}  // namespace platform::win32
