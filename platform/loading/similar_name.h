#pragma once

#include <string>
#include <string_view>

namespace platform {

// Picks, among names offered one at a time, the one a misspelt name most likely meant: the
// nearest ignoring case, counting a letter added, dropped, changed, or two neighbours
// swapped as one edit each, when it is at most one edit for every four letters of the
// misspelt name (at least one, at most three) and no other name is as near.
class SimilarName {
public:
    explicit SimilarName(std::string_view misspelt) : misspelt_(misspelt) {}

    void consider(std::string_view candidate);

    // " (did you mean 'Caption'?)" for a message, or nothing when no name was near enough.
    std::string did_you_mean() const;
    // The name found, empty when none was near enough or two were as near.
    std::string_view found() const { return tied_ ? std::string_view() : found_; }

private:
    std::string misspelt_;
    std::string found_;
    std::size_t distance_ = 0;  // found_'s; meaningless while found_ is empty
    bool tied_ = false;         // another name is as near as found_
};

}  // namespace platform
