// Windows of 1 to 10,000 buttons, built five ways on Qt's offscreen platform: the binary
// and the text reader to a tree, the loader into live components, and for comparison the
// same widgets made by QUiLoader from a designer file and created in code. Each iteration
// builds the window and destroys it again.
#include <QApplication>
#include <QBuffer>
#include <QCoreApplication>
#include <QFontDatabase>
#include <QPushButton>
#include <QUiLoader>
#include <QWidget>
#include <cstdlib>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "button_window.h"
#include "controls/application.h"
#include "controls/form.h"
#include "description/stream_reader.h"
#include "description/stream_writer.h"
#include "description/text_reader.h"
#include "loading/component_loader.h"
#include "objects/class_registry.h"

using namespace platform;
using bench::ButtonPlace;
using bench::buttons_text;
using bench::place;

namespace {

QByteArray buttons_ui(int count)
{
    std::string ui =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ui version=\"4.0\">\n"
        " <class>Form</class>\n <widget class=\"QWidget\" name=\"Form\">\n"
        "  <property name=\"geometry\"><rect><x>0</x><y>0</y><width>1640</width>"
        "<height>900</height></rect></property>\n"
        "  <property name=\"windowTitle\"><string>buttons</string></property>\n";
    for (int i = 0; i < count; ++i) {
        const std::string n = std::to_string(i + 1);
        const ButtonPlace at = place(i);
        ui += "  <widget class=\"QPushButton\" name=\"Button" + n +
              "\">\n   <property name=\"geometry\"><rect><x>" + std::to_string(at.left) +
              "</x><y>" + std::to_string(at.top) +
              "</y><width>75</width><height>25</height></rect></property>\n"
              "   <property name=\"text\"><string>Button" +
              n + "</string></property>\n  </widget>\n";
    }
    ui += " </widget>\n <resources/>\n <connections/>\n</ui>\n";
    return QByteArray::fromStdString(ui);
}

// The program's application object on the offscreen platform, made once for every case.
// The font database is filled first, so that no case pays for filling it and the order the
// cases run in does not matter.
TApplication& application()
{
    static std::unique_ptr<TApplication> app = [] {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        auto made = std::make_unique<TApplication>("loading_at_scale_bench");
        benchmark::DoNotOptimize(QFontDatabase::families());
        return made;
    }();
    return *app;
}

// Delivers what an iteration left posted, as the event loop would once the window is gone.
// The backend deletes a control's widget only then, so this makes destroying the window
// count as it does for widgets deleted in code. Outside any event loop Qt delivers deferred
// deletions only when asked for them by type; the second call, for every type, also drops
// the delivered entries from the queue. Qt scans that queue whenever an object with events
// in it is destroyed, so a queue left to grow would slow every later case.
void settle()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::sendPostedEvents();
}

void set_counters(benchmark::State& state, std::size_t bytes)
{
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}

void BM_BinaryReaderToTree(benchmark::State& state)
{
    const auto bytes =
        write_form_stream(read_form_text(buttons_text(static_cast<int>(state.range(0))), "b"));
    for (auto _ : state) {
        benchmark::DoNotOptimize(read_form_stream(bytes, "resource BUTTONS"));
    }
    set_counters(state, bytes.size());
}

void BM_TextReaderToTree(benchmark::State& state)
{
    const std::string text = buttons_text(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(read_form_text(text, "buttons.form"));
    }
    set_counters(state, text.size());
}

// From the tree, as a window class's constructor loads its description.
void BM_LoadIntoLiveComponents(benchmark::State& state)
{
    application();
    const Node tree = read_form_text(buttons_text(static_cast<int>(state.range(0))), "b");
    for (auto _ : state) {
        auto* form = new TForm(nullptr);
        load_component(*form, tree, loadable_classes());
        benchmark::DoNotOptimize(form->ComponentCount());
        delete form;
        settle();
    }
    set_counters(state, 0);
}

void BM_QUiLoader(benchmark::State& state)
{
    application();
    QByteArray ui = buttons_ui(static_cast<int>(state.range(0)));
    QUiLoader loader;
    for (auto _ : state) {
        QBuffer buffer(&ui);
        buffer.open(QIODevice::ReadOnly);
        QWidget* form = loader.load(&buffer);
        benchmark::DoNotOptimize(form);
        delete form;
        settle();
    }
    set_counters(state, static_cast<std::size_t>(ui.size()));
}

// The floor: the same widgets, geometry and texts written out in code.
void BM_WidgetsInCode(benchmark::State& state)
{
    application();
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        auto* form = new QWidget;
        form->setGeometry(0, 0, 1640, 900);
        form->setWindowTitle("buttons");
        for (int i = 0; i < count; ++i) {
            auto* button = new QPushButton(QString("Button%1").arg(i + 1), form);
            button->setObjectName(QString("Button%1").arg(i + 1));
            const ButtonPlace at = place(i);
            button->setGeometry(at.left, at.top, 75, 25);
        }
        benchmark::DoNotOptimize(form);
        delete form;
        settle();
    }
    set_counters(state, 0);
}

void counts(benchmark::internal::Benchmark* b)
{
    b->Arg(1)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
}

BENCHMARK(BM_BinaryReaderToTree)->Apply(counts);
BENCHMARK(BM_TextReaderToTree)->Apply(counts);
BENCHMARK(BM_LoadIntoLiveComponents)->Apply(counts);
BENCHMARK(BM_QUiLoader)->Apply(counts);
BENCHMARK(BM_WidgetsInCode)->Apply(counts);

}  // namespace
