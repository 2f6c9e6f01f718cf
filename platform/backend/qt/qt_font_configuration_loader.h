#pragma once

#include <condition_variable>
#include <mutex>
#include <thread>

namespace platform::qt {

// Reads the system's fonts on a thread of its own while the program starts, work that the
// first text measured or drawn would otherwise wait for: first the font configuration (its
// files and the caches of every installed face, several milliseconds), which needs nothing of
// Qt, then, once the application object exists, Qt's font database made from it. Both are
// made once, by whichever thread asks first, and Qt guards its database with a lock of its
// own, so the main thread may ask at any time; at worst it waits for what it would have
// done itself.
class FontConfigurationLoader {
public:
    // Starts reading the configuration. Destroying it stops the thread before Qt's database
    // if it has not got that far, and joins it.
    FontConfigurationLoader();

    // The application object exists: the thread may go on to Qt's database.
    void application_started();

    // Waits until the thread is done. For the main thread's first use of the fonts once the
    // application object exists: reading them in both threads at once would read them twice.
    void wait();

private:
    std::mutex mutex_;
    std::condition_variable_any started_;
    bool application_started_ = false;
    std::jthread thread_;  // last, so that it ends before what it waits on goes
};

}  // namespace platform::qt
