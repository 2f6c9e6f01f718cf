#pragma once

#include <string>

#include "description/form_error.h"
#include "description_file_error.h"

namespace tools {

// An error as compilers print theirs, so that editors and CI place it on its line:
//   "forms/Unit2.form:30:15: error: handler 'Button1Clik' ... (did you mean 'Button1Click'?)"
//   "forms/Unit3.form: error: cannot open: No such file or directory"
// The location is formatted by the description's own format_location.
std::string diagnostic(const platform::FormError& error);
std::string diagnostic(const DescriptionFileError& error);

}  // namespace tools
