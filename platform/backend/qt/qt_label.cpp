/*
 * Makes a label's widget, then applies its starting bounds and visibility.
 */
#include "qt_label.h"

namespace platform::qt {

QtLabel::QtLabel(QWidget& parent, const BackendWidget& parent_look, const NativeWindowState& state)
    : QtWindow(new LabelWidget(parent, parent_look), state)
{
    // Bounds go first, so that a visible label is shown already in place.
    QtWindow::set_bounds(state.bounds);
    QtWindow::set_visible(state.visible);
}

}  // namespace platform::qt
