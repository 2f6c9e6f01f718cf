#pragma once

#include <iosfwd>
#include <string>

namespace formview {

// formview --edit `path`: edits the description until the user closes it (see
// form_edit_session.h); returns the exit status. Needs the application object. Throws
// tools::DescriptionFileError or platform::FormError when the file does not give a form.
int run_editor(const std::string& path, std::ostream& out);

}  // namespace formview
