#pragma once

#include <string>

#include "controls/native_window.h"
#include "win32_handles.h"

namespace platform::win32 {

// Where text is measured and controls get their fonts, for every window of the application.
// Choosing a face probes the system's fonts (win32_font_choice.h), so the last choice is
// kept, and so is the font made to measure a label's text, which the label made next takes
// over: measuring and then making a label choose and make its font once.
//
// Its memory DC of the screen measures as a window's own DC would, without asking the window
// system for a visible region; each DC costs the window system a graphics context.
class FontSource {
public:
    FontSource();

    // The face `font` is drawn in for `text`.
    const std::wstring& face_for(const NativeFont& font, const AnsiString& text) const;
    // A font of `face` in the size and style of `font`, the caller's to keep; null when the
    // system makes none.
    FontHandle font_for(const NativeFont& font, const std::wstring& face) const;
    // Width and height `text` takes on one line in `font`; an empty text is one line high.
    NativeSize measure(const NativeFont& font, const AnsiString& text) const;

private:
    MemoryDc dc_;
    // The last choice: what it was for, and the face.
    mutable NativeFont chosen_font_;
    mutable AnsiString chosen_text_;
    mutable std::wstring chosen_face_;
    mutable bool chosen_ = false;
    // The last font made to measure with, until a control takes it.
    mutable FontHandle made_;
    mutable NativeFont made_font_;
    mutable std::wstring made_face_;
};

}  // namespace platform::win32
