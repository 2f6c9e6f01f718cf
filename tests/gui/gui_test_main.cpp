// Entry of the GUI tests. Windows go to Qt's offscreen platform unless the environment
// names another (QT_QPA_PLATFORM=xcb to watch them on a display); it must be chosen before
// any test starts the toolkit. Each test that needs an application object makes its own.
#include <cstdlib>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
#ifndef _WIN32
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
#endif
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
