// Reading, writing and loading form descriptions, at the size of the program's own and of
// a window with many components.
#include <fstream>
#include <sstream>

#include <benchmark/benchmark.h>

#include "platform/classes/form_loader.h"
#include "platform/classes/form_stream_reader.h"
#include "platform/classes/form_stream_writer.h"
#include "platform/classes/form_text_reader.h"
#include "platform/classes/form_text_writer.h"
#include "test_classes.h"

using namespace platform;

namespace {

std::string read_file(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A root with `count` components, each with a handful of properties.
std::string many_components(int count)
{
    std::string text = "object Panel: TPanelRoot\n  Caption = 'many'\n";
    for (int i = 0; i < count; ++i) {
        std::string n = std::to_string(i);
        text += "  object W" + n + ": TWidget\n    Size = " + n + "\n    Caption = 'widget " + n +
                "'\n    Style = [stBold]\n    Pen.Width = 2\n    OnPing = Ping\n  end\n";
    }
    text += "  object Widget1: TWidget\n  end\n  object Gadget1: TGadget\n  end\nend\n";
    return text;
}

void BM_ReadText(benchmark::State& state, std::string text)
{
    for (auto _ : state) {
        benchmark::DoNotOptimize(read_form_text(text, "bench.form"));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void BM_ReadStream(benchmark::State& state, std::string text)
{
    std::vector<std::uint8_t> bytes = write_form_stream(read_form_text(text, "bench.form"));
    for (auto _ : state) {
        benchmark::DoNotOptimize(read_form_stream(bytes, "resource BENCH"));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

void BM_WriteStreamAndText(benchmark::State& state, std::string text)
{
    Node tree = read_form_text(text, "bench.form");
    for (auto _ : state) {
        benchmark::DoNotOptimize(write_form_stream(tree));
        benchmark::DoNotOptimize(write_form_text(tree));
    }
}

void BM_LoadComponents(benchmark::State& state)
{
    Node tree = read_form_text(many_components(static_cast<int>(state.range(0))), "bench.form");
    for (auto _ : state) {
        test_classes::TPanelRoot root;
        load_component(root, tree, test_classes::registry());
        benchmark::DoNotOptimize(root.ComponentCount());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK_CAPTURE(BM_ReadText, unit2, read_file(FORMS_DIR "/Unit2.form"));
BENCHMARK_CAPTURE(BM_ReadText, components_1000, many_components(1000));
BENCHMARK_CAPTURE(BM_ReadStream, unit2, read_file(FORMS_DIR "/Unit2.form"));
BENCHMARK_CAPTURE(BM_ReadStream, components_1000, many_components(1000));
BENCHMARK_CAPTURE(BM_WriteStreamAndText, components_1000, many_components(1000));
BENCHMARK(BM_LoadComponents)->Arg(10)->Arg(1000);

}  // namespace
