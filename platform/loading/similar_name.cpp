#include "similar_name.h"

#include <algorithm>
#include <vector>

#include "objects/class_info.h"
#include "rtl/identifier.h"

namespace platform {

namespace {

char folded(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Edits from `a` to `b` ignoring case: insertions, deletions, substitutions and swaps of
// neighbours, no place edited twice (optimal string alignment). Past `limit`, limit + 1.
std::size_t edit_distance(std::string_view a, std::string_view b, std::size_t limit)
{
    const std::size_t difference = a.size() > b.size() ? a.size() - b.size() : b.size() - a.size();
    if (difference > limit) {
        return limit + 1;
    }
    // Three rows of the table: two back, one back, this one.
    std::vector<std::size_t> before(b.size() + 1), previous(b.size() + 1), row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) {
        previous[j] = j;
    }
    for (std::size_t i = 1; i <= a.size(); ++i) {
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const bool same = folded(a[i - 1]) == folded(b[j - 1]);
            row[j] = std::min({previous[j] + 1, row[j - 1] + 1, previous[j - 1] + (same ? 0 : 1)});
            if (i > 1 && j > 1 && folded(a[i - 1]) == folded(b[j - 2]) &&
                folded(a[i - 2]) == folded(b[j - 1])) {
                row[j] = std::min(row[j], before[j - 2] + 1);
            }
        }
        std::swap(before, previous);
        std::swap(previous, row);
    }
    return std::min(previous[b.size()], limit + 1);
}

}  // namespace

void SimilarName::consider(std::string_view candidate)
{
    const std::size_t limit = std::clamp<std::size_t>(misspelt_.size() / 4, 1, 3);
    const std::size_t distance = edit_distance(misspelt_, candidate, limit);
    // Distance 0 would have matched; a name offered twice is not a rival of itself.
    if (distance == 0 || distance > limit || same_identifier(candidate, found_)) {
        return;
    }
    if (found_.empty() || distance < distance_) {
        found_ = candidate;
        distance_ = distance;
        tied_ = false;
    } else if (distance == distance_) {
        tied_ = true;
    }
}

std::string SimilarName::did_you_mean() const
{
    const std::string_view name = found();
    return name.empty() ? std::string() : " (did you mean '" + std::string(name) + "'?)";
}

}  // namespace platform
