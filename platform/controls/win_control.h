#pragma once

#include <optional>
#include <vector>

#include "platform/controls/control.h"

namespace platform {

// A control that contains others and can take keyboard focus. Its child controls are kept
// in tab order: TabOrder is the position in that list, and Tab moves through it.
class TWinControl : public TControl {
public:
    explicit TWinControl(TComponent* owner);
    // Takes every child off screen first, so none points back at a destroyed parent.
    ~TWinControl() override;

    static const ClassInfo& static_class();
    const ClassInfo& ClassType() const override { return static_class(); }

    TWinControl* as_windowed() override { return this; }

    int ControlCount() const { return static_cast<int>(controls_.size()); }
    TControl* Controls(int index) const;

    // Position among the parent's windowed children; -1 when there is no parent.
    int GetTabOrder() const;
    void SetTabOrder(int order);
    bool GetTabStop() const { return tab_stop_; }
    void SetTabStop(bool tab_stop);

    // Whether this control can take focus now: on screen, visible and enabled, up to its
    // top-level window.
    bool CanFocus() const;
    // Throws ControlError when the control cannot take focus.
    void SetFocus();
    bool Focused() const;

    void Loaded() override;
    // The first control in tab order under this one that has a tab stop and can take focus;
    // null if none.
    TWinControl* first_focusable() const;

protected:
    void push_state() override;
    void destroy_native() override;
    void font_changed() override;
    // Puts the native windows of the children into the native tab chain in list order.
    void update_native_tab_order();

    friend class TControl;

private:
    void insert_control(TControl* control);
    void remove_control(TControl* control);
    std::vector<TWinControl*> windowed_children() const;
    // Puts the children in the orders SetTabOrder kept while this control loaded.
    void apply_loaded_tab_orders();

    std::vector<TControl*> controls_;
    bool tab_stop_ = false;
    std::optional<int> loaded_tab_order_;  // set while the parent loads
};

}  // namespace platform
