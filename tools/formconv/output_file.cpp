#include "output_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include "description_file_error.h"
#include "file_descriptor.h"
#include "temporary_file.h"

namespace formconv {

using tools::DescriptionFileError;
using tools::FileDescriptor;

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

// `target` (which `path` names) opened with `flags` and given `content`; fsynced as well
// when it is a regular file, so that a failure to store it is reported here.
void write_into(const std::string& path, const std::string& target, std::string_view content,
                int flags, bool regular)
{
    FileDescriptor fd(::open(target.c_str(), O_WRONLY | O_CLOEXEC | flags));
    if (!fd.is_open()) {
        throw DescriptionFileError(path, "cannot open for writing: " + system_message(errno));
    }
    int error = write_all(fd.get(), content);
    if (error == 0 && regular && ::fsync(fd.get()) != 0) {
        error = errno;
    }
    if (!fd.close() && error == 0) {
        error = errno;
    }
    if (error != 0) {
        throw DescriptionFileError(path, "cannot write: " + system_message(error));
    }
}

bool holds(const std::string& path, std::string_view content)
{
    const FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd.is_open()) {
        return false;
    }
    char buffer[1 << 16];
    for (;;) {
        const ssize_t got = ::read(fd.get(), buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            return got == 0 && content.empty();
        }
        const auto length = static_cast<std::size_t>(got);
        if (length > content.size() ||
            content.substr(0, length) != std::string_view(buffer, length)) {
            return false;
        }
        content.remove_prefix(length);
    }
}

// What `get(buffer, size)` gives, a listxattr- or getxattr-like call that tells the size
// needed when given none; nullopt when it fails. Asks again when the value grew meanwhile.
template <class Get>
std::optional<std::string> attribute_bytes(Get get)
{
    for (;;) {
        const ssize_t size = get(nullptr, 0);
        if (size < 0) {
            return std::nullopt;
        }
        std::string bytes(static_cast<std::size_t>(size), '\0');
        const ssize_t got = get(bytes.data(), bytes.size());
        if (got >= 0) {
            bytes.resize(static_cast<std::size_t>(got));
            return bytes;
        }
        if (errno != ERANGE) {
            return std::nullopt;
        }
    }
}

// The extended attribute names a listxattr-like call gives; a file system without
// extended attributes gives none.
template <class List>
std::optional<std::vector<std::string>> attribute_names(List list)
{
    const std::optional<std::string> bytes = attribute_bytes(list);
    if (!bytes) {
        return errno == ENOTSUP ? std::optional(std::vector<std::string>{}) : std::nullopt;
    }
    std::vector<std::string> names;
    for (std::size_t at = 0; at < bytes->size();) {
        const std::size_t end = std::min(bytes->find('\0', at), bytes->size());
        names.push_back(bytes->substr(at, end - at));
        at = end + 1;
    }
    return names;
}

// Gives the file `to` exactly the extended attributes of `from`, its ACL among them (Linux
// keeps an ACL as one). False when any cannot be read, given or taken away.
bool copy_extended_attributes(const std::string& from, int to)
{
    const auto names = attribute_names(
        [&](char* buffer, std::size_t size) { return ::listxattr(from.c_str(), buffer, size); });
    const auto names_now = attribute_names(
        [&](char* buffer, std::size_t size) { return ::flistxattr(to, buffer, size); });
    if (!names || !names_now) {
        return false;
    }
    for (const std::string& name : *names) {
        const auto value = attribute_bytes([&](char* buffer, std::size_t size) {
            return ::getxattr(from.c_str(), name.c_str(), buffer, size);
        });
        if (!value || ::fsetxattr(to, name.c_str(), value->data(), value->size(), 0) != 0) {
            return false;
        }
    }
    // What the new file had of its own, a folder's default ACL for one, is not OUT's.
    for (const std::string& name : *names_now) {
        if (std::find(names->begin(), names->end(), name) == names->end() &&
            ::fremovexattr(to, name.c_str()) != 0) {
            return false;
        }
    }
    return true;
}

