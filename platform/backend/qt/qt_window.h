#pragma once

#include <QCoreApplication>
#include <QPointer>
#include <QWidget>
#include <algorithm>

#include "controls/native_window.h"
#include "qt_backend_widget.h"
#include "qt_conversions.h"

namespace platform::qt {

// What every window of this backend answers, whatever its kind.
class QtWidgetOwner {
public:
    // The widget; null once Qt has deleted it with its parent's.
    virtual QWidget* widget() const = 0;

protected:
    ~QtWidgetOwner() = default;
};

// The calls every kind answers alike on its widget, a `Widget` (a BackendWidget that says
// how it shows its text and in which palette role). A kind overrides what it does otherwise.
//
// The window owns the widget. Destroyed, it detaches the widget from the control's events
// (a widget that calls back derives from WidgetEvents), hides it and cuts it off at once but
// deletes it later: this may run inside one of the widget's own event handlers (a button
// whose click closes the form), and Qt must not find the widget gone when that handler
// returns; the application flushes pending deletions before it goes. A widget whose parent
// widget is being deleted is left to go with it; one whose parent went first is gone.
template <class Interface, class Widget>
class QtWindow : public Interface, public QtWidgetOwner {
public:
    ~QtWindow() override
    {
        if (!widget_) {
            return;
        }
        if constexpr (requires(Widget & widget) { widget.detach(); }) {
            widget_->detach();
        }
        if (BackendWidget::parent_takes_children_along(*widget_)) {
            return;
        }
        widget_->takes_children_along = true;
        widget_->hide();
        if (QCoreApplication::instance()) {
            widget_->deleteLater();
        } else {
            delete widget_.data();
        }
    }

    QWidget* widget() const override { return widget_.data(); }

    void set_bounds(const NativeRect& bounds) override
    {
        if (widget_) {
            widget_->setGeometry(bounds.left, bounds.top, std::max(0, bounds.width),
                                 std::max(0, bounds.height));
        }
    }
    NativeRect bounds() const override
    {
        return widget_ ? to_native(widget_->geometry()) : NativeRect{};
    }

    void set_text(const AnsiString& text) override
    {
        if (widget_) {
            widget_->show_text(to_qstring(text));
        }
    }
    std::string text_utf8() const override
    {
        return widget_ ? to_utf8(widget_->shown_text()) : std::string();
    }

    void set_font(const NativeFont& font) override
    {
        if (widget_) {
            widget_->set_font(*widget_, font, Widget::text_role);
        }
    }

    // A child not hidden is shown, or shows along with its parent: showing it before the
    // parent would only do early what showing the parent does.
    void set_visible(bool visible) override
    {
        if (widget_ && (!visible || widget_->isHidden())) {
            widget_->setVisible(visible);
        }
    }
    bool is_visible() const override { return widget_ && widget_->isVisible(); }

    // Qt disables a widget's children along with it and restores them when it is enabled
    // again, keeping those that were disabled on their own.
    void set_enabled(bool enabled) override
    {
        if (widget_) {
            widget_->setEnabled(enabled);
        }
    }

protected:
    // Takes `widget` over, and shows in it the text, font and enabled state of `state`;
    // where it is and whether it shows are the kind's to apply.
    QtWindow(Widget* widget, const NativeWindowState& state) : widget_(widget)
    {
        widget_->show_text(to_qstring(state.text));
        QtWindow::set_font(state.font);
        if (!state.enabled) {
            widget_->setEnabled(false);
        }
    }

    QPointer<Widget> widget_;
};

// The window of this backend behind `window`.
QtWidgetOwner& qt_window(NativeWindow& window);

}  // namespace platform::qt
