#include "controls/win_control.h"

#include <algorithm>
#include <climits>

#include "controls/control_error.h"
#include "objects/class_builder.h"

namespace platform {

const ClassInfo& TWinControl::static_class()
{
    static const ClassInfo info("TWinControl", &TControl::static_class(), {}, {}, {}, {});
    return info;
}

TWinControl::TWinControl(TComponent* owner) : TControl(owner) {}

TWinControl::~TWinControl()
{
    release_weak_refs();
    destroy_native();
    // A child this window owns goes next (~TComponent), so it need not keep the font it showed.
    while (!controls_.empty()) {
        TControl* control = controls_.back();
        control->leave_parent(control->Owner() != this);
    }
}

TControl* TWinControl::Controls(int index) const
{
    if (index < 0 || index >= ControlCount()) {
        throw ControlError(AnsiString("control index " + std::to_string(index) +
                                      " out of range (count " + std::to_string(ControlCount()) +
                                      ")"));
    }
    return controls_[static_cast<std::size_t>(index)];
}

std::vector<TWinControl*> TWinControl::windowed_children() const
{
    std::vector<TWinControl*> result;
    for (TControl* control : controls_) {
        if (TWinControl* windowed = control->as_windowed()) {
            result.push_back(windowed);
        }
    }
    return result;
}

int TWinControl::GetTabOrder() const
{
    if (!GetParent()) {
        return -1;
    }
    std::vector<TWinControl*> siblings = GetParent()->windowed_children();
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void TWinControl::SetTabOrder(int order)
{
    TWinControl* parent = GetParent();
    if (!parent) {
        return;
    }
    // Reordering costs a pass over the siblings; a description sets every child's order,
    // so while it loads the orders are kept and applied at once by the parent's Loaded().
    if (parent->is_loading()) {
        loaded_tab_order_ = order;
        return;
    }
    // Reorder among the windowed siblings only; other controls keep their places.
    std::vector<TWinControl*> siblings = parent->windowed_children();
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    std::size_t position =
        std::clamp<std::size_t>(order < 0 ? siblings.size() : order, 0, siblings.size());
    siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(position), this);
    std::size_t next = 0;
    for (TControl*& control : parent->controls_) {
        if (control->as_windowed()) {
            control = siblings[next++];
        }
    }
    parent->update_native_tab_order();
}

void TWinControl::SetTabStop(bool tab_stop)
{
    tab_stop_ = tab_stop;
    if (NativeControl* native = native_control()) {
        native->set_tab_stop(tab_stop_);
    }
}

bool TWinControl::CanFocus() const
{
    for (const TControl* c = this; c; c = c->GetParent()) {
        if (!c->native() || !c->GetVisible() || !c->GetEnabled()) {
            return false;
        }
    }
    return true;
}

void TWinControl::SetFocus()
{
    if (!CanFocus()) {
        throw ControlError(AnsiString("cannot focus '" + GetName() +
                                      "': it is not on screen, hidden or disabled"));
    }
    focus_native();
}

bool TWinControl::Focused() const
{
    return native() && native_has_focus();
}

void TWinControl::focus_native()
{
    native_control()->set_focus();
}

bool TWinControl::native_has_focus() const
{
    const NativeControl* native = native_control();
    return native && native->has_focus();
}

TWinControl* TWinControl::first_focusable() const
{
    for (TWinControl* child : windowed_children()) {
        if (child->GetTabStop() && child->CanFocus()) {
            return child;
        }
        if (TWinControl* inner = child->first_focusable()) {
            return inner;
        }
    }
    return nullptr;
}

TWinControl* TWinControl::focused_control() const
{
    for (TWinControl* child : windowed_children()) {
        if (child->Focused()) {
            return child;
        }
        if (TWinControl* inner = child->focused_control()) {
            return inner;
        }
    }
    return nullptr;
}

void TWinControl::insert_control(TControl* control)
{
    controls_.push_back(control);
    control->parent_ = this;
    control->follow_parent_font();
    if (control->parent_color_) {
        control->SetParentColor(true);
    }
    // A loading control gets its native window in Loaded(), made once with every property
    // the description gave instead of changed property by property.
    if (native() && !control->is_loading()) {
        control->realize(native());
        // Loaded() makes the chain once, so that loading many children stays linear.
        if (!is_loading()) {
            update_native_tab_order();
        }
    }
}

void TWinControl::remove_control(TControl* control)
{
    // From the back: a window's destruction removes its last-made children first.
    controls_.erase(std::prev(std::find(controls_.rbegin(), controls_.rend(), control).base()));
    control->parent_ = nullptr;
}

void TWinControl::Loaded()
{
    TControl::Loaded();
    apply_loaded_tab_orders();
    if (native()) {
        update_native_tab_order();
    }
}

// Sorted by the orders kept, so that each child ends with the TabOrder its description gave
// it when those number the children from 0; equal orders keep the children's order, and a
// child without one sorts by its place.
void TWinControl::apply_loaded_tab_orders()
{
    std::vector<TWinControl*> siblings = windowed_children();
    if (std::none_of(siblings.begin(), siblings.end(),
                     [](const TWinControl* c) { return c->loaded_tab_order_.has_value(); })) {
        return;
    }
    std::vector<std::pair<long long, TWinControl*>> keyed;
    for (std::size_t i = 0; i < siblings.size(); ++i) {
        const std::optional<int>& order = siblings[i]->loaded_tab_order_;
        const long long key = !order ? static_cast<long long>(i) : *order < 0 ? LLONG_MAX : *order;
        keyed.emplace_back(key, siblings[i]);
        siblings[i]->loaded_tab_order_.reset();
    }
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::size_t next = 0;
    for (TControl*& control : controls_) {
        if (control->as_windowed()) {
            control = keyed[next++].second;
        }
    }
}

// Made one after another in list order, the controls stand in the native tab order as
// listed (see NativeControl), so the order needs no setting here.
void TWinControl::realize(NativeWindow* parent)
{
    TControl::realize(parent);
    for (TControl* control : controls_) {
        if (!control->is_loading()) {
            control->realize(native());
        }
    }
}

// This window first: the toolkit takes the windows under it along, so the controls' need
// only let go of theirs.
void TWinControl::destroy_native()
{
    TControl::destroy_native();
    for (TControl* control : controls_) {
        control->destroy_native();
    }
}

NativeControlState TWinControl::native_control_state() const
{
    NativeControlState state;
    static_cast<NativeWindowState&>(state) = native_state();
    state.color = native_color(GetColor());
    state.tab_stop = tab_stop_;
    return state;
}

void TWinControl::color_changed()
{
    if (NativeControl* native = native_control()) {
        native->set_color(native_color(GetColor()));
    }
}

void TWinControl::font_changed()
{
    TControl::font_changed();
    for (TControl* control : controls_) {
        control->follow_parent_font();
    }
}

void TWinControl::update_native_tab_order()
{
    NativeControl* previous = nullptr;
    for (TWinControl* child : windowed_children()) {
        if (NativeControl* native = child->native_control()) {
            native->set_tab_order_after(previous);
            previous = native;
        }
    }
}

}  // namespace platform
