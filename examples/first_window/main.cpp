// The program's entry routine: the application object, its main window, and the loop that
// runs until the window closes. Whatever escapes is shown to the user.
#include "Unit1.h"
#include "controls/application.h"
#include "startup/win_main.h"

using namespace platform;

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    try {
        Application->Initialize();
        Application->CreateForm(&Form1);
        Application->Run();
    } catch (Exception& exception) {
        Application->ShowException(&exception);
    }
    return 0;
}
