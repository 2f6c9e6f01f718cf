#pragma once

namespace platform {

// What a form's ModalResult holds: mrNone while its modal display runs, another value once
// the display is to end, which ShowModal then returns.
using TModalResult = int;
inline constexpr TModalResult mrNone = 0;
inline constexpr TModalResult mrOk = 1;
inline constexpr TModalResult mrCancel = 2;

}  // namespace platform
