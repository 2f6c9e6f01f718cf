#pragma once

// The program's entry routine, as the start-up code calls it on every target: the module
// instance, the previous instance (always null), the command line after the program's name,
// and how the main window is to be shown. The program defines it.

#if defined(_WIN32)
#define WINAPI __stdcall
#else
#define WINAPI
#endif

struct HINSTANCE__;
using HINSTANCE = HINSTANCE__*;
using LPSTR = char*;

extern "C" int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine,
                              int nCmdShow);
