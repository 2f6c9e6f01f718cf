// Times a program's start-up phase by phase next to peers doing the same: each program is
// started with the start-up probe loaded (startup_probe.cpp), which stamps its first widget,
// Form1's X window, its map request, its first Expose and paint and the keyboard focus from
// inside; the harness adds
// when the window was mapped and drawn, as the X server tells it. Each round runs every
// program once, in the order given.
//
//   phase_stopwatch --probe SHARED_OBJECT [--rounds N] [--warmup N] [--quiet-ms MS]
//                   [--require-focus] NAME=COMMAND...
//
// The first program is the one measured; the table gives, for each phase, its median less
// each other program's. --require-focus counts a run in which no control of Form1 took the
// focus as failed. Runs on $DISPLAY; prints a Markdown table on standard output; exits 1 if
// a run failed.
#include <cstdio>
#include <functional>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include <unistd.h>

#include "command_line.h"
#include "phase_run.h"
#include "timing_table.h"

using namespace stopwatch;

namespace {

constexpr char usage[] =
    "usage: phase_stopwatch --probe SHARED_OBJECT [--rounds N] [--warmup N] [--quiet-ms MS]\n"
    "                       [--require-focus] NAME=COMMAND...\n";

// Only counted rounds that finished are kept in runs. A warm-up or a failed run leaves no entry,
// so programs can end up with different numbers of runs and the same index need not mean the same
// round.
struct ProgramPhases {
    Program program;
    std::vector<PhaseFigures> runs;
};

// Rounds to a tenth, so 12.34 becomes 12.3. Text longer than the buffer is cut by snprintf, not
// written past its end.
std::string figure(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

// The sign is written for gains too, so a difference of 3.2 reads +3.2 and means that the first
// program took longer.
std::string signed_figure(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%+.1f", value);
    return text;
}

// A phase's length in one run; empty when the run did not show it.
using Phase = std::function<std::optional<double>(const PhaseFigures&)>;

// Each row applies one function to every run and then takes the median, so the medians of the
// parts need not add up to the median of the whole. With parts of 1, 2, 9 and 9, 2, 1 over three
// runs both medians are 2, yet the sums are 10, 4, 10 with a median of 10.
void print_phase_table(std::ostream& out, const std::vector<ProgramPhases>& programs)
{
    // Within one run the rows before the bold one that have no parentheses follow on from each
    // other and add up to painted. The rows in parentheses cover the same time again, cut at other
    // points, and must be left out of such a sum. A row that sets a probe stamp against a time the
    // harness heard of also contains the delay of that report.
    const std::pair<const char*, Phase> phases[] = {
        {"exec → first widget made", [](const PhaseFigures& r) { return r.widget_made; }},
        {"first widget → Form1's X window made",
         [](const PhaseFigures& r) { return r.window_created - r.widget_made; }},
        {"X window made → map request",
         [](const PhaseFigures& r) { return r.map_requested - r.window_created; }},
        {"(first widget → map request)",
         [](const PhaseFigures& r) { return r.map_requested - r.widget_made; }},
        {"map request → mapped (MapNotify)",
         [](const PhaseFigures& r) { return r.mapped - r.map_requested; }},
        {"mapped → first damage", [](const PhaseFigures& r) { return r.first_damage - r.mapped; }},
        {"(map request → Expose handled)",
         [](const PhaseFigures& r) { return r.exposed - r.map_requested; }},
        {"(Expose handled → first paint begins)",
         [](const PhaseFigures& r) { return r.first_paint - r.exposed; }},
        {"(first paint begins → first damage)",
         [](const PhaseFigures& r) { return r.first_damage - r.first_paint; }},
        {"first damage → last damage (painted)",
         [](const PhaseFigures& r) { return r.painted - r.first_damage; }},
        {"**exec → painted**", [](const PhaseFigures& r) { return r.painted; }},
        {"map request → control focused",
         [](const PhaseFigures& r) -> std::optional<double> {
             // An empty result leaves the run out of the median. A zero here would count as a
             // focus taken at the moment of the map request and pull the median down.
             return r.focused ? std::optional(*r.focused - r.map_requested) : std::nullopt;
         }},
        {"control focused → last damage",
         [](const PhaseFigures& r) -> std::optional<double> {
             // Comes out negative when the focus arrived after the last drawing.
             return r.focused ? std::optional(r.painted - *r.focused) : std::nullopt;
         }},
        {"damage events until painted (count)",
         [](const PhaseFigures& r) { return static_cast<double>(r.damage_events); }},
        {"Form1 resized after mapped (count)",
         [](const PhaseFigures& r) { return static_cast<double>(r.resized_after_mapped); }},
    };

    out << "| phase (ms) |";
    for (const ProgramPhases& p : programs) {
        out << ' ' << p.program.name << " |";
    }
    // Starts at 1 because the first program is the one the others are subtracted from; given
    // alone, it gets no difference column.
    for (std::size_t i = 1; i < programs.size(); ++i) {
        out << ' ' << programs[0].program.name << " − " << programs[i].program.name << " |";
    }
    out << "\n|---|";
    // One separator for each of the n programs and each of the n - 1 differences, so three
    // programs need 5 besides the one already written for the phase names. The subtraction is on
    // an unsigned size and relies on main refusing an empty list of programs.
    for (std::size_t i = 0; i < 2 * programs.size() - 1; ++i) {
        out << "---|";
    }
    out << '\n';

    for (const auto& [name, phase] : phases) {
        // Both vectors run parallel to programs: index i means the same program in all three.
        std::vector<Summary> summaries;
        std::vector<std::size_t> seen;
        for (const ProgramPhases& p : programs) {
            std::vector<double> values;
            for (const PhaseFigures& run : p.runs) {
                // Tests whether there is a value, not whether it is nonzero, so a phase of 0.0 ms
                // or a count of 0 is still taken in.
                if (const std::optional<double> value = phase(run)) {
                    values.push_back(*value);
                }
            }
            // The count is kept beside the summary because summarise also returns a result for an
            // empty list, which could not be told from a phase that really took no time.
            seen.push_back(values.size());
            summaries.push_back(summarise(values));
        }
        out << "| " << name << " |";
        for (std::size_t i = 0; i < programs.size(); ++i) {
            if (seen[i] == 0) {
                out << " not seen |";
                continue;
            }
            const Summary& s = summaries[i];
            out << ' ' << figure(s.median) << " (" << figure(s.min) << "–" << figure(s.max) << ')';
            // Says how many runs the median rests on when some did not show the phase, for example
            // "in 12 of 15 runs".
            if (seen[i] < programs[i].runs.size()) {
                out << ", in " << seen[i] << " of " << programs[i].runs.size() << " runs";
            }
            out << " |";
        }
        for (std::size_t i = 1; i < programs.size(); ++i) {
            // Medians of 120.0 and 150.0 give -30.0, the first program being faster. A dash stands
            // where either side never showed the phase, since there is no median to subtract.
            out << ' '
                << (seen[0] && seen[i] ? signed_figure(summaries[0].median - summaries[i].median)
                                       : std::string("–"))
                << " |";
        }
        out << '\n';
    }
}

}  // namespace

int main(int argc, char** argv)
{
    int rounds = 15;
    int warmup = 1;
    bool require_focus = false;
    PhaseSettings settings;
    std::vector<ProgramPhases> programs;
    try {
        for (int i = 1; i < argc; ++i) {
            const std::string argument = argv[i];
            // Null when the option is the last word. parse_count turns that into an error, while a
            // bare --probe falls through to the last branch, where parse_program refuses it for
            // having no equals sign.
            const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
            if (argument == "--probe" && value) {
                settings.probe = argv[++i];
            } else if (argument == "--rounds") {
                rounds = parse_count(argument, value, 1);
                ++i;
            } else if (argument == "--warmup") {
                warmup = parse_count(argument, value, 0);
                ++i;
            } else if (argument == "--quiet-ms") {
                // At least 10 ms, because the quiet time is what decides that drawing has ended.
                settings.run.quiet = std::chrono::milliseconds(parse_count(argument, value, 10));
                ++i;
            } else if (argument == "--require-focus") {
                require_focus = true;
            } else {
                // A mistyped option without an equals sign also lands here and is reported as not
                // being NAME=COMMAND.
                programs.push_back({parse_program(argument), {}});
            }
        }
        // Checked before anything is started, because the dynamic linker only warns about a
        // preload object it cannot open and runs the program without it.
        if (settings.probe.empty() || access(settings.probe.c_str(), R_OK) != 0) {
            throw std::invalid_argument("--probe needs the probe's shared object");
        }
        if (programs.empty()) {
            throw std::invalid_argument("no program given");
        }
    } catch (const std::invalid_argument& error) {
        // Status 2 keeps a wrong command line apart from a failed run, which gives 1.
        std::cerr << "phase_stopwatch: " << error.what() << '\n' << usage;
        return 2;
    }

    // A writable array, since mkstemp puts the name it chose in place of the six X characters.
    char log_path[] = "/tmp/startup_probe.XXXXXX";
    const int log_file = mkstemp(log_path);
    if (log_file < 0) {
        std::cerr << "phase_stopwatch: cannot make the probe's log file\n";
        return 1;
    }
    // Only the name is needed from here on. The probe opens the file by path and truncates it at
    // each start, so one file serves every run in turn.
    close(log_file);
    settings.log_path = log_path;

    int failures = 0;
    try {
        XWindowWatch watch;
        // Negative rounds are the warm-up: with the defaults round goes from -1 to 14, which is 16
        // passes of which 15 are kept.
        for (int round = -warmup; round < rounds; ++round) {
            // Taking the programs in turn within a round spreads a change in the machine's speed
            // over all of them, where running one program's rounds in a block would charge it to
            // that program.
            for (ProgramPhases& p : programs) {
                // The inner handler confines a failure to its own run, so the other programs and
                // later rounds still go ahead.
                try {
                    PhaseFigures run = run_phases(watch, p.program, settings);
                    // Thrown inside the inner try, so a missing focus is counted and reported like
                    // any other failed run and its figures are dropped.
                    if (require_focus && !run.focused) {
                        throw std::runtime_error("no control of Form1 took the focus");
                    }
                    if (round >= 0) {
                        p.runs.push_back(run);
                    }
                } catch (const std::runtime_error& error) {
                    // Warm-up failures count as well, so the exit status can be 1 although every
                    // kept round finished.
                    ++failures;
                    std::cerr << "phase_stopwatch: " << p.program.name << ", "
                              << (round < 0 ? "warm-up" : "round " + std::to_string(round + 1))
                              << ": " << error.what() << '\n';
                }
            }
        }
    } catch (const std::runtime_error& error) {
        std::cerr << "phase_stopwatch: " << error.what() << '\n';
        // Needed here too, because this return skips the removal below.
        std::remove(log_path);
        return 1;
    }
    std::remove(log_path);
    for (const ProgramPhases& p : programs) {
        // A program without runs has nothing to compare, so the table is withheld for all of them.
        if (p.runs.empty()) {
            std::cout << "(no table: no run of " << p.program.name << " finished)\n";
            return 1;
        }
    }
    print_phase_table(std::cout, programs);
    // The table is printed from the runs that did finish even when others failed; the status alone
    // tells a script so.
    return failures == 0 ? 0 : 1;
}
