// NativeWindow on Qt Widgets: a plain top-level QWidget for a form, QPushButton and QLabel
// for its children.
#include "platform/backend/qt/qt_native_window.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QVarLengthArray>
#include <QWindow>
#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include <xcb/xcb.h>

#include "platform/backend/qt/qt_callback_guard.h"
#include "platform/backend/qt/qt_frame_extents.h"
#include "platform/rtl/exception.h"

namespace platform {

namespace qt {
namespace {

QString to_qstring(const AnsiString& text)
{
    if (text.is_ascii_utf8()) {
        return QString::fromLatin1(text.bytes().data(), static_cast<qsizetype>(text.Length()));
    }
    const std::u16string utf16 = text.to_utf16();
    return QString::fromUtf16(utf16.data(), static_cast<qsizetype>(utf16.size()));
}

std::string to_utf8(const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    return std::string(utf8.constData(), static_cast<std::size_t>(utf8.size()));
}

QColor to_qcolor(NativeColor color)
{
    return QColor(static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                  static_cast<int>((color >> 16) & 0xFF));
}

// A face the system lacks ("MS Sans Serif" on Linux) becomes the system's sans-serif at the
// same size: Qt takes the families in order when it first matches the font, so nothing here
// reads the font database, which Qt fills on first use (once the window is up, when nothing
// is measured before). Font merging stays on, so characters the chosen face has no glyph for
// (Chinese in a Latin face) are drawn from whatever installed face has them.
QFont to_qfont(const NativeFont& font)
{
    QFont result;
    const QString face =
        QString::fromUtf8(font.face.data(), static_cast<qsizetype>(font.face.size()));
    QStringList families;
    if (!face.isEmpty()) {
        families.append(face);
    }
    families.append(QStringLiteral("sans-serif"));
    result.setFamilies(families);
    result.setStyleHint(QFont::SansSerif);
    result.setPixelSize(std::max(1, font.pixel_height));
    result.setBold(font.bold);
    result.setItalic(font.italic);
    result.setUnderline(font.underline);
    result.setStrikeOut(font.strike_out);
    return result;
}

NativeRect to_native(const QRect& rect)
{
    return {rect.x(), rect.y(), rect.width(), rect.height()};
}

// The X connection, or null off X11 (offscreen, say).
xcb_connection_t* x11_connection()
{
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 && QGuiApplication::platformName() == "xcb" ? x11->connection() : nullptr;
}

// The font and the colours a widget is asked to show, the colours by palette role. A widget
// with a palette of its own has a palette cache key of its own, and the style caches what it
// draws (a button's face, say) under that key: a fresh window a time filled the cache with
// pictures never drawn again. So a widget gets its own palette only for the roles whose
// colour differs from the one it would inherit, and no palette at all when none does, which
// keeps it on the shared palette and its cached pictures, as a widget nobody coloured is.
// The font is kept the same way: a widget whose font is its parent's inherits it instead of
// setting it again, which spares Qt resolving the font for the widget's screen once a
// control; a widget asked for the font its parent was asked for shares the parent's, which
// needs no comparing. Whatever a widget asked for is applied again to its children whenever
// its own font or palette changes, so that a child's own choice outlasts a change of its
// parent's.
class OwnAppearance {
public:
    // `parent` is the parent widget's, null for a form. Qt deletes a child widget along with
    // its parent, so the parent's outlives this.
    explicit OwnAppearance(const OwnAppearance* parent) : parent_(parent) {}
    virtual ~OwnAppearance() = default;

    // The font's colour is the text's, in `text_role`.
    void set_font(QWidget& self, const NativeFont& font, QPalette::ColorRole text_role)
    {
        if (parent_ && parent_->asked_font_ && same_face(*parent_->asked_font_, font)) {
            font_ = parent_->font_;
        } else {
            font_ = to_qfont(font);
        }
        asked_font_ = font;
        set_role(text_role, to_qcolor(font.color));
        apply(self, true);
    }

