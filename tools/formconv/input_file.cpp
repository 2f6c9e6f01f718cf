#include "input_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "description/limits.h"
#include "tool_error.h"

namespace formconv {

namespace {

using platform::max_description_size;

// What an input of unknown size is read in: small enough that a refused input has cost
// little more than the limit, large enough that reading costs few calls.
constexpr std::size_t piece_size = std::size_t{1} << 20;

std::string larger_than_a_description(const std::string& what)
{
    return what + " is larger than the " + std::to_string(max_description_size) +
           " bytes a description may have";
}

// Closes the descriptor on every way out of read_input.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() { ::close(fd_); }
    int get() const { return fd_; }

private:
    int fd_;
};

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

std::string read_input(const std::string& path)
{
    const Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) {
        throw ToolError(path, std::string("cannot open for reading: ") + std::strerror(errno));
    }
    struct stat status {};
    if (::fstat(fd.get(), &status) != 0) {
        throw ToolError(path, std::string("cannot read: ") + std::strerror(errno));
    }
    if (S_ISDIR(status.st_mode)) {
        throw ToolError(path, "is a directory, not a form description");
    }
    // A regular file's size is only a hint for the first piece (a file may grow while it is
    // read, and some report 0), but one over the limit is not worth reading.
    std::size_t first_piece = piece_size;
    if (S_ISREG(status.st_mode)) {
        const auto size = static_cast<std::uintmax_t>(status.st_size);
        if (size > max_description_size) {
            throw ToolError(
                path, larger_than_a_description("file of " + std::to_string(size) + " bytes"));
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
            throw ToolError(path, std::string("cannot read: ") + std::strerror(errno));
        }
        if (got == 0) {
            break;
        }
        used += static_cast<std::size_t>(got);
        total += static_cast<std::size_t>(got);
    }
    if (total > max_description_size) {
        throw ToolError(
            path, larger_than_a_description("input of " + std::to_string(most) + " bytes or more"));
    }
    pieces.back().resize(used);
    return joined(pieces, total);
}

}  // namespace formconv
