#pragma once

#include <memory>

#include "controls/font.h"
#include "controls/graphics.h"
#include "controls/native_factory.h"
#include "objects/component.h"

namespace platform {

class TWinControl;

// Something on screen: a rectangle in its parent's client area with a caption, a font and a
// colour. The control keeps its state, bounds included, and is the one place that does: its
// native window is made from that state once the control's form makes its own (see TForm),
// and each change made after is pushed to it.
class TControl : public TComponent {
public:
    explicit TControl(TComponent* owner);
    // Leaves its parent's list and destroys its native window.
    ~TControl() override;

    static const ClassInfo& static_class();
    const ClassInfo& ClassType() const override { return static_class(); }

    int GetLeft() const { return left_; }
    void SetLeft(int left);
    int GetTop() const { return top_; }
    void SetTop(int top);
    int GetWidth() const { return width_; }
    void SetWidth(int width);
    int GetHeight() const { return height_; }
    void SetHeight(int height);
    void SetBounds(int left, int top, int width, int height);

    AnsiString GetText() const { return caption_; }
    // The Caption property's setter: the native window shows the new text at once.
    void SetText(const AnsiString& text);
    AnsiString GetCaption() const { return caption_; }
    void SetCaption(const AnsiString& caption) { SetText(caption); }

    bool GetVisible() const { return visible_; }
    void SetVisible(bool visible);
    bool GetEnabled() const { return enabled_; }
    void SetEnabled(bool enabled);

    TColor GetColor() const { return color_; }
    void SetColor(TColor color);
    bool GetParentColor() const { return parent_color_; }
    void SetParentColor(bool parent_color);

    // The control's font. One that shows its parent's font has none of its own until this is
    // first called (the parent's is what it shows, so many controls share one), and is given
    // one then, of the font it shows; changing it makes the font the control's own.
    TFont* GetFont() const;
    bool GetParentFont() const { return parent_font_; }
    void SetParentFont(bool parent_font);

    // Whether the writer writes Color and Font: only when they are the control's own.
    bool stores_color() const { return !parent_color_; }
    bool stores_font() const { return !parent_font_; }

    TWinControl* GetParent() const { return parent_; }
    // Moves the control into `parent`'s list of controls, on screen at once if `parent` is;
    // null takes it off screen. Throws ControlError for a form: it has no parent.
    void SetParent(TWinControl* parent);

    Event GetOnClick() const { return on_click_; }
    void SetOnClick(const Event& handler)
    {
        on_click_ = handler;
        click_handler_set();
    }
    // Raises OnClick, as a click of the user does.
    virtual void Click();

    void SetParentComponent(TComponent* parent) override;
    TComponent* GetParentComponent() const override;
    // A control loaded onto a parent that is on screen already gets its native window now.
    void Loaded() override;

    // The native window, or null while the control is not on screen. For tests and backends.
    NativeWindow* native() const { return native_.get(); }

    // This control if it is a TWinControl, else null; the tab order asks it of every child,
    // for which a cast checked at run time would cost more.
    virtual TWinControl* as_windowed() { return nullptr; }

protected:
    // Makes this control's native window through `factory`, on `parent` (null for a form),
    // in the state the control has now: one line a class, naming the kind it shows as.
    virtual std::unique_ptr<NativeWindow> make_native(NativeFactory& factory,
                                                      NativeWindow* parent) = 0;
    // Makes the native window (a windowed control's makes its controls' too). Throws
    // ControlError when the application object is gone.
    virtual void realize(NativeWindow* parent);
    // Destroys the native window (a windowed control's its controls' too).
    virtual void destroy_native();
    // What the native window is to show: the control's bounds, caption, font, visibility
    // and whether it takes input.
    NativeWindowState native_state() const;
    // True while something above the control's own Enabled keeps it from taking input (a
    // form behind a modal one).
    virtual bool input_blocked() const { return false; }
    // A form cannot stand on another control.
    virtual bool is_form() const { return false; }
    // The colour as the native window draws it.
    NativeColor native_color(TColor color) const;
    NativeFont native_font() const;
    // The font the control shows: its own, or while it has none its parent's.
    const TFont& shown_font() const;
    // Pushes the colour to the native window. A label has none of its own to show (it shows
    // its parent's behind its text), so only windowed controls do.
    virtual void color_changed() {}
    // Called after the font the control shows changed.
    virtual void font_changed();
    // Called after the caption changed.
    virtual void text_changed() {}
    // Called after OnClick was set.
    virtual void click_handler_set() {}
    // Takes the bounds the user gave the native window (NativeWindowEvents) as the control's
    // own, without setting them on the window again.
    void keep_native_bounds(const NativeRect& bounds);

    friend class TWinControl;

private:
    // Takes the parent's font again while ParentFont says so.
    void follow_parent_font();
    // Leaves the parent; `keep_font`: the font it showed becomes its own, for a control that
    // outlives the parent it leaves.
    void leave_parent(bool keep_font);

    int left_ = 0;
    int top_ = 0;
    int width_ = 0;
    int height_ = 0;
    AnsiString caption_;
    TColor color_ = clBtnFace;
    // The flags together, after the colour, so that they take one word.
    bool visible_ = true;
    bool enabled_ = true;
    bool parent_color_ = true;
    bool parent_font_ = true;
    bool adopting_parent_font_ = false;
    mutable std::unique_ptr<TFont> font_;  // made by GetFont()
    TWinControl* parent_ = nullptr;
    Event on_click_;
    std::unique_ptr<NativeWindow> native_;
};

}  // namespace platform
