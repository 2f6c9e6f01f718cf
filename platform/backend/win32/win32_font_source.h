#pragma once

#include <map>
#include <string>
#include <tuple>

#include "controls/native_window.h"
#include "win32_handles.h"

namespace platform::win32 {

// Where text is measured and controls get their fonts, for every window of the application.
// Choosing a face probes the system's fonts (win32_font_choice.h), so the last choice is
// kept. Each font is made once, for the first control or measurement that needs it, and
// shared by all that draw in it afterwards, as a dialog's controls share the dialog's font:
// the system then has one font object per size and style, not one per control.
//
// Its memory DC of the screen measures as a window's own DC would, without asking the window
// system for a visible region; each DC costs the window system a graphics context.
class FontSource {
public:
    FontSource();

    // The face `font` is drawn in for `text`.
    const std::wstring& face_for(const NativeFont& font, const AnsiString& text) const;
    // The font of `face` in the size and style of `font` (its colour aside), kept for the
    // source's life; null when the system makes none.
    HFONT font_for(const NativeFont& font, const std::wstring& face) const;
    // Width and height `text` takes on one line in `font`; an empty text is one line high.
    NativeSize measure(const NativeFont& font, const AnsiString& text) const;
    // Does ahead of need what a choice of a face for text of another script than the
    // wanted face's would do first (see list_faces_ahead).
    void prepare_choices() const;
    // At the process's end: the fonts and the DC are left for the system to free.
    void leave_to_system();

private:
    // A font as far as the font object depends on it: its colour does not enter.
    using FontKey = std::tuple<std::string, int, bool, bool, bool, bool, std::wstring>;

    // Every font made, by size, style and face; a font the system refused is kept as null,
    // so that it is not asked for again. Declared before the DC, which goes first and so
    // lets go of the font it holds.
    mutable std::map<FontKey, FontHandle> fonts_;
    MemoryDc dc_;
    // The last choice: what it was for, and the face.
    mutable NativeFont chosen_font_;
    mutable AnsiString chosen_text_;
    mutable std::wstring chosen_face_;
    mutable bool chosen_ = false;
};

}  // namespace platform::win32
