#pragma once

#include <string>

#include <signal.h>

namespace formconv {

// A file written under a temporary name beside the file it is to replace, and renamed over
// it once complete. It is removed when the object goes without having been renamed, and also
// when SIGINT, SIGTERM or SIGHUP end the process while it exists (see
// remove_temporary_file_on_signals). A process has one at a time.
class TemporaryFile {
public:
    TemporaryFile() = default;
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    ~TemporaryFile();

    // Creates an empty file (mode 0600) named .formconv-XXXXXX in the folder of `beside`.
    // Returns false with errno set when it cannot.
    bool create(const std::string& beside);
    int fd() const { return fd_; }
    // Closes the file; returns false with errno set when that reports an error.
    bool close();
    // Renames the file over `target`; from then on it is `target`'s and is not removed.
    // Returns false with errno set when it cannot.
    bool rename_over(const std::string& target);
    // Closes and removes the file now.
    void remove();

private:
    std::string name_;
    int fd_ = -1;
};

// Holds SIGINT, SIGTERM and SIGHUP back while it exists; one that comes meanwhile is
// delivered when it goes. What must not be cut short by them happens under one.
class EndingSignalsHeld {
public:
    EndingSignalsHeld();
    EndingSignalsHeld(const EndingSignalsHeld&) = delete;
    EndingSignalsHeld& operator=(const EndingSignalsHeld&) = delete;
    ~EndingSignalsHeld();

private:
    sigset_t before_;
};

// Makes SIGINT, SIGTERM and SIGHUP remove the temporary file of the moment and then end the
// process as they would have. A signal ignored when the program started stays ignored.
void remove_temporary_file_on_signals();

}  // namespace formconv
