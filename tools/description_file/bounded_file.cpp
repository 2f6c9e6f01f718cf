#include "bounded_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "description/limits.h"
#include "description_file_error.h"
#include "file_descriptor.h"

namespace tools {

namespace {

using platform::max_description_size;

// What an input of unknown size is read in: small enough that a refused input has cost
// little more than the limit, large enough that reading costs few calls.
constexpr std::size_t piece_size = std::size_t{1} << 20;

std::string system_message(const char* what)
{
    return std::string(what) + ": " + std::strerror(errno);
}

// The pieces as one string, each piece released once copied, so that the input is held
// about once, not twice.
std::string joined(std::vector<std::string>& pieces, std::size_t total)
{
    if (pieces.size() == 1) {
        return std::move(pieces.front());
    }
    std::string content;
    content.reserve(total);
    for (std::string& piece : pieces) {
        content += piece;
        std::string{}.swap(piece);
    }
    return content;
}

}  // namespace

std::string read_bounded_file(const std::string& path, Readable readable)
{
    const int flags =
        O_RDONLY | O_CLOEXEC | (readable == Readable::RegularFileOnly ? O_NONBLOCK : 0);
    const FileDescriptor fd(::open(path.c_str(), flags));
    if (!fd.is_open()) {
        throw DescriptionFileError(path, system_message("cannot open"));
    }
    struct stat status {};
    if (::fstat(fd.get(), &status) != 0) {
        throw DescriptionFileError(path, system_message("cannot read"));
    }
    if (S_ISDIR(status.st_mode)) {
        throw DescriptionFileError(path, "is a directory, not a form description");
    }
    if (readable == Readable::RegularFileOnly && !S_ISREG(status.st_mode)) {
        throw DescriptionFileError(path, "is not a regular file, not a form description");
    }
    // A regular file's size is only a hint for the first piece (a file may grow while it is
    // read, and some report 0), but one over the limit is not worth reading.
    std::size_t first_piece = piece_size;
    if (S_ISREG(status.st_mode)) {
        const auto size = static_cast<std::uintmax_t>(status.st_size);
        if (size > max_description_size) {
            throw DescriptionTooLargeError(path, size, true);
        }
        first_piece = static_cast<std::size_t>(size) + 1;  // + 1 to see the end in one piece
    }

    const std::size_t most = max_description_size + 1;
    std::vector<std::string> pieces;
    std::size_t used = 0;  // of the last piece
    std::size_t total = 0;
    for (;;) {
        if (pieces.empty() || used == pieces.back().size()) {
            if (total == most) {
                break;
            }
            pieces.emplace_back(std::min(pieces.empty() ? first_piece : piece_size, most - total),
                                '\0');
            used = 0;
        }
        std::string& piece = pieces.back();
        const ssize_t got = ::read(fd.get(), piece.data() + used, piece.size() - used);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            throw DescriptionFileError(path, system_message("cannot read"));
        }
        if (got == 0) {
            break;
        }
        used += static_cast<std::size_t>(got);
        total += static_cast<std::size_t>(got);
    }
    if (total > max_description_size) {
        throw DescriptionTooLargeError(path, total, false);
    }
    pieces.back().resize(used);
    return joined(pieces, total);
}

}  // namespace tools
