#include "temporary_file.h"

#include <atomic>
#include <cerrno>
#include <random>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

namespace formconv {

namespace {

constexpr int ending_signals[] = {SIGINT, SIGTERM, SIGHUP};

// The name of the temporary file that exists now, or null; the signal handler's to remove.
// It is set before the file is made and cleared only once the file is gone or renamed, the
// ending signals held meanwhile, so that the handler never removes a name that is another's.
std::atomic<const char*> pending_name{nullptr};
static_assert(std::atomic<const char*>::is_always_lock_free, "read from a signal handler");

extern "C" void remove_pending_and_end(int signal)
{
    // Only async-signal-safe calls: the handler may run in the middle of anything.
    if (const char* name = pending_name.load()) {
        ::unlink(name);
    }
    ::signal(signal, SIG_DFL);
    ::raise(signal);  // delivered once the handler returns, as if never caught
}

std::string random_suffix(std::mt19937& random)
{
    static constexpr char letters[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::uniform_int_distribution<std::size_t> pick(0, sizeof letters - 2);
    std::string suffix(6, ' ');
    for (char& c : suffix) {
        c = letters[pick(random)];
    }
    return suffix;
}

}  // namespace

EndingSignalsHeld::EndingSignalsHeld()
{
    sigset_t held;
    sigemptyset(&held);
    for (const int signal : ending_signals) {
        sigaddset(&held, signal);
    }
    ::sigprocmask(SIG_BLOCK, &held, &before_);
}

EndingSignalsHeld::~EndingSignalsHeld()
{
    ::sigprocmask(SIG_SETMASK, &before_, nullptr);
}

TemporaryFile::~TemporaryFile()
{
    remove();
}

bool TemporaryFile::create(const std::string& beside)
{
    const std::size_t slash = beside.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : beside.substr(0, slash + 1);
    std::mt19937 random(std::random_device{}());
    for (int attempt = 0; attempt < 100; ++attempt) {
        name_ = folder + ".formconv-" + random_suffix(random);
        const EndingSignalsHeld held;
        pending_name.store(name_.c_str());
        fd_ = ::open(name_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd_ >= 0) {
            return true;
        }
        pending_name.store(nullptr);  // the name may be another's file
        if (errno != EEXIST) {
            break;
        }
    }
    name_.clear();
    return false;
}

bool TemporaryFile::close()
{
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
}

bool TemporaryFile::rename_over(const std::string& target)
{
    const EndingSignalsHeld held;
    if (::rename(name_.c_str(), target.c_str()) != 0) {
        return false;
    }
    pending_name.store(nullptr);
    name_.clear();
    return true;
}

void TemporaryFile::remove()
{
    if (fd_ >= 0) {
        close();
    }
    if (!name_.empty()) {
        const EndingSignalsHeld held;
        ::unlink(name_.c_str());
        pending_name.store(nullptr);
        name_.clear();
    }
}

void remove_temporary_file_on_signals()
{
    struct sigaction action {};
    action.sa_handler = remove_pending_and_end;
    sigemptyset(&action.sa_mask);
    for (const int signal : ending_signals) {
        sigaddset(&action.sa_mask, signal);
    }
    for (const int signal : ending_signals) {
        struct sigaction before {};
        if (::sigaction(signal, nullptr, &before) == 0 && before.sa_handler != SIG_IGN) {
            ::sigaction(signal, &action, nullptr);
        }
    }
}

}  // namespace formconv
