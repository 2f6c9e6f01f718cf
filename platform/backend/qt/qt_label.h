#pragma once

#include <QLabel>

#include "controls/native_label.h"
#include "qt_window.h"

namespace platform::qt {

// A label's widget, over the parent's background; never the target of focus or mouse input (clicks
// go to what is behind it).
class LabelWidget final : public QLabel, public BackendWidget {
public:
    static constexpr QPalette::ColorRole text_role = QPalette::WindowText;

    explicit LabelWidget(QWidget& parent) : QLabel(&parent)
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
    }

    void show_text(const QString& text) { setText(text); }
    QString shown_text() const { return text(); }
};

// Static text: a QLabel showing its text as it is, on one line, from the top-left corner.
class QtLabel final : public QtWindow<NativeLabel, LabelWidget> {
public:
    QtLabel(QWidget& parent, const NativeWindowState& state);
};

}  // namespace platform::qt
