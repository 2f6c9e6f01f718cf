#pragma once

#include <cstdint>
#include <optional>

#include "controls/control.h"
#include "controls/graphics.h"
#include "controls/win_control.h"
#include "objects/class_builder.h"

// The published properties controls share, in pieces a class's table is composed of
// (ClassBuilder::with), each piece one concern in the order descriptions write it:
//
//   ClassBuilder<TButton>("TButton", &TWinControl::static_class())
//       .creatable()
//       .with(published::bounds(default_width, default_height))
//       .with(published::caption)
//       .integer("ModalResult", &TButton::GetModalResult, &TButton::SetModalResult, 0)
//       .with(published::on_click)
//
// A piece fits any class derived from the one whose members it names (a tab order fits only a
// windowed control), and the class adds what is its own between pieces.
namespace platform::published {

// Whether a piece publishes the switch that takes the parent's value (ParentColor,
// ParentFont) too. A form has no parent to take it from, and keeps its own always.
enum class FromParent { published, not_published };

// Left, Top, Width, Height; the size's defaults are those the class's constructor gives.
inline auto bounds(std::optional<std::int64_t> width = std::nullopt,
                   std::optional<std::int64_t> height = std::nullopt)
{
    return [width, height](auto& builder) {
        builder.integer("Left", &TControl::GetLeft, &TControl::SetLeft)
            .integer("Top", &TControl::GetTop, &TControl::SetTop)
            .integer("Width", &TControl::GetWidth, &TControl::SetWidth, width)
            .integer("Height", &TControl::GetHeight, &TControl::SetHeight, height);
    };
}

inline constexpr auto caption = [](auto& builder) {
    builder.string("Caption", &TControl::GetText, &TControl::SetText);
};

// Color, written only while it is the control's own, by name where it has one.
inline auto color(FromParent from_parent = FromParent::published)
{
    return [from_parent](auto& builder) {
        builder
            .integer("Color", &TControl::GetColor, &TControl::SetColor, std::nullopt,
                     &color_idents())
            .stored_when(&TControl::stores_color);
        if (from_parent == FromParent::published) {
            builder.boolean("ParentColor", &TControl::GetParentColor, &TControl::SetParentColor,
                            true);
        }
    };
}

// Font, written only while it is the control's own.
inline auto font(FromParent from_parent = FromParent::published)
{
    return [from_parent](auto& builder) {
        builder.object("Font", &TControl::GetFont).stored_when(&TControl::stores_font);
        if (from_parent == FromParent::published) {
            builder.boolean("ParentFont", &TControl::GetParentFont, &TControl::SetParentFont, true);
        }
    };
}

// TabOrder and TabStop, of a windowed control; a new one is a tab stop.
inline constexpr auto tab_order = [](auto& builder) {
    builder.integer("TabOrder", &TWinControl::GetTabOrder, &TWinControl::SetTabOrder)
        .boolean("TabStop", &TWinControl::GetTabStop, &TWinControl::SetTabStop, true);
};

// Visible and Enabled; a control is visible unless made otherwise (a form is made hidden).
inline auto visibility(bool visible_by_default = true)
{
    return [visible_by_default](auto& builder) {
        builder.boolean("Visible", &TControl::GetVisible, &TControl::SetVisible, visible_by_default)
            .boolean("Enabled", &TControl::GetEnabled, &TControl::SetEnabled, true);
    };
}

// The events a user raises on any control: its click.
inline constexpr auto on_click = [](auto& builder) {
    builder.event("OnClick", &TControl::GetOnClick, &TControl::SetOnClick);
};

}  // namespace platform::published
