// Entry of the Windows failure program: the C run-time calls this main in place of WinMain,
// after the start-up code made the application object. It takes the case from its one
// argument, then runs the program's own WinMain:
//   POINT:KIND         fails at POINT (initialization, main-form, click) with a thrown value
//                      of KIND (exception, derived, foreign)
//   destroy:secondary  destroys every Form2 window a second after it appears
//   destroy:main-modal destroys Form1's window a second after a Form2 appears
//   destroy:main       destroys Form1's window a second after it appears
// Each destruction is DestroyWindow from outside the layer, with no WM_CLOSE first: what
// happens on Windows when other code of the process destroys the window.
#include <cstdio>
#include <string>

#include "controls/application.h"
#include "failure_case.h"
#include "startup/win_main.h"
#include "win32_api.h"

namespace {

enum class Destruction { None, Secondary, MainDuringModal, Main };
Destruction chosen_destruction = Destruction::None;
int ticks_ready = 0;  // how long what is to be destroyed has been on screen

HWND visible_form(const wchar_t* title)
{
    HWND window = FindWindowW(L"PlatformForm", title);
    return window && IsWindowVisible(window) ? window : nullptr;
}

// Each target is destroyed once it has been on screen for a second, so that a test sees it
// come and go.
void CALLBACK destroy_on_time(HWND, UINT, UINT_PTR, DWORD) noexcept
{
    HWND form1 = visible_form(L"Form1");
    HWND form2 = visible_form(L"Form2");
    HWND target = nullptr;
    switch (chosen_destruction) {
        case Destruction::Secondary:
            target = form2;
            break;
        case Destruction::MainDuringModal:
            target = form2 ? form1 : nullptr;
            break;
        case Destruction::Main:
            target = form1;
            break;
        case Destruction::None:
            break;
    }
    ticks_ready = target ? ticks_ready + 1 : 0;
    if (ticks_ready == 4) {
        ticks_ready = 0;
        DestroyWindow(target);
    }
}

bool parse_destruction(const std::string& text)
{
    if (text == "destroy:secondary") {
        chosen_destruction = Destruction::Secondary;
    } else if (text == "destroy:main-modal") {
        chosen_destruction = Destruction::MainDuringModal;
    } else if (text == "destroy:main") {
        chosen_destruction = Destruction::Main;
    }
    return chosen_destruction != Destruction::None;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2 ||
        !(parse_failure_case(argv[1], chosen_failure()) || parse_destruction(argv[1]))) {
        std::fprintf(stderr,
                     "usage: failure_program initialization|main-form|click:exception|derived|"
                     "foreign, or destroy:secondary|main-modal|main\n");
        return 2;
    }
    platform::Application->SetOnInitialize([] { fail_if_chosen(FailurePoint::Initialization); });
    if (chosen_destruction != Destruction::None) {
        SetTimer(nullptr, 0, 250, destroy_on_time);
    }
    std::string line = argv[1];
    return WinMain(GetModuleHandleW(nullptr), nullptr, line.data(), SW_SHOWNORMAL);
}
