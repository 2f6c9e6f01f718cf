#include "tools/formconv/output_file.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tools/formconv/tool_error.h"

namespace formconv {

namespace {

std::string system_message(int error)
{
    return std::strerror(error);
}

// Writes all of `content` to `fd`; returns 0 or the errno of the failure.
int write_all(int fd, std::string_view content)
{
    while (!content.empty()) {
        const ssize_t put = ::write(fd, content.data(), content.size());
        if (put < 0 && errno == EINTR) {
            continue;
        }
        if (put < 0) {
            return errno;
        }
        content.remove_prefix(static_cast<std::size_t>(put));
    }
    return 0;
}

// A device or FIFO (`target`, which `path` names): written in place, as a terminal or a
// pipe reader expects.
void write_in_place(const std::string& path, const std::string& target, std::string_view content)
{
    const int fd = ::open(target.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) {
        throw ToolError(path, "cannot open for writing: " + system_message(errno));
    }
    int error = write_all(fd, content);
    if (::close(fd) != 0 && error == 0) {
        error = errno;
    }
    if (error != 0) {
        throw ToolError(path, "cannot write: " + system_message(error));
    }
}

bool holds(const std::string& path, std::string_view content)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    char buffer[1 << 16];
    bool same = true;
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            same = got == 0 && content.empty();
            break;
        }
        const auto length = static_cast<std::size_t>(got);
        if (length > content.size() ||
            content.substr(0, length) != std::string_view(buffer, length)) {
            same = false;
            break;
        }
        content.remove_prefix(length);
    }
    ::close(fd);
    return same;
}

// `target` (a regular file, or nothing yet) gets `content` through a temporary file beside
// it, renamed over it once complete. `mode` is the permissions the result gets.
void replace_regular(const std::string& path, const std::string& target, std::string_view content,
                     mode_t mode)
{
    const std::size_t slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : target.substr(0, slash + 1);
    std::string temporary = folder + ".formconv-XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) {
        throw ToolError(path, "cannot create a temporary file beside it: " + system_message(errno));
    }
    try {
        if (::fchmod(fd, mode) != 0) {
            const int error = errno;
            ::close(fd);
            throw ToolError(
                path, "cannot set the permissions of its replacement: " + system_message(error));
        }
        const int error = write_all(fd, content);
        if (error != 0 || ::fsync(fd) != 0) {
            const int failure = error != 0 ? error : errno;
            ::close(fd);
            throw ToolError(path, "cannot write: " + system_message(failure));
        }
        if (::close(fd) != 0) {
            throw ToolError(path, "cannot write: " + system_message(errno));
        }
        if (::rename(temporary.c_str(), target.c_str()) != 0) {
            throw ToolError(path, "cannot replace: " + system_message(errno));
        }
    } catch (...) {
        ::unlink(temporary.c_str());
        throw;
    }
}

mode_t new_file_mode()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

}  // namespace

void write_result(const std::string& path, std::string_view content)
{
    if (path == "-") {
        const int error = write_all(STDOUT_FILENO, content);
        if (error != 0) {
            throw ToolError("-", "cannot write to standard output: " + system_message(error));
        }
        return;
    }

    struct stat status {};
    std::string target = path;
    if (::lstat(path.c_str(), &status) != 0) {
        if (errno != ENOENT) {
            throw ToolError(path, "cannot write: " + system_message(errno));
        }
        replace_regular(path, target, content, new_file_mode());
        return;
    }
    if (S_ISLNK(status.st_mode)) {
        if (::stat(path.c_str(), &status) != 0) {
            throw ToolError(path,
                            errno == ENOENT
                                ? "is a symbolic link to nothing; not writing through it"
                                : "cannot follow the symbolic link: " + system_message(errno));
        }
        const std::unique_ptr<char, decltype(&std::free)> resolved(
            ::realpath(path.c_str(), nullptr), &std::free);
        if (!resolved) {
            throw ToolError(path, "cannot follow the symbolic link: " + system_message(errno));
        }
        target = resolved.get();
    }

    if (S_ISDIR(status.st_mode)) {
        throw ToolError(path, "is a directory; name a file to write");
    }
    if (S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode) || S_ISFIFO(status.st_mode)) {
        write_in_place(path, target, content);
        return;
    }
    if (!S_ISREG(status.st_mode)) {
        throw ToolError(path, "is neither a regular file, a device nor a FIFO; not writing to it");
    }
    if (holds(target, content)) {
        return;
    }
    replace_regular(path, target, content, status.st_mode & 07777);
}

}  // namespace formconv
