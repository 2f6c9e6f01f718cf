#include "qt_control.h"

#include <QList>

namespace platform::qt {

// QWidget::setTabOrder(a, b) moves b to just after a. Making a widget first means moving
// every other widget of the window, in its present order, to after it.
void place_in_focus_chain(QWidget& widget, QWidget* before)
{
    QWidget* window = widget.window();
    if (before) {
        if (before != &widget && before->window() == window) {
            QWidget::setTabOrder(before, &widget);
        }
        return;
    }
    if (window == &widget) {
        return;
    }
    QList<QWidget*> others;
    for (QWidget* w = window->nextInFocusChain(); w && w != window; w = w->nextInFocusChain()) {
        if (w != &widget) {
            others.append(w);
        }
    }
    QWidget* after = &widget;
    for (QWidget* w : others) {
        QWidget::setTabOrder(after, w);
        after = w;
    }
}

}  // namespace platform::qt