// Gives the file `fd` what makes `target` (whose status is `original`) the user's: owner and
// group, permission bits, ACL and every other extended attribute. False when the user may
// not give it all. After the content is written, since writing clears set-user-ID bits.
bool give_identity(int fd, const std::string& target, const struct stat& original)
{
    struct stat made {};
    if (::fstat(fd, &made) != 0) {
        return false;
    }
    if ((made.st_uid != original.st_uid || made.st_gid != original.st_gid) &&
        ::fchown(fd, original.st_uid, original.st_gid) != 0) {
        return false;
    }
    // After the owner, since a change of owner clears set-user-ID bits and capabilities too.
    if (::fchmod(fd, original.st_mode & 07777) != 0 || !copy_extended_attributes(target, fd)) {
        return false;
    }
    // fchmod drops a set-group-ID bit the user may not set, without failing.
    return ::fstat(fd, &made) == 0 && made.st_uid == original.st_uid &&
           made.st_gid == original.st_gid && (made.st_mode & 07777) == (original.st_mode & 07777);
}

mode_t new_file_mode()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// `target` gets `content` through a temporary file beside it, renamed over it once
// complete. A new file gets the permissions a new file gets; a regular file that is there
// (`original` its status) gives the replacement what made it the user's, and when the user
// may not give all of it, or may not make a file in its folder, nothing is changed and the
// answer is false.
bool replace_through_temporary(const std::string& path, const std::string& target,
                               std::string_view content, const struct stat* original)
{
    TemporaryFile temporary;
    if (!temporary.create(target)) {
        if (original != nullptr && (errno == EACCES || errno == EPERM)) {
            return false;
        }
        throw DescriptionFileError(
            path, "cannot create a temporary file beside it: " + system_message(errno));
    }
    const int error = write_all(temporary.fd(), content);
    if (error != 0) {
        throw DescriptionFileError(path, "cannot write: " + system_message(error));
    }
    if (original == nullptr) {
        if (::fchmod(temporary.fd(), new_file_mode()) != 0) {
            throw DescriptionFileError(
                path, "cannot set the permissions of its replacement: " + system_message(errno));
        }
    } else if (!give_identity(temporary.fd(), target, *original)) {
        return false;
    }
    if (::fsync(temporary.fd()) != 0 || !temporary.close()) {
        throw DescriptionFileError(path, "cannot write: " + system_message(errno));
    }
    if (!temporary.rename_over(target)) {
        throw DescriptionFileError(path, "cannot replace: " + system_message(errno));
    }
    return true;
}

}  // namespace

void write_result(const std::string& path, std::string_view content)
{
    if (path == "-") {
        const int error = write_all(STDOUT_FILENO, content);
        if (error != 0) {
            throw DescriptionFileError("-",
                                       "cannot write to standard output: " + system_message(error));
        }
        return;
    }

    struct stat status {};
    std::string target = path;
    if (::lstat(path.c_str(), &status) != 0) {
        if (errno != ENOENT) {
            throw DescriptionFileError(path, "cannot write: " + system_message(errno));
        }
        replace_through_temporary(path, target, content, nullptr);
        return;
    }
    if (S_ISLNK(status.st_mode)) {
        if (::stat(path.c_str(), &status) != 0) {
            throw DescriptionFileError(
                path, errno == ENOENT
                          ? "is a symbolic link to nothing; not writing through it"
                          : "cannot follow the symbolic link: " + system_message(errno));
        }
        const std::unique_ptr<char, decltype(&std::free)> resolved(
            ::realpath(path.c_str(), nullptr), &std::free);
        if (!resolved) {
            throw DescriptionFileError(path,
                                       "cannot follow the symbolic link: " + system_message(errno));
        }
        target = resolved.get();
    }

    if (S_ISDIR(status.st_mode)) {
        throw DescriptionFileError(path, "is a directory; name a file to write");
    }
    if (S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode) || S_ISFIFO(status.st_mode)) {
        write_into(path, target, content, 0, false);
        return;
    }
    if (!S_ISREG(status.st_mode)) {
        throw DescriptionFileError(
            path, "is neither a regular file, a device nor a FIFO; not writing to it");
    }
    if (holds(target, content)) {
        return;
    }
    // Where the shell's `>` would refuse to write, so does formconv, though it could rename.
    if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0 && errno == EACCES) {
        throw DescriptionFileError(path, "is not writable; make it writable or remove it");
    }
    // Every name of the file is to see the result, and what the user set on it is to stay:
    // where a replacement cannot have all of that, the file itself is written, as cp does.
    // The signals that end a conversion are held meanwhile, so that they cannot cut it short.
    if (status.st_nlink > 1 || !replace_through_temporary(path, target, content, &status)) {
        const EndingSignalsHeld held;
        write_into(path, target, content, O_TRUNC, true);
    }
}

}  // namespace formconv
