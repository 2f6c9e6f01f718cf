#include "description_file.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <span>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "description/limits.h"
#include "description/stream_reader.h"
#include "description/text_reader.h"

namespace tools {

namespace {

// Closes the descriptor when reading ends, however it ends.
struct FileDescriptor {
    int fd;
    ~FileDescriptor() { ::close(fd); }
};

std::string read_file(const std::string& path)
{
    // Non-blocking, so that a FIFO or a device put in the file's place is refused below
    // instead of holding the caller in open() until a writer comes.
    const FileDescriptor file{::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)};
    if (file.fd < 0) {
        throw DescriptionFileError(path, std::string("cannot open: ") + std::strerror(errno));
    }
    struct stat status {};
    if (::fstat(file.fd, &status) != 0) {
        throw DescriptionFileError(path, std::string("cannot read: ") + std::strerror(errno));
    }
    if (S_ISDIR(status.st_mode)) {
        throw DescriptionFileError(path, "is a directory, not a form description");
    }
    if (!S_ISREG(status.st_mode)) {
        throw DescriptionFileError(path, "is not a regular file, not a form description");
    }
    // One byte past the limit is enough for the readers to refuse the whole.
    std::string content;
    char buffer[1 << 16];
    while (content.size() <= platform::max_description_size) {
        const ssize_t got = ::read(file.fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            throw DescriptionFileError(path, std::string("cannot read: ") + std::strerror(errno));
        }
        if (got == 0) {
            break;
        }
        content.append(buffer, static_cast<std::size_t>(got));
    }
    return content;
}

}  // namespace

DescriptionFileError::DescriptionFileError(std::string path, std::string reason)
    : std::runtime_error(path + ": " + reason), path_(std::move(path)), reason_(std::move(reason))
{
}

std::string read_description_bytes(const std::string& path)
{
    return read_file(path);
}

platform::Node read_description_file(const std::string& path)
{
    const std::string content = read_file(path);
    const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(content.data()),
                                              content.size());
    if (platform::has_form_stream_signature(bytes)) {
        return platform::read_form_stream(bytes, path);
    }
    return platform::read_form_text(content, path);
}

}  // namespace tools
