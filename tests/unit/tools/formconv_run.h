#pragma once

// Runs the formconv under test as a user runs it: in a folder, with standard output and
// error caught in files beside that folder, optionally as another user, with less memory,
// or with standard input from a descriptor of the test's.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <sys/types.h>

namespace formconv_test {

// A user and group to run formconv as, through setpriv, dropping every other group.
struct RunAs {
    uid_t uid = 0;
    gid_t gid = 0;
};

struct RunOptions {
    std::optional<RunAs> as;
    std::uint64_t address_space_kib = 0;  // ulimit -v; 0 for none
    int standard_input = -1;              // a descriptor to give as standard input; -1 for none
};

struct RunResult {
    int exit_code = -1;  // -1 when it did not exit
    int signal = 0;      // the signal that ended it, 0 when it exited
    std::string out;     // standard output
    std::string err;     // standard error
};

// A formconv started in `dir` with `args`; `pid` is formconv's own once it has started.
struct Started {
    pid_t pid = -1;
    std::filesystem::path out_file;
    std::filesystem::path err_file;
};

Started start_formconv(const std::filesystem::path& dir, const std::vector<std::string>& args,
                       const RunOptions& options = {});
// Waits for a started formconv to end and collects what it printed.
RunResult finish(const Started& started);
RunResult run_formconv(const std::filesystem::path& dir, const std::vector<std::string>& args,
                       const RunOptions& options = {});

std::string read_all(const std::filesystem::path& path);
void write_all(const std::filesystem::path& path, const std::string& content);

}  // namespace formconv_test
