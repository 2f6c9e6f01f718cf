#pragma once

#include "controls/control.h"

namespace platform {

// Static text. It takes no focus and no input, shows its parent's colour behind the text,
// and shows a new caption as soon as it is set. With AutoSize (the default) it fits its
// width and height to the text as it comes on screen and whenever the text or the font
// changes there, so no text is cut off in a font other than the one the layout was made with.
class TLabel : public TControl {
public:
    explicit TLabel(TComponent* owner);

    static const ClassInfo& static_class();
    const ClassInfo& ClassType() const override { return static_class(); }

    bool GetAutoSize() const { return auto_size_; }
    void SetAutoSize(bool auto_size);

protected:
    std::unique_ptr<NativeWindow> make_native(NativeFactory& factory,
                                              NativeWindow* parent) override;
    void text_changed() override;
    void font_changed() override;

private:
    // Only on screen or coming on it: measuring asks the toolkit.
    void fit_to_text();

    bool auto_size_ = true;
};

}  // namespace platform
