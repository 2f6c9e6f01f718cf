/*
 * Creates labels as children of their parent window's widget, handing them back to the caller as
 * owned NativeLabel objects.
 */
#include "qt_label.h"

#include "qt_factory.h"

namespace platform::qt {

QtLabel::QtLabel(QWidget& parent, const NativeWindowState& state)
    : QtWindow(new LabelWidget(parent), state)
{
    // Placed before being shown, so a visible label never appears at Qt's default geometry.
    QtWindow::set_bounds(state.bounds);
    QtWindow::set_visible(state.visible);
}

std::unique_ptr<NativeLabel> QtFactory::create_label(NativeWindow& parent,
                                                     const NativeWindowState& state)
{
    return std::make_unique<QtLabel>(*qt_window(parent).widget(), state);
}

}  // namespace platform::qt
