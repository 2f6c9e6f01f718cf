#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "controls/button.h"
#include "controls/form.h"
#include "controls/label.h"
#include "form_editor.h"
#include "objects/bindings.h"
#include "objects/class_registry.h"

namespace form_editing::test {

// What the program's TForm2 publishes (forms/Unit2.h): the fields and the handler its
// description binds. Only its class table is used; no form is made.
class TForm2 : public platform::TForm {
public:
    platform::TLabel* Label1 = nullptr;
    platform::TButton* Button1 = nullptr;
    void Button1Click(platform::TObject*) {}

    BINDABLE_CLASS(TForm2, platform::TForm,
                   BIND_FIELDS(Label1, Button1) BIND_HANDLERS(Button1Click))
};

inline std::string read_file(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline std::string source_file(const std::string& relative)
{
    return read_file(std::filesystem::path(SOURCE_DIR) / relative);
}

// The layer's controls and TForm2's table, as formview will know them with the program's
// classes.
inline FormClasses program_classes()
{
    return {platform::loadable_classes(), platform::TForm::static_class(), &TForm2::static_class()};
}

// The layer's controls alone, as formview knows them today.
inline FormClasses layer_classes()
{
    return {platform::loadable_classes(), platform::TForm::static_class(), nullptr};
}

inline std::vector<std::string> lines_of(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != text.npos; start = end + 1) {
        lines.push_back(text.substr(start, end - start));
    }
    if (start < text.size()) {
        lines.push_back(text.substr(start));
    }
    return lines;
}

// The lines of `after` that differ from `before`, which has as many.
inline std::vector<std::string> changed_lines(const std::string& before, const std::string& after)
{
    const std::vector<std::string> old_lines = lines_of(before);
    const std::vector<std::string> new_lines = lines_of(after);
    std::vector<std::string> changed;
    if (old_lines.size() != new_lines.size()) {
        return {"(line count " + std::to_string(old_lines.size()) + " became " +
                std::to_string(new_lines.size()) + ")"};
    }
    for (std::size_t i = 0; i < old_lines.size(); ++i) {
        if (old_lines[i] != new_lines[i]) {
            changed.push_back(new_lines[i]);
        }
    }
    return changed;
}

// The component named `name` under `root`; fails the test when there is none.
inline EditedComponent& component(EditedComponent& root, const std::string& name)
{
    if (root.name == name) {
        return root;
    }
    for (const auto& child : root.children) {
        if (child->name == name) {
            return *child;
        }
    }
    throw std::runtime_error("no component " + name);
}

}  // namespace form_editing::test
