#include "form_preview.h"

#include <algorithm>
#include <filesystem>
#include <ostream>

#include "controls/layout_warnings.h"
#include "description_file.h"
#include "diagnostic.h"
#include "loading/component_loader.h"
#include "objects/class_registry.h"
#include "preview_class.h"
#include "preview_form.h"
#include "rtl/identifier.h"

namespace formview {

using namespace platform;

namespace {

// Dark red, 0x00BBGGRR: what an error in the window is written in.
constexpr TColor error_color = 0x0000B0;

// Sets the root's integer property `name` to `value`, adding it when the description has none.
void set_root_integer(Node& tree, std::string_view name, std::int64_t value)
{
    auto given = std::find_if(tree.properties.begin(), tree.properties.end(),
                              [&](const Property& p) { return same_identifier(p.name, name); });
    Property& property =
        given != tree.properties.end()
            ? *given
            : tree.properties.emplace_back(std::string(name), Value{}, tree.position);
    property.value.type = ValueType::Int32;
    property.value.integer = value;
}

}  // namespace

FormPreview::FormPreview(std::string path, std::ostream& out, std::ostream& err)
    : path_(std::move(path)), out_(out), err_(err), window_(make_window(nullptr))
{
}

FormPreview::~FormPreview() = default;

std::unique_ptr<TForm> FormPreview::make_window(const NativeRect* place) const
{
    Node tree = tools::read_description_file(path_);
    // As the description's own Left and Top, so that the window is made there: one moved
    // after it was made and before it was first shown comes up where it was made (openbox).
    if (place) {
        set_root_integer(tree, "Left", place->left);
        set_root_integer(tree, "Top", place->top);
    }
    // Unowned: the preview owns it, and the window it replaces, still there while this one
    // is made, keeps its name.
    auto window = std::make_unique<PreviewForm>(nullptr, make_preview_class(tree, out_));
    load_component(*window, tree, loadable_classes());
    // As formcheck warns of them, each time the window is made.
    for (const LayoutWarning& warning :
         layout_warnings(window->ClassType(), tree, loadable_classes())) {
        err_ << tools::warning_diagnostic(warning.where, warning.message) << std::endl;
    }
    return window;
}

void FormPreview::show()
{
    window_->Show();
    shown_ = true;
}

void FormPreview::reload()
{
    std::error_code error;
    if (!std::filesystem::exists(path_, error)) {
        show_error(path_ + ": deleted; waiting for it to come back");
        return;
    }
    // Where the window is now: the user may have moved it since it was made.
    const NativeRect place = window_->native()->bounds();
    std::unique_ptr<TForm> replacement;
    try {
        replacement = make_window(&place);
    } catch (const FormError& failure) {
        show_error(tools::diagnostic(failure));
        return;
    } catch (const tools::DescriptionFileError& failure) {
        show_error(tools::diagnostic(failure));
        return;
    }
    if (shown_) {
        replacement->Show();
    }
    window_ = std::move(replacement);
    error_label_ = nullptr;
    shown_error_.clear();
    err_ << path_ << ": reloaded" << std::endl;
}

void FormPreview::show_error(const std::string& message)
{
    err_ << message << std::endl;
    if (!error_label_) {
        error_label_ = new TLabel(window_.get());
        error_label_->GetFont()->SetColor(error_color);
        error_label_->SetBounds(8, 8, 0, 0);
        error_label_->SetParent(window_.get());
    }
    error_label_->SetText(AnsiString(message, CP_Utf8));
    shown_error_ = message;
}

}  // namespace formview
