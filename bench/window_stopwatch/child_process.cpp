/*
 * Runs a command as a child process and holds it until it is reaped. The constructor forks and
 * executes, exited() polls without blocking, and the destructor kills and waits for a child not
 * yet reaped. reaped_ ties the last two together, so that a process number the system may have
 * given away again is not signalled.
 */
#include "child_process.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace stopwatch {

Child::Child(const std::vector<std::string>& command,
             const std::vector<std::pair<std::string, std::string>>& environment)
{
    std::vector<char*> argv;
    for (const std::string& word : command) {
        argv.push_back(const_cast<char*>(word.c_str()));
    }
    argv.push_back(nullptr);
    pid_ = fork();
    if (pid_ < 0) {
        throw std::runtime_error(std::string("fork: ") + std::strerror(errno));
    }
    if (pid_ == 0) {
        for (const auto& [name, value] : environment) {
            setenv(name.c_str(), value.c_str(), 1);
        }
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        execvp(argv[0], argv.data());
        // Reached only if execvp failed. _exit keeps the copy from running the harness's exit
        // handlers and flushing its streams.
        _exit(127);
    }
}

Child::~Child()
{
    if (!reaped_) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
}

bool Child::exited(bool must_live)
{
    if (reaped_) {
        return true;
    }
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) != pid_) {
        return false;
    }
    // Set before the throw below, or the destructor would signal a process already reaped.
    reaped_ = true;
    if (must_live || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        throw std::runtime_error(WIFEXITED(status)
                                     ? "exited with status " + std::to_string(WEXITSTATUS(status))
                                     : "killed by signal " + std::to_string(WTERMSIG(status)));
    }
    return true;
}

}  // namespace stopwatch
