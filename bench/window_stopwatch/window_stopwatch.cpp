// Times how fast a program's windows come up next to peers doing the same, as a user sees
// it on an X display: each round runs every program once, in the order given, so that a
// drift of the machine touches all of them alike.
//
//   window_stopwatch [--rounds N] [--warmup N] [--quiet-ms MS] [--client-origin X,Y]
//                    NAME=COMMAND...
//
// The first program is the one measured; the table gives its ratio to each of the others.
// COMMAND is split at spaces. --client-origin says where the client area starts in a
// top-level X window, for programs that draw their own frame (Wine). Runs on $DISPLAY;
// prints a Markdown table on standard output.
#include <cstdio>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "command_line.h"
#include "program_run.h"
#include "timing_table.h"
#include "x_window_watch.h"

using namespace stopwatch;

namespace {

constexpr char usage[] =
    "usage: window_stopwatch [--rounds N] [--warmup N] [--quiet-ms MS] [--client-origin X,Y]\n"
    "                        NAME=COMMAND...\n";

}  // namespace

int main(int argc, char** argv)
{
    int rounds = 15;
    int warmup = 1;
    RunSettings settings;
    std::vector<ProgramFigures> figures;
    try {
        for (int i = 1; i < argc; ++i) {
            const std::string argument = argv[i];
            if (argument == "--rounds") {
                rounds = parse_count(argument, i + 1 < argc ? argv[++i] : nullptr, 1);
            } else if (argument == "--warmup") {
                warmup = parse_count(argument, i + 1 < argc ? argv[++i] : nullptr, 0);
            } else if (argument == "--quiet-ms") {
                settings.quiet = std::chrono::milliseconds(
                    parse_count(argument, i + 1 < argc ? argv[++i] : nullptr, 10));
            } else if (argument == "--client-origin") {
                const char* value = i + 1 < argc ? argv[++i] : nullptr;
                if (!value ||
                    std::sscanf(value, "%d,%d", &settings.client_x, &settings.client_y) != 2) {
                    throw std::invalid_argument("--client-origin needs X,Y");
                }
            } else {
                figures.push_back({parse_program(argument), {}});
            }
        }
        if (figures.empty()) {
            throw std::invalid_argument("no program given");
        }
    } catch (const std::invalid_argument& error) {
        std::cerr << "window_stopwatch: " << error.what() << '\n' << usage;
        return 2;
    }

    int failures = 0;
    try {
        XWindowWatch watch;
        for (int round = -warmup; round < rounds; ++round) {
            for (ProgramFigures& f : figures) {
                try {
                    RunFigures run = run_once(watch, f.program, settings);
                    if (round >= 0) {
                        f.runs.push_back(std::move(run));
                    }
                } catch (const std::runtime_error& error) {
                    ++failures;
                    std::cerr << "window_stopwatch: " << f.program.name << ", "
                              << (round < 0 ? "warm-up" : "round " + std::to_string(round + 1))
                              << ": " << error.what() << '\n';
                }
            }
        }
    } catch (const std::runtime_error& error) {
        std::cerr << "window_stopwatch: " << error.what() << '\n';
        return 1;
    }
    print_timing_table(std::cout, figures);
    return failures == 0 ? 0 : 1;
}
