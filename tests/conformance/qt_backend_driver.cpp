// The conformance suite's driver for the Qt backend on the offscreen platform: input goes
// in through the form's QWindow, as the window system would deliver it.
#include <QAccessible>
#include <QCoreApplication>
#include <QImage>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include "backend_driver.h"
#include "qt_native_window.h"

namespace {

using platform::qt::widget_of;

class QtBackendDriver final : public BackendDriver {
public:
    // Deferred deletions too: outside an event loop Qt delivers them only when asked.
    void settle() override
    {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    bool wait_for(const std::function<bool()>& condition) override
    {
        const bool held = QTest::qWaitFor(condition, 10000);
        settle();
        return held;
    }

    void post(std::function<void()> task) override { QTimer::singleShot(0, std::move(task)); }

    void click(platform::NativeWindow& window) override
    {
        const QWidget* widget = widget_of(window);
        const QWidget* top = widget->window();
        const QPoint middle = widget->mapTo(top, widget->rect().center());
        QTest::mouseClick(top->windowHandle(), Qt::LeftButton, Qt::NoModifier, middle);
        QCoreApplication::processEvents();
    }

    void press(platform::NativeForm& form, Key key) override
    {
        static constexpr Qt::Key keys[] = {Qt::Key_Space, Qt::Key_Return, Qt::Key_Tab,
                                           Qt::Key_Backtab, Qt::Key_A};
        const Qt::KeyboardModifiers modifiers =
            key == Key::ShiftTab ? Qt::ShiftModifier : Qt::NoModifier;
        QTest::keyClick(widget_of(form)->windowHandle(), keys[static_cast<int>(key)], modifiers);
        QCoreApplication::processEvents();
    }

    void request_close(platform::NativeForm& form) override
    {
        widget_of(form)->windowHandle()->close();
    }

    // The backend hears of it from the X server, which the offscreen platform has none of.
    bool destroy_from_outside(platform::NativeForm&) override { return false; }

    // Through the form's QWindow, as the platform reports a window the window manager moved:
    // the client area, within the frame the window has.
    void move_from_outside(platform::NativeForm& form, const platform::NativeRect& outer) override
    {
        QWindow* window = widget_of(form)->windowHandle();
        const QMargins frame = window->frameMargins();
        window->setGeometry(QRect(outer.left, outer.top, outer.width, outer.height) - frame);
        QCoreApplication::processEvents();
    }

    // The toolkit scales its windows for a screen's resolution itself and tells the backend
    // nothing.
    bool change_resolution(platform::NativeForm&, int, const platform::NativeRect&) override
    {
        return false;
    }

    platform::NativeColor color_at(platform::NativeForm& form, int x, int y) override
    {
        const QColor color = widget_of(form)->grab().toImage().pixelColor(x, y);
        return static_cast<platform::NativeColor>(color.red() | color.green() << 8 |
                                                  color.blue() << 16);
    }

    // Off X11 and Wayland there is no window manager to keep one above the other; what Qt
    // tells assistive tools is all there is.
    bool is_dialog_of(platform::NativeForm& form, platform::NativeForm&) override
    {
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget_of(form));
        return accessible && accessible->role() == QAccessible::Dialog;
    }
};

}  // namespace

std::unique_ptr<BackendDriver> make_backend_driver(platform::NativeApplication&)
{
    return std::make_unique<QtBackendDriver>();
}
