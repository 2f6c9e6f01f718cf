#pragma once

#include <memory>

#include "objects/component.h"
#include "platform/controls/font.h"
#include "platform/controls/graphics.h"
#include "platform/controls/native_window.h"

namespace platform {

class TWinControl;

// Something on screen: a rectangle in its parent's client area with a caption, a font and a
// colour. A control with a parent that is on screen has a native window, made by the
// backend; the control keeps its own state and pushes each change to it.
class TControl : public TComponent, protected NativeWindowEvents {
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

    TFont* GetFont() const { return font_.get(); }
    bool GetParentFont() const { return parent_font_; }
    void SetParentFont(bool parent_font);

    // Whether the writer writes Color and Font: only when they are the control's own.
    bool stores_color() const { return !parent_color_; }
    bool stores_font() const { return !parent_font_; }

    TWinControl* GetParent() const { return parent_; }
    // Moves the control into `parent`'s list of controls; null takes it off screen.
    void SetParent(TWinControl* parent);

    Event GetOnClick() const { return on_click_; }
    void SetOnClick(const Event& handler) { on_click_ = handler; }
    // Raises OnClick, as a click of the user does.
    virtual void Click();

    void SetParentComponent(TComponent* parent) override;
    TComponent* GetParentComponent() const override;
    // Makes the native window held back while the control loaded.
    void Loaded() override;

    // The native window, or null while the control is not on screen. For tests and backends.
    NativeWindow* native() const { return native_.get(); }

    // This control if it is a TWinControl, else null; the tab order asks it of every child,
    // for which a cast checked at run time would cost more.
    virtual TWinControl* as_windowed() { return nullptr; }

protected:
    // What kind of native window this control shows as.
    virtual NativeWindow::Kind native_kind() const = 0;
    // Creates the native window under `parent_native` (null for a top-level one) and pushes
    // the whole state to it.
    void create_native(NativeWindow* parent_native);
    // Destroys the native window, the children's first.
    virtual void destroy_native();
    // Pushes every property to the native window; subclasses add theirs.
    virtual void push_state();
    // True while something above the control's own Enabled keeps it from taking input (a
    // form behind a modal one).
    virtual bool input_blocked() const { return false; }
    // The colour as the native window draws it.
    NativeColor native_color(TColor color) const;
    NativeFont native_font() const;
    virtual void font_changed();
    // Called after the caption changed.
    virtual void text_changed() {}

    void native_clicked() override;

    friend class TWinControl;

private:
    int left_ = 0;
    int top_ = 0;
    int width_ = 0;
    int height_ = 0;
    AnsiString caption_;
    bool visible_ = true;
    bool enabled_ = true;
    TColor color_ = clBtnFace;
    bool parent_color_ = true;
    std::unique_ptr<TFont> font_ = std::make_unique<TFont>();
    bool parent_font_ = true;
    bool adopting_parent_font_ = false;
    TWinControl* parent_ = nullptr;
    Event on_click_;
    std::unique_ptr<NativeWindow> native_;
};

}  // namespace platform
