#pragma once

#include <QPushButton>

#include "controls/native_button.h"
#include "qt_control.h"
#include "qt_widget_events.h"

namespace platform::qt {

// A push button clicks on a mouse click, on Space (QAbstractButton's own handling) and on
// Enter or Return while it has the focus. QPushButton takes Enter only as a default or
// auto-default button, which also lets a dialog's Enter reach a button without focus;
// both are off, and Enter is handled here instead, once a key press.
class ButtonWidget final : public QPushButton,
                           public BackendWidget,
                           public WidgetEvents<NativeButtonEvents> {
public:
    static constexpr QPalette::ColorRole text_role = QPalette::ButtonText;
    static constexpr QPalette::ColorRole face_role = QPalette::Button;

    ButtonWidget(QWidget& parent, NativeButtonEvents& events);

    void show_text(const QString& text) { setText(text); }
    QString shown_text() const { return text(); }

    // Connects its click to the events, once.
    void listen_for_clicks();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    bool listening_ = false;
};

// A push button: a QPushButton that clicks on Enter as well (see ButtonWidget).
class QtButton final : public QtControl<NativeButton, ButtonWidget> {
public:
    QtButton(QWidget& parent, const NativeControlState& state, NativeButtonEvents& events);

    void listen_for_clicks() override;
};

}  // namespace platform::qt