    void set_color(QWidget& self, QPalette::ColorRole role, const QColor& color)
    {
        set_role(role, color);
        apply(self, false);
    }

protected:
    void apply(QWidget& self, bool font_too) const
    {
        const QWidget* parent = self.isWindow() ? nullptr : self.parentWidget();
        const bool font_changed = font_too && apply_font(self, parent);
        const bool palette_changed = apply_colors(self, parent);
        if (!font_changed && !palette_changed) {
            return;
        }
        // What the children inherit may have changed under what they were asked for.
        for (QWidget* child : self.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (const auto* look = dynamic_cast<const OwnAppearance*>(child)) {
                look->apply(*child, true);
            }
        }
    }

private:
    static bool same_face(const NativeFont& a, const NativeFont& b)
    {
        return a.face == b.face && a.pixel_height == b.pixel_height && a.bold == b.bold &&
               a.italic == b.italic && a.underline == b.underline && a.strike_out == b.strike_out;
    }

    void set_role(QPalette::ColorRole role, const QColor& color)
    {
        for (auto& [asked_role, asked_color] : colors_) {
            if (asked_role == role) {
                asked_color = color;
                return;
            }
        }
        colors_.append({role, color});
    }

    // A font still shared with the parent's is what the parent shows, whatever it inherits.
    bool inherits_font(const QWidget& self, const QWidget* parent) const
    {
        if (parent_ && parent_->font_ && font_->isCopyOf(*parent_->font_)) {
            return true;
        }
        const QFont inherited = parent ? parent->font() : QApplication::font(&self);
        return font_->resolve(inherited) == inherited;
    }

    bool apply_font(QWidget& self, const QWidget* parent) const
    {
        if (!font_) {
            return false;
        }
        if (!inherits_font(self, parent)) {
            self.setFont(*font_);
            return true;
        }
        if (!self.testAttribute(Qt::WA_SetFont)) {
            return false;
        }
        self.setFont(QFont());  // no attribute set: the widget inherits its parent's font again
        return true;
    }

    bool apply_colors(QWidget& self, const QWidget* parent) const
    {
        const QPalette inherited = parent ? parent->palette() : QApplication::palette(&self);
        QPalette own;  // no role set: resolves to the inherited palette as it is
        for (const auto& [role, color] : colors_) {
            if (inherited.color(role) != color) {
                own.setColor(role, color);
            }
        }
        if (own.resolveMask() == 0 && !self.testAttribute(Qt::WA_SetPalette)) {
            return false;
        }
        self.setPalette(own);
        return true;
    }

    const OwnAppearance* parent_;
    std::optional<QFont> font_;
    std::optional<NativeFont> asked_font_;
    // At most a text's and a background's.
    QVarLengthArray<std::pair<QPalette::ColorRole, QColor>, 2> colors_;
};

// Every widget of this backend: its appearance, and whether its window is being destroyed
// together with the windows under it. Qt then deletes the children's widgets along with it,
// so their windows need only let go of them, which spares hiding and deleting each on its
// own (and Qt taking each out of its parent's list of children, a search through them).
class BackendWidget : public OwnAppearance {
public:
    explicit BackendWidget(const BackendWidget* parent) : OwnAppearance(parent), parent_(parent) {}

    bool parent_takes_children_along() const { return parent_ && parent_->takes_children_along; }
    bool takes_children_along = false;

private:
    const BackendWidget* parent_;
};

// The form. Its bounds are the outer rectangle, frame included, but Qt places a top-level
// widget by its client area and learns the frame only once the window manager has framed the
// window (on X11, _NET_FRAME_EXTENTS). So the widget keeps the outer rectangle it was asked
// for, and whenever the frame turns out different from the one the client area was computed
// with, computes the client area again and tells the control. Before it is first shown, the
// widget learns the frame it will get (from a form already framed, or by asking the window
// manager), so that the client area is right from the start and the window is configured
// and painted once; without an answer the frame counts as nothing until it arrives.
class FormWidget final : public QWidget, public BackendWidget {
public:
    explicit FormWidget(NativeWindowEvents& events)
        : QWidget(nullptr, Qt::Window), BackendWidget(nullptr), events_(&events)
    {
        setAutoFillBackground(true);
        if (!frame_of_a_shown_form()) {
            frame_request_.emplace(*this);
        }
    }

