#include "controls/button.h"

#include "controls/application.h"
#include "controls/form.h"
#include "objects/class_builder.h"
#include "objects/class_registry.h"

namespace platform {

const ClassInfo& TButton::static_class()
{
    static const ClassInfo info =
        ClassBuilder<TButton>("TButton", &TWinControl::static_class())
            .creatable()
            .integer("Left", &TButton::GetLeft, &TButton::SetLeft)
            .integer("Top", &TButton::GetTop, &TButton::SetTop)
            .integer("Width", &TButton::GetWidth, &TButton::SetWidth, default_width)
            .integer("Height", &TButton::GetHeight, &TButton::SetHeight, default_height)
            .string("Caption", &TButton::GetText, &TButton::SetText)
            .object("Font", &TButton::GetFont)
            .stored_when(&TButton::stores_font)
            .boolean("ParentFont", &TButton::GetParentFont, &TButton::SetParentFont, true)
            .integer("ModalResult", &TButton::GetModalResult, &TButton::SetModalResult, 0)
            .integer("TabOrder", &TButton::GetTabOrder, &TButton::SetTabOrder)
            .boolean("TabStop", &TButton::GetTabStop, &TButton::SetTabStop, true)
            .boolean("Visible", &TButton::GetVisible, &TButton::SetVisible, true)
            .boolean("Enabled", &TButton::GetEnabled, &TButton::SetEnabled, true)
            .event("OnClick", &TButton::GetOnClick, &TButton::SetOnClick)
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
        if (TForm* form = GetParentForm(*this)) {
            form->SetModalResult(modal_result_);
        }
    }
    TWinControl::Click();
}

}  // namespace platform
