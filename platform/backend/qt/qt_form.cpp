#include "qt_form.h"

#include <QAccessible>
#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>
#include <utility>

#include "qt_factory.h"
#include "qt_x11_requests.h"

namespace platform::qt {

FormWidget::FormWidget(NativeFormEvents& events)
    : QWidget(nullptr, Qt::Window), WidgetEvents(events)
{
    setAutoFillBackground(true);
}

void FormWidget::ask_for_frame()
{
    if (!frame_of_a_shown_form()) {
        frame_request_.emplace(*this);
    }
}

void FormWidget::set_outer(const NativeRect& outer)
{
    fitted_ = frame_margins();
    placed_ = outer;
    fit(outer);
}

void FormWidget::show_fitted()
{
    if (!frame_asked_) {
        frame_asked_ = true;
        announced_ = frame_of_a_shown_form();
        if (!announced_ && frame_request_) {
            announced_ = frame_request_->answer();
        }
        frame_request_.reset();
        if (announced_ && *announced_ != fitted_) {
            const NativeRect where = outer();
            fitted_ = *announced_;
            fit(where);
        }
    }
    // Before anything below makes the window.
    if (!testAttribute(Qt::WA_WState_Created)) {
        made_on_top_ = true;
        QMetaObject::invokeMethod(
            this, [this] { made_on_top_ = false; }, Qt::QueuedConnection);
    }
    xcb_connection_t* connection = x11_connection();
    if (std::exchange(dialog_state_pending_, false) && connection) {
        write_dialog_type_and_state(connection, static_cast<xcb_window_t>(winId()),
                                    transient_for_ != 0);
    }
    show();
    if (transient_for_ && connection) {
        write_transient_for(connection, static_cast<xcb_window_t>(winId()), transient_for_);
    }
}

// Written as the form is next shown: a form hidden for good (a modal one that closed) asks
// the server nothing.
void FormWidget::set_modal_for(xcb_window_t owner)
{
    if (owner != transient_for_) {
        transient_for_ = owner;
        dialog_state_pending_ = true;
    }
}

void FormWidget::set_modal_dialog(bool modal)
{
    if (modal == modal_dialog_) {
        return;
    }
    modal_dialog_ = modal;
    QAccessible::State changed;
    changed.modal = true;
    QAccessibleStateChangeEvent event(this, changed);
    QAccessible::updateAccessibility(&event);
}

bool FormWidget::event(QEvent* event)
{
    switch (event->type()) {
        case QEvent::Show:
        case QEvent::WindowStateChange:
            check_frame();
            break;
        // Moved or sized by the user or the window manager, or refitted to its frame: the
        // control follows the outer rectangle, which a refit keeps.
        case QEvent::Move:
        case QEvent::Resize:
            check_frame();
            if (events_) {
                events_->native_bounds_changed(outer());
            }
            break;
        default:
            break;
    }
    return QWidget::event(event);
}

void FormWidget::closeEvent(QCloseEvent* event)
{
    event->ignore();
    if (events_) {
        events_->native_close_requested();
    }
}

bool FormWidget::nativeEvent(const QByteArray& type, void* message, qintptr* result)
{
    if (type == "xcb_generic_event_t") {
        const auto* xcb_event = static_cast<const xcb_generic_event_t*>(message);
        switch (xcb_event->response_type & ~0x80) {
            case XCB_REPARENT_NOTIFY:
            case XCB_CONFIGURE_NOTIFY:
            case XCB_PROPERTY_NOTIFY:
                check_frame_soon();
                break;
            // Another client destroyed the X window, with no close request first.
            case XCB_DESTROY_NOTIFY:
                if (reinterpret_cast<const xcb_destroy_notify_event_t*>(xcb_event)->window ==
                        static_cast<xcb_window_t>(internalWinId()) &&
                    events_) {
                    events_->native_destroyed();
                }
                break;
            default:
                break;
        }
    }
    return QWidget::nativeEvent(type, message, result);
}

std::optional<QMargins> FormWidget::frame_of_a_shown_form() const
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        const auto* form = dynamic_cast<const FormWidget*>(window);
        if (form && form != this && form->isVisible() && form->frame_asked_) {
            return form->fitted_;
        }
    }
    return std::nullopt;
}

QMargins FormWidget::frame_margins()
{
    // On Wayland the decoration is Qt's own title bar, drawn around the client area and
    // larger than the frames descriptions are laid out for (a compositor's frame Qt does not
    // report at all), so the description's size is the client area's and no control is cut.
    if (QGuiApplication::platformName().startsWith(QStringLiteral("wayland"))) {
        return {};
    }
    const QWindow* window = windowHandle();
    const QMargins reported = window ? window->frameMargins() : QMargins();
    // While the window manager reparents the window, Qt can measure it against a frame not
    // yet sized and report sides of minus the window's size: no frame to fit to.
    if (reported.left() < 0 || reported.top() < 0 || reported.right() < 0 ||
        reported.bottom() < 0) {
        return fitted_;
    }
    if (announced_ && reported.isNull()) {
        return *announced_;
    }
    announced_.reset();
    return reported;
}