    // Called when the owning NativeWindow goes; the widget may outlive it until Qt deletes it.
    void detach() { events_ = nullptr; }

    void set_outer(const NativeRect& outer)
    {
        outer_ = outer;
        fitted_ = frame_margins();
        fit();
    }

    // Where the window is now, the user may have moved it: the client area plus the frame
    // it was fitted for.
    NativeRect outer() const { return to_native(geometry().marginsAdded(fitted_)); }

    // The window manager frames every form alike, so only a form made while none is shown
    // has asked it, as it was made.
    void show_fitted()
    {
        if (!frame_asked_) {
            frame_asked_ = true;
            announced_ = frame_of_a_shown_form();
            if (!announced_ && frame_request_) {
                announced_ = frame_request_->answer();
            }
            frame_request_.reset();
            if (announced_ && *announced_ != fitted_) {
                fitted_ = *announced_;
                fit();
            }
        }
        show();
        if (transient_for_) {
            write_transient_for();
        }
    }

    // On X11 only the window manager is told, through WM_TRANSIENT_FOR, so that it keeps
    // the form above its owner: Qt's own transient parents and modality change how Qt
    // activates windows, and the controls already keep input from the owner. Qt deletes the
    // property whenever it maps a window that is not a dialog, so it is written again after
    // each show; the window manager takes it in as a change of the mapped window.
    void set_transient_for(xcb_window_t owner)
    {
        transient_for_ = owner;
        write_transient_for();
    }

    // Whether the form is shown as a modal dialog of another window; assistive tools are
    // told at once.
    bool is_modal_dialog() const { return modal_dialog_; }
    void set_modal_dialog(bool modal)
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

protected:
    bool event(QEvent* event) override
    {
        switch (event->type()) {
            case QEvent::Show:
            case QEvent::Move:
            case QEvent::Resize:
            case QEvent::WindowStateChange:
                call_from_toolkit("form geometry event", [this] { check_frame(); });
                break;
            case QEvent::Hide:
                // Shown again, it comes back where the user left it, not where it started.
                outer_ = outer();
                break;
            default:
                break;
        }
        return QWidget::event(event);
    }

    // The frame's close button and Alt+F4 only ask; the control decides. A disabled form
    // takes no input, and its frame's buttons are input too.
    void closeEvent(QCloseEvent* event) override
    {
        event->ignore();
        call_from_toolkit("form close request", [this] {
            if (events_ && isEnabled()) {
                events_->native_close_requested();
            }
        });
    }

    // The frame can arrive without moving the client area (the window manager puts it around
    // a client placed with static gravity), so no Move event need follow. Its traces in the
    // X event stream are watched instead; Qt sees them after this, so the check waits until
    // Qt has taken them in.
    bool nativeEvent(const QByteArray& type, void* message, qintptr* result) override
    {
        if (type == "xcb_generic_event_t") {
            const auto* xcb_event = static_cast<const xcb_generic_event_t*>(message);
            switch (xcb_event->response_type & ~0x80) {
                case XCB_REPARENT_NOTIFY:
                case XCB_CONFIGURE_NOTIFY:
                case XCB_PROPERTY_NOTIFY:
                    call_from_toolkit("form frame watch", [this] { check_frame_soon(); });
                    break;
                // Another client destroyed the X window, with no close request first.
                case XCB_DESTROY_NOTIFY:
                    if (reinterpret_cast<const xcb_destroy_notify_event_t*>(xcb_event)->window ==
                        static_cast<xcb_window_t>(internalWinId())) {
                        call_from_toolkit("form destroyed from outside", [this] {
                            if (events_) {
                                events_->native_destroyed();
                            }
                        });
                    }
                    break;
                default:
                    break;
            }
        }
        return QWidget::nativeEvent(type, message, result);
    }

private:
    // The frame of a form shown before, once it has learnt it: none at all where no window
    // manager runs.
    std::optional<QMargins> frame_of_a_shown_form() const
    {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            const auto* form = dynamic_cast<const FormWidget*>(window);
            if (form && form != this && form->isVisible() && form->frame_asked_) {
                return form->fitted_;
            }
        }
        return std::nullopt;
    }

