#pragma once

#include "win32_api.h"

namespace platform::win32 {

// The window class every form is made of, registered while the application object exists.
// Its background is the button face colour the forms start with (a form of another colour
// paints its own). Besides the forms the class has one window of its own, an invisible
// message-only one: posted wake-ups arrive through it, and the class icons are set through
// it, which is what makes every form created later show the program's icon.
class FormClass {
public:
    // Registers the class and makes its window. Throws Exception when either fails, and
    // when the class is registered already (another application object exists).
    FormClass();
    // Destroys its window and unregisters the class; forms still open keep working.
    ~FormClass();
    FormClass(const FormClass&) = delete;
    FormClass& operator=(const FormClass&) = delete;

    static const wchar_t* name();
    // Whether the class is registered, that is whether a FormClass exists.
    static bool registered();
    // Whether `window` is a form: of this class and not the class's own window.
    static bool is_form(HWND window);

    // Makes a message arrive in the thread's queue soon. Safe from any thread.
    void wake() const;
    // Gives every form on this thread, and every form made later, these icons (null: the
    // system's default). The caller keeps the icons alive while they are in use.
    void set_icons(HICON big_icon, HICON small_icon) const;
    // At the process's end: the window and the class are left for the system to destroy,
    // and the forms keep their icons until it does.
    void leave_to_system() { left_to_system_ = true; }

private:
    HWND window_ = nullptr;
    bool left_to_system_ = false;
};

}  // namespace platform::win32
