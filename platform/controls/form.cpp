#include "controls/form.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <vector>

#include "controls/application.h"
#include "controls/control_error.h"
#include "controls/published_properties.h"
#include "controls/work_area_fit.h"
#include "description/stream_reader.h"
#include "loading/component_loader.h"
#include "modal_display.h"
#include "objects/class_registry.h"
#include "resources/resources.h"

namespace platform {

const ClassInfo& TForm::static_class()
{
    static const ClassInfo info =
        ClassBuilder<TForm>("TForm", &TWinControl::static_class())
            .with(published::bounds(default_width, default_height))
            .with(published::caption)
            .with(published::color(published::FromParent::not_published))
            .with(published::font(published::FromParent::not_published))
            .integer("ModalResult", &TForm::GetModalResult, &TForm::SetModalResult, 0)
            .with(published::visibility(false))
            .boolean("OldCreateOrder", &TForm::GetOldCreateOrder, &TForm::SetOldCreateOrder)
            .integer("PixelsPerInch", &TForm::GetPixelsPerInch, &TForm::SetPixelsPerInch)
            .integer("TextHeight", &TForm::GetTextHeight, &TForm::SetTextHeight)
            .build();
    return info;
}

namespace {

TApplication& require_application()
{
    if (!Application) {
        throw ControlError(AnsiString("a form needs the application object, and none exists"));
    }
    return *Application;
}

}  // namespace

TForm::TForm(TComponent* owner) : TWinControl(owner)
{
    TApplication& application = require_application();
    SetBounds(0, 0, default_width, default_height);
    SetVisible(false);
    SetParentColor(false);
    SetParentFont(false);
    application.form_created(this);
}

TForm::~TForm()
{
    release_weak_refs();
    if (Application) {
        Application->form_destroyed(this);
    }
}

void TForm::load_description()
{
    std::string name = ClassName();
    for (char& c : name) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    ResourceData resource = find_resource(ResourceType::RawData, name);
    Node tree = read_form_stream(resource.bytes, "resource " + name);
    load_component(*this, std::move(tree), loadable_classes());
}

void TForm::Loaded()
{
    TWinControl::Loaded();
    scale_to_screen();
    realize_windows();
}

void TForm::realize_windows()
{
    if (!native()) {
        realize(nullptr);
    }
}

std::unique_ptr<NativeWindow> TForm::make_native(NativeFactory& factory, NativeWindow*)
{
    NativeFormState state;
    static_cast<NativeWindowState&>(state) = native_state();
    state.color = native_color(GetColor());
    return factory.create_form(state, *this);
}

// A native form is made hidden, so that its controls are on it before it shows.
void TForm::realize(NativeWindow* parent)
{
    TWinControl::realize(parent);
    if (GetVisible()) {
        native()->set_visible(true);
    }
}

void TForm::color_changed()
{
    if (NativeForm* native = native_form()) {
        native->set_color(native_color(GetColor()));
    }
}

void TForm::focus_native()
{
    native_form()->activate();
}

bool TForm::native_has_focus() const
{
    return native_form()->is_active();
}

namespace {

int scaled(int value, int to, int from)
{
    return static_cast<int>(std::lround(static_cast<double>(value) * to / from));
}

}  // namespace

void TForm::scale_to_screen()
{
    int screen = Application->native().screen_pixels_per_inch();
    int made_for = pixels_per_inch_;
    if (made_for <= 0 || screen <= 0 || screen == made_for) {
        return;
    }
    // Width and Height are the outer size at the layout's resolution, frame included. The
    // frame is known only at the screen's resolution; the one the layout was made in was
    // either as large (a system that draws frames at one size) or this one scaled back (one
    // that draws them for the resolution, as Windows does). Of the two client areas that
    // gives, the larger is taken, so that nothing laid out in it is cut off.
    const NativeSize frame = Application->native().form_frame_size();
    auto scaled_outer = [&](int layout_outer, int frame_size) {
        return std::max(scaled(layout_outer - frame_size, screen, made_for) + frame_size,
                        scaled(layout_outer, screen, made_for));
    };
    SetBounds(GetLeft(), GetTop(), scaled_outer(GetWidth(), frame.width),
              scaled_outer(GetHeight(), frame.height));
    scale_contents(screen);
}

// Every control is placed before any font changes: a label sized to its text takes its
// size from its new font, and would otherwise have that size scaled a second time.
void TForm::scale_contents(int pixels_per_inch)
{
    const int from = pixels_per_inch_;
    auto scale = [&](int value) { return scaled(value, pixels_per_inch, from); };
    std::vector<TControl*> controls;
    for (int i = 0; i < ComponentCount(); ++i) {
        if (auto* control = dynamic_cast<TControl*>(Components(i))) {
            controls.push_back(control);
        }
    }
    for (TControl* control : controls) {
        control->SetBounds(scale(control->GetLeft()), scale(control->GetTop()),
                           scale(control->GetWidth()), scale(control->GetHeight()));
    }
    GetFont()->SetHeight(scale(GetFont()->GetHeight()));
    for (TControl* control : controls) {
        if (!control->GetParentFont()) {
            control->GetFont()->SetHeight(scale(control->GetFont()->GetHeight()));
        }
    }
    pixels_per_inch_ = pixels_per_inch;
}

// The system has already scaled the frame for the new resolution, and the rectangle it
// suggests keeps the client area's size in inches, so the form takes it as it is rather
// than scaling its own outer size.
void TForm::native_resolution_changed(int pixels_per_inch, const NativeRect& suggested) noexcept
{
    Application->dispatch([&] {
        if (pixels_per_inch > 0 && pixels_per_inch_ > 0 && pixels_per_inch != pixels_per_inch_) {
            scale_contents(pixels_per_inch);
        }
        SetBounds(suggested.left, suggested.top, suggested.width, suggested.height);
    });
}

void TForm::Show()
{
    realize_windows();
    keep_on_screen();
    SetVisible(true);
    native_form()->activate();
    focus_first_control();
}

void TForm::keep_on_screen()
{
    const NativeRect where = native()->bounds();
    const NativeRect fitted = fit_in_work_area(where, Application->native().work_area(where));
    if (fitted != where) {
        SetBounds(fitted.left, fitted.top, fitted.width, fitted.height);
    }
}

void TForm::Hide()
{
    SetVisible(false);
}

void TForm::Close()
{
    if (modal_) {
        SetModalResult(mrCancel);
        return;
    }
    // The main form's window goes with the application, at once: hiding it first would cost
    // the window system a round of unmapping and activation the exit makes moot.
    if (Application->MainForm() == this) {
        Application->Terminate();
        return;
    }
    Hide();
}

// A form that takes no input (disabled, or behind a modal one) ignores its frame's close
// button too: the window system asks all the same.
void TForm::native_bounds_changed(const NativeRect& bounds) noexcept
{
    keep_native_bounds(bounds);
}

void TForm::native_close_requested() noexcept
{
    Application->dispatch([this] {
        if (GetEnabled() && !input_blocked()) {
            Close();
        }
    });
}

// Nothing is left to ask: whatever state the window was in (disabled behind a modal one,
// say), it closes.
void TForm::native_destroyed() noexcept
{
    Application->dispatch([this] { Close(); });
}

void TForm::SetModalResult(TModalResult result)
{
    modal_result_ = result;
    if (modal_ && result != mrNone) {
        Application->native().wake();
    }
}

void TForm::SetActiveControl(TWinControl* control)
{
    active_control_ = WeakRef<TWinControl>(control);
}

void TForm::focus_first_control()
{
    TWinControl* target = active_control_.get();
    if (!target || !target->CanFocus()) {
        target = first_focusable();
    }
    if (target) {
        target->SetFocus();
    }
}

TModalResult TForm::ShowModal()
{
    ModalDisplay display(*this);
    return display.run();
}

void TForm::block_input()
{
    if (modal_blocks_++ == 0 && native()) {
        native()->set_enabled(false);
    }
}

void TForm::unblock_input()
{
    if (--modal_blocks_ == 0 && native()) {
        native()->set_enabled(GetEnabled());
    }
}

TForm* GetParentForm(const TControl& control)
{
    const TControl* top = &control;
    while (top->GetParent()) {
        top = top->GetParent();
    }
    return dynamic_cast<TForm*>(const_cast<TControl*>(top));
}

}  // namespace platform
