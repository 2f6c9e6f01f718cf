#include "platform/backend/qt/qt_button.h"

#include <QKeyEvent>
#include <QList>

namespace platform::qt {

ButtonWidget::ButtonWidget(QWidget& parent, const BackendWidget& parent_look,
                           NativeButtonEvents& events)
    : QPushButton(&parent), BackendWidget(&parent_look), events_(&events)
{
    setAutoDefault(false);
    setDefault(false);
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (events_) {
            events_->native_clicked();
        }
    });
}

namespace {

bool is_plain_enter(const QKeyEvent& event)
{
    const bool enter = event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter;
    return enter && (event.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

// Out of the tab order a button still takes the focus when clicked; only Tab passes it by.
Qt::FocusPolicy focus_policy(bool tab_stop)
{
    return tab_stop ? Qt::StrongFocus : Qt::ClickFocus;
}

}  // namespace

void ButtonWidget::keyPressEvent(QKeyEvent* event)
{
    if (is_plain_enter(*event)) {
        event->accept();
        if (!event->isAutoRepeat()) {
            click();
        }
        return;
    }
    QPushButton::keyPressEvent(event);
}

void ButtonWidget::keyReleaseEvent(QKeyEvent* event)
{
    if (is_plain_enter(*event)) {
        event->accept();
        return;
    }
    QPushButton::keyReleaseEvent(event);
}

QtButton::QtButton(QWidget& parent, const BackendWidget& parent_look,
                   const NativeControlState& state, NativeButtonEvents& events)
    : QtWindow(new ButtonWidget(parent, parent_look, events), state)
{
    widget_->setFocusPolicy(focus_policy(state.tab_stop));
    QtWindow::set_bounds(state.bounds);
    QtButton::set_color(state.color);
    QtWindow::set_visible(state.visible);
}

QtButton::~QtButton()
{
    if (widget_) {
        widget_->detach();
    }
}

void QtButton::set_color(NativeColor color)
{
    if (widget_) {
        widget_->set_color(*widget_, QPalette::Button, to_qcolor(color));
    }
}

void QtButton::set_focus()
{
    if (widget_) {
        widget_->setFocus(Qt::OtherFocusReason);
    }
}

bool QtButton::has_focus() const
{
    return widget_ && widget_->hasFocus();
}

void QtButton::set_tab_stop(bool tab_stop)
{
    if (widget_) {
        widget_->setFocusPolicy(focus_policy(tab_stop));
    }
}

// QWidget::setTabOrder(a, b) moves b to just after a. Making this widget first means moving
// every other widget of the window, in its present order, to after it.
void QtButton::set_tab_order_after(NativeControl* previous)
{
    if (!widget_) {
        return;
    }
    QWidget* window = widget_->window();
    if (!previous) {
        if (window == widget_) {
            return;
        }
        QList<QWidget*> others;
        for (QWidget* w = window->nextInFocusChain(); w && w != window; w = w->nextInFocusChain()) {
            if (w != widget_) {
                others.append(w);
            }
        }
        QWidget* after = widget_;
        for (QWidget* w : others) {
            QWidget::setTabOrder(after, w);
            after = w;
        }
        return;
    }
    QWidget* before = qt_window(*previous).widget();
    if (before && before != widget_ && before->window() == window) {
        QWidget::setTabOrder(before, widget_);
    }
}

}  // namespace platform::qt
