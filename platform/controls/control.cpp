/*
 * Keeps a control's state in its own fields and passes changes on to the native window while there
 * is one. Setters store first and push after, so a window that realize makes later, from the same
 * fields, starts out with everything set before. Colour and font can follow the parent's until the
 * control is given its own. Changing parent goes through the parent's control list, and leaving
 * one also destroys the native window.
 */
#include "controls/control.h"

#include "controls/application.h"
#include "controls/control_error.h"
#include "controls/win_control.h"
#include "objects/class_builder.h"

namespace platform {

const ClassInfo& TControl::static_class()
{
    // TControl publishes nothing itself: each concrete class lists what it publishes, in
    // the order its descriptions are written.
    static const ClassInfo info("TControl", &TComponent::static_class(), {}, {}, {}, {});
    return info;
}

TControl::TControl(TComponent* owner) : TComponent(owner) {}

TControl::~TControl()
{
    release_weak_refs();
    // A top-level window's native window goes last, after its children's (~TWinControl).
    if (parent_) {
        parent_->remove_control(this);
    }
    // In a destructor this runs TControl's own version, not a subclass's override.
    destroy_native();
}

void TControl::SetLeft(int left)
{
    SetBounds(left, top_, width_, height_);
}
void TControl::SetTop(int top)
{
    SetBounds(left_, top, width_, height_);
}
void TControl::SetWidth(int width)
{
    SetBounds(left_, top_, width, height_);
}
void TControl::SetHeight(int height)
{
    SetBounds(left_, top_, width_, height);
}

void TControl::SetBounds(int left, int top, int width, int height)
{
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    if (native_) {
        native_->set_bounds({left_, top_, width_, height_});
    }
}

void TControl::keep_native_bounds(const NativeRect& bounds)
{
    left_ = bounds.left;
    top_ = bounds.top;
    width_ = bounds.width;
    height_ = bounds.height;
}

// The same text again is not passed on: a backend would spend a message on it, and for a
// form a title update of the window manager's.
void TControl::SetText(const AnsiString& text)
{
    // The code page is compared as well, so the same text in another code page is still stored and
    // pushed.
    if (text == caption_ && text.code_page() == caption_.code_page()) {
        return;
    }
    caption_ = text;
    if (native_) {
        native_->set_text(caption_);
    }
    text_changed();
}

void TControl::SetVisible(bool visible)
{
    visible_ = visible;
    if (native_) {
        native_->set_visible(visible_);
    }
}

void TControl::SetEnabled(bool enabled)
{
    enabled_ = enabled;
    if (native_) {
        // enabled_ keeps what was asked for even while input is blocked; TForm::unblock_input
        // applies it when the last block ends.
        native_->set_enabled(enabled_ && !input_blocked());
    }
}

void TControl::SetColor(TColor color)
{
    color_ = color;
    parent_color_ = false;
    color_changed();
}

void TControl::SetParentColor(bool parent_color)
{
    parent_color_ = parent_color;
    // The parent's colour is copied at this moment. Turning the flag off, or having no parent,
    // leaves the colour as it was.
    if (parent_color_ && parent_) {
        color_ = parent_->GetColor();
        color_changed();
    }
}

TFont* TControl::GetFont() const
{
    if (!font_) {
        auto font = std::make_unique<TFont>();
        if (parent_) {
            font->Assign(parent_->shown_font());
        }
        // The font is the control's state, made on first use even through a const control.
        auto* self = const_cast<TControl*>(this);
        // Installed after the Assign above, so that copying the parent's font does not count as a
        // change and parent_font_ keeps its value. A later change clears it, unless
        // follow_parent_font is making that change.
        font->on_change = [self] {
            if (!self->adopting_parent_font_) {
                self->parent_font_ = false;
            }
            self->font_changed();
        };
        font_ = std::move(font);
    }
    return font_.get();
}

const TFont& TControl::shown_font() const
{
    // Climbs until a control has a font object or has no parent; there GetFont supplies one, so
    // the result always refers to a real font. For a label on a panel on a form, with only the
    // form holding a font, it is the form's.
    if (!font_ && parent_) {
        return parent_->shown_font();
    }
    return *GetFont();
}

void TControl::SetParentFont(bool parent_font)
{
    if (!parent_font) {
        GetFont();  // the font shown until now becomes the control's own
    }
    parent_font_ = parent_font;
    follow_parent_font();
}

void TControl::follow_parent_font()
{
    if (!parent_font_ || !parent_) {
        return;
    }
    if (!font_) {
        font_changed();  // it shows the parent's font as it is now
        return;
    }
    // Tells the on_change handler that the change comes from the parent; otherwise it would clear
    // parent_font_ and the control would stop following.
    adopting_parent_font_ = true;
    font_->Assign(parent_->shown_font());
    adopting_parent_font_ = false;
}

void TControl::font_changed()
{
    if (native_) {
        native_->set_font(native_font());
    }
}

void TControl::SetParent(TWinControl* parent)
{
    // Setting the same parent again keeps the native window, which leave_parent would destroy.
    if (parent == parent_) {
        return;
    }
    if (parent && is_form()) {
        throw ControlError(
            AnsiString("'" + GetName() + "' is a form and cannot be placed on another control"));
    }
    if (parent_) {
        leave_parent(true);
    }
    if (parent) {
        parent->insert_control(this);
    }
}

void TControl::leave_parent(bool keep_font)
{
    if (keep_font) {
        // Has to come before the control leaves: a font made here is copied from the parent, which
        // is still reachable through parent_.
        GetFont();
    }
    parent_->remove_control(this);
    destroy_native();
}

void TControl::SetParentComponent(TComponent* parent)
{
    // A parent that is not a windowed control, null included, leaves the control where it is.
    if (auto* windowed = dynamic_cast<TWinControl*>(parent)) {
        SetParent(windowed);
    }
}

TComponent* TControl::GetParentComponent() const
{
    return parent_;
}

void TControl::Loaded()
{
    TComponent::Loaded();
    // The last test keeps a control that already has its native window from having it replaced by
    // a second one.
    if (parent_ && parent_->native() && !native_) {
        realize(parent_->native());
    }
}

void TControl::Click()
{
    on_click_(this);
}

// Every native window is made here.
void TControl::realize(NativeWindow* parent)
{
    if (!Application) {
        throw ControlError(
            AnsiString("'" + GetName() + "' cannot be shown: the application object is gone"));
    }
    native_ = make_native(Application->native().factory(), parent);
}

void TControl::destroy_native()
{
    native_.reset();
}

NativeWindowState TControl::native_state() const
{
    return {{left_, top_, width_, height_},
            caption_,
            native_font(),
            visible_,
            enabled_ && !input_blocked()};
}

NativeColor TControl::native_color(TColor color) const
{
    if (is_system_color(color)) {
        return Application->native().system_color(system_color_index(color));
    }
    // Only the low 24 bits are kept: 0x020000FF is drawn as 0x0000FF.
    return static_cast<NativeColor>(color) & 0xFFFFFF;
}

NativeFont TControl::native_font() const
{
    const TFont& shown = shown_font();
    NativeFont font;
    font.face = shown.GetName().to_utf8();
    font.pixel_height = shown.pixel_height();
    std::uint32_t style = shown.GetStyle();
    // The style is a bit mask, so a bold italic font sets both flags independently.
    font.bold = style & fsBold;
    font.italic = style & fsItalic;
    font.underline = style & fsUnderline;
    font.strike_out = style & fsStrikeOut;
    font.color = native_color(shown.GetColor());
    return font;
}

}  // namespace platform
