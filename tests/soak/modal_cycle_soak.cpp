// Opens, uses and closes the program's secondary window CYCLES times in-process on Qt's
// offscreen platform, the way a user does it: a click on the main window's button, a click
// on the secondary window's button, the frame's close request. After every cycle nothing of
// the secondary window may be left: no TForm2, no component, no native window, no widget.
// Prints the resident memory at the start, after the warm-up and at the end.
//
//   modal_cycle_soak CYCLES [MAX_GROWTH_KIB]
//
// With MAX_GROWTH_KIB, also fails when the resident memory grew by more than that from the
// end of the warm-up (100 cycles) to 1,000 cycles after it.
#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "Unit1.h"
#include "Unit2.h"
#include "controls/application.h"
#include "qt_native_window.h"

using namespace platform;

namespace {

constexpr long warm_up_cycles = 100;
constexpr long measured_cycles = 1000;

long resident_kib()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) {
            return std::strtol(line.c_str() + 6, nullptr, 10);
        }
    }
    return -1;
}

QWidget* widget(const TControl* control)
{
    return qt::widget_of(*control->native());
}

TForm2* secondary_window()
{
    for (TForm* form : Application->Forms()) {
        if (auto* second = dynamic_cast<TForm2*>(form)) {
            return second;
        }
    }
    return nullptr;
}

struct Census {
    long forms2 = 0;
    long components = 0;
    long native_windows = 0;
    long widgets = 0;

    static Census now()
    {
        Census c;
        for (TForm* form : Application->Forms()) {
            c.forms2 += dynamic_cast<TForm2*>(form) != nullptr;
        }
        c.components = TComponent::live_count();
        c.native_windows = NativeWindow::live_count();
        c.widgets = QApplication::allWidgets().size();
        return c;
    }
    bool operator==(const Census&) const = default;
    void print(const char* what) const
    {
        std::printf("%s: %ld TForm2, %ld components, %ld native windows, %ld widgets\n", what,
                    forms2, components, native_windows, widgets);
    }
};

// One cycle; false if the click opened no secondary window or its button changed nothing.
bool cycle()
{
    bool worked = false;
    QTimer::singleShot(0, [&] {
        TForm2* second = secondary_window();
        if (!second) {
            return;
        }
        QTest::mouseClick(widget(second->Button1), Qt::LeftButton);
        worked = second->Label1->GetCaption().code_page() == CP_Big5;
        widget(second)->close();
    });
    QTest::mouseClick(widget(Form1->Button1), Qt::LeftButton);
    // What the program's own loop does between two clicks of the user.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    return worked;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 3 || std::atol(argv[1]) <= 0) {
        std::fprintf(stderr, "usage: %s CYCLES [MAX_GROWTH_KIB]\n", argv[0]);
        return 2;
    }
    const long cycles = std::atol(argv[1]);
    const long max_growth = argc == 3 ? std::atol(argv[2]) : -1;
    if (max_growth >= 0 && cycles < warm_up_cycles + measured_cycles) {
        std::fprintf(stderr, "%s: a growth limit needs at least %ld cycles\n", argv[0],
                     warm_up_cycles + measured_cycles);
        return 2;
    }
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // A warning from Qt fails the soak, but for the offscreen platform's own limits.
    static long qt_warnings = 0;
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type == QtDebugMsg || type == QtInfoMsg ||
            text.startsWith("This plugin does not support") || text.startsWith("QStandardPaths:")) {
            return;
        }
        ++qt_warnings;
        std::fprintf(stderr, "Qt: %s\n", text.toLocal8Bit().constData());
    });

    TApplication application("modal_cycle_soak");
    Application->Initialize();
    Application->CreateForm(&Form1);
    Form1->Show();
    QCoreApplication::processEvents();
    const Census before = Census::now();
    before.print("before");

    const long first = resident_kib();
    long after_warm_up = first;
    long after_measured = first;
    for (long i = 1; i <= cycles; ++i) {
        if (!cycle()) {
            std::fprintf(stderr, "cycle %ld: the secondary window did not open or work\n", i);
            return 1;
        }
        const Census left = Census::now();
        if (qt_warnings > 0) {
            std::fprintf(stderr, "cycle %ld: Qt warned\n", i);
            return 1;
        }
        if (!(left == before)) {
            std::fprintf(stderr, "cycle %ld: something of the secondary window is left\n", i);
            left.print("after");
            return 1;
        }
        if (i == warm_up_cycles) {
            after_warm_up = resident_kib();
        }
        if (i == warm_up_cycles + measured_cycles) {
            after_measured = resident_kib();
        }
        if (i % 1000 == 0 || i == cycles) {
            std::printf("cycle %ld: resident %ld KiB\n", i, resident_kib());
            std::fflush(stdout);
        }
    }
    const long last = resident_kib();
    Census::now().print("after");
    std::printf("%ld cycles: resident %ld KiB at the start, %ld after %ld, %ld at the end\n",
                cycles, first, after_warm_up, warm_up_cycles, last);
    if (cycles >= warm_up_cycles + measured_cycles) {
        const long growth = after_measured - after_warm_up;
        std::printf("growth over cycles %ld-%ld: %ld KiB\n", warm_up_cycles + 1,
                    warm_up_cycles + measured_cycles, growth);
        if (max_growth >= 0 && growth > max_growth) {
            std::fprintf(stderr, "resident memory grew by %ld KiB, more than %ld KiB\n", growth,
                         max_growth);
            return 1;
        }
    }
    return 0;
}