    // Qt reports no frame until the window manager has framed the window; the frame known
    // before the first show stands for it until then, and Qt's from the first it reports.
    QMargins frame_margins()
    {
        const QWindow* window = windowHandle();
        const QMargins reported = window ? window->frameMargins() : QMargins();
        // While the window manager reparents the window, Qt can measure it against a frame
        // not yet sized and report sides of minus the window's size: no frame to fit to.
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

    void fit()
    {
        const int width = std::max(1, outer_.width - fitted_.left() - fitted_.right());
        const int height = std::max(1, outer_.height - fitted_.top() - fitted_.bottom());
        setGeometry(outer_.left + fitted_.left(), outer_.top + fitted_.top(), width, height);
        // Until the window is made, Qt finds the screen of the form, and of each control on
        // it (twice a control: resolving its font needs the screen's resolution), by
        // searching the screens for the form's centre each time; told where it is, it looks
        // no further. The screen is the one the search would find. Once made, the window
        // knows its screen itself, and a screen set then would make it again.
        if (!windowHandle()) {
            QScreen* screen = QGuiApplication::screenAt(geometry().center());
            setScreen(screen ? screen : QGuiApplication::primaryScreen());
        }
    }

    void check_frame()
    {
        const QMargins margins = frame_margins();
        if (margins == fitted_) {
            return;
        }
        fitted_ = margins;
        // Maximised or full screen, the window manager owns the geometry.
        if (!(windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized))) {
            fit();
        }
        if (events_) {
            events_->native_frame_changed();
        }
    }

    void check_frame_soon()
    {
        if (check_pending_) {
            return;
        }
        check_pending_ = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                check_pending_ = false;
                call_from_toolkit("form frame check", [this] { check_frame(); });
            },
            Qt::QueuedConnection);
    }

    void write_transient_for()
    {
        xcb_connection_t* connection = x11_connection();
        if (!connection) {
            return;
        }
        const auto window = static_cast<xcb_window_t>(winId());
        if (transient_for_) {
            xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window,
                                XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 32, 1, &transient_for_);
        } else {
            xcb_delete_property(connection, window, XCB_ATOM_WM_TRANSIENT_FOR);
        }
        xcb_flush(connection);
    }

    NativeWindowEvents* events_;
    NativeRect outer_;
    QMargins fitted_;  // the frame the client area was last computed with
    std::optional<FrameExtentsRequest> frame_request_;
    std::optional<QMargins> announced_;  // the frame known before the first show
    bool frame_asked_ = false;
    bool check_pending_ = false;
    xcb_window_t transient_for_ = 0;  // the owner's window, none when 0
    bool modal_dialog_ = false;
};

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

// A push button clicks on a mouse click, on Space (QAbstractButton's own handling) and on
// Enter or Return while it has the focus. QPushButton takes Enter only as a default or
// auto-default button, which also lets a dialog's Enter reach a button without focus;
// both are off, and Enter is handled here instead, once a key press.
class ButtonWidget final : public QPushButton, public BackendWidget {
public:
    ButtonWidget(QWidget* parent, const BackendWidget& parent_backend, NativeWindowEvents& events)
        : QPushButton(parent), BackendWidget(&parent_backend), events_(&events)
    {
        setAutoDefault(false);
        setDefault(false);
        setFocusPolicy(Qt::StrongFocus);
        connect(this, &QAbstractButton::clicked, this, [this] {
            call_from_toolkit("button click", [this] {
                if (events_) {
                    events_->native_clicked();
                }
            });
        });
    }

