/*
 * Makes, replaces and deletes the stamp, and compares it with the description by file identity.
 * write_stamp carries its first failure in one variable through write, chmod, close and rename:
 * later steps are skipped, except the close, and the temporary file is unlinked before the throw.
 */
#include "stamp_file.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

#include "description_file_error.h"
#include "file_descriptor.h"

namespace formcheck {

namespace {

[[noreturn]] void cannot_write(const std::string& stamp, int error)
{
    throw tools::DescriptionFileError(
        stamp, std::string("cannot write the stamp: ") + std::strerror(error));
}

}  // namespace

bool is_same_file(const std::string& stamp, const std::string& description)
{
    struct stat a {};
    struct stat b {};
    // A stamp that does not exist yet fails stat, so the answer is false.
    return ::stat(stamp.c_str(), &a) == 0 && ::stat(description.c_str(), &b) == 0 &&
           a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

void write_stamp(const std::string& stamp, const std::string& content)
{
    std::string name = stamp + ".XXXXXX";
    // mkstemp puts the name it chose into `name`, which rename and unlink use below.
    tools::FileDescriptor file(::mkstemp(name.data()));
    if (!file.is_open()) {
        cannot_write(stamp, errno);
    }
    std::string_view rest = content;
    int error = 0;
    while (!rest.empty() && error == 0) {
        const ssize_t put = ::write(file.get(), rest.data(), rest.size());
        if (put < 0 && errno != EINTR) {
            error = errno;
        } else if (put > 0) {
            rest.remove_prefix(static_cast<std::size_t>(put));
        }
    }
    // A stamp is an ordinary file of the user's, not mkstemp's private one.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    // Done before the rename, so that the stamp never appears with mode 0600; a mask of 022 gives
    // 0644.
    if (error == 0 && ::fchmod(file.get(), 0666 & ~mask) != 0) {
        error = errno;
    }
    if (!file.close() && error == 0) {
        error = errno;
    }
    if (error == 0 && ::rename(name.c_str(), stamp.c_str()) != 0) {
        error = errno;
    }
    if (error != 0) {
        ::unlink(name.c_str());
        // Passes the saved error, since unlink may change errno.
        cannot_write(stamp, error);
    }
}

void remove_stamp(const std::string& stamp)
{
    ::unlink(stamp.c_str());
}

}  // namespace formcheck
