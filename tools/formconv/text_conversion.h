#pragma once

#include <string>

namespace formconv {

// formconv --to-text FILE, git's text conversion of descriptions: prints the text form of
// the description in FILE (see form_as_text) on standard output and returns 0. What git
// hands over is any blob, so content that is no description (garbage, an empty file, one
// larger than a description may have) prints one line in place of the text, saying so,
// why, and how large it is, and still returns 0: a diff then shows that line instead of git
// giving up on the whole history. A FILE that cannot be opened or read returns 1 with its
// message on standard error, as does a failure to write standard output.
int print_text_form(const std::string& path);

}  // namespace formconv
