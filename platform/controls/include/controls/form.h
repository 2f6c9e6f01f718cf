#pragma once

#include <cstddef>

#include "controls/modal_result.h"
#include "controls/native_form.h"
#include "controls/win_control.h"
#include "objects/bindings.h"

namespace platform {

// A top-level window. Left, Top, Width and Height are its outer rectangle on the screen,
// frame included; its controls sit in the client area inside the frame.
//
// A window class derived from TForm ends with FORM_BINDINGS; constructing it then loads the
// description named after the class in upper case (TForm2: resource TFORM2), so that
// `new TForm2(Application)` alone gives a fully built window with its fields and handlers
// bound. A bad description throws FormError from the constructor, after everything the
// load made is destroyed. A plain TForm loads nothing. The unit's source registers the class
// by name with LOADABLE_CLASS(TForm2) beside its constructor, which is how the program's
// checker (formcheck) and preview (formview) know it. A form is a window of its own, never a
// component a description creates on another, so no form class is creatable.
//
// The native windows come last, in one pass: once a description has loaded into the form
// and the form has scaled it to the screen (or, for a form built in code, when it is first
// shown), the form makes its native window and those of its controls, each in its final
// place with its final text, font and colours. A control put on the form after that gets
// its own at once.
class TForm : public TWinControl, private NativeFormEvents {
public:
    // The outer size of a form whose description gives none: room for a title and controls.
    static constexpr int default_width = 640;
    static constexpr int default_height = 480;

    explicit TForm(TComponent* owner);
    ~TForm() override;

    static const ClassInfo& static_class();
    const ClassInfo& ClassType() const override { return static_class(); }

    // Shows the window where it was, or, where that is not wholly on the screen, moved the
    // least distance that makes it so (and cut to the screen's size if larger).
    void Show();
    void Hide();
    // A modal window ends its modal display with ModalResult cancel; the main window ends
    // the application; any other window hides. A window whose native window another program
    // destroyed is closed the same way.
    void Close();
    // Shows the window, keeps the application's other windows from taking input and runs a
    // nested event loop until ModalResult is set (closing the window sets cancel). Then
    // hides the window, lets the others take input again, gives focus back to the window
    // that had it, and returns ModalResult. Returns mrCancel if the window was destroyed
    // during the loop. Throws ControlError when the window is shown modally already or is
    // visible.
    TModalResult ShowModal();
    TModalResult GetModalResult() const { return modal_result_; }
    void SetModalResult(TModalResult result);
    bool is_modal() const { return modal_; }

    // The control that gets focus when the window is shown or activated; null: the first in
    // tab order.
    TWinControl* GetActiveControl() const { return active_control_.get(); }
    void SetActiveControl(TWinControl* control);

    bool GetOldCreateOrder() const { return old_create_order_; }
    void SetOldCreateOrder(bool value) { old_create_order_ = value; }
    // The screen resolution the layout was made for; a screen of another resolution scales
    // the layout when the description has loaded, and again whenever the form's native
    // window reports that it is on a screen of another resolution.
    int GetPixelsPerInch() const { return pixels_per_inch_; }
    void SetPixelsPerInch(int value) { pixels_per_inch_ = value; }
    int GetTextHeight() const { return text_height_; }
    void SetTextHeight(int value) { text_height_ = value; }

    // Scales the layout to the screen, then makes the native windows.
    void Loaded() override;

    // The native window, or null before the form has made it.
    NativeForm* native_form() const { return static_cast<NativeForm*>(native()); }

    // Constructed last among a window class's members, it loads the description then.
    // Aligned so that a member declared after it always grows the class, which is what
    // FORM_BINDINGS checks to refuse one.
    class alignas(std::max_align_t) DescriptionLoad {
    public:
        explicit DescriptionLoad(TForm& form) { form.load_description(); }
    };

protected:
    std::unique_ptr<NativeWindow> make_native(NativeFactory& factory,
                                              NativeWindow* parent) override;
    void realize(NativeWindow* parent) override;
    bool input_blocked() const override { return modal_blocks_ > 0; }
    bool is_form() const override { return true; }
    void color_changed() override;
    void focus_native() override;
    bool native_has_focus() const override;

private:
    friend class ModalDisplay;  // sets the display up and restores it (modal_display.h)

    // Left, Top, Width and Height follow the window as the user moves and sizes it.
    void native_bounds_changed(const NativeRect& bounds) noexcept override;
    void native_close_requested() noexcept override;
    void native_destroyed() noexcept override;
    // Scales the controls and fonts to the new resolution and takes the suggested bounds.
    void native_resolution_changed(int pixels_per_inch,
                                   const NativeRect& suggested) noexcept override;

    // Loads the description named after the class, once the derived class's members exist.
    void load_description();
    // Makes the native windows if the form has not yet.
    void realize_windows();

    // While a modal display of another window runs, this one takes no input; displays nest,
    // so this counts them.
    void block_input();
    void unblock_input();

    void focus_first_control();
    void scale_to_screen();
    // Scales the form's font and its controls' bounds and fonts from the resolution the
    // layout is in now to `pixels_per_inch`, which it is in then.
    void scale_contents(int pixels_per_inch);
    void keep_on_screen();

    TModalResult modal_result_ = mrNone;
    bool modal_ = false;
    int modal_blocks_ = 0;
    WeakRef<TWinControl> active_control_;
    bool old_create_order_ = false;
    int pixels_per_inch_ = 96;
    int text_height_ = 13;
};

// The form a control is on, or null.
TForm* GetParentForm(const TControl& control);

}  // namespace platform

// Ends a window class derived from TForm: publishes its fields and handlers and loads its
// description when it is constructed.
//   FORM_BINDINGS(TForm2, TForm, BIND_FIELDS(Label1, Button1) BIND_HANDLERS(Button1Click))
// The load runs when the members declared before it are initialised; a data member declared
// after it would be initialised after the load and undo what the load bound, so one there
// fails to compile.
// clang-format off
#define FORM_BINDINGS(Class, Parent, ...)                                                       \
    BINDABLE_CLASS(Class, Parent, __VA_ARGS__)                                                  \
                                                                                                \
private:                                                                                        \
    static void description_load_must_be_last()                                                 \
    {                                                                                           \
        /* Every compiler here lays members out in declaration order. */                        \
        _Pragma("GCC diagnostic push")                                                          \
        _Pragma("GCC diagnostic ignored \"-Winvalid-offsetof\"")                                \
        static_assert(offsetof(Class, description_load_) +                                      \
                          sizeof(::platform::TForm::DescriptionLoad) == sizeof(Class),          \
                      "declare every data member of " #Class " before FORM_BINDINGS");          \
        _Pragma("GCC diagnostic pop")                                                           \
    }                                                                                           \
    ::platform::TForm::DescriptionLoad description_load_{*this};
// clang-format on
