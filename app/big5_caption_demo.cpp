// The program's entry routine: brings up the application object, makes the main window and
// runs until it closes. Whatever escapes is shown to the user; the exit code is always 0.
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
    } catch (...) {
        try {
            throw Exception("");
        } catch (Exception& exception) {
            Application->ShowException(&exception);
        }
    }
    return 0;
}
