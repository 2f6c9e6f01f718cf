#pragma once

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>
#include <string>

#include "controls/native_window.h"

namespace platform::qt {

// The layer's values as Qt's and back. Text is converted from its own code page.
QString to_qstring(const AnsiString& text);
std::string to_utf8(const QString& text);
QColor to_qcolor(NativeColor color);
// A face the system lacks ("MS Sans Serif" on Linux) becomes the system's sans-serif at the
// same size.
QFont to_qfont(const NativeFont& font);
NativeRect to_native(const QRect& rect);

}  // namespace platform::qt