    void detach() { events_ = nullptr; }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
        if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            event->accept();
            if (!event->isAutoRepeat()) {
                click();
            }
            return;
        }
        QPushButton::keyPressEvent(event);
    }

    void keyReleaseEvent(QKeyEvent* event) override
    {
        const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
        if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            event->accept();
            return;
        }
        QPushButton::keyReleaseEvent(event);
    }

private:
    NativeWindowEvents* events_;
};

// Static text: shown as it is, on one line, from the top-left corner, over the parent's
// background; never the target of focus or mouse input (clicks go to what is behind it).
class LabelWidget final : public QLabel, public BackendWidget {
public:
    LabelWidget(QWidget* parent, const BackendWidget& parent_backend)
        : QLabel(parent), BackendWidget(&parent_backend)
    {
        setTextFormat(Qt::PlainText);
        setTextInteractionFlags(Qt::NoTextInteraction);
        setWordWrap(false);
        setAlignment(Qt::AlignLeft | Qt::AlignTop);
        setIndent(0);
        setMargin(0);
        setContentsMargins(0, 0, 0, 0);
        setFocusPolicy(Qt::NoFocus);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAutoFillBackground(false);
    }
};

class QtNativeWindow final : public NativeWindow {
public:
    QtNativeWindow(Kind kind, std::unique_ptr<QWidget> widget)
        : kind_(kind), widget_(widget.release())
    {
    }

    // The widget is hidden and cut off from the control at once but deleted later: this may
    // run inside one of its own event handlers (a button whose click closes the form), and
    // Qt must not find the widget gone when that handler returns. The application flushes
    // pending deletions before it goes. If the parent widget went first, Qt deleted this one
    // with it and the QPointer is null; if the parent is going now, Qt deletes this one with it.
    ~QtNativeWindow() override
    {
        if (!widget_) {
            return;
        }
        if (kind_ == Kind::TopLevel) {
            form()->detach();
        } else if (kind_ == Kind::Button) {
            static_cast<ButtonWidget*>(widget_.data())->detach();
        }
        if (backend_widget().parent_takes_children_along()) {
            return;
        }
        widget_->hide();
        if (QCoreApplication::instance()) {
            widget_->deleteLater();
        } else {
            delete widget_.data();
        }
    }

    QWidget* widget() const { return widget_.data(); }

    // Only while the widget exists.
    BackendWidget& backend_widget() const
    {
        switch (kind_) {
            case Kind::TopLevel:
                return *form();
            case Kind::Button:
                return *static_cast<ButtonWidget*>(widget_.data());
            case Kind::Label:
                break;
        }
        return *static_cast<LabelWidget*>(widget_.data());
    }

    void destroying_with_children() override
    {
        if (widget_) {
            backend_widget().takes_children_along = true;
        }
    }

    void set_bounds(const NativeRect& bounds) override
    {
        if (!widget_) {
            return;
        }
        if (FormWidget* form = this->form()) {
            form->set_outer(bounds);
        } else {
            widget_->setGeometry(bounds.left, bounds.top, std::max(0, bounds.width),
                                 std::max(0, bounds.height));
        }
    }

    NativeRect bounds() const override
    {
        if (!widget_) {
            return {};
        }
        if (const FormWidget* form = this->form()) {
            return form->outer();
        }
        return to_native(widget_->geometry());
    }

    NativeRect client_rect() const override
    {
        return widget_ ? NativeRect{0, 0, widget_->width(), widget_->height()} : NativeRect{};
    }

    void set_text(const AnsiString& text) override
    {
        if (!widget_) {
            return;
        }
        const QString qtext = to_qstring(text);
        switch (kind_) {
            case Kind::TopLevel:
                widget_->setWindowTitle(qtext);
                break;
            case Kind::Button:
                static_cast<QPushButton*>(widget_.data())->setText(qtext);
                break;
            case Kind::Label:
                static_cast<QLabel*>(widget_.data())->setText(qtext);
                break;
        }
    }

