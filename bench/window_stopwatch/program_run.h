#pragma once
// One run of one program, driven as a user drives it: start it, wait for Form1 to be mapped
// and painted, click its Button1, wait for Form2 the same way, click Form2's Button1 and
// wait for the label to be drawn, then close Form2, close Form1 and reap the process.
#include <chrono>
#include <set>
#include <string>
#include <vector>

#include "x_window_watch.h"

namespace stopwatch {

struct Program {
    std::string name;
    std::vector<std::string> command;
    std::string executable;  // the file whose size is reported
};

// Times in milliseconds. "Painted" is the last drawing in the window before it stayed
// still for the quiet time, counted from the same start as "mapped".
struct RunFigures {
    double form1_mapped = 0;  // from just before the process is started
    double form1_painted = 0;
    double form2_mapped = 0;  // from the click on Form1's Button1
    double form2_painted = 0;
    double label_changed = 0;              // from the click on Form2's Button1
    double exited = 0;                     // from the request to close Form1
    double resident_mb = 0;                // with both windows open
    std::set<std::string> shared_objects;  // names of the shared objects mapped then
};

struct RunSettings {
    std::chrono::milliseconds quiet{300};
    int client_x = 0, client_y = 0;    // where the client area starts in the X window
    std::chrono::seconds timeout{30};  // for each step
};

class Child;

// Waits until the window titled `title` is mapped; throws std::runtime_error if it is not by
// `deadline` or the child exits first.
Window wait_mapped(XWindowWatch& watch, Child& child, const std::string& title,
                   Clock::time_point deadline);

// Waits for drawing in the window after the `seen` damage events so far, then for the
// quiet time without any; returns when the last drawing was heard of. Throws as above.
Clock::time_point wait_still(XWindowWatch& watch, Child& child, Window window, long seen,
                             const RunSettings& settings, const std::string& what);

// Throws std::runtime_error saying which step failed; the process is killed and reaped.
RunFigures run_once(XWindowWatch& watch, const Program& program, const RunSettings& settings);

}  // namespace stopwatch
