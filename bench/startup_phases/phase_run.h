#pragma once
// One start of one program with the start-up probe loaded: from just before the process is
// started until Form1 has been mapped and painted, then Form1 closed and the process reaped.
#include <optional>
#include <string>

#include "program_run.h"
#include "x_window_watch.h"

namespace stopwatch {

// Milliseconds from just before the process is started. The probe's times are the
// program's own; mapped and the damage are when the harness heard of them.
struct PhaseFigures {
    double widget_made = 0;  // the first widget of the program
    double window_created = 0;
    double map_requested = 0;
    double mapped = 0;
    double exposed = 0;      // Qt handled the first Expose of Form1
    double first_paint = 0;  // and began painting it
    double first_damage = 0;
    double painted = 0;  // the last drawing before the quiet time
    long damage_events = 0;
    long resized_after_mapped = 0;  // Form1's size changed after it was mapped
    std::optional<double> focused;  // a control of Form1 took the keyboard focus
};

struct PhaseSettings {
    RunSettings run;
    std::string probe;     // the probe's shared object
    std::string log_path;  // where the probe writes
};

// Throws std::runtime_error saying which step failed or which phase the probe did not see.
PhaseFigures run_phases(XWindowWatch& watch, const Program& program, const PhaseSettings& settings);

}  // namespace stopwatch
