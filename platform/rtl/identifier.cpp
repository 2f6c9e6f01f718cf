/*
 * Checks and hashes whole names through the header's per-character helpers, so that names
 * differing only in ASCII case share a hash.
 */
#include "rtl/identifier.h"

#include <algorithm>
#include <cstdint>

namespace platform {

bool is_identifier(std::string_view text)
{
    return !text.empty() && is_identifier_start(text[0]) &&
           std::all_of(text.begin() + 1, text.end(), is_identifier_char);
}

std::size_t identifier_hash(std::string_view name)
{
    // FNV-1a over the letters folded to lower case.
    std::uint64_t hash = 14695981039346656037u;
    for (char c : name) {
        // Without the cast, a negative char would sign-extend into the high bits.
        hash = (hash ^ static_cast<unsigned char>(fold_identifier_char(c))) * 1099511628211u;
    }
    return static_cast<std::size_t>(hash);
}

}  // namespace platform
