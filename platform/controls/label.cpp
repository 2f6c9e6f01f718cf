#include "controls/label.h"

#include "controls/application.h"
#include "objects/class_builder.h"
#include "objects/class_registry.h"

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

LOADABLE_CLASS(TLabel);

TLabel::TLabel(TComponent* owner) : TControl(owner) {}

void TLabel::SetAutoSize(bool auto_size)
{
    auto_size_ = auto_size;
    if (native()) {
        fit_to_text();
    }
}

// Made at the size of its text, the label is placed once.
std::unique_ptr<NativeWindow> TLabel::make_native(NativeFactory& factory, NativeWindow* parent)
{
    fit_to_text();
    return factory.create_label(*parent, native_state());
}

void TLabel::text_changed()
{
    if (native()) {
        fit_to_text();
    }
}

void TLabel::font_changed()
{
    TControl::font_changed();
    if (native()) {
        fit_to_text();
    }
}

void TLabel::fit_to_text()
{
    if (auto_size_) {
        const NativeSize size = Application->native().measure_text(native_font(), GetText());
        SetBounds(GetLeft(), GetTop(), size.width, size.height);
    }
}

}  // namespace platform
