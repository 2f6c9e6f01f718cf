// Reading, writing and loading form descriptions, at the size of the program's own, of a
// window with many components, and of descriptions of 1, 10 and 100 MB with pictures.
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <new>
#include <sstream>

#include <benchmark/benchmark.h>
#include <malloc.h>

#include "description/stream_reader.h"
#include "description/stream_writer.h"
#include "description/text_reader.h"
#include "description/text_writer.h"
#include "loading/component_loader.h"
#include "support/test_classes.h"

using namespace platform;

// What the heap holds, counted by the replaced operator new and delete below: the peak
// memory a read needs is measured with it. A benchmark program of its own, so the counter
// can be global without touching anything the program runs.
namespace heap {
std::size_t current = 0;
std::size_t peak = 0;
}  // namespace heap

void* operator new(std::size_t size)
{
    void* block = std::malloc(size == 0 ? 1 : size);
    if (!block) {
        throw std::bad_alloc();
    }
    heap::current += malloc_usable_size(block);
    heap::peak = std::max(heap::peak, heap::current);
    return block;
}

// The compiler cannot see that this operator new is the one that called malloc.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* block) noexcept
{
    if (block) {
        heap::current -= malloc_usable_size(block);
        std::free(block);
    }
}
#pragma GCC diagnostic pop

void operator delete(void* block, std::size_t) noexcept
{
    operator delete(block);
}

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

// A window of `megabytes` MB as a binary stream: components with a few properties and a
// picture of 2,000 bytes each, as real large descriptions are.
Node pictures(std::size_t megabytes)
{
    Node root = read_form_text("object Panel: TPanelRoot\n  Caption = 'pictures'\nend\n", "p");
    const std::size_t per_component = 2'060;  // bytes in the stream, picture included
    const std::size_t count = megabytes * 1'000'000 / per_component;
    for (std::size_t i = 0; i < count; ++i) {
        const std::string n = std::to_string(i);
        Node& child = root.children.emplace_back(
            read_form_text("object Image" + n + ": TWidget\n  Size = " + n +
                               "\n  Caption = 'image " + n + "'\n  Pen.Width = 2\nend\n",
                           "p"));
        Value picture;
        picture.type = ValueType::Binary;
        picture.bytes.assign(2'000, static_cast<char>(i));
        child.properties.push_back(Property{"Pen.Name", std::move(picture), {}});
    }
    return root;
}

// Time, and the peak of what the heap holds beyond the input, for one read; both should
// grow with the input and no faster.
template <class Read>
void measure_large(benchmark::State& state, std::size_t input_size, Read read)
{
    const std::size_t before = heap::current;
    heap::peak = before;
    read();
    const double peak = static_cast<double>(heap::peak - before);
    for (auto _ : state) {
        read();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * input_size));
    state.counters["input_MB"] = static_cast<double>(input_size) / 1e6;
    state.counters["peak_MB"] = peak / 1e6;
    state.counters["peak_per_input_byte"] = peak / static_cast<double>(input_size);
}

void BM_ReadLargeStream(benchmark::State& state)
{
    const std::vector<std::uint8_t> bytes =
        write_form_stream(pictures(static_cast<std::size_t>(state.range(0))));
    measure_large(state, bytes.size(),
                  [&] { benchmark::DoNotOptimize(read_form_stream(bytes, "resource LARGE")); });
}

void BM_ReadLargeText(benchmark::State& state)
{
    // The same windows in the text form, twice the size: binary data is written in hex.
    const std::string text = write_form_text(pictures(static_cast<std::size_t>(state.range(0))));
    measure_large(state, text.size(),
                  [&] { benchmark::DoNotOptimize(read_form_text(text, "large.form")); });
}

BENCHMARK_CAPTURE(BM_ReadText, unit2, read_file(FORMS_DIR "/Unit2.form"));
BENCHMARK_CAPTURE(BM_ReadText, components_1000, many_components(1000));
BENCHMARK_CAPTURE(BM_ReadStream, unit2, read_file(FORMS_DIR "/Unit2.form"));
BENCHMARK_CAPTURE(BM_ReadStream, components_1000, many_components(1000));
BENCHMARK_CAPTURE(BM_WriteStreamAndText, components_1000, many_components(1000));
BENCHMARK(BM_LoadComponents)->Arg(10)->Arg(1000)->Arg(10000);
BENCHMARK(BM_ReadLargeStream)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadLargeText)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace
