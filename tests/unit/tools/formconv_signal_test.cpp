// formconv ended by SIGINT, SIGTERM or SIGHUP in the middle of a conversion: no temporary
// file is left beside OUT, OUT holds what it held before or the whole result, and the
// process ends as the signal ends it. Half the kills come at a random point of the whole
// run, half at a random point after formconv has started to write, where a temporary file
// exists (or OUT is being written in place); the seed is printed with any failure. Each
// kill is a conversion of its own, of a 16 MB input (1 MB in the sanitized build), so that
// the whole takes seconds.

#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "formconv_run.h"

namespace {

namespace fs = std::filesystem;
using namespace formconv_test;
using Clock = std::chrono::steady_clock;

constexpr int kills = 50;
#if defined(__SANITIZE_ADDRESS__)
// The sanitized debug build converts some twenty times slower: a smaller input keeps a
// conversion about as long.
constexpr std::size_t input_size = std::size_t{1} << 20;
#else
constexpr std::size_t input_size = std::size_t{16} << 20;
#endif
const std::string earlier_content = "left by an earlier run\n";

enum class Out {
    Missing,     // a new file, renamed into place
    Earlier,     // an earlier run's file, replaced by renaming over it
    HardLinked,  // an earlier run's file with a second name, written in place
};

// The temporary files in `dir`, removed once counted so that the next kill starts clean.
int remove_temporary_files(const fs::path& dir)
{
    int count = 0;
    for (const auto& entry : fs::directory_iterator(dir)) {
        if (entry.path().filename().string().starts_with(".formconv-")) {
            fs::remove(entry.path());
            ++count;
        }
    }
    return count;
}

bool holds_temporary_file(const fs::path& dir)
{
    for (const auto& entry : fs::directory_iterator(dir)) {
        if (entry.path().filename().string().starts_with(".formconv-")) {
            return true;
        }
    }
    return false;
}

bool has_ended(pid_t pid)
{
    siginfo_t info{};
    return waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
           info.si_pid == pid;
}

struct Stamp {
    off_t size = -1;
    timespec modified{};
    friend bool operator==(const Stamp& a, const Stamp& b)
    {
        return a.size == b.size && a.modified.tv_sec == b.modified.tv_sec &&
               a.modified.tv_nsec == b.modified.tv_nsec;
    }
};

Stamp stamp_of(const fs::path& path)
{
    struct stat status {};
    if (stat(path.c_str(), &status) != 0) {
        return {};
    }
    return {status.st_size, status.st_mtim};
}

// Waits until formconv has started to write (a temporary file is there, or OUT changed) or
// has ended; tells which.
bool wait_for_writing(pid_t pid, const fs::path& dir, const Stamp& out_before)
{
    while (!has_ended(pid)) {
        if (holds_temporary_file(dir) || !(stamp_of(dir / "out") == out_before)) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    return false;
}

TEST(FormconvSignals, NoTemporaryFileOutlivesAConversionEndedByASignal)
{
    const fs::path dir =
        fs::path(::testing::TempDir()) / ("formconv_signals_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    // A long string: its text takes a while to read and its stream a while to write.
    write_all(dir / "in.form", "object A: TA\n  S = '" + std::string(input_size, 'x') + "'\nend\n");

    // The result, and how long a conversion and its writing take here: the whole run at
    // its slowest of three, the writing at its quickest, so that kills meant for the
    // writing come while it lasts.
    Clock::duration run_time{};
    Clock::duration writing_time = Clock::duration::max();
    for (int i = 0; i < 3; ++i) {
        fs::remove(dir / "out");
        const auto start = Clock::now();
        const Started started = start_formconv(dir, {"in.form", "out"});
        ASSERT_GT(started.pid, 0);
        ASSERT_TRUE(wait_for_writing(started.pid, dir, Stamp{}));
        const auto writing = Clock::now();
        const RunResult run = finish(started);
        ASSERT_EQ(run.exit_code, 0) << run.err;
        run_time = std::max(run_time, Clock::now() - start);
        writing_time = std::min(writing_time, Clock::now() - writing);
    }
    const std::string result = read_all(dir / "out");

    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);

    // One conversion onto `out`, ended by `signal` a random time of up to `wait` after its
    // start or, `after_writing_began`, after it began to write. Tells whether the signal
    // came while it was writing.
    const auto kill_one = [&](Out out, int signal, bool after_writing_began, Clock::duration wait) {
        fs::remove(dir / "out");
        fs::remove(dir / "out.link");
        if (out != Out::Missing) {
            write_all(dir / "out", earlier_content);
        }
        if (out == Out::HardLinked) {
            fs::create_hard_link(dir / "out", dir / "out.link");
        }
        const Stamp out_before = stamp_of(dir / "out");

        const Started started = start_formconv(dir, {"in.form", "out"});
        EXPECT_GT(started.pid, 0);
        const bool writing = after_writing_began && wait_for_writing(started.pid, dir, out_before);
        std::this_thread::sleep_for(
            std::uniform_int_distribution<Clock::rep>(0, wait.count())(random) *
            Clock::duration{1});
        kill(started.pid, signal);
        const RunResult run = finish(started);

        EXPECT_TRUE(run.signal == signal || run.exit_code == 0)
            << "exit code " << run.exit_code << ", signal " << run.signal << ": " << run.err;
        EXPECT_EQ(remove_temporary_files(dir), 0) << "temporary files left";
        const std::string landed = read_all(dir / "out");
        if (out == Out::Missing && !fs::exists(dir / "out")) {
            EXPECT_NE(run.exit_code, 0);
        } else {
            EXPECT_TRUE(landed == result || (out != Out::Missing && landed == earlier_content))
                << "OUT holds " << landed.size() << " bytes";
        }
        if (out == Out::HardLinked) {
            EXPECT_EQ(read_all(dir / "out.link"), landed) << "the other name was parted from OUT";
        }
        return writing && run.signal == signal;
    };

    const int signals[] = {SIGINT, SIGTERM, SIGHUP};
    int meant_for_writing = 0;
    int killed_while_writing = 0;
    for (int i = 0; i < kills; ++i) {
        const Out out = static_cast<Out>(i % 3);
        const int signal = signals[(i / 3) % 3];
        SCOPED_TRACE("kill " + std::to_string(i) + ", signal " + std::to_string(signal));
        if (i % 2 == 0) {
            kill_one(out, signal, false, run_time);
            continue;
        }
        // The writing may be quicker now than it was measured, on a busy machine: a kill
        // that came too late is tried again, sooner.
        ++meant_for_writing;
        Clock::duration wait = writing_time;
        for (int attempt = 0; attempt < 6; ++attempt, wait /= 4) {
            if (kill_one(out, signal, true, wait)) {
                ++killed_while_writing;
                break;
            }
        }
    }
    EXPECT_EQ(killed_while_writing, meant_for_writing) << "kills meant for the writing missed it";
    fs::remove_all(dir);
}

}  // namespace
