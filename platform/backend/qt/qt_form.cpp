#include "qt_form.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>
#include <utility>
#include <vector>

#include "qt_native_window.h"
#include "qt_x11_requests.h"

namespace platform::qt {

namespace {

// The X connection, or null off X11 (offscreen, say).
xcb_connection_t* x11_connection()
{
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 && QGuiApplication::platformName() == "xcb" ? x11->connection() : nullptr;
}

}  // namespace

FormWidget::FormWidget(NativeFormEvents& events)
    : QWidget(nullptr, Qt::Window), BackendWidget(nullptr), events_(&events)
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
    if (std::exchange(dialog_state_pending_, false)) {
        write_dialog_type_and_state();
    }
    show();
    if (transient_for_) {
        write_transient_for();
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
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::WindowStateChange:
            check_frame();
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
    if (margins == fitted_) {
        return;
    }
    const NativeRect where = outer();
    fitted_ = margins;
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

void FormWidget::write_transient_for()
{
    xcb_connection_t* connection = x11_connection();
    if (!connection) {
        return;
    }
    const auto window = static_cast<xcb_window_t>(winId());
    if (transient_for_) {
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_TRANSIENT_FOR,
                            XCB_ATOM_WINDOW, 32, 1, &transient_for_);
    } else {
        xcb_delete_property(connection, window, XCB_ATOM_WM_TRANSIENT_FOR);
    }
    xcb_flush(connection);
}

// The form's other states (Qt's, or ones the window manager left) stay as they are.
void FormWidget::write_dialog_type_and_state()
{
    xcb_connection_t* connection = x11_connection();
    if (!connection) {
        return;
    }
    const auto window = static_cast<xcb_window_t>(winId());
    const bool modal = transient_for_ != 0;
    const std::vector<xcb_atom_t> atoms = intern_atoms(
        connection,
        {"_NET_WM_WINDOW_TYPE", modal ? "_NET_WM_WINDOW_TYPE_DIALOG" : "_NET_WM_WINDOW_TYPE_NORMAL",
         "_NET_WM_STATE", "_NET_WM_STATE_MODAL"});
    const xcb_atom_t net_wm_window_type = atoms[0], type = atoms[1], net_wm_state = atoms[2],
                     modal_state = atoms[3];
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, net_wm_window_type,
                        XCB_ATOM_ATOM, 32, 1, &type);
    std::vector<xcb_atom_t> states = atom_list(connection, window, net_wm_state);
    std::erase(states, modal_state);
    if (modal) {
        states.push_back(modal_state);
    }
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, net_wm_state, XCB_ATOM_ATOM, 32,
                        static_cast<uint32_t>(states.size()), states.data());
    xcb_flush(connection);
}

namespace {

// What assistive tools are told a form is: a frame named by its title, or, while it is
// shown modally, a modal dialog. (Qt takes a plain QWidget for a filler.)
class FormAccessible final : public QAccessibleWidget {
public:
    explicit FormAccessible(FormWidget* form) : QAccessibleWidget(form, QAccessible::Window) {}

    QAccessible::Role role() const override
    {
        return form().is_modal_dialog() ? QAccessible::Dialog : QAccessible::Window;
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.modal = form().is_modal_dialog();
        return state;
    }

private:
    const FormWidget& form() const { return *static_cast<const FormWidget*>(widget()); }
};

}  // namespace

// The window is made (by the frame request) once the widget is where it is to be, with its
// title, so that it is made in place.
QtForm::QtForm(const NativeFormState& state, NativeFormEvents& events)
    : QtWindow(new FormWidget(events), state)
{
    widget_->set_outer(state.bounds);
    widget_->set_color(*widget_, QPalette::Window, to_qcolor(state.color));
    widget_->ask_for_frame();
}

QtForm::~QtForm()
{
    if (widget_) {
        widget_->detach();
    }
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

// Qt asks the factories about every object whose interface is not cached yet (a button when
// its caption is first set), by its class name first; a form's is a plain QWidget's, so the
// name rules out the others before any cast.
QAccessibleInterface* form_accessible(const QString& class_name, QObject* object)
{
    if (class_name != QLatin1StringView("QWidget")) {
        return nullptr;
    }
    auto* form = dynamic_cast<FormWidget*>(object);
    return form ? new FormAccessible(form) : nullptr;
}

}  // namespace platform::qt
