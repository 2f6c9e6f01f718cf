#pragma once

#include "platform/controls/control.h"

namespace platform {

// Static text. It takes no focus and no input, shows its parent's colour behind the text,
// and shows a new caption as soon as it is set.
class TLabel : public TControl {
public:
    explicit TLabel(TComponent* owner);

    static const ClassInfo& StaticClass();
    const ClassInfo& ClassType() const override { return StaticClass(); }

protected:
    NativeWindow::Kind native_kind() const override { return NativeWindow::Kind::Label; }
};

}  // namespace platform
