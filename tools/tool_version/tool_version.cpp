#include "tool_version.h"

#include <cstdio>
#include <cstring>

bool tools::answered_version(int argc, char** argv, const char* tool)
{
    if (argc != 2 || std::strcmp(argv[1], "--version") != 0) {
        return false;
    }
    std::printf("%s (%s) %s\n", tool, KIT_NAME, KIT_VERSION);
    return true;
}
