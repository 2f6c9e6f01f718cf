// Process entry on Linux: makes the application object (which first checks that there is a
// display), prepares the command line the way Windows hands it over, and calls the program's
// WinMain.
// The toolkit hears only the program's name, so no argument changes what it does.
#include <cstdio>
#include <string>

#include "controls/application.h"
#include "startup/win_main.h"

namespace {

std::string base_name(const char* path)
{
    std::string name = path ? path : "";
    std::size_t slash = name.find_last_of('/');
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

// Arguments joined with spaces, quoted where they hold a space or are empty.
std::string command_line(int argc, char** argv)
{
    std::string line;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (!line.empty()) {
            line += ' ';
        }
        bool quote = arg.empty() || arg.find_first_of(" \t") != std::string::npos;
        line += quote ? '"' + arg + '"' : arg;
    }
    return line;
}

constexpr int show_normal = 1;

}  // namespace

int main(int argc, char** argv)
{
    std::string program = base_name(argc > 0 ? argv[0] : nullptr);
    std::string arguments = command_line(argc, argv);
    try {
        platform::TApplication application(program);
        return WinMain(nullptr, nullptr, arguments.data(), show_normal);
    } catch (const platform::Exception& e) {
        // Only a failure to bring up the toolkit (no display, say) gets here; WinMain catches
        // the rest.
        std::fprintf(stderr, "%s: %s\n", program.c_str(), e.what());
        return 1;
    }
}
