#include "controls/work_area_fit.h"

#include <algorithm>

namespace platform {

namespace {

struct Span {
    int start;
    int length;
};

// Each axis on its own: moving along one never helps the other, so the two least moves
// together are the least move.
Span fit_span(Span window, Span area)
{
    const int length = std::min(window.length, area.length);
    const int start = std::clamp(window.start, area.start, area.start + area.length - length);
    return {start, length};
}

}  // namespace

NativeRect fit_in_work_area(const NativeRect& window, const NativeRect& area)
{
    if (area.width <= 0 || area.height <= 0) {
        return window;
    }
    const Span x = fit_span({window.left, window.width}, {area.left, area.width});
    const Span y = fit_span({window.top, window.height}, {area.top, area.height});
    return {x.start, y.start, x.length, y.length};
}

}  // namespace platform
