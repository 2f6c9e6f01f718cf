// Entry of the programs that test on Qt (the Qt backend's tests and its conformance run).
// Windows go to Qt's offscreen platform, with screens the build configures
// (GUI_TEST_PLATFORM), unless the environment names another (QT_QPA_PLATFORM=xcb to watch
// them on a display); it must be chosen before any test starts the toolkit. Each test that
// needs an application makes its own. A warning from Qt fails the test it happens in, but
// for the offscreen platform's own limits.
#include <QString>
#include <QtGlobal>
#include <cstdlib>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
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
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
