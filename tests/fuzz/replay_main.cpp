// Replays saved inputs through a fuzz target's entry point without libFuzzer, so that every
// input a campaign kept runs on each build, with any compiler:
//   TARGET_replay PATH...     each PATH a file, or a folder whose files (not sub-folders)
//                             are replayed in name order
// Exits 0 after replaying at least one input; 1 when it finds none, so that a wrong path
// cannot pass for a clean replay. A finding aborts, naming the input.

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

namespace fs = std::filesystem;

// The input being replayed, for the handler below; a fixed buffer, as a signal handler may
// only write what is already there.
char current_input[4096];

extern "C" void report_input(int signal_number)
{
    std::fputs("replay: finding in input ", stderr);
    std::fputs(current_input, stderr);
    std::fputs("\n", stderr);
    std::signal(signal_number, SIG_DFL);
    std::raise(signal_number);
}

std::vector<fs::path> inputs_in(const fs::path& path)
{
    std::vector<fs::path> inputs;
    if (fs::is_directory(path)) {
        for (const auto& entry : fs::directory_iterator(path)) {
            if (entry.is_regular_file()) {
                inputs.push_back(entry.path());
            }
        }
        std::sort(inputs.begin(), inputs.end());
    } else if (fs::is_regular_file(path)) {
        inputs.push_back(path);
    } else {
        std::fprintf(stderr, "replay: %s: no such file or folder\n", path.string().c_str());
    }
    return inputs;
}

}  // namespace

int main(int argc, char** argv)
{
    for (int signal_number : {SIGABRT, SIGSEGV, SIGILL, SIGFPE}) {
        std::signal(signal_number, report_input);
    }
    std::size_t replayed = 0;
    for (int i = 1; i < argc; ++i) {
        for (const fs::path& input : inputs_in(argv[i])) {
            std::ifstream in(input, std::ios::binary);
            const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                                  std::istreambuf_iterator<char>());
            if (!in.eof() && in.fail()) {
                std::fprintf(stderr, "replay: %s: cannot read\n", input.string().c_str());
                return 1;
            }
            std::snprintf(current_input, sizeof current_input, "%s", input.string().c_str());
            LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
            ++replayed;
        }
    }
    std::printf("replay: %zu inputs, no finding\n", replayed);
    return replayed > 0 ? 0 : 1;
}
