#pragma once

#include <atomic>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <thread>

namespace formview {

// Watches one file for saves however they are made: written and closed in place, another
// file renamed over it (as most editors save), the file deleted or renamed away, made a
// link, or, when it is a link, the link pointed elsewhere or its target saved. It watches
// folders, not the file: the folder of the path and of each link the path leads through,
// and, where such a folder is gone, the nearest folder above it that is still there, so that
// a folder deleted and made again with the file in it is followed too. Each change moves
// the watches to where the path leads then, sets a flag and calls `changed` from a thread
// of the watcher's own; whoever waits for changes is to be woken there, and takes them on
// its own thread with take_change().
class FileWatcher {
public:
    enum class Change {
        none,
        saved,        // the file, or the way to it, changed
        events_lost,  // the system's queue of events overflowed: it may have changed unseen
    };

    // Throws std::system_error when the file's folder (or the nearest one there is) cannot
    // be watched.
    FileWatcher(const std::string& path, std::function<void()> changed);
    // Stops the thread; `changed` is not called after it returns.
    ~FileWatcher();
    FileWatcher(const FileWatcher&) = delete;
    FileWatcher& operator=(const FileWatcher&) = delete;

    // Whether the file changed since the last take_change(), without clearing it.
    bool has_change() const { return change_.load() != Change::none; }
    // What changed since the last call, and clears it.
    Change take_change() { return change_.exchange(Change::none); }

private:
    // A watched folder, by one of the paths it was watched by, and the names in it that
    // lead to the file.
    struct Folder {
        std::filesystem::path path;
        std::set<std::string> names;
    };

    // Watches the folders the path leads through now, and drops the watches it no longer
    // needs. False when the path's own folder cannot be watched.
    bool arm();
    void watch();
    // Whether a change of `name` in `folder`, of the kind `mask` says, can change the file.
    static bool concerns(const Folder& folder, const char* name, std::uint32_t mask);

    std::filesystem::path path_;  // absolute, its links resolved again at each change
    std::function<void()> changed_;
    int inotify_ = -1;
    int stop_ = -1;                  // an eventfd the destructor signals
    std::map<int, Folder> folders_;  // by watch descriptor; the watching thread's once started
    std::atomic<Change> change_{Change::none};
    std::thread thread_;
};

}  // namespace formview
