/*
 * Takes one program through its two windows and times each step. run_once starts the child, then
 * alternates between acting on a window and waiting for the result with wait_mapped and
 * wait_still. The waits for windows also poll the child, so a program that dies ends the run at
 * once instead of at the timeout. A failure in any step is an exception, which unwinds through
 * Child and so leaves no process behind.
 */
#include "program_run.h"

#include <cstring>
#include <fstream>
#include <stdexcept>

#include "child_process.h"

namespace stopwatch {

namespace {

// Where the program's controls are, in their window's client area.
constexpr int form1_button_x = 112 + 105 / 2, form1_button_y = 40 + 41 / 2;
// An edge plus half the size gives the middle of the control: 336 + 65 / 2 is 368 and 112 + 25 / 2
// is 124, the halves rounded down.
constexpr int form2_button_x = 336 + 65 / 2, form2_button_y = 112 + 25 / 2;

double milliseconds(Clock::duration duration)
{
    return std::chrono::duration<double, std::milli>(duration).count();
}

void require(bool ok, const std::string& what)
{
    if (!ok) {
        throw std::runtime_error(what);
    }
}

}  // namespace

Window wait_mapped(XWindowWatch& watch, Child& child, const std::string& title,
                   Clock::time_point deadline)
{
    Window window = 0;
    require(watch.wait_until(
                [&] {
                    child.exited(true);
                    // Looked up afresh on each pass, as the window may not exist yet when the wait
                    // begins.
                    window = watch.find(title);
                    return window && watch[window].mapped;
                },
                deadline),
            title + " was not mapped");
    return window;
}

// Drawing counts as finished once there is damage beyond seen and the latest is at least the quiet
// time old. With seen 0, quiet 300 ms and drawings at 80 and 150 ms, the wait ends at about 450 ms
// but returns the time of the one at 150, so the quiet time is not part of the figure. A window
// that never stops drawing runs into the timeout.
Clock::time_point wait_still(XWindowWatch& watch, Child& child, Window window, long seen,
                             const RunSettings& settings, const std::string& what)
{
    require(watch.wait_until(
                [&] {
                    child.exited(true);
                    const WatchedWindow& watched = watch[window];
                    return watched.damage_events > seen &&
                           Clock::now() - watched.last_damage >= settings.quiet;
                },
                Clock::now() + settings.timeout),
            what + " was not drawn");
    return watch[window].last_damage;
}

namespace {

double resident_mb(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        // The kernel gives this in kB: stod skips the blanks and stops at the unit, so 51200 kB
        // becomes 50 MB.
        if (line.rfind("VmRSS:", 0) == 0) {
            return std::stod(line.substr(6)) / 1024.0;
        }
    }
    throw std::runtime_error("no VmRSS in /proc/" + std::to_string(pid) + "/status");
}

// Shared libraries, and under Wine the DLLs, each once by file name.
std::set<std::string> shared_objects(pid_t pid)
{
    std::set<std::string> names;
    std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
    for (std::string line; std::getline(maps, line);) {
        const std::size_t slash = line.find_last_of('/');
        // Skips anonymous memory and entries such as [heap], which have no path.
        if (slash == std::string::npos || line.find(" /") == std::string::npos) {
            continue;
        }
        const std::string name = line.substr(slash + 1);
        const auto ends_with = [&name](const char* suffix) {
            const std::size_t n = std::strlen(suffix);
            return name.size() >= n && name.compare(name.size() - n, n, suffix) == 0;
        };
        // Matched anywhere in the name so that versioned libraries such as libc.so.6 count; the
        // other two must end the name.
        if (name.find(".so") != std::string::npos || ends_with(".dll") || ends_with(".drv")) {
            names.insert(name);
        }
    }
    return names;
}

}  // namespace

RunFigures run_once(XWindowWatch& watch, const Program& program, const RunSettings& settings)
{
    RunFigures figures;
    watch.forget_all();
    // Read before the fork, so the cost of making the process is part of both Form1 figures.
    const Clock::time_point start = Clock::now();
    Child child(program.command);

    const Window form1 = wait_mapped(watch, child, "Form1", start + settings.timeout);
    figures.form1_mapped = milliseconds(watch[form1].mapped_at - start);
    figures.form1_painted =
        milliseconds(wait_still(watch, child, form1, 0, settings, "Form1") - start);

    const Clock::time_point click1 = Clock::now();
    watch.click(form1, settings.client_x + form1_button_x, settings.client_y + form1_button_y);
    const Window form2 = wait_mapped(watch, child, "Form2", click1 + settings.timeout);
    figures.form2_mapped = milliseconds(watch[form2].mapped_at - click1);
    figures.form2_painted =
        milliseconds(wait_still(watch, child, form2, 0, settings, "Form2") - click1);

    // Form2 has already been drawn, so its count is taken before the click; only damage beyond it
    // can be the changed label.
    const long drawn = watch[form2].damage_events;
    const Clock::time_point click2 = Clock::now();
    watch.click(form2, settings.client_x + form2_button_x, settings.client_y + form2_button_y);
    figures.label_changed = milliseconds(
        wait_still(watch, child, form2, drawn, settings, "Form2's changed label") - click2);

    // Read while the process is alive with both windows open, as its /proc entries go away with
    // it.
    figures.resident_mb = resident_mb(child.pid());
    figures.shared_objects = shared_objects(child.pid());

    watch.request_close(form2);
    require(watch.wait_until(
                [&] {
                    child.exited(true);
                    return !watch[form2].mapped;
                },
                Clock::now() + settings.timeout),
            "Form2 did not close");
    const Clock::time_point close1 = Clock::now();
    watch.request_close(form1);
    // From here an exit is expected, so must_live is false; a nonzero status or a signal still
    // fails the run.
    require(watch.wait_until([&] { return child.exited(false); }, close1 + settings.timeout),
            "the program did not exit after Form1 was closed");
    figures.exited = milliseconds(Clock::now() - close1);
    return figures;
}

}  // namespace stopwatch
