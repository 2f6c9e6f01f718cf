// Entry of the GUI tests. Windows go to Qt's offscreen platform, with a screen of the size
// the build configures (GUI_TEST_PLATFORM), unless the environment names another
// (QT_QPA_PLATFORM=xcb to watch them on a display); it must be chosen before any test starts
// the toolkit. Each test that needs an application object makes its own.
// A warning from Qt fails the test it happens in, but for the offscreen platform's own
// limits.
#include <cstdlib>

#include <gtest/gtest.h>

#ifndef _WIN32
#include <QString>
#include <QtGlobal>
#endif

int main(int argc, char** argv)
{
#ifndef _WIN32
    setenv("QT_QPA_PLATFORM", GUI_TEST_PLATFORM, 0);
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type == QtDebugMsg || type == QtInfoMsg) {
            return;
        }
        // Offscreen windows cannot be raised or size themselves to a hint, and CI has no
        // per-user runtime folder.
        if (text.startsWith("This plugin does not support") || text.startsWith("QStandardPaths:")) {
            return;
        }
        ADD_FAILURE() << "Qt: " << text.toStdString();
    });
#endif
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