    std::string text_utf8() const override { return to_utf8(qt_text()); }

    // The text as the widget shows it: the title of a form, the text of a button or label.
    QString qt_text() const
    {
        if (!widget_) {
            return {};
        }
        switch (kind_) {
            case Kind::TopLevel:
                return widget_->windowTitle();
            case Kind::Button:
                return static_cast<const QPushButton*>(widget_.data())->text();
            case Kind::Label:
                return static_cast<const QLabel*>(widget_.data())->text();
        }
        return {};
    }

    NativeRect text_extent() const override
    {
        if (!widget_) {
            return {};
        }
        const QFontMetrics metrics(widget_->font());
        const QSize size = metrics.size(Qt::TextSingleLine, qt_text());
        return {0, 0, size.width(), size.height()};
    }

    void set_visible(bool visible) override
    {
        if (!widget_) {
            return;
        }
        if (FormWidget* form = this->form(); form && visible) {
            form->show_fitted();
            return;
        }
        // A child not hidden is shown, or shows along with its parent: showing it before the
        // parent would only do early what showing the parent does.
        if (!visible || widget_->isHidden()) {
            widget_->setVisible(visible);
        }
    }

    bool is_visible() const override { return widget_ && widget_->isVisible(); }

    // Qt disables a widget's children along with it and restores them when it is enabled
    // again, keeping those that were disabled on their own. It also takes the focus from a
    // child it disables and forgets it; a form disabled while a modal one runs is to get its
    // focused control back, so the form keeps that and hands the focus back when enabled
    // (to take effect once the form is active, if it is not yet).
    void set_enabled(bool enabled) override
    {
        if (!widget_) {
            return;
        }
        if (kind_ == Kind::TopLevel && !enabled && widget_->isEnabled()) {
            focus_when_enabled_ = widget_->focusWidget();
        }
        widget_->setEnabled(enabled);
        if (kind_ == Kind::TopLevel && enabled) {
            const QPointer<QWidget> focus = std::exchange(focus_when_enabled_, nullptr);
            if (focus && focus != widget_ && focus->window() == widget_ && focus->isEnabled() &&
                focus->isVisible() && !widget_->focusWidget()) {
                focus->setFocus(Qt::OtherFocusReason);
            }
        }
    }

    void set_font(const NativeFont& font) override
    {
        if (!widget_) {
            return;
        }
        backend_widget().set_font(
            *widget_, font, kind_ == Kind::Button ? QPalette::ButtonText : QPalette::WindowText);
    }

    // A label has no colour of its own: it is transparent over its parent.
    void set_color(NativeColor color) override
    {
        if (!widget_ || kind_ == Kind::Label) {
            return;
        }
        backend_widget().set_color(*widget_,
                                   kind_ == Kind::Button ? QPalette::Button : QPalette::Window,
                                   to_qcolor(color));
    }

    void set_modal_owner(NativeWindow* owner) override
    {
        if (!widget_ || kind_ != Kind::TopLevel) {
            return;
        }
        auto* form = static_cast<FormWidget*>(widget_.data());
        QWidget* owner_widget = owner ? qt::widget_of(*owner) : nullptr;
        form->set_modal_dialog(owner_widget != nullptr);
        // A Wayland compositor places and stacks windows itself and is told only through
        // the toolkit's window handle.
        if (QGuiApplication::platformName().startsWith(QStringLiteral("wayland"))) {
            widget_->winId();
            if (owner_widget) {
                owner_widget->winId();
            }
            widget_->windowHandle()->setTransientParent(owner_widget ? owner_widget->windowHandle()
                                                                     : nullptr);
            return;
        }
        if (!x11_connection()) {
            return;  // no window manager to tell (offscreen, say)
        }
        form->set_transient_for(owner_widget ? static_cast<xcb_window_t>(owner_widget->winId())
                                             : xcb_window_t{0});
    }

