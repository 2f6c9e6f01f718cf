// Entry of the Windows failure program: the C run-time calls this main in place of WinMain,
// after the start-up code made the application object. It takes the case from its one
// argument ("click:foreign", say), then runs the program's own WinMain.
#include <cstdio>
#include <string>

#include "failure_case.h"
#include "platform/backend/win32/win32_api.h"
#include "platform/controls/application.h"
#include "platform/startup/win_main.h"

int main(int argc, char** argv)
{
    if (argc != 2 || !parse_failure_case(argv[1], chosen_failure())) {
        std::fprintf(
            stderr,
            "usage: failure_program initialization|main-form|click:exception|derived|foreign\n");
        return 2;
    }
    platform::Application->SetOnInitialize([] { fail_if_chosen(FailurePoint::Initialization); });
    std::string line = argv[1];
    return WinMain(GetModuleHandleW(nullptr), nullptr, line.data(), SW_SHOWNORMAL);
}
