#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace tools {

// A file of a description that cannot be read or written at all (missing, a directory, a
// FIFO where only a regular file will do, unreadable, too large); what is wrong inside one is
// a platform::FormError instead. what() is "file: reason", the file's name and the names
// quoted in the reason cut as every message cuts names.
class DescriptionFileError : public std::runtime_error {
public:
    DescriptionFileError(std::string path, std::string reason);

    const std::string& path() const { return path_; }
    const std::string& reason() const { return reason_; }

private:
    std::string path_;
    std::string reason_;
};

// A file larger than a description may have: `size` is the file's own size, or, for an input
// whose size is not known before it ends, the bytes read when reading stopped (and
// `size_is_exact` is false: there may be more).
class DescriptionTooLargeError : public DescriptionFileError {
public:
    DescriptionTooLargeError(std::string path, std::uintmax_t size, bool size_is_exact);

    std::uintmax_t size() const { return size_; }
    bool size_is_exact() const { return size_is_exact_; }

private:
    std::uintmax_t size_;
    bool size_is_exact_;
};

}  // namespace tools
