#pragma once

#include <memory>
#include <string>

#include "description/text_spans.h"
#include "description/tree.h"
#include "edited_component.h"

namespace form_editing {

// A form description being edited: the text it was read from, and its components as they
// are now. Saving writes the text back with only what changed replaced (see text()).
class EditedForm {
public:
    // Reads the text form `text`; `file_name` names it in every location. Throws
    // platform::FormError as read_form_text does.
    EditedForm(std::string text, std::string file_name);
    EditedForm(const EditedForm&) = delete;
    EditedForm& operator=(const EditedForm&) = delete;

    EditedComponent& root() { return *root_; }
    const EditedComponent& root() const { return *root_; }
    const std::string& source_text() const { return source_text_; }
    const std::string& file_name() const { return source_tree_.source.str(); }

    // The description as edited.
    platform::Node tree() const;
    // The text of the description as edited, differing from the source text only where an
    // edit changed something:
    //  - a changed value replaces the value's text; the rest of its line stays;
    //  - a property set for the first time goes on a line of its own where the writer
    //    would place it among the others (the edit model decides its place in the list);
    //  - a renamed component's header changes only in the name;
    //  - a deleted component's or property's text goes, with the line break and indent
    //    before it;
    //  - a new component goes after its parent's last child, or its last property;
    //  - a value set back to what the source held takes back the source's text.
    // New text is laid out as write_form_text lays it out, indented as its neighbours are,
    // with the source's line ends.
    std::string text() const;

private:
    std::string source_text_;
    platform::ComponentSpans source_spans_;
    platform::Node source_tree_;
    std::unique_ptr<EditedComponent> root_;
};

}  // namespace form_editing
