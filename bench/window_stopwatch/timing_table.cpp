/*
 * Turns the figures of all runs into a Markdown table with the first program set against each of
 * the others. Each measure is a function applied to every run; summarise reduces the results to
 * median and range, and the comparison columns divide medians. The same values, still in the order
 * of the runs, also give the spread of the ratios round by round. A list of the shared objects
 * only the first program maps follows the table.
 */
#include "timing_table.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>

namespace stopwatch {

// Takes a copy, because sorting the caller's vector would destroy the run order that pairing by
// index depends on. An even count averages the two middle values: 4, 1, 3, 2 gives 2.5.
Summary summarise(std::vector<double> values)
{
    if (values.empty()) {
        return {};
    }
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    const double median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    return {values.front(), median, values.back()};
}

namespace {

// The middle half of the ratios of paired runs (each round runs every program once, in
// turn), which a drift of the machine's speed over the rounds moves far less than it moves
// either program's own range.
std::pair<double, double> paired_ratio_quartiles(const std::vector<double>& ours,
                                                 const std::vector<double>& theirs)
{
    std::vector<double> ratios;
    for (std::size_t i = 0; i < ours.size() && i < theirs.size(); ++i) {
        // A pair whose divisor is zero is left out, so there may be fewer ratios than rounds.
        if (theirs[i] > 0) {
            ratios.push_back(ours[i] / theirs[i]);
        }
    }
    if (ratios.empty()) {
        return {0, 0};
    }
    std::sort(ratios.begin(), ratios.end());
    // Picks the nearest actual ratio instead of interpolating; adding 0.5 before the cut rounds to
    // the nearest index. With 15 ratios the indexes are 0.25 * 14 + 0.5 = 4 and 0.75 * 14 + 0.5 =
    // 11.
    const auto at = [&](double q) {
        return ratios[static_cast<std::size_t>(q * static_cast<double>(ratios.size() - 1) + 0.5)];
    };
    return {at(0.25), at(0.75)};
}

// The pattern must hold exactly one conversion for a double, as nothing checks it against the
// argument.
std::string format(const char* pattern, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

// value is given the program as well as the run, since the executable's size belongs to the
// program while the other measures come from the run.
struct Measure {
    const char* name;
    const char* pattern;  // of one figure
    bool with_range;
    std::function<double(const ProgramFigures&, const RunFigures&)> value;
};

double executable_kb(const ProgramFigures& figures)
{
    // With an error_code file_size reports a failure instead of throwing, so a file that cannot be
    // read shows as 0 and does not lose the table.
    std::error_code error;
    const auto size = std::filesystem::file_size(figures.program.executable, error);
    return error ? 0 : static_cast<double>(size) / 1024.0;
}

}  // namespace

void print_timing_table(std::ostream& out, const std::vector<ProgramFigures>& figures)
{
    // Has to come before the rest: the shared object list at the end calls runs.back(), which is
    // undefined on an empty vector.
    for (const ProgramFigures& f : figures) {
        if (f.runs.empty()) {
            out << "(no table: no run of " << f.program.name << " finished)\n";
            return;
        }
    }
    // A failed run leaves its round unpaired, and then no round is paired with certainty.
    const bool paired = std::all_of(figures.begin(), figures.end(), [&](const ProgramFigures& f) {
        return f.runs.size() == figures[0].runs.size();
    });
    const Measure measures[] = {
        {"exec → Form1 mapped (ms)", "%.1f", true,
         [](const ProgramFigures&, const RunFigures& r) { return r.form1_mapped; }},
        {"exec → Form1 painted (ms)", "%.1f", true,
         [](const ProgramFigures&, const RunFigures& r) { return r.form1_painted; }},
        {"click → Form2 mapped (ms)", "%.1f", true,
         [](const ProgramFigures&, const RunFigures& r) { return r.form2_mapped; }},
        {"click → Form2 painted (ms)", "%.1f", true,
         [](const ProgramFigures&, const RunFigures& r) { return r.form2_painted; }},
        {"click → label drawn (ms)", "%.1f", true,
         [](const ProgramFigures&, const RunFigures& r) { return r.label_changed; }},
        {"close Form1 → exited (ms)", "%.1f", true,
         [](const ProgramFigures&, const RunFigures& r) { return r.exited; }},
        {"resident memory, both open (MB)", "%.1f", true,
         [](const ProgramFigures&, const RunFigures& r) { return r.resident_mb; }},
        {"shared objects mapped", "%.0f", false,
         [](const ProgramFigures&, const RunFigures& r) {
             return static_cast<double>(r.shared_objects.size());
         }},
        {"executable size (KB)", "%.0f", false,
         [](const ProgramFigures& p, const RunFigures&) { return executable_kb(p); }},
    };

    out << "| measure |";
    for (const ProgramFigures& f : figures) {
        out << ' ' << f.program.name << " |";
    }
    for (std::size_t i = 1; i < figures.size(); ++i) {
        out << ' ' << figures[0].program.name << " ÷ " << figures[i].program.name << " |";
    }
    out << "\n|---|";
    // n programs and n - 1 ratios: three programs need 5 separators after the one for the measure
    // names.
    for (std::size_t i = 0; i < 2 * figures.size() - 1; ++i) {
        out << "---|";
    }
    out << '\n';

    for (const Measure& measure : measures) {
        std::vector<Summary> summaries;
        // Kept beside the summaries because the ratio quartiles need the single values, with index
        // j the same round for each program when no run failed.
        std::vector<std::vector<double>> values(figures.size());
        for (std::size_t i = 0; i < figures.size(); ++i) {
            for (const RunFigures& run : figures[i].runs) {
                values[i].push_back(measure.value(figures[i], run));
            }
            summaries.push_back(summarise(values[i]));
        }
        out << "| " << measure.name << " |";
        for (const Summary& s : summaries) {
            out << ' ' << format(measure.pattern, s.median);
            if (measure.with_range) {
                out << " (" << format(measure.pattern, s.min) << "–"
                    << format(measure.pattern, s.max) << ')';
            }
            out << " |";
        }
        for (std::size_t i = 1; i < summaries.size(); ++i) {
            // Medians of 120 and 150 give 0.80×, below one when the first program needs less. A
            // peer's median of zero gives a dash instead of a division by zero.
            out << ' '
                << (summaries[i].median > 0
                        ? format("%.2f×", summaries[0].median / summaries[i].median)
                        : std::string("–"));
            // The main figure is a ratio of medians and the bracket holds quartiles of ratios
            // taken pair by pair, so the figure can lie outside its bracket. Measures without a
            // range get none.
            if (measure.with_range && paired && summaries[i].median > 0) {
                const auto [low, high] = paired_ratio_quartiles(values[0], values[i]);
                out << " (" << format("%.2f", low) << "–" << format("%.2f", high) << ')';
            }
            out << " |";
        }
        out << '\n';
    }

    // What the program maps and a peer does not, from the last run of each.
    const std::set<std::string>& ours = figures[0].runs.back().shared_objects;
    for (std::size_t i = 1; i < figures.size(); ++i) {
        const std::set<std::string>& theirs = figures[i].runs.back().shared_objects;
        std::string extra;
        // The comparison goes one way only: what a peer maps and the first program does not is
        // left unsaid. The set is ordered, so the names come out sorted.
        for (const std::string& name : ours) {
            if (!theirs.count(name)) {
                extra += (extra.empty() ? "" : ", ") + name;
            }
        }
        out << "\nShared objects " << figures[0].program.name << " maps and "
            << figures[i].program.name << " does not: " << (extra.empty() ? "none" : extra) << '\n';
    }
}

}  // namespace stopwatch
