#pragma once

#include "controls/native_control.h"
#include "qt_window.h"

namespace platform::qt {

// Where `widget` goes in its window's focus chain: right after `before`, or first when that
// is null.
void place_in_focus_chain(QWidget& widget, QWidget* before);

// The calls every control that takes the focus answers alike: its colour in its Widget's
// `face_role`, the keyboard focus, and its place in the window's focus chain. Out of the tab
// order it still takes the focus when clicked; only Tab passes it by.
template <class Interface, class Widget>
class QtControl : public QtWindow<Interface, Widget> {
public:
    void set_color(NativeColor color) override
    {
        if (widget_) {
            widget_->set_color(*widget_, Widget::face_role, to_qcolor(color));
        }
    }

    void set_focus() override
    {
        if (widget_) {
            widget_->setFocus(Qt::OtherFocusReason);
        }
    }
    bool has_focus() const override { return widget_ && widget_->hasFocus(); }

    void set_tab_stop(bool tab_stop) override
    {
        if (widget_) {
            widget_->setFocusPolicy(focus_policy(tab_stop));
        }
    }
    void set_tab_order_after(NativeControl* previous) override
    {
        if (widget_) {
            place_in_focus_chain(*widget_, previous ? qt_window(*previous).widget() : nullptr);
        }
    }

protected:
    // Takes `widget` over and shows in it what `state` says.
    QtControl(Widget* widget, const NativeControlState& state)
        : QtWindow<Interface, Widget>(widget, state)
    {
        widget_->setFocusPolicy(focus_policy(state.tab_stop));
        QtControl::set_bounds(state.bounds);
        QtControl::set_color(state.color);
        QtControl::set_visible(state.visible);
    }

    using QtWindow<Interface, Widget>::widget_;

private:
    static Qt::FocusPolicy focus_policy(bool tab_stop)
    {
        return tab_stop ? Qt::StrongFocus : Qt::ClickFocus;
    }
};

}  // namespace platform::qt
