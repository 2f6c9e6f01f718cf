#pragma once

#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "controls/form.h"
#include "controls/label.h"

namespace formview {

// A window that follows its description file. It is made from the file, and made again from
// it on reload(), at the place the window has then. A reload that finds the description
// broken, or the file gone, keeps the last good window and shows why in it and on `err`
// (the compilers' format, as formcheck prints it); the next good one replaces it. What the
// window shows of it is a banner over its top-left corner, wrapped to the window's width.
// Handlers the description names print on `out` (see preview_class.h). Needs the
// application object.
class FormPreview {
public:
    // Makes the window, not shown yet. Throws tools::DescriptionFileError or
    // platform::FormError when the file does not give one.
    FormPreview(std::string path, std::ostream& out, std::ostream& err);
    ~FormPreview();
    FormPreview(const FormPreview&) = delete;
    FormPreview& operator=(const FormPreview&) = delete;

    void show();
    // Reads the file again and shows what it gives now, as said above, and says
    // "FILE: reloaded" on `err` when it gives a window. Never throws for what is in the
    // file or whether it is there.
    void reload();
    // As reload(), when changes to the file may have gone unseen: says so on `err` first,
    // and in the banner of the window it gives.
    void reload_after_lost_events();

    platform::TForm& window() const { return *window_; }
    // What the banner says: why the file is not shown as it is now, or that it was read
    // again after changes went unseen; empty while there is none.
    const std::string& banner() const { return banner_text_; }
    // The banner's lines, top to bottom, owned by the window.
    const std::vector<platform::TLabel*>& banner_lines() const { return banner_; }
    // True once the shown window has been closed.
    bool closed() const { return shown_ && !window_->GetVisible(); }

private:
    // At `place` (left, top), when given, instead of where the description puts it.
    std::unique_ptr<platform::TForm> make_window(const platform::NativeRect* place) const;
    // Says `message` on `err` and in the banner.
    void show_error(const std::string& message);
    void show_banner(const std::string& message);

    std::string path_;
    std::ostream& out_;
    std::ostream& err_;
    std::unique_ptr<platform::TForm> window_;
    std::vector<platform::TLabel*> banner_;  // owned by window_
    std::string banner_text_;
    bool shown_ = false;
};

}  // namespace formview
