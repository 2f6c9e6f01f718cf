#include "file_watcher.h"

#include <cerrno>
#include <cstdint>
#include <system_error>
#include <utility>
#include <vector>

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace formview {

namespace fs = std::filesystem;

namespace {

// What a save, a replacement, a deletion or a new link in a folder looks like, and a
// watched folder itself going. A file made anew is seen once it is closed after writing,
// not while it is still empty (see concerns()).
constexpr std::uint32_t folder_events = IN_CLOSE_WRITE | IN_MOVED_TO | IN_MOVED_FROM | IN_DELETE |
                                        IN_ATTRIB | IN_CREATE | IN_DELETE_SELF | IN_MOVE_SELF;

// As many links as the system itself follows in one path.
constexpr int max_links = 40;
// How often the watches are set again while the folders on the way keep changing; a few
// folders made and deleted at once settle in two.
constexpr int max_arm_tries = 8;

[[noreturn]] void throw_errno(const std::string& what)
{
    throw std::system_error(errno, std::generic_category(), what);
}

// Where a change on the way to one path shows: in `folder`, as a change of `name`.
struct WatchPoint {
    fs::path folder;
    std::string name;

    friend bool operator==(const WatchPoint&, const WatchPoint&) = default;
};

// The nearest folder on the way to `path` that is there, and the name in it the way goes on
// by: the path's own folder and its file name while that folder is there.
WatchPoint nearest_folder(const fs::path& path)
{
    WatchPoint point{path.parent_path(), path.filename().string()};
    std::error_code error;
    while (!fs::is_directory(point.folder, error) && point.folder != point.folder.root_path()) {
        point.name = point.folder.filename().string();
        point.folder = point.folder.parent_path();
    }
    return point;
}

// The watch points of `path` and of each link it leads through to the file, as the links
// are now: the path's first.
std::vector<WatchPoint> watch_points(const fs::path& path)
{
    std::vector<WatchPoint> points;
    fs::path at = path;
    for (int links = 0;; ++links) {
        points.push_back(nearest_folder(at));
        std::error_code error;
        if (links == max_links || !fs::is_symlink(at, error)) {
            return points;
        }
        const fs::path target = fs::read_symlink(at, error);
        if (error) {
            return points;
        }
        at = at.parent_path() / target;  // a target that is absolute replaces the whole
    }
}

}  // namespace

FileWatcher::FileWatcher(const std::string& path, std::function<void()> changed)
    : path_(fs::absolute(path)), changed_(std::move(changed))
{
    const std::string folder = nearest_folder(path_).folder.string();
    inotify_ = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    if (inotify_ < 0) {
        throw_errno("cannot watch " + folder);
    }
    stop_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (stop_ < 0 || !arm()) {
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

bool FileWatcher::arm()
{
    // A folder made or gone while the watches are set made no event where they are now, so
    // the way is looked at again once they are set, until it stays the same.
    std::vector<WatchPoint> points = watch_points(path_);
    std::map<int, Folder> now;
    std::set<int> set;  // every watch set here, to drop those that end up unused
    bool own_folder = false;
    for (int tries = 0; tries < max_arm_tries; ++tries) {
        now.clear();
        own_folder = false;
        for (std::size_t i = 0; i < points.size(); ++i) {
            const WatchPoint& point = points[i];
            // Watching a folder watched already gives its descriptor again.
            const int watch = ::inotify_add_watch(inotify_, point.folder.c_str(), folder_events);
            if (watch < 0) {
                continue;
            }
            set.insert(watch);
            own_folder = own_folder || i == 0;
            now.try_emplace(watch, Folder{point.folder, {}}).first->second.names.insert(point.name);
        }
        std::vector<WatchPoint> again = watch_points(path_);
        if (again == points) {
            break;
        }
        points = std::move(again);
    }
    for (const auto& [watch, folder] : folders_) {
        set.insert(watch);
    }
    for (const int watch : set) {
        if (!now.contains(watch)) {
            // A folder that went has lost its watch already; that one fails, to no harm.
            ::inotify_rm_watch(inotify_, watch);
        }
    }
    folders_ = std::move(now);
    return own_folder;
}

bool FileWatcher::concerns(const Folder& folder, const char* name, std::uint32_t mask)
{
    if (mask & (IN_DELETE_SELF | IN_MOVE_SELF)) {
        return true;
    }
    if (!folder.names.contains(name)) {
        return false;
    }
    // A new file is still being written; a new link, folder or FIFO is all there is.
    struct stat status {};
    return mask != IN_CREATE || ::lstat((folder.path / name).c_str(), &status) != 0 ||
           !S_ISREG(status.st_mode);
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
        Change found = Change::none;
        ssize_t got;
        while ((got = ::read(inotify_, buffer, sizeof buffer)) > 0) {
            for (ssize_t at = 0; at < got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
                if (event->mask & IN_Q_OVERFLOW) {
                    found = Change::events_lost;
                    continue;
                }
                const auto folder = folders_.find(event->wd);
                if (found == Change::none && folder != folders_.end() &&
                    concerns(folder->second, event->len > 0 ? event->name : "", event->mask)) {
                    found = Change::saved;
                }
            }
        }
        if (found == Change::none) {
            continue;
        }
        // The way to the file may be another now: a link pointed elsewhere, a folder gone
        // or back. Watched from here on, and whatever changed before is read by the reload
        // the change below asks for.
        arm();
        Change taken = change_.load();
        while (taken < found && !change_.compare_exchange_weak(taken, found)) {
        }
        changed_();
    }
}

}  // namespace formview
