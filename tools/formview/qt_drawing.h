#pragma once

#include <string>

#include "controls/form.h"

namespace formview {

// What formview asks of Qt itself, beneath the controls: windows drawn at a scale or off
// screen, and a picture of one. The first two take effect when the application object is
// made, as the toolkit reads them when it starts.

// Makes the toolkit draw windows at `scale` times their size.
void draw_at_scale(double scale);

// While it lives, the toolkit started draws windows off screen, so that no display is
// needed, and frames none of them, as an X server without a window manager does: a form's
// client area is its outer rectangle, as the program's own window has it there. Made
// before the application object and kept until it is made.
class OffScreenDrawing {
public:
    OffScreenDrawing();
    ~OffScreenDrawing();
    OffScreenDrawing(const OffScreenDrawing&) = delete;
    OffScreenDrawing& operator=(const OffScreenDrawing&) = delete;

private:
    int settings_ = -1;  // the off-screen platform's settings, which the toolkit reads
};

// Shows `form`, not shown yet and the only form there is, and writes a PNG of its client
// area as the toolkit draws it: at the scale it draws at, so twice the client size at a
// scale of 2. Throws tools::DescriptionFileError naming `path` when the window is too large
// to draw or the picture cannot be written.
void save_client_area(platform::TForm& form, const std::string& path);

}  // namespace formview
