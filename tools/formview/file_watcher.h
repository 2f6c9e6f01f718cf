#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <thread>

namespace formview {

// Watches one file for saves: written and closed in place, another file renamed over it (as
// most editors save), or the file deleted or renamed away. It watches the file's folder, so
// that a file replaced or deleted and made again is still followed. Each change sets a flag
// and calls `changed` from a thread of the watcher's own; whoever waits for changes is to be
// woken there, and takes them on its own thread with take_change().
class FileWatcher {
public:
    // Throws std::system_error when the folder cannot be watched.
    FileWatcher(const std::string& path, std::function<void()> changed);
    // Stops the thread; `changed` is not called after it returns.
    ~FileWatcher();
    FileWatcher(const FileWatcher&) = delete;
    FileWatcher& operator=(const FileWatcher&) = delete;

    // Whether the file changed since the last take_change(), without clearing it.
    bool has_change() const { return change_.load(); }
    // Whether the file changed since the last call, and clears it.
    bool take_change() { return change_.exchange(false); }

private:
    void watch();

    std::string name_;  // the file's name in its folder
    std::function<void()> changed_;
    int inotify_ = -1;
    int stop_ = -1;  // an eventfd the destructor signals
    std::atomic<bool> change_{false};
    std::thread thread_;
};

}  // namespace formview
