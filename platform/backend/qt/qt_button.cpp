/*
 * Reports a push button's clicks to its events object. Mouse, Space and Enter all end in Qt's
 * clicked signal, which goes no further until listen_for_clicks has connected it.
 */
#include "qt_button.h"

#include <QKeyEvent>

#include "qt_factory.h"

namespace platform::qt {

ButtonWidget::ButtonWidget(QWidget& parent, NativeButtonEvents& events)
    : QPushButton(&parent), WidgetEvents(events)
{
    setAutoDefault(false);
    setDefault(false);
}

void ButtonWidget::listen_for_clicks()
{
    // A second connection would report each click twice.
    if (listening_) {
        return;
    }
    listening_ = true;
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
    // The keypad's Enter carries KeypadModifier, so that bit is masked out; Ctrl+Enter still fails
    // the test and goes to QPushButton.
    return enter && (event.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

}  // namespace

void ButtonWidget::keyPressEvent(QKeyEvent* event)
{
    if (is_plain_enter(*event)) {
        event->accept();
        // A held key clicks once; its repeats are accepted but do nothing.
        if (!event->isAutoRepeat()) {
            click();
        }
        return;
    }
    QPushButton::keyPressEvent(event);
}

void ButtonWidget::keyReleaseEvent(QKeyEvent* event)
{
    // The press has already clicked, so the release is only taken, not passed on.
    if (is_plain_enter(*event)) {
        event->accept();
        return;
    }
    QPushButton::keyReleaseEvent(event);
}

QtButton::QtButton(QWidget& parent, const NativeControlState& state, NativeButtonEvents& events)
    : QtControl(new ButtonWidget(parent, events), state)
{
}

std::unique_ptr<NativeButton> QtFactory::create_button(NativeWindow& parent,
                                                       const NativeControlState& state,
                                                       NativeButtonEvents& events)
{
    return std::make_unique<QtButton>(*qt_window(parent).widget(), state, events);
}

void QtButton::listen_for_clicks()
{
    if (widget_) {
        widget_->listen_for_clicks();
    }
}

}  // namespace platform::qt
