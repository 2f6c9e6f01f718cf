#pragma once

#include <cstdio>
#include <exception>
#include <utility>

namespace platform::qt {

// Every call Qt makes into this backend (virtual event handlers, signal handlers, event
// filters) runs its body through here. Qt is not exception safe, so nothing may unwind
// through its frames: an exception that gets this far is reported on stderr and dropped,
// and the event is finished as if the body had returned. The controls promise their
// callbacks do not throw; this is the backstop, not the error path.
template <typename Body>
void call_from_toolkit(const char* where, Body&& body) noexcept
{
    try {
        std::forward<Body>(body)();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "platform: exception dropped in %s: %s\n", where, e.what());
    } catch (...) {
        std::fprintf(stderr, "platform: exception dropped in %s: not a std::exception\n", where);
    }
}

}  // namespace platform::qt
