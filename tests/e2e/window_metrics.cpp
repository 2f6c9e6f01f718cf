// For the end-to-end tests under Wine: where a form's client area lies inside its outer
// rectangle at the screen's resolution, as the system computes it for the form's style.
// Prints "LEFT TOP RIGHT BOTTOM", the frame's thickness on each side, in pixels.
#include <cstdio>

#include <windows.h>

int main()
{
    // The program is aware of the resolution (its manifest), so this must be too, or a
    // system that scales unaware programs would answer for 96 pixels per inch.
    SetProcessDPIAware();
    RECT rect{0, 0, 0, 0};
    if (!AdjustWindowRectEx(&rect, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, FALSE, 0)) {
        std::fprintf(stderr, "window_metrics: AdjustWindowRectEx failed (error %lu)\n",
                     GetLastError());
        return 1;
    }
    std::printf("%ld %ld %ld %ld\n", -rect.left, -rect.top, rect.right, rect.bottom);
    return 0;
}
