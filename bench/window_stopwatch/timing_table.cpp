#include "timing_table.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

namespace stopwatch {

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

std::string format(const char* pattern, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

struct Measure {
    const char* name;
    const char* pattern;  // of one figure
    bool with_range;
    std::function<double(const ProgramFigures&, const RunFigures&)> value;
};

double executable_kb(const ProgramFigures& figures)
{
    std::error_code error;
    const auto size = std::filesystem::file_size(figures.program.executable, error);
    return error ? 0 : static_cast<double>(size) / 1024.0;
}

}  // namespace

void print_timing_table(std::ostream& out, const std::vector<ProgramFigures>& figures)
{
    for (const ProgramFigures& f : figures) {
        if (f.runs.empty()) {
            out << "(no table: no run of " << f.program.name << " finished)\n";
            return;
        }
    }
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
    for (std::size_t i = 0; i < 2 * figures.size() - 1; ++i) {
        out << "---|";
    }
    out << '\n';

    for (const Measure& measure : measures) {
        std::vector<Summary> summaries;
        for (const ProgramFigures& f : figures) {
            std::vector<double> values;
            for (const RunFigures& run : f.runs) {
                values.push_back(measure.value(f, run));
            }
            summaries.push_back(summarise(values));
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
            out << ' '
                << (summaries[i].median > 0
                        ? format("%.2f×", summaries[0].median / summaries[i].median)
                        : std::string("–"))
                << " |";
        }
        out << '\n';
    }

    // What the program maps and a peer does not, from the last run of each.
    const std::set<std::string>& ours = figures[0].runs.back().shared_objects;
    for (std::size_t i = 1; i < figures.size(); ++i) {
        const std::set<std::string>& theirs = figures[i].runs.back().shared_objects;
        std::string extra;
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
