#pragma once

#include <optional>
#include <vector>

#include "controls/control.h"
#include "controls/native_control.h"

namespace platform {

// A control that contains others and can take keyboard focus. Its child controls are kept
// in tab order: TabOrder is the position in that list, and Tab moves through it. One on a
// parent shows as a NativeControl, a form as a NativeForm.
class TWinControl : public TControl {
public:
    explicit TWinControl(TComponent* owner);
    // Destroys its native window, which takes its controls' along, and takes every control
    // off screen, so none points back at a destroyed parent.
    ~TWinControl() override;

    static const ClassInfo& static_class();
    const ClassInfo& ClassType() const override { return static_class(); }

    TWinControl* as_windowed() override { return this; }

    int ControlCount() const { return static_cast<int>(controls_.size()); }
    TControl* Controls(int index) const;

    // Position among the parent's windowed children; -1 when there is no parent.
    int GetTabOrder() const;
    void SetTabOrder(int order);
    // Whether Tab stops at the control. Only a windowed control on a parent stands in a tab
    // order (a form does not, a label is no windowed control).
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
    // The control under this one that has the keyboard focus; null if none has.
    TWinControl* focused_control() const;

    // The native window of a control on a parent; null for a form and while off screen.
    NativeControl* native_control() const
    {
        return GetParent() ? static_cast<NativeControl*>(native()) : nullptr;
    }

protected:
    // Makes the controls' native windows on this one's, in tab order.
    void realize(NativeWindow* parent) override;
    void destroy_native() override;
    void color_changed() override;
    void font_changed() override;
    // Gives the native window the keyboard focus, and says whether it has it; a form's
    // means being the active window.
    virtual void focus_native();
    virtual bool native_has_focus() const;
    NativeControlState native_control_state() const;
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
