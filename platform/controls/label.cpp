#include "platform/controls/label.h"

#include "objects/class_builder.h"

namespace platform {

const ClassInfo& TLabel::static_class()
{
    static const ClassInfo info =
        ClassBuilder<TLabel>("TLabel", &TControl::static_class())
            .creatable()
            .integer("Left", &TLabel::GetLeft, &TLabel::SetLeft)
            .integer("Top", &TLabel::GetTop, &TLabel::SetTop)
            .integer("Width", &TLabel::GetWidth, &TLabel::SetWidth)
            .integer("Height", &TLabel::GetHeight, &TLabel::SetHeight)
            .string("Caption", &TLabel::GetText, &TLabel::SetText)
            .integer("Color", &TLabel::GetColor, &TLabel::SetColor, std::nullopt, &color_idents())
            .stored_when(&TLabel::stores_color)
            .boolean("ParentColor", &TLabel::GetParentColor, &TLabel::SetParentColor, true)
            .object("Font", &TLabel::GetFont)
            .stored_when(&TLabel::stores_font)
            .boolean("ParentFont", &TLabel::GetParentFont, &TLabel::SetParentFont, true)
            .boolean("AutoSize", &TLabel::GetAutoSize, &TLabel::SetAutoSize, true)
            .boolean("Visible", &TLabel::GetVisible, &TLabel::SetVisible, true)
            .boolean("Enabled", &TLabel::GetEnabled, &TLabel::SetEnabled, true)
            .build();
    return info;
}

TLabel::TLabel(TComponent* owner) : TControl(owner) {}

void TLabel::SetAutoSize(bool auto_size)
{
    auto_size_ = auto_size;
    fit_to_text();
}

void TLabel::push_state()
{
    TControl::push_state();
    fit_to_text();
}

void TLabel::text_changed()
{
    fit_to_text();
}

void TLabel::font_changed()
{
    TControl::font_changed();
    fit_to_text();
}

void TLabel::fit_to_text()
{
    if (auto_size_ && native()) {
        NativeRect extent = native()->text_extent();
        SetBounds(GetLeft(), GetTop(), extent.width, extent.height);
    }
}

}  // namespace platform
