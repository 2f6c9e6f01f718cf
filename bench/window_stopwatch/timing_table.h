#pragma once
// The figures of many runs as one Markdown table: for each measure the median and the range
// of every program, then the first program's median over each other program's, with the
// middle half (interquartile range) of the rounds' own ratios when every round ran them all.
#include <ostream>
#include <vector>

#include "program_run.h"

namespace stopwatch {

struct ProgramFigures {
    Program program;
    std::vector<RunFigures> runs;
};

struct Summary {
    double min = 0, median = 0, max = 0;
};

// All zero for no values.
Summary summarise(std::vector<double> values);

// The first entry is the program measured, the others its peers.
void print_timing_table(std::ostream& out, const std::vector<ProgramFigures>& figures);

}  // namespace stopwatch
