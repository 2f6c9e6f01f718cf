/*
 * Runs formconv as a child process and gathers what it leaves behind. Starting builds a /bin/sh
 * command line, points the child's three standard descriptors at their files and returns at once
 * with the pid and the two output paths. Finishing waits for that pid, then reads both files. A
 * test that must act while formconv runs, such as sending a signal, does so between the two calls.
 */
#include "formconv_run.h"

#include <cerrno>
#include <fstream>
#include <iterator>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace formconv_test {

namespace fs = std::filesystem;

std::string read_all(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void write_all(const fs::path& path, const std::string& content)
{
    // The temporary stream is closed at the end of this statement, so a formconv started
    // afterwards finds the content in the file.
    std::ofstream(path, std::ios::binary) << content;
}

Started start_formconv(const fs::path& dir, const std::vector<std::string>& args,
                       const RunOptions& options)
{
    Started started;
    // For a `dir` of /tmp/a the files are /tmp/a.stdout and /tmp/a.stderr, so listing the folder
    // itself doesn't show them.
    started.out_file = dir.parent_path() / (dir.filename().string() + ".stdout");
    started.err_file = dir.parent_path() / (dir.filename().string() + ".stderr");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (options.standard_input >= 0) {
        posix_spawn_file_actions_adddup2(&actions, options.standard_input, 0);
    } else {
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    }
    posix_spawn_file_actions_addopen(&actions, 1, started.out_file.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, started.err_file.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // The shell enters the folder and sets the limit, then becomes formconv (through
    // setpriv when another user is asked for), so the process keeps its id throughout.
    std::string script = "cd \"$0\" && exec \"$@\"";
    if (options.address_space_kib != 0) {
        script = "ulimit -v " + std::to_string(options.address_space_kib) + " && " + script;
    }
    // After -c and the script, the shell takes `dir` as $0 and the remaining words as "$@", so
    // spaces or quotes in them need no escaping.
    std::vector<std::string> words{"/bin/sh", "-c", script, dir.string()};
    if (options.as) {
        words.insert(words.end(), {"setpriv", "--reuid=" + std::to_string(options.as->uid),
                                   "--regid=" + std::to_string(options.as->gid), "--clear-groups"});
    }
    words.push_back(FORMCONV);
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& word : words) {
        // These pointers lead into `words`, which must not change until the spawn has returned.
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    if (posix_spawn(&started.pid, "/bin/sh", &actions, nullptr, argv.data(), environ) != 0) {
        started.pid = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    return started;
}

RunResult finish(const Started& started)
{
    RunResult result;
    if (started.pid > 0) {
        int status = 0;
        // A signal caught by the test can interrupt the wait, which is then taken up again.
        while (waitpid(started.pid, &status, 0) < 0 && errno == EINTR) {
        }
        // Ended by SIGTERM, for example, this gives exit_code -1 and signal 15.
        result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        result.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    }
    result.out = read_all(started.out_file);
    result.err = read_all(started.err_file);
    return result;
}

RunResult run_formconv(const fs::path& dir, const std::vector<std::string>& args,
                       const RunOptions& options)
{
    return finish(start_formconv(dir, args, options));
}

}  // namespace formconv_test
