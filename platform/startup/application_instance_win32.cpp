// On Windows the process enters WinMain directly, so the application object is made during
// static initialisation, before WinMain, and destroyed after it returns. This file is
// linked as an object, not from a library, so that the linker keeps it.
#include <string>

#include <stdlib.h>

#include "controls/application.h"

namespace {

std::string program_name()
{
    std::string path = __argv && __argv[0] ? __argv[0] : "";
    std::size_t slash = path.find_last_of("\\/");
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    std::size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

// Destroyed as the process ends, after WinMain: the application's components go in order,
// and the system is left what it frees at the end anyway.
struct ProcessApplication {
    platform::TApplication application{program_name()};
    ~ProcessApplication() { application.native().process_ending(); }
};

ProcessApplication application_instance;

}  // namespace