    void set_focus() override
    {
        if (!widget_) {
            return;
        }
        switch (kind_) {
            case Kind::TopLevel:
                widget_->raise();
                widget_->activateWindow();
                break;
            case Kind::Button:
                widget_->setFocus(Qt::OtherFocusReason);
                break;
            case Kind::Label:
                break;
        }
    }

    bool has_focus() const override
    {
        if (!widget_) {
            return false;
        }
        return kind_ == Kind::TopLevel ? widget_->isActiveWindow() : widget_->hasFocus();
    }

    void set_tab_order_after(NativeWindow* previous) override
    {
        if (!widget_ || kind_ == Kind::TopLevel) {
            return;
        }
        if (!previous) {
            move_to_front_of_tab_order();
            return;
        }
        const auto* other = dynamic_cast<const QtNativeWindow*>(previous);
        QWidget* before = other ? other->widget() : nullptr;
        if (before && before != widget_ && before->window() == widget_->window()) {
            QWidget::setTabOrder(before, widget_);
        }
    }

    // Out of the tab order a button still takes the focus when clicked, only Tab passes it
    // by; a label never takes it.
    void set_tab_stop(bool tab_stop) override
    {
        if (widget_ && kind_ == Kind::Button) {
            widget_->setFocusPolicy(tab_stop ? Qt::StrongFocus : Qt::ClickFocus);
        }
    }

private:
    // The widget's class follows from the kind, which spares a cast checked at run time on
    // every property a loading control sets.
    FormWidget* form() const
    {
        return kind_ == Kind::TopLevel ? static_cast<FormWidget*>(widget_.data()) : nullptr;
    }

    // QWidget::setTabOrder(a, b) moves b to just after a. Making this widget first means
    // moving every other widget of the window, in its present order, to after it.
    void move_to_front_of_tab_order()
    {
        QWidget* window = widget_->window();
        if (window == widget_) {
            return;
        }
        QList<QWidget*> others;
        for (QWidget* w = window->nextInFocusChain(); w && w != window; w = w->nextInFocusChain()) {
            if (w != widget_) {
                others.append(w);
            }
        }
        QWidget* previous = widget_;
        for (QWidget* w : others) {
            QWidget::setTabOrder(previous, w);
            previous = w;
        }
    }

    Kind kind_;
    QPointer<QWidget> widget_;
    QPointer<QWidget> focus_when_enabled_;  // a disabled form's focused child
};

}  // namespace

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

QWidget* widget_of(const NativeWindow& window)
{
    const auto* qt_window = dynamic_cast<const QtNativeWindow*>(&window);
    return qt_window ? qt_window->widget() : nullptr;
}

}  // namespace qt

std::unique_ptr<NativeWindow> NativeWindow::create(Kind kind, NativeWindow* parent,
                                                   NativeWindowEvents& events)
{
    using qt::QtNativeWindow;
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        throw Exception(AnsiString("native window: no native application exists yet"));
    }
    if (kind == Kind::TopLevel) {
        return std::make_unique<QtNativeWindow>(kind, std::make_unique<qt::FormWidget>(events));
    }
    const auto* parent_window = dynamic_cast<const QtNativeWindow*>(parent);
    QWidget* parent_widget = parent_window ? parent_window->widget() : nullptr;
    if (!parent_widget) {
        throw Exception(AnsiString(kind == Kind::Button
                                       ? "native window: a button needs a parent window, got none"
                                       : "native window: a label needs a parent window, got none"));
    }
    const qt::BackendWidget& parent_backend = parent_window->backend_widget();
    if (kind == Kind::Button) {
        return std::make_unique<QtNativeWindow>(
            kind, std::make_unique<qt::ButtonWidget>(parent_widget, parent_backend, events));
    }
    return std::make_unique<QtNativeWindow>(
        kind, std::make_unique<qt::LabelWidget>(parent_widget, parent_backend));
}

}  // namespace platform
