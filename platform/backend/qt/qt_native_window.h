#pragma once

#include <QWidget>

#include "controls/native_window.h"

namespace platform::qt {

// The Qt widget behind `window`, which must come from this backend's factory. The window
// owns the widget; callers only look at it or send it events (the backend's tests do). Null
// once the widget is gone, which happens when Qt deleted it with its parent widget.
QWidget* widget_of(const NativeWindow& window);

}  // namespace platform::qt
