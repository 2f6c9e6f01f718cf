#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "description/text_spans.h"
#include "description/tree.h"

namespace form_editing {

// One property of a component being edited.
struct EditedProperty {
    std::string name;  // as the description spells it; may be dotted: "Font.Height"
    platform::Value value;
    // Which of the source component's properties this is; none for one first set while
    // editing.
    std::optional<std::size_t> source_index;
};

// A component being edited: the window itself at the root, its components below. A
// component read from the description keeps where it came from, so that saving can keep
// the text of whatever did not change; one added while editing has no source.
class EditedComponent {
public:
    // A component read from `source`, whose text spans are `spans`; its children too. Both
    // must outlive it.
    EditedComponent(const platform::Node& source, const platform::ComponentSpans& spans);
    // A new component of class `class_name` named `name`.
    EditedComponent(std::string class_name, std::string name);

    std::string class_name;
    std::string name;
    std::vector<EditedProperty> properties;
    std::vector<std::unique_ptr<EditedComponent>> children;
    EditedComponent* parent = nullptr;  // null for the root and for one out of the tree

    const platform::Node* source() const { return source_; }
    const platform::ComponentSpans* spans() const { return spans_; }

    // Names compare ignoring case, as the loader compares them.
    const EditedProperty* find_property(std::string_view property_name) const;
    std::optional<std::size_t> property_index(std::string_view property_name) const;
    // The property's value when it is an integer; `absent` otherwise.
    std::int64_t integer(std::string_view property_name, std::int64_t absent = 0) const;
    // Where `child`, one of the children, is among them.
    std::size_t index_of(const EditedComponent& child) const;
    // True when this is `ancestor` or lies below it.
    bool is_within(const EditedComponent& ancestor) const;

    // The description of this component and those below it, as edited. What came from the
    // source keeps its position there; what was added while editing has none.
    platform::Node tree() const;

private:
    const platform::Node* source_ = nullptr;
    const platform::ComponentSpans* spans_ = nullptr;
};

}  // namespace form_editing
