#pragma once

#include <QAccessibleInterface>
#include <QWidget>

#include "controls/native_window.h"

namespace platform::qt {

// The Qt widget behind `window`, which must come from this backend's factory. The window
// owns the widget; callers only look at it or send it events (the backend's tests do). Null
// once the widget is gone, which happens when Qt deleted it with its parent widget.
QWidget* widget_of(const NativeWindow& window);

// The accessibility factory for forms (a QAccessible::InterfaceFactory): a form's
// interface, or null for any other object.
QAccessibleInterface* form_accessible(const QString& class_name, QObject* object);

}  // namespace platform::qt
