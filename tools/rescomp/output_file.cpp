/*
 * Leaves an output file untouched when its content would stay the same, and otherwise builds the
 * new one beside it and renames it into place. Both functions form the `.tmp` name alike, so
 * cleanup finds what a failed write left.
 */
#include "output_file.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>

#include "rescomp_error.h"

namespace rescomp {

namespace fs = std::filesystem;

void write_if_changed(const fs::path& out, const std::string& content)
{
    {
        // This block closes the old file before the rename; Windows may refuse to replace an open
        // one.
        std::ifstream old(out, std::ios::binary);
        if (old) {
            const std::string existing((std::istreambuf_iterator<char>(old)),
                                       std::istreambuf_iterator<char>());
            if (existing == content) {
                return;
            }
        }
    }
    fs::path tmp = out;
    tmp += ".tmp";
    std::ofstream file(tmp, std::ios::binary | std::ios::trunc);
    if (!file) {
        throw ResourceCompilerError("rescomp: cannot write " + in_quotes(tmp.string()) + ": " +
                                    std::strerror(errno));
    }
    file.write(content.data(), static_cast<std::streamsize>(content.size()));
    file.close();
    // Tested after close, since buffered bytes may be written, and fail, only then.
    if (!file) {
        throw ResourceCompilerError("rescomp: cannot write " + in_quotes(tmp.string()));
    }
    std::error_code ec;
    fs::rename(tmp, out, ec);
    if (ec) {
        throw ResourceCompilerError("rescomp: cannot rename " + in_quotes(tmp.string()) + " to " +
                                    in_quotes(out.string()) + ": " + ec.message());
    }
}

void remove_outputs(const fs::path& out)
{
    // Errors are ignored; a missing file is no failure here.
    std::error_code ec;
    fs::remove(out, ec);
    fs::path tmp = out;
    tmp += ".tmp";
    fs::remove(tmp, ec);
}

}  // namespace rescomp
