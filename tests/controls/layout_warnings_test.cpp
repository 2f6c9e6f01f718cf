// Layouts that load but show badly are warned of where the description gives them, and
// layouts that show well, the program's own included, are not.
#include "controls/layout_warnings.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Unit2.h"
#include "description/text_reader.h"

using namespace platform;

namespace {

// Parses the text and checks the resulting tree against TForm2's class without constructing a
// form, so a case needs no application object. Each warning becomes "file:line:column: message",
// in the order reported.
std::vector<std::string> warnings_of(const std::string& text)
{
    const Node tree = read_form_text(text, "probe.form");
    std::vector<std::string> shown;
    for (const LayoutWarning& warning :
         layout_warnings(TForm2::static_class(), tree, loadable_classes())) {
        shown.push_back(format_location(warning.where) + ": " + warning.message);
    }
    return shown;
}

struct Case {
    const char* name;
    std::string body;  // between "object Form2: TForm2" and its "end"
    // Compared whole and in order; an empty list means that any warning fails the case.
    std::vector<std::string> expected;
};

TEST(LayoutWarnings, AreGivenForWhatWouldNotShowAndOnlyForThat)
{
    // The expected title widths fit 120 plus 7 per caption character: 155 for the 5 of 'Form2',
    // 253 for 19, 120 with no caption. Touching an edge counts as outside: Left = 300 in a width
    // of 300, or Top = -25 with a height of 25. The 0 x 0 label is outside at 640 but inside at
    // 639.
    const std::vector<Case> cases{
        {"no size at all: the defaults are usable", "", {}},
        {"a form too narrow for its title",
         "  Width = 100\n  Height = 200\n  Caption = 'Form2'\n",
         {"probe.form:2:3: form 'Form2' is 100 x 200, too small to show its title (it needs "
          "about 155 x 30)"}},
        {"a form too low for its title bar",
         "  Width = 400\n  Height = 12\n",
         {"probe.form:2:3: form 'Form2' is 400 x 12, too small to show its title (it needs "
          "about 120 x 30)"}},
        {"a longer title needs more",
         "  Width = 200\n  Caption = 'A rather long title'\n",
         {"probe.form:2:3: form 'Form2' is 200 x 480, too small to show its title (it needs "
          "about 253 x 30)"}},
        {"a button past the right edge",
         "  Width = 300\n  Height = 200\n  object Button1: TButton\n    Left = 300\n  end\n",
         {"probe.form:4:3: control 'Button1' at 300, 0 (75 x 25) is wholly outside 'Form2' "
          "(300 x 200)"}},
        {"a button above the top",
         "  object Button1: TButton\n    Top = -25\n  end\n",
         {"probe.form:2:3: control 'Button1' at 0, -25 (75 x 25) is wholly outside 'Form2' "
          "(640 x 480)"}},
        {"a button partly inside is not reported",
         "  Width = 300\n  Height = 200\n  object Button1: TButton\n    Left = 290\n"
         "    Top = -20\n  end\n",
         {}},
        {"a label sized to its text counts as its corner",
         "  object Label1: TLabel\n    Left = 640\n    Caption = 'x'\n  end\n"
         "  object Label2: TLabel\n    Left = 639\n    Caption = 'x'\n  end\n",
         {"probe.form:2:3: control 'Label1' at 640, 0 (0 x 0) is wholly outside 'Form2' "
          "(640 x 480)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A mismatch doesn't stop the loop, so the remaining cases still run.
        EXPECT_EQ(warnings_of("object Form2: TForm2\n" + c.body + "end\n"), c.expected);
    }
}

}  // namespace
