/*
 * Times one program start from two sides, the X events seen from outside and the log a preloaded
 * probe writes from inside. run_phases launches the child, waits for Form1 to be mapped and
 * settle, closes it, and reads the log after the child has exited. Both sides become milliseconds
 * from one start point, which needs Clock to share its epoch with the probe's timestamps.
 */
#include "phase_run.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "child_process.h"

namespace stopwatch {

namespace {

// The probe's lines that concern Form1, in nanoseconds of the monotonic clock.
struct ProbeEvents {
    // An empty value means the log held no matching line, which zero could not tell apart from a
    // timestamp.
    std::optional<long long> widget, created, mapped, exposed, painted, focused;
};

ProbeEvents read_probe_log(const std::string& path, Window form1)
{
    std::ifstream log(path);
    if (!log) {
        throw std::runtime_error("the probe wrote no log (" + path + ")");
    }
    ProbeEvents events;
    for (std::string line; std::getline(log, line);) {
        std::istringstream words(line);
        std::string kind, name;
        long long ns = 0;
        unsigned long window = 0;
        // The window is extracted inside the conditions, after the kind has matched, so a focus
        // line can give up its name first. It is parsed as decimal.
        words >> kind >> ns;
        if (kind == "widget") {
            events.widget = ns;
        } else if (kind == "create" && words >> window && window == form1) {
            events.created = ns;
        } else if (kind == "map" && words >> window && window == form1 && !events.mapped) {
            // Once set, the value stays: a later map line fails the test and is ignored, as with
            // expose and paint.
            events.mapped = ns;
        } else if (kind == "expose" && words >> window && window == form1 && !events.exposed) {
            events.exposed = ns;
        } else if (kind == "paint" && words >> window && window == form1 && !events.painted) {
            events.painted = ns;
        } else if (kind == "focus" && words >> name >> window && window == form1) {
            events.focused = ns;
        }
    }
    return events;
}

double since(Clock::time_point start, long long monotonic_ns)
{
    // With start at 5,000,000,000 ns, an event at 5,012,500,000 ns gives 12.5.
    const auto at = Clock::time_point(std::chrono::nanoseconds(monotonic_ns));
    return std::chrono::duration<double, std::milli>(at - start).count();
}

double since(Clock::time_point start, Clock::time_point at)
{
    return std::chrono::duration<double, std::milli>(at - start).count();
}

double required(Clock::time_point start, const std::optional<long long>& ns, const char* what)
{
    if (!ns) {
        throw std::runtime_error(std::string("the probe did not see ") + what);
    }
    return since(start, *ns);
}

}  // namespace

PhaseFigures run_phases(XWindowWatch& watch, const Program& program, const PhaseSettings& settings)
{
    watch.forget_all();
    // Without this, a log left by an earlier run could pass for this one's if the probe wrote
    // nothing.
    std::remove(settings.log_path.c_str());
    // Taken before the child is made, so that creating the process counts in each figure.
    const Clock::time_point start = Clock::now();
    Child child(program.command,
                {{"LD_PRELOAD", settings.probe}, {"STARTUP_PROBE_LOG", settings.log_path}});
    const Window form1 = wait_mapped(watch, child, "Form1", start + settings.run.timeout);
    const Clock::time_point painted = wait_still(watch, child, form1, 0, settings.run, "Form1");
    PhaseFigures figures;
    figures.mapped = since(start, watch[form1].mapped_at);
    figures.first_damage = since(start, watch[form1].first_damage);
    figures.painted = since(start, painted);
    figures.damage_events = watch[form1].damage_events;
    figures.resized_after_mapped = watch[form1].resized_while_mapped;

    watch.request_close(form1);
    // The timeout starts afresh here, whatever the start-up used.
    if (!watch.wait_until([&] { return child.exited(false); },
                          Clock::now() + settings.run.timeout)) {
        throw std::runtime_error("the program did not exit after Form1 was closed");
    }

    const ProbeEvents events = read_probe_log(settings.log_path, form1);
    figures.widget_made = required(start, events.widget, "the first widget");
    figures.window_created = required(start, events.created, "Form1's X window made");
    figures.map_requested = required(start, events.mapped, "Form1's map request");
    figures.exposed = required(start, events.exposed, "Form1's first Expose");
    figures.first_paint = required(start, events.painted, "Form1's first paint");
    // Focus may never be logged, so its absence is no error.
    if (events.focused) {
        figures.focused = since(start, *events.focused);
    }
    return figures;
}

}  // namespace stopwatch
