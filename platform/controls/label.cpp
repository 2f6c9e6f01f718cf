/*
 * Publishes the label's properties and, while AutoSize is on, sizes the label to its caption and
 * font. Changes to text, font or AutoSize refit at once only when a native window exists; earlier
 * ones wait for make_native, which measures before it creates the window.
 */
#include "controls/label.h"

#include "controls/application.h"
#include "controls/published_properties.h"
#include "objects/class_registry.h"

namespace platform {

const ClassInfo& TLabel::static_class()
{
    static const ClassInfo info =
        ClassBuilder<TLabel>("TLabel", &TControl::static_class())
            .creatable()
            .with(published::bounds())
            .with(published::caption)
            .with(published::color())
            .with(published::font())
            .boolean("AutoSize", &TLabel::GetAutoSize, &TLabel::SetAutoSize, true)
            .with(published::visibility())
            .build();
    return info;
}

LOADABLE_CLASS(TLabel);

TLabel::TLabel(TComponent* owner) : TControl(owner) {}

void TLabel::SetAutoSize(bool auto_size)
{
    // Turning it off keeps the current size, since fit_to_text then does nothing.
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
        // Left and Top are passed back as they are, so only the right and bottom edges move.
        SetBounds(GetLeft(), GetTop(), size.width, size.height);
    }
}

}  // namespace platform
