#include "file_watcher.h"

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <system_error>

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <unistd.h>

namespace formview {

namespace {

// What a save, a replacement or a deletion of a file in the folder looks like. A file made
// anew is seen once it is closed after writing, not while it is still empty.
constexpr std::uint32_t file_events =
    IN_CLOSE_WRITE | IN_MOVED_TO | IN_MOVED_FROM | IN_DELETE | IN_ATTRIB;

[[noreturn]] void throw_errno(const std::string& what)
{
    throw std::system_error(errno, std::generic_category(), what);
}

}  // namespace

FileWatcher::FileWatcher(const std::string& path, std::function<void()> changed)
    : changed_(std::move(changed))
{
    // The folder of the file the path leads to, a link followed.
    std::filesystem::path file = std::filesystem::weakly_canonical(path);
    name_ = file.filename().string();
    const std::string folder = file.parent_path().string();
    inotify_ = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    if (inotify_ < 0) {
        throw_errno("cannot watch " + folder);
    }
    stop_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (stop_ < 0 || ::inotify_add_watch(inotify_, folder.c_str(), file_events) < 0) {
        const int error = errno;
        ::close(inotify_);
        if (stop_ >= 0) {
            ::close(stop_);
        }
        errno = error;
        throw_errno("cannot watch " + folder);
    }
    thread_ = std::thread([this] { watch(); });
}

FileWatcher::~FileWatcher()
{
    const std::uint64_t one = 1;
    // Cannot fail: the descriptor is ours and its counter is never near its maximum.
    [[maybe_unused]] const ssize_t written = ::write(stop_, &one, sizeof one);
    thread_.join();
    ::close(stop_);
    ::close(inotify_);
}

void FileWatcher::watch()
{
    pollfd waits[2] = {{inotify_, POLLIN, 0}, {stop_, POLLIN, 0}};
    alignas(inotify_event) char buffer[16 * (sizeof(inotify_event) + NAME_MAX + 1)];
    while (true) {
        if (::poll(waits, 2, -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            return;
        }
        if (waits[1].revents) {
            return;
        }
        bool ours = false;
        ssize_t got;
        while ((got = ::read(inotify_, buffer, sizeof buffer)) > 0) {
            for (ssize_t at = 0; at < got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                if (event->len > 0 && name_ == event->name) {
                    ours = true;
                }
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
        if (ours) {
            change_ = true;
            changed_();
        }
    }
}

}  // namespace formview
