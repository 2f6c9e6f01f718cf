#pragma once

#include <string>

#include "controls/form.h"

namespace formview {

// What formview asks of Qt itself, beneath the controls: windows drawn at a scale or off
// screen, and a picture of one. The first two are called before the application object is
// made, as the toolkit reads them when it starts.

// Makes the toolkit draw windows at `scale` times their size.
void draw_at_scale(double scale);
// Makes the toolkit draw windows off screen: no display is needed.
void draw_off_screen();

// Writes a PNG of the client area of `form`, which is shown, as the toolkit draws it: at the
// scale it draws at, so twice the client size at a scale of 2. Throws
// tools::DescriptionFileError naming `path` when the picture cannot be made or written.
void save_client_area(const platform::TForm& form, const std::string& path);

}  // namespace formview
