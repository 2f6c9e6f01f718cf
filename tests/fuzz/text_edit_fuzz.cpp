// The edit model's writer over any text: the reader recording where things are accepts and
// refuses what the reader alone does, with the same error; a description read for editing
// is written back byte for byte when nothing changed; and after edits of every kind in
// whatever layout the text has (values replaced, properties taken out and added, children
// deleted and added, components renamed) it reads back to the tree the edits describe.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "description/form_error.h"
#include "description/text_reader.h"
#include "edited_form.h"
#include "fuzz_check.h"

namespace {

using form_editing::EditedComponent;
using form_editing::EditedProperty;

platform::Value integer_value(std::int64_t n)
{
    platform::Value value;
    value.type = platform::smallest_integer_type(n);
    value.integer = n;
    return value;
}

// Edits `c` and those below it, choosing by position so that every layout meets each edit.
void edit(EditedComponent& c, std::size_t& count)
{
    for (std::size_t i = c.properties.size(); i-- > 0;) {
        if (i % 3 == 0) {
            c.properties[i].value = integer_value(static_cast<std::int64_t>(i));
        } else if (i % 3 == 1) {
            c.properties.erase(c.properties.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    c.properties.push_back({"Added", integer_value(7), std::nullopt});
    if (++count % 2 == 0 && !c.name.empty()) {
        c.name = "Renamed" + std::to_string(count);
    }
    for (std::size_t i = c.children.size(); i-- > 0;) {
        if (i % 2 == 1) {
            c.children.erase(c.children.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            edit(*c.children[i], count);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::optional<platform::Node> plain;
    std::string plain_error;
    try {
        plain = platform::read_form_text(text, "fuzz.form");
    } catch (const platform::FormError& error) {
        plain_error = error.what();
    }
    std::unique_ptr<form_editing::EditedForm> form;
    try {
        form = std::make_unique<form_editing::EditedForm>(text, "fuzz.form");
    } catch (const platform::FormError& error) {
        FUZZ_REQUIRE(!plain);
        FUZZ_REQUIRE(plain_error == error.what());
        return 0;
    }
    FUZZ_REQUIRE(plain && form->tree() == *plain);
    FUZZ_REQUIRE(form->text() == text);

    std::size_t count = 0;
    edit(form->root(), count);
    // One new child, at the root only, so that no component goes deeper than the text's.
    auto added = std::make_unique<EditedComponent>("TAdded", "Added");
    added->properties.push_back({"Left", integer_value(8), std::nullopt});
    added->parent = &form->root();
    form->root().children.push_back(std::move(added));
    // From here on a FormError is a finding: it escapes and aborts the run.
    FUZZ_REQUIRE(platform::read_form_text(form->text(), "edited.form") == form->tree());
    return 0;
}
