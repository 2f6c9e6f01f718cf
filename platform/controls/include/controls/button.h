#pragma once

#include "controls/modal_result.h"
#include "controls/native_button.h"
#include "controls/win_control.h"

namespace platform {

// A push button. A mouse click, or Space or Enter while it has focus, raises OnClick once.
// Made at the usual size of a button, for a description that gives none.
class TButton : public TWinControl, private NativeButtonEvents {
public:
    static constexpr int default_width = 75;
    static constexpr int default_height = 25;

    explicit TButton(TComponent* owner);

    static const ClassInfo& static_class();
    const ClassInfo& ClassType() const override { return static_class(); }

    // What pressing the button sets its form's ModalResult to; mrNone leaves it alone.
    TModalResult GetModalResult() const { return modal_result_; }
    void SetModalResult(TModalResult result);

    void Click() override;

protected:
    std::unique_ptr<NativeWindow> make_native(NativeFactory& factory,
                                              NativeWindow* parent) override;

    void click_handler_set() override;

private:
    void native_clicked() noexcept override;
    // A click does something only with a handler or a modal result; the native button is
    // told of its clicks only then.
    bool click_handled() const { return GetOnClick() || modal_result_ != mrNone; }
    void listen_when_handled();

    TModalResult modal_result_ = mrNone;
};

}  // namespace platform
