/*
 * Ties a push button to its native window and carries a click to its form and its handler. The
 * native button is asked to listen for clicks only once there is a handler or a modal result,
 * whether that comes before or after the window is made. A click it reports arrives in
 * native_clicked, which runs Click inside the application's dispatch.
 */
#include "controls/button.h"

#include "controls/application.h"
#include "controls/form.h"
#include "controls/published_properties.h"
#include "objects/class_registry.h"

namespace platform {

const ClassInfo& TButton::static_class()
{
    static const ClassInfo info =
        ClassBuilder<TButton>("TButton", &TWinControl::static_class())
            .creatable()
            .with(published::bounds(default_width, default_height))
            .with(published::caption)
            .with(published::font())
            .integer("ModalResult", &TButton::GetModalResult, &TButton::SetModalResult, 0)
            .with(published::tab_order)
            .with(published::visibility())
            .with(published::on_click)
            .build();
    return info;
}

LOADABLE_CLASS(TButton);

TButton::TButton(TComponent* owner) : TWinControl(owner)
{
    SetBounds(0, 0, default_width, default_height);
    SetTabStop(true);
}

void TButton::SetModalResult(TModalResult result)
{
    modal_result_ = result;
    listen_when_handled();
}

void TButton::click_handler_set()
{
    listen_when_handled();
}

void TButton::listen_when_handled()
{
    // Without a native button nothing is lost by returning: make_native makes the same test when
    // it creates one.
    if (native() && click_handled()) {
        static_cast<NativeButton*>(native())->listen_for_clicks();
    }
}

std::unique_ptr<NativeWindow> TButton::make_native(NativeFactory& factory, NativeWindow* parent)
{
    std::unique_ptr<NativeButton> button =
        factory.create_button(*parent, native_control_state(), *this);
    if (click_handled()) {
        button->listen_for_clicks();
    }
    return button;
}

void TButton::native_clicked() noexcept
{
    Application->dispatch([this] { Click(); });
}

void TButton::Click()
{
    // A handler may destroy the button's form; read what is needed first.
    if (modal_result_ != mrNone) {
        // Set before OnClick runs, so a handler can still replace it. A button whose topmost
        // parent is not a form sets nothing.
        if (TForm* form = GetParentForm(*this)) {
            form->SetModalResult(modal_result_);
        }
    }
    TWinControl::Click();
}

}  // namespace platform
