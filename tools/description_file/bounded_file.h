#pragma once

#include <string>

namespace tools {

// What a file to be read whole may be.
enum class Readable {
    // Anything that can be read to its end: a regular file, a device, a FIFO, standard input
    // as /dev/stdin. Opening a FIFO waits for its writer, as a command reading it should.
    AnyFile,
    // A regular file only. Opening never blocks, so a FIFO or a device put in the file's
    // place is refused at once instead of holding the reader until a writer comes.
    RegularFileOnly,
};

// The whole content of the file at `path`. No more than one byte past the size a
// description may have is ever read or held: a regular file that says it is larger is
// refused before reading, any other input as soon as that byte comes. Throws
// DescriptionFileError for a directory, what `readable` does not allow, a file that cannot
// be opened or read, and DescriptionTooLargeError for one too large.
std::string read_bounded_file(const std::string& path, Readable readable);

}  // namespace tools
