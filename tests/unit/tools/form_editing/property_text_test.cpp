/*
 * Checks the two conversions behind a property panel: typed text into a platform::Value, and that
 * value back into text. value_of_text picks the value's type from both the property and the text,
 * and text_of_value renders it. Text that doesn't suit the property still yields a value; the
 * refusal comes later, as a FormError from FormEditor::set_property.
 */
#include "property_text.h"

#include <string>

#include <gtest/gtest.h>

#include "description/form_error.h"
#include "editing_fixture.h"
#include "loading/property_path.h"

namespace form_editing {
namespace {

using namespace test;
using platform::ValueType;

// The name must resolve on TButton, because the pointer found is dereferenced unchecked. Dotted
// paths such as Font.Color work too.
const platform::PropertyInfo& button_property(const char* name)
{
    return *platform::find_property_path(platform::TButton::static_class(), name).property;
}

struct Typed {
    const char* property;
    const char* text;
    ValueType type;
    const char* shown;  // what the panel shows of the value read
};

TEST(PropertyText, ReadsWhatIsTypedByThePropertysKindAndShowsItBack)
{
    // Integers take the narrowest type that holds them: -12 fits a signed byte and gives Int8,
    // while 40000 is past the 16-bit maximum of 32767 and gives Int32. Surrounding blanks are
    // dropped, and a set typed without brackets is shown with them.
    const Typed cases[] = {
        {"Caption", "Hello, world", ValueType::String, "Hello, world"},
        {"Caption", "", ValueType::String, ""},
        {"Caption", "caf\xc3\xa9", ValueType::WideString, "caf\xc3\xa9"},
        {"Left", " -12 ", ValueType::Int8, "-12"},
        {"Left", "40000", ValueType::Int32, "40000"},
        {"Font.Color", "clRed", ValueType::Ident, "clRed"},
        {"Left", "12px", ValueType::Ident, "12px"},  // for the loader to refuse
        {"Visible", "true", ValueType::True, ""},
        {"Visible", "False", ValueType::False, ""},
        {"Visible", "maybe", ValueType::Ident, "maybe"},
        {"Font.Style", "[fsBold, fsItalic]", ValueType::Set, "[fsBold, fsItalic]"},
        {"Font.Style", "fsBold,fsItalic", ValueType::Set, "[fsBold, fsItalic]"},
        {"Font.Style", "[]", ValueType::Set, "[]"},
        {"OnClick", "Button1Click", ValueType::Ident, "Button1Click"},
        {"OnClick", "  ", ValueType::Nil, ""},
    };
    for (const Typed& typed : cases) {
        SCOPED_TRACE(std::string(typed.property) + " = " + typed.text);
        const platform::Value value = value_of_text(button_property(typed.property), typed.text);
        EXPECT_EQ(value.type, typed.type);
        // An empty `shown` skips the text check, so those rows test the type alone; the text for
        // True is checked after the loop.
        if (*typed.shown) {
            EXPECT_EQ(text_of_value(value), typed.shown);
        }
    }
    platform::Value yes;
    yes.type = ValueType::True;
    EXPECT_EQ(text_of_value(yes), "True");
}

TEST(PropertyText, ATypedValueOfTheWrongKindGetsTheLoadersMessage)
{
    FormEditor editor(source_file("forms/Unit2.form"), "Unit2.form", program_classes());
    EditedComponent& button = component(editor.root(), "Button1");
    try {
        editor.set_property(button, "Left", value_of_text(button_property("Left"), "12px"));
        // Reached only if set_property doesn't throw. The failure is non-fatal, so the Caption
        // check below still runs.
        ADD_FAILURE() << "accepted";
    } catch (const platform::FormError& error) {
        EXPECT_EQ(error.detail(),
                  "property 'Left' of 'Button1' (class TButton) expects an integer, found an "
                  "identifier");
    }
    // A valid edit still works after the refused one, and the apostrophe is doubled in the form's
    // text.
    editor.set_property(button, "Caption", value_of_text(button_property("Caption"), "It's"));
    EXPECT_NE(editor.form().text().find("    Caption = 'It''s'\n"), std::string::npos);
}

}  // namespace
}  // namespace form_editing
