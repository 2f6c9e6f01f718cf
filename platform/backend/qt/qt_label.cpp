#include "qt_label.h"

#include "qt_factory.h"

namespace platform::qt {

QtLabel::QtLabel(QWidget& parent, const BackendWidget& parent_look, const NativeWindowState& state)
    : QtWindow(new LabelWidget(parent, parent_look), state)
{
    QtWindow::set_bounds(state.bounds);
    QtWindow::set_visible(state.visible);
}

std::unique_ptr<NativeLabel> QtFactory::create_label(NativeWindow& parent,
                                                     const NativeWindowState& state)
{
    QtWidgetOwner& on = qt_window(parent);
    return std::make_unique<QtLabel>(*on.widget(), *on.backend_widget(), state);
}

}  // namespace platform::qt
