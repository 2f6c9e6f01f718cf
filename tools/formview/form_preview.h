#pragma once

#include <iosfwd>
#include <memory>
#include <string>

#include "controls/form.h"
#include "controls/label.h"

namespace formview {

// A window that follows its description file. It is made from the file, and made again from
// it on reload(), at the place the window has then. A reload that finds the description
// broken, or the file gone, keeps the last good window and shows why in it and on `err`
// (the compilers' format, as formcheck prints it); the next good one replaces it. Handlers
// the description names print on `out` (see preview_class.h). Needs the application object.
class FormPreview {
public:
    // Makes the window, not shown yet. Throws tools::DescriptionFileError or
    // platform::FormError when the file does not give one.
    FormPreview(std::string path, std::ostream& out, std::ostream& err);
    ~FormPreview();
    FormPreview(const FormPreview&) = delete;
    FormPreview& operator=(const FormPreview&) = delete;

    void show();
    // Reads the file again and shows what it gives now, as said above. Never throws for
    // what is in the file or whether it is there.
    void reload();

    platform::TForm& window() const { return *window_; }
    // What the window shows of a broken or missing file; empty while it shows none.
    const std::string& shown_error() const { return shown_error_; }
    // True once the shown window has been closed.
    bool closed() const { return shown_ && !window_->GetVisible(); }

private:
    // At `place` (left, top), when given, instead of where the description puts it.
    std::unique_ptr<platform::TForm> make_window(const platform::NativeRect* place) const;
    void show_error(const std::string& message);

    std::string path_;
    std::ostream& out_;
    std::ostream& err_;
    std::unique_ptr<platform::TForm> window_;
    platform::TLabel* error_label_ = nullptr;  // owned by window_, made with the first error
    std::string shown_error_;
    bool shown_ = false;
};

}  // namespace formview
