#pragma once
// A program started by the harness: killed and reaped if the harness is done with it before
// it has exited.
#include <string>
#include <utility>
#include <vector>

#include <sys/types.h>

namespace stopwatch {

class Child {
public:
    // Starts `command` (searched for on PATH) with its standard output on /dev/null and
    // `environment` (NAME, VALUE pairs) added to the harness's own; throws
    // std::runtime_error if it cannot fork.
    explicit Child(const std::vector<std::string>& command,
                   const std::vector<std::pair<std::string, std::string>>& environment = {});
    ~Child();
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    pid_t pid() const { return pid_; }

    // Whether it has exited; throws if it did so with anything but 0 while `must_live`.
    bool exited(bool must_live);

private:
    pid_t pid_;
    bool reaped_ = false;
};

}  // namespace stopwatch