void FormWidget::fit(const NativeRect& outer)
{
    const int width = std::max(1, outer.width - fitted_.left() - fitted_.right());
    const int height = std::max(1, outer.height - fitted_.top() - fitted_.bottom());
    setGeometry(outer.left + fitted_.left(), outer.top + fitted_.top(), width, height);
    // Until the window is made, Qt finds the screen of the form, and of each control on it
    // (twice a control: resolving its font needs the screen's resolution), by searching the
    // screens for the form's centre each time; told where it is, it looks no further. The
    // screen is the one the search would find. Once made, the window knows its screen
    // itself, and a screen set then would make it again.
    if (!windowHandle()) {
        QScreen* screen = QGuiApplication::screenAt(geometry().center());
        setScreen(screen ? screen : QGuiApplication::primaryScreen());
    }
}

void FormWidget::check_frame()
{
    if (!isVisible()) {
        return;
    }
    const QMargins margins = frame_margins();
    // Qt's own report of a frame, not the one known before the show.
    const bool framed = !margins.isNull() && !announced_;
    if (margins == fitted_) {
        if (framed) {
            placed_.reset();
        }
        return;
    }
    // Until Qt reports the first frame, nobody but the program has placed the form; and as
    // the frame arrives, what Qt says of the form's position can be its place inside a frame
    // the window manager has not yet moved where it belongs (the screen's corner).
    const NativeRect where = placed_.value_or(outer());
    fitted_ = margins;
    if (framed) {
        placed_.reset();
    }
    // Maximised or full screen, the window manager owns the geometry.
    if (!(windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized))) {
        fit(where);
    }
}

void FormWidget::check_frame_soon()
{
    if (check_pending_) {
        return;
    }
    check_pending_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            check_pending_ = false;
            check_frame();
        },
        Qt::QueuedConnection);
}

// The window is made (by the frame request) once the widget is where it is to be, with its
// title, so that it is made in place.
QtForm::QtForm(const NativeFormState& state, NativeFormEvents& events)
    : QtWindow(new FormWidget(events), state)
{
    widget_->set_outer(state.bounds);
    widget_->set_color(*widget_, QPalette::Window, to_qcolor(state.color));
    widget_->ask_for_frame();
}

void QtForm::set_bounds(const NativeRect& bounds)
{
    if (widget_) {
        widget_->set_outer(bounds);
    }
}

NativeRect QtForm::bounds() const
{
    return widget_ ? widget_->outer() : NativeRect{};
}

void QtForm::set_visible(bool visible)
{
    if (!widget_) {
        return;
    }
    if (visible) {
        widget_->show_fitted();
    } else {
        widget_->hide();
    }
}

NativeSize QtForm::client_size() const
{
    return widget_ ? NativeSize{widget_->width(), widget_->height()} : NativeSize{};
}

void QtForm::set_color(NativeColor color)
{
    if (widget_) {
        widget_->set_color(*widget_, QPalette::Window, to_qcolor(color));
    }
}

// A window X has just made is above its siblings already; raising it then changes nothing
// on the screen and, where no window manager runs, puts off its first Expose by about
// 0.5 ms (bench/phase_bench.sh).
void QtForm::activate()
{
    if (widget_) {
        if (!widget_->made_on_top()) {
            widget_->raise();
        }
        widget_->activateWindow();
    }
}

bool QtForm::is_active() const
{
    return widget_ && widget_->isActiveWindow();
}

void QtForm::set_modal_owner(NativeForm* owner)
{
    if (!widget_) {
        return;
    }
    QWidget* owner_widget = owner ? qt_window(*owner).widget() : nullptr;
    widget_->set_modal_dialog(owner_widget != nullptr);
    // A Wayland compositor places, stacks and activates windows itself and is told only
    // through the toolkit: the transient parent, and the modality it takes effect with at
    // the next show.
    if (QGuiApplication::platformName().startsWith(QStringLiteral("wayland"))) {
        widget_->winId();
        if (owner_widget) {
            owner_widget->winId();
        }
        widget_->windowHandle()->setTransientParent(owner_widget ? owner_widget->windowHandle()
                                                                 : nullptr);
        widget_->setWindowModality(owner_widget ? Qt::WindowModal : Qt::NonModal);
        return;
    }
    if (!x11_connection()) {
        return;  // no window manager to tell (offscreen, say)
    }
    widget_->set_modal_for(owner_widget ? static_cast<xcb_window_t>(owner_widget->winId())
                                        : xcb_window_t{0});
}

std::unique_ptr<NativeForm> QtFactory::create_form(const NativeFormState& state,
                                                   NativeFormEvents& events)
{
    return std::make_unique<QtForm>(state, events);
}

}  // namespace platform::qt
