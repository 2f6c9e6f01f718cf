// formcheck [--stamp FILE] CLASS DESCRIPTION: checks a form description against the class
// tables of the window class it loads into and of the controls, by the loader's own rules
// (check_component), making no component and no window. A mismatch is printed as compilers
// print errors. This is the checker's main; the build links it with each program's units
// into that program's own checker (cmake/FormWindows.cmake), which knows the program's
// registered classes, and runs it for every description the program carries.

#include <cstdio>
#include <cstring>
#include <string>

#include "controls/layout_warnings.h"
#include "description/location.h"
#include "description_file.h"
#include "diagnostic.h"
#include "loading/component_loader.h"
#include "objects/class_registry.h"
#include "stamp_file.h"
#include "tool_version.h"

namespace {

constexpr const char* help =
    "usage: formcheck [--stamp FILE] CLASS DESCRIPTION\n"
    "Checks the form description DESCRIPTION (text, or a binary stream) against the window\n"
    "class CLASS it loads into, as the program's loader would load it, without making any\n"
    "window: the classes of its components, its properties and their values, its handlers,\n"
    "and the fields CLASS binds. The first mismatch is printed as\n"
    "  DESCRIPTION:LINE:COLUMN: error: MESSAGE\n"
    "on standard error. A layout that loads but would show badly (a form too small for its\n"
    "title, a control wholly outside its parent) is printed as\n"
    "  DESCRIPTION:LINE:COLUMN: warning: MESSAGE\n"
    "and does not count as a mismatch. Exits with 0 when the description matches, 1 when it\n"
    "does not or cannot be read, 2 for a wrong command line.\n"
    "  --stamp FILE   writes FILE once the description matches, removes it when it does\n"
    "                 not (for build systems). FILE is replaced by a new file, never\n"
    "                 written through; a FILE that is DESCRIPTION itself is refused (2).\n";

}  // namespace

int main(int argc, char** argv)
{
    if (tools::answered_version(argc, argv, "formcheck")) {
        return 0;
    }
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(help, stdout);
        return 0;
    }
    int next = 1;
    std::string stamp;
    if (argc > 2 && std::strcmp(argv[1], "--stamp") == 0) {
        stamp = argv[2];
        next = 3;
    }
    if (argc - next != 2 || argv[next][0] == '-') {
        std::fputs(help, stderr);
        return 2;
    }
    const std::string class_name = argv[next];
    const std::string description = argv[next + 1];
    if (!stamp.empty() && formcheck::is_same_file(stamp, description)) {
        std::fprintf(stderr,
                     "%s: error: the stamp would overwrite the description; name another file\n",
                     platform::name_in_message(stamp).c_str());
        return 2;
    }
    try {
        const platform::Node tree = tools::read_description_file(description);
        const platform::ClassRegistry& classes = platform::loadable_classes();
        const platform::ClassInfo& root_class =
            platform::find_root_class(class_name, tree, classes);
        platform::check_component(root_class, tree, classes);
        // A layout that loads but shows badly is reported and does not fail the build.
        for (const platform::LayoutWarning& warning :
             platform::layout_warnings(root_class, tree, classes)) {
            std::fprintf(stderr, "%s\n",
                         tools::warning_diagnostic(warning.where, warning.message).c_str());
        }
        if (!stamp.empty()) {
            formcheck::write_stamp(stamp,
                                   "formcheck: " + description + " matches " + class_name + "\n");
        }
        return 0;
    } catch (const platform::FormError& error) {
        std::fprintf(stderr, "%s\n", tools::diagnostic(error).c_str());
    } catch (const tools::DescriptionFileError& error) {
        std::fprintf(stderr, "%s\n", tools::diagnostic(error).c_str());
    }
    // An earlier run's stamp must not say that this description matches.
    if (!stamp.empty()) {
        formcheck::remove_stamp(stamp);
    }
    return 1;
}
