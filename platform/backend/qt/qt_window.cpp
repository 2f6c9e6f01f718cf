#include "qt_window.h"

#include "qt_native_window.h"

namespace platform::qt {

// Every window of this backend is a QtWidgetOwner.
QtWidgetOwner& qt_window(NativeWindow& window)
{
    return dynamic_cast<QtWidgetOwner&>(window);
}

QWidget* widget_of(const NativeWindow& window)
{
    const auto* owner = dynamic_cast<const QtWidgetOwner*>(&window);
    return owner ? owner->widget() : nullptr;
}

}  // namespace platform::qt
