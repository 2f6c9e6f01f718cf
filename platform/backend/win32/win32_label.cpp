/*
 * Creates the system's static text control and answers the colour request its form reflects back
 * to it, leaving other messages to the default handling.
 */
#include "win32_label.h"

#include "win32_factory.h"

namespace platform::win32 {

Win32Label::Win32Label(Win32Window& parent, const NativeWindowState& state, const FontSource& fonts)
    : Win32Child(L"STATIC", SS_LEFT | SS_NOPREFIX, parent, state, fonts)
{
}

std::optional<LRESULT> Win32Label::reflected(UINT message, WPARAM wparam, LPARAM /*lparam*/,
                                             HBRUSH parent_brush) noexcept
{
    if (message != WM_CTLCOLORSTATIC) {
        return std::nullopt;
    }
    const auto dc = reinterpret_cast<HDC>(wparam);
    // Without this the text would be drawn on boxes of the DC's own background colour, covering
    // the form's brush.
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, font().color);
    // The system fills the label's background with the returned brush, which the form still owns.
    return reinterpret_cast<LRESULT>(parent_brush);
}

std::unique_ptr<NativeLabel> Win32Factory::create_label(NativeWindow& parent,
                                                        const NativeWindowState& state)
{
    return std::make_unique<Win32Label>(win32_window(parent), state, fonts_);
}

}  // namespace platform::win32
