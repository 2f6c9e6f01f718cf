/*
 * Edits component trees read from form text and checks what EditedForm writes back: the source
 * byte for byte where nothing differs from it, and otherwise text that parses to the tree in
 * memory. The broad tests gather descriptions from the source tree, skip those that do not parse
 * and apply one kind of edit to the rest, so the writer meets many layouts. Other checks pin the
 * exact text for a known input. Edits go straight into the properties and children vectors, with
 * no editor in between to keep undo steps or refuse values.
 */
#include "edited_form.h"

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "description/form_error.h"
#include "description/text_reader.h"
#include "editing_fixture.h"

namespace form_editing {
namespace {

using namespace test;
namespace fs = std::filesystem;

// Text carries no integer widths, so the type is derived from the number; a tree built with these
// values can then equal one read back from the saved text.
platform::Value integer_value(std::int64_t n)
{
    platform::Value value;
    value.type = platform::smallest_integer_type(n);
    value.integer = n;
    return value;
}

// The tree of a saved text; a failure showing the text when it does not read.
platform::Node read_back(const std::string& saved)
{
    // A parse failure is recorded rather than thrown on, so a loop over many descriptions goes on
    // to the next one; the caller then compares against an empty node.
    try {
        return platform::read_form_text(saved, "saved");
    } catch (const platform::FormError& error) {
        ADD_FAILURE() << error.what() << " in:\n" << saved;
        return {};
    }
}

// Every text description the project holds: the program's forms, the test data and the
// text corpus of the conversion fuzzer. Those that do not read (the corpus holds broken
// ones on purpose) are left out by the tests.
std::vector<fs::path> every_description()
{
    std::vector<fs::path> paths = {fs::path(SOURCE_DIR) / "forms/Unit1.form",
                                   fs::path(SOURCE_DIR) / "forms/Unit2.form"};
    for (const char* dir : {"tests/data", "tests/fuzz/corpus/text_convert"}) {
        for (const auto& entry : fs::recursive_directory_iterator(fs::path(SOURCE_DIR) / dir)) {
            // Corpus files are told by the directory that directly holds them, whatever their
            // extension.
            const bool is_text = entry.path().extension() == ".form" ||
                                 entry.path().parent_path().filename() == "text_convert";
            // A directory can match the name test too, so the entry must also be a regular file.
            if (entry.is_regular_file() && is_text) {
                paths.push_back(entry.path());
            }
        }
    }
    return paths;
}

// Calls `edit` on each description of every_description() that reads, with its text;
// returns how many read.
template <typename Edit>
int for_each_readable(const Edit& edit)
{
    int read = 0;
    for (const fs::path& path : every_description()) {
        const std::string text = read_file(path);
        // Construction alone stands inside the try: a FormError thrown later by the edit must fail
        // the test, not count as an unreadable file. The pointer lets the form outlive that block.
        std::unique_ptr<EditedForm> form;
        try {
            form = std::make_unique<EditedForm>(text, path.string());
        } catch (const platform::FormError&) {
            continue;
        }
        SCOPED_TRACE(path.string());
        ++read;
        edit(*form, text);
    }
    // The count lets a caller check that the loop had work to do, since a run in which nothing
    // parsed would otherwise pass.
    return read;
}

// Visits a component before its children and reads the child list after the visit. A visitor may
// therefore erase children of the component it is given, and these are skipped, but one that adds
// a child to each component it meets would never finish.
template <typename Visit>
void for_each_component(EditedComponent& c, const Visit& visit)
{
    visit(c);
    for (const auto& child : c.children) {
        for_each_component(*child, visit);
    }
}

TEST(EditedForm, SavesEveryDescriptionUnchangedByteForByte)
{
    const int read = for_each_readable([](EditedForm& form, const std::string& text) {
        EXPECT_EQ(form.text(), text);
        EXPECT_EQ(form.tree(), platform::read_form_text(text, "t"));
    });
    // Both forms, the test data's good descriptions and the corpus's readable ones.
    EXPECT_GT(read, 50);
}

TEST(EditedForm, ReplacesEveryValueInPlaceAndTakesBackTheSourceTextWhenRestored)
{
    for_each_readable([](EditedForm& form, const std::string& text) {
        // These pointers hold as long as no properties vector grows or shrinks before the values
        // are put back.
        std::vector<std::pair<EditedProperty*, platform::Value>> originals;
        for_each_component(form.root(), [&](EditedComponent& c) {
            for (EditedProperty& property : c.properties) {
                originals.emplace_back(&property, property.value);
                // An integer 1 becomes 2 and any other value becomes 1, so the new value differs
                // from the old in each case.
                const bool is_one =
                    platform::is_integer_type(property.value.type) && property.value.integer == 1;
                property.value = integer_value(is_one ? 2 : 1);
            }
        });
        const std::string saved = form.text();
        EXPECT_EQ(read_back(saved), form.tree());
        // Only values changed: the text has as many lines, unless a value took several.
        for (auto& [property, value] : originals) {
            property->value = std::move(value);
        }
        // Equality with the source means that a value put back is written as the source spelled
        // it, not in a standard layout.
        EXPECT_EQ(form.text(), text);
    });
}

TEST(EditedForm, DeletesAndAddsComponentsInAnyLayout)
{
    for_each_readable([](EditedForm& form, const std::string&) {
        // Every other child goes, and each component gets a new last child.
        for_each_component(form.root(), [](EditedComponent& c) {
            // Counting down keeps the indices still to come valid after an erase: of five
            // children, 4, 2 and 0 go, while 1 and 3 stay.
            for (std::size_t i = c.children.size(); i-- > 0;) {
                if (i % 2 == 0) {
                    c.children.erase(c.children.begin() + static_cast<std::ptrdiff_t>(i));
                }
            }
        });
        // The parents are gathered before anything is added, because adding during the walk would
        // lead it into the new children without end. Components are held through unique_ptr, so
        // the pointers survive a growing children vector.
        std::vector<EditedComponent*> parents;
        for_each_component(form.root(), [&](EditedComponent& c) { parents.push_back(&c); });
        for (EditedComponent* parent : parents) {
            auto added = std::make_unique<EditedComponent>("TButton", "Added");
            added->properties.push_back({"Left", integer_value(8), std::nullopt});
            added->parent = parent;
            parent->children.push_back(std::move(added));
        }
        EXPECT_EQ(read_back(form.text()), form.tree());
    });
}

TEST(EditedForm, TakesPropertiesOutInAnyLayout)
{
    for_each_readable([](EditedForm& form, const std::string&) {
        // Every other property goes, and a new one takes the place of each third.
        for_each_component(form.root(), [](EditedComponent& c) {
            // With six properties, 5 and 2 are replaced, 4 and 0 erased, 3 and 1 kept. The test
            // for a third comes first, so index 2 is replaced although it is even.
            for (std::size_t i = c.properties.size(); i-- > 0;) {
                if (i % 3 == 2) {
                    c.properties[i] = {"Added" + std::to_string(i), integer_value(3), std::nullopt};
                } else if (i % 2 == 0) {
                    c.properties.erase(c.properties.begin() + static_cast<std::ptrdiff_t>(i));
                }
            }
        });
        EXPECT_EQ(read_back(form.text()), form.tree());
    });
    EditedForm unit2(source_file("forms/Unit2.form"), "Unit2.form");
    const std::string source = unit2.source_text();
    // Relies on Button1 being the form's second child, with Caption fifth and OnClick last among
    // its properties.
    auto& button = unit2.root().children[1]->properties;
    button.erase(button.begin() + 4);  // Caption
    button.pop_back();                 // OnClick
    const std::string caption = "    Caption = 'Button1'\n";
    const std::string on_click = "    OnClick = Button1Click\n";
    std::string expected = source;
    expected.erase(expected.find(caption), caption.size());
    expected.erase(expected.find(on_click), on_click.size());
    EXPECT_EQ(unit2.text(), expected);
}

TEST(EditedForm, WritesNewTextIndentedAsItsNeighboursWithTheSourcesLineEnds)
{
    // CRLF line ends, a four-space indent and a child written on a single line, so that the output
    // shows which of these the new text takes over.
    const std::string text =
        "object Form1: TForm1\r\n"
        "    Left = 1\r\n"
        "    object A: TButton Top = 2 end\r\n"
        "end\r\n";
    EditedForm form(text, "t");
    EditedComponent& root = form.root();
    root.properties.push_back({"Caption", integer_value(5), std::nullopt});
    EditedComponent& a = *root.children[0];
    a.properties.insert(a.properties.begin(), {"Left", integer_value(3), std::nullopt});
    a.name = "Renamed";
    auto added = std::make_unique<EditedComponent>("TLabel", "L");
    added->properties.push_back({"Width", integer_value(9), std::nullopt});
    root.children.push_back(std::move(added));

    // Caption lines up with Left at four spaces. Left = 3 starts a line two deeper than its
    // object, and the old "Top = 2 end" stays behind it as it was. The new label is indented like
    // its sibling.
    EXPECT_EQ(form.text(),
              "object Form1: TForm1\r\n"
              "    Left = 1\r\n"
              "    Caption = 5\r\n"
              "    object Renamed: TButton\r\n"
              "      Left = 3 Top = 2 end\r\n"
              "    object L: TLabel\r\n"
              "      Width = 9\r\n"
              "    end\r\n"
              "end\r\n");
}

TEST(EditedForm, RewritesAValueThatNowTakesSeveralLinesUnderItsName)
{
    EditedForm form(source_file("forms/Unit2.form"), "Unit2.form");
    EditedProperty& caption = *std::find_if(
        form.root().children[0]->properties.begin(), form.root().children[0]->properties.end(),
        [](const EditedProperty& p) { return p.name == "Caption"; });
    // Seventy characters are too many for one line: 62 go on the first and the other 8 on the
    // second, joined by a plus sign.
    caption.value.bytes = std::string(70, 'x');
    const std::string saved = form.text();
    EXPECT_NE(
        saved.find("    Caption =\n      '" + std::string(62, 'x') + "' +\n      'xxxxxxxx'\n"),
        std::string::npos)
        << saved;
    EXPECT_EQ(read_back(saved), form.tree());
}

}  // namespace
}  // namespace form_editing
