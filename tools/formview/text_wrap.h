#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace formview {

// The lines `text` is shown in when none may be wider than `width`, as `width_of` measures
// a line: broken at spaces, which the break takes, at each line feed, and inside a word
// too wide for a line of its own, between two characters (UTF-8). Each line holds one
// character at least, however narrow `width` is.
std::vector<std::string> wrap_text(std::string_view text, int width,
                                   const std::function<int(std::string_view)>& width_of);

}  // namespace formview
