#pragma once

#include <string>
#include <string_view>

#include "controls/native_window.h"
#include "rtl/ansi_string.h"
#include "win32_api.h"

namespace platform::win32 {

// Which installed face a control draws its text in. A description names the face it was
// made with ("MS Sans Serif"), which a system may lack, or have only as a face without the
// glyphs the text needs (Chinese in a Latin bitmap face). The choice, in order:
//   - the wanted face, if the system has it, at the height asked for (a bitmap face has a
//     few sizes only), and it has a glyph for every character;
//   - else the first face that has all of them, from: the system's dialog face, the face the
//     font mapper gives for a plain sans-serif request, the face it gives for the character
//     set of the text's code page (Big5 text: the system's traditional Chinese face), then
//     every other installed face (those that declare that character set first, the rest
//     after, each group in alphabetical order); for text beyond ASCII, the first of those
//     that also keeps its strokes apart at small sizes (bitmaps, or hinted outlines) if one
//     does, trying in each group the faces the listing shows to be bitmaps or CFF outlines
//     before the TrueType faces, which have to be opened to show their hints;
//   - if none has them all, the wanted face if it exists, else the mapper's sans-serif.
// Only the face is chosen; size and style stay as the font asks. The choice is made once for
// a font (its colour aside), the text's code page and the kind of text (the characters it
// needs, any Latin text being one kind), and kept for the program's life; each question
// behind it is put to the system once. The probing is done on `dc`, a memory DC, which is
// left as it was; without one, a choice not made before is the wanted face.
std::wstring choose_face(HDC dc, const NativeFont& font, const AnsiString& text);

// Lists the installed faces now, on `dc`, unless they are listed already: a choice that
// finds no face among the first candidates goes through them, and a process's first listing
// is the slow part of such a choice. For a moment the program has nothing else to do.
void list_faces_ahead(HDC dc);

// A font of `face` with the size and style of `font`, asked for in `charset`.
HFONT create_font(const NativeFont& font, const std::wstring& face, BYTE charset = DEFAULT_CHARSET);

}  // namespace platform::win32
