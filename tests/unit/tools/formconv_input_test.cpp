// What formconv reads and holds: never more than one byte past the size a description may
// have, whatever the input is and whether or not it ends, and a clear message when memory
// runs out. Inputs without end run under an address-space limit, so that a formconv that
// reads without a bound fails here instead of taking the machine's memory.

#include <cstdint>
#include <filesystem>
#include <string>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "description/limits.h"
#include "formconv_run.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace formconv_test;

constexpr std::uint64_t description_limit = platform::max_description_size;
const std::string over_the_limit = "more is larger than the " + std::to_string(description_limit) +
                                   " bytes a description may have";
const std::string too_large = " bytes is larger than the " + std::to_string(description_limit) +
                              " bytes a description may have";

#if defined(__SANITIZE_ADDRESS__)
// The address sanitizer reserves terabytes of address space, so no limit can be set on it.
constexpr bool address_space_can_be_limited = false;
#else
constexpr bool address_space_can_be_limited = true;
#endif

fs::path fresh_folder(const std::string& name)
{
    const fs::path dir =
        fs::path(::testing::TempDir()) / ("formconv_input_" + std::to_string(getpid())) / name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// `yes` writing into `fd` until its reader goes; the caller reaps it.
pid_t start_endless_writer(int fd)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fd, 1);
    char yes[] = "yes";
    char* argv[] = {yes, nullptr};
    pid_t pid = -1;
    if (posix_spawnp(&pid, "yes", &actions, nullptr, argv, environ) != 0) {
        pid = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

void reap(pid_t pid)
{
    if (pid > 0) {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }
}

enum class Source {
    EndlessDevice,               // /dev/zero
    EndlessFifo,                 // a FIFO that `yes` writes into
    EndlessPipeAsStandardInput,  // /dev/stdin, a pipe from `yes`
    SparseFile,                  // a regular file of `size` bytes, all holes
};

struct Case {
    const char* name;
    Source source;
    std::uint64_t size;   // of a sparse file
    std::string message;  // what follows IN on standard error
};

std::ostream& operator<<(std::ostream& os, const Case& c)
{
    return os << c.name;
}

const Case cases[] = {
    {"device_without_end", Source::EndlessDevice, 0,
     ": input of " + std::to_string(description_limit + 1) + " bytes or " + over_the_limit},
    {"fifo_without_end", Source::EndlessFifo, 0,
     ": input of " + std::to_string(description_limit + 1) + " bytes or " + over_the_limit},
    {"standard_input_without_end", Source::EndlessPipeAsStandardInput, 0,
     ": input of " + std::to_string(description_limit + 1) + " bytes or " + over_the_limit},
    {"file_one_byte_over", Source::SparseFile, description_limit + 1,
     ": file of " + std::to_string(description_limit + 1) + too_large},
    {"file_of_2_gib", Source::SparseFile, std::uint64_t{2} << 30,
     ": file of 2147483648" + too_large},
    {"file_of_10_gib", Source::SparseFile, std::uint64_t{10} << 30,
     ": file of 10737418240" + too_large},
    // At the limit itself the input is read whole and goes to the reader, which finds that
    // it is no form.
    {"file_at_the_limit", Source::SparseFile, description_limit,
     ":1:1: expected 'object', 'inherited' or 'inline', found a NUL byte"},
};

class FormconvInput : public ::testing::TestWithParam<Case> {};

TEST_P(FormconvInput, ReadsNoMoreThanADescriptionMayHave)
{
    const Case& c = GetParam();
    const fs::path dir = fresh_folder(c.name);
    RunOptions options;
    // Far above what a bounded read holds, far below what an unbounded one reaches.
    if (address_space_can_be_limited) {
        options.address_space_kib = 1024 * 1024;
    }
    std::string in;
    pid_t writer = -1;
    int pipe_ends[2] = {-1, -1};
    switch (c.source) {
        case Source::EndlessDevice:
            in = "/dev/zero";
            break;
        case Source::EndlessFifo: {
            in = "in.fifo";
            ASSERT_EQ(mkfifo((dir / in).c_str(), 0600), 0);
            // Opened both ways, so that neither side waits for the other to open it.
            const int fifo = open((dir / in).c_str(), O_RDWR);
            ASSERT_GE(fifo, 0);
            writer = start_endless_writer(fifo);
            close(fifo);
            break;
        }
        case Source::EndlessPipeAsStandardInput:
            in = "/dev/stdin";
            ASSERT_EQ(pipe(pipe_ends), 0);
            writer = start_endless_writer(pipe_ends[1]);
            close(pipe_ends[1]);
            options.standard_input = pipe_ends[0];
            break;
        case Source::SparseFile:
            in = "in.form";
            write_all(dir / in, "");
            fs::resize_file(dir / in, c.size);
            break;
    }
    if (c.source == Source::EndlessFifo || c.source == Source::EndlessPipeAsStandardInput) {
        ASSERT_GT(writer, 0) << "cannot start yes";
    }

    const RunResult run = run_formconv(dir, {in, "out"}, options);
    reap(writer);
    if (pipe_ends[0] >= 0) {
        close(pipe_ends[0]);
    }

    EXPECT_EQ(run.exit_code, 1) << run.err;
    EXPECT_EQ(run.err, in + c.message + "\n");
    EXPECT_FALSE(fs::exists(dir / "out"));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()),
              c.source == Source::SparseFile || c.source == Source::EndlessFifo ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, FormconvInput, ::testing::ValuesIn(cases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return std::string(info.param.name);
                         });

// Memory that runs out while converting a form well inside the limits is said to, about
// the input, and nothing is written.
TEST(FormconvMemory, RunningOutIsReportedAboutTheInput)
{
    if (!address_space_can_be_limited) {
        GTEST_SKIP() << "the address sanitizer's reservations leave no address space to limit";
    }
    const fs::path dir = fresh_folder("memory");
    const std::size_t string_size = std::size_t{16} << 20;
    write_all(dir / "in.form",
              "object A: TA\n  S = '" + std::string(string_size, 'x') + "'\nend\n");
    RunOptions options;
    // The input, the tree and the result each hold the string once: 48 MiB, beyond 40 MiB.
    options.address_space_kib = 40 * 1024;

    const RunResult run = run_formconv(dir, {"in.form", "out"}, options);

    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.err, "in.form: not enough memory to convert\n");
    EXPECT_FALSE(fs::exists(dir / "out"));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

}  // namespace
