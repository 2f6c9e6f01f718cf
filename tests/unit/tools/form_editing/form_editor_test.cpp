/*
 * Drives a FormEditor through selecting, moving, sizing, setting, renaming, adding, deleting, undo
 * and redo, and judges it mainly by the text it would save. The fixture keeps the source of one
 * form beside an editor opened on it, so a test can name the exact lines an edit changed or demand
 * the source back after undoing. Moves, sizes and deletions act on the current selection; the
 * other edits name their component. A refused edit throws a FormError and has to leave both the
 * text and the undo history alone. Several tests compare component addresses, so undo and redo
 * must bring back the same objects, not equal copies.
 */
#include "form_editor.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "description/form_error.h"
#include "description/text_reader.h"
#include "editing_fixture.h"
#include "loading/component_loader.h"
#include "property_text.h"

namespace form_editing {
namespace {

using namespace test;
using Kind = platform::FormError::Kind;

// Picks the type by the size of the number, so that the tree can match the one read back from
// text, where no width is written.
platform::Value integer_value(std::int64_t n)
{
    platform::Value value;
    value.type = platform::smallest_integer_type(n);
    value.integer = n;
    return value;
}

// Strings and identifiers both keep their text in bytes; the type alone tells a quoted 'Hello'
// from a bare name, and several refusals below turn on that difference.
platform::Value string_value(const std::string& text)
{
    platform::Value value;
    value.type = platform::ValueType::String;
    value.bytes = text;
    return value;
}

// For values written without quotes, such as a colour constant or a handler's name.
platform::Value ident_value(const std::string& text)
{
    platform::Value value;
    value.type = platform::ValueType::Ident;
    value.bytes = text;
    return value;
}

// True and False are value types of their own, so there is no payload to fill in.
platform::Value boolean_value(bool flag)
{
    platform::Value value;
    value.type = flag ? platform::ValueType::True : platform::ValueType::False;
    return value;
}

// forms/Unit2.form being edited: Label1 at 88,24 (160 x 13), Button1 at 336,112 (65 x 25).
class Unit2Editing : public ::testing::Test {
protected:
    // Takes the class tables as a parameter so that a derived fixture can open the same form
    // without the program's classes.
    explicit Unit2Editing(FormClasses classes = program_classes())
        : source(source_file("forms/Unit2.form")), editor(source, "Unit2.form", classes)
    {
    }

    // Looks the component up anew on each call, by exact spelling and no deeper than the form's
    // direct children. After a rename the old name throws.
    EditedComponent& named(const std::string& name) { return component(editor.root(), name); }
    std::int64_t value(const std::string& name, const char* property)
    {
        return named(name).integer(property, -1);
    }
    // Compares line by line, so it suits edits that keep the number of lines. An added or removed
    // line gives a single entry with the two line counts instead.
    std::vector<std::string> changes() const { return changed_lines(source, editor.form().text()); }
    // The saved text reads back to the tree the editor holds.
    void expect_reads_back()
    {
        EXPECT_EQ(platform::read_form_text(editor.form().text(), "t"), editor.form().tree());
    }

    // Declared before the editor because members are initialised in this order and the editor is
    // built from this text.
    const std::string source;
    FormEditor editor;
};

// The same form without TForm2's table, so the editor cannot know which handlers and fields the
// form's class publishes.
class Unit2WithoutProgramClasses : public Unit2Editing {
protected:
    Unit2WithoutProgramClasses() : Unit2Editing(layer_classes()) {}
};

TEST_F(Unit2Editing, NudgingButton1By5And3ChangesExactlyItsLeftAndTopLines)
{
    // Button1 starts at 336,112, so five steps right and three down give 341,115. Each call stands
    // for one key press and is not merged with the one before.
    editor.select(named("Button1"));
    for (int i = 0; i < 5; ++i) {
        editor.move_selection(1, 0, Snap::Off);
    }
    for (int i = 0; i < 3; ++i) {
        editor.move_selection(0, 1, Snap::Off);
    }
    EXPECT_EQ(changes(), (std::vector<std::string>{"    Left = 341", "    Top = 115"}));

    // Shift+Right twice and Shift+Down once.
    editor.resize_selection({.right = true}, 1, 0, Snap::Off);
    // The right edge has now moved by two, from a width of 65 to 67; the next call takes the
    // height from 25 to 26. Left and Top stay, since those edges are not named.
    editor.resize_selection({.right = true}, 1, 0, Snap::Off);
    editor.resize_selection({.bottom = true}, 0, 1, Snap::Off);
    EXPECT_EQ(changes(), (std::vector<std::string>{"    Left = 341", "    Top = 115",
                                                   "    Width = 67", "    Height = 26"}));

    // Every key press was a step.
    int steps = 0;
    // 5 + 3 moves and 2 + 1 sizings make the 11 steps. The loop ends when undo returns false, with
    // nothing left to take back.
    while (editor.undo()) {
        ++steps;
    }
    EXPECT_EQ(steps, 11);
    EXPECT_EQ(editor.form().text(), source);
    // Undoing back to the text the editor was opened with counts as unmodified, although steps
    // were made in between.
    EXPECT_FALSE(editor.modified());
}

TEST_F(Unit2Editing, ADragSnapsTheFirstSelectedToTheGridAndMovesTheOthersAsMuch)
{
    editor.select(named("Button1"));
    // The coordinate reached is snapped, not the distance: 336 + 5 = 341 goes to 344, and 112 + 3
    // = 115 goes back to 112. Top therefore ends where it was and its line does not change.
    editor.move_selection(5, 3, Snap::ToGrid);  // 341,115 lands on 344,112
    EXPECT_EQ(value("Button1", "Left"), 344);
    EXPECT_EQ(value("Button1", "Top"), 112);
    EXPECT_EQ(changes(), std::vector<std::string>{"    Left = 344"});

    editor.toggle_selected(named("Label1"));
    // Button1 goes from 344,112 to 320,128, which is -24 and +16 after snapping. Label1 gets that
    // same distance instead of the raw -21 and +13, so the spacing between the two is kept.
    editor.move_selection(-21, 13, Snap::ToGrid);  // Button1 first: 323,125 lands on 320,128
    EXPECT_EQ(value("Button1", "Left"), 320);
    EXPECT_EQ(value("Button1", "Top"), 128);
    EXPECT_EQ(value("Label1", "Left"), 88 - 24);
    EXPECT_EQ(value("Label1", "Top"), 24 + 16);
    // One drag is one step, however many components it moved.
    editor.undo();
    EXPECT_EQ(value("Button1", "Left"), 344);
    EXPECT_EQ(value("Label1", "Left"), 88);
    expect_reads_back();
}

TEST_F(Unit2Editing, HandlesSizeFromAnyEdgeOnTheGridAndNeverBelowZero)
{
    editor.select(named("Button1"));  // 336..401 x 112..137
    // The moved edges snap while the opposite ones stay put: left 336 - 10 = 326 goes to 328, top
    // 112 + 5 = 117 goes to 120, and the size is measured to the fixed 401 and 137.
    editor.resize_selection({.left = true, .top = true}, -10, 5, Snap::ToGrid);
    EXPECT_EQ(value("Button1", "Left"), 328);
    EXPECT_EQ(value("Button1", "Width"), 401 - 328);
    EXPECT_EQ(value("Button1", "Top"), 120);
    EXPECT_EQ(value("Button1", "Height"), 137 - 120);

    editor.resize_selection({.right = true}, 2, 0, Snap::ToGrid);  // 401 + 2 lands on 400
    EXPECT_EQ(value("Button1", "Width"), 400 - 328);

    // Dragging far past the opposite edge stops at size zero; the component does not flip over,
    // and its Left stays.
    editor.resize_selection({.right = true, .bottom = true}, -500, -500, Snap::Off);
    EXPECT_EQ(value("Button1", "Width"), 0);
    EXPECT_EQ(value("Button1", "Height"), 0);
    EXPECT_EQ(value("Button1", "Left"), 328);

    // Several at once, each from its own edges.
    editor.undo();
    // The undo before this took back just the collapse to zero, so Button1 is 17 high again.
    // Growing both by one gives 13 + 1 for Label1 and 17 + 1 for Button1.
    editor.select(named("Label1"));
    editor.toggle_selected(named("Button1"));
    editor.resize_selection({.bottom = true}, 0, 1, Snap::Off);
    EXPECT_EQ(value("Label1", "Height"), 14);
    EXPECT_EQ(value("Button1", "Height"), 137 - 120 + 1);
}

TEST(NestedEditing, AComponentInsideASelectedOneMovesAndGoesWithIt)
{
    // Outer holds Inner, and the form has a Left but no Top, which the last part of the test
    // depends on.
    const std::string text =
        "object Form1: TForm1\n"
        "  Left = 100\n"
        "  object Outer: TButton\n"
        "    Left = 10\n"
        "    Top = 10\n"
        "    object Inner: TButton\n"
        "      Left = 5\n"
        "      Top = 5\n"
        "    end\n"
        "  end\n"
        "end\n";
    FormEditor editor(text, "nested.form", layer_classes());
    EditedComponent& outer = *editor.root().children[0];
    EditedComponent& inner = *outer.children[0];

    // The form is selected at first, and stepping forward from it reaches its first component.
    editor.select_next(TabDirection::Forward);
    EXPECT_EQ(&editor.selection().primary(), &outer);
    editor.select_next(TabDirection::Forward);  // a parent's children follow it
    EXPECT_EQ(&editor.selection().primary(), &inner);

    editor.select(outer);
    // Selecting both is the case that matters: moving each on its own would shift Inner twice on
    // screen, once by its own Left and once with its parent.
    editor.toggle_selected(inner);
    editor.move_selection(1, 2, Snap::Off);
    EXPECT_EQ(outer.integer("Left"), 11);
    EXPECT_EQ(outer.integer("Top"), 12);
    EXPECT_EQ(inner.integer("Left"), 5);  // it moved with Outer, which holds it

    // Inner lies inside Outer and is selected too, so the deletion has to cope with a component
    // that goes along with its parent.
    editor.delete_selection();
    EXPECT_EQ(editor.form().text(), "object Form1: TForm1\n  Left = 100\nend\n");
    editor.undo();
    // Compares addresses, not names: the undo puts back the very objects that were deleted, so the
    // references taken above can still be used.
    EXPECT_EQ(&editor.root().children[0]->children[0]->name, &inner.name);

    // The form moves as its window does.
    editor.select_form();
    // 100 - 1 = 99 for the form itself, while the coordinates of the components inside are left as
    // they are.
    editor.move_selection(-1, 0, Snap::Off);
    EXPECT_EQ(editor.root().integer("Left"), 99);
    EXPECT_TRUE(editor.form().text().ends_with("    end\n  end\nend\n"));
    // Along one axis: the Top it has not got stays left out.
    EXPECT_TRUE(editor.form().text().starts_with("object Form1: TForm1\n  Left = 99\n  object"));
}

TEST(Snapping, RoundsToTheNearestGridLine)
{
    // Halfway values go up, towards larger numbers: 4 gives 8, but -4 gives 0 and -12 gives -8.
    // The negative cases guard against division that truncates towards zero: (-5 + 4) / 8 would be
    // 0 and snap -5 to 0 instead of -8.
    const std::pair<int, int> cases[] = {{0, 0},    {3, 0},     {4, 8},    {11, 8},
                                         {12, 16},  {-3, 0},    {-4, 0},   {-5, -8},
                                         {-12, -8}, {-13, -16}, {341, 344}};
    for (const auto& [coordinate, snapped] : cases) {
        EXPECT_EQ(snap_to_grid(coordinate), snapped) << coordinate;
    }
}

TEST_F(Unit2Editing, ShiftClickSelectsSeveralAndNeverTheFormWithThem)
{
    // A newly opened editor has the form selected, so there is a selection from the start.
    EXPECT_TRUE(editor.selection().is_form());
    editor.toggle_selected(named("Label1"));  // replaces the form
    editor.toggle_selected(named("Button1"));
    // The components are listed in the order they were selected, and the first one is the primary
    // that a grid move goes by.
    EXPECT_EQ(editor.selection().components(),
              (std::vector<EditedComponent*>{&named("Label1"), &named("Button1")}));
    editor.toggle_selected(named("Label1"));
    EXPECT_EQ(editor.selection().components(), std::vector<EditedComponent*>{&named("Button1")});
    editor.toggle_selected(named("Button1"));  // the last one out: the form
    EXPECT_TRUE(editor.selection().is_form());

    editor.select(named("Button1"));
    // Toggling the form while a component is selected drops the component, so the two are not held
    // together.
    editor.toggle_selected(editor.root());
    EXPECT_TRUE(editor.selection().is_form());
}

TEST_F(Unit2Editing, TabCyclesInTabOrderAndEscapeSelectsTheForm)
{
    // Button1 has a tab order; Label1 has none and comes after it.
    editor.select_next(TabDirection::Forward);
    EXPECT_EQ(&editor.selection().primary(), &named("Button1"));
    editor.select_next(TabDirection::Forward);
    EXPECT_EQ(&editor.selection().primary(), &named("Label1"));
    // Past the last component the cycle goes on with the first one and does not stop at the form.
    editor.select_next(TabDirection::Forward);
    EXPECT_EQ(&editor.selection().primary(), &named("Button1"));
    editor.select_next(TabDirection::Backward);
    EXPECT_EQ(&editor.selection().primary(), &named("Label1"));

    // Adding a component selects it, so Button1 has to be selected again before stepping on from
    // there.
    EditedComponent& added = editor.add_component("TButton", editor.root(), 8, 8, Snap::ToGrid);
    editor.select(named("Button1"));
    editor.select_next(TabDirection::Forward);
    EXPECT_EQ(&editor.selection().primary(), &added);  // tab order 1

    editor.select_form();
    EXPECT_TRUE(editor.selection().is_form());
    // Going backward from the form starts at the end of the order, which is still Label1: the new
    // button has a tab order and comes before it.
    editor.select_next(TabDirection::Backward);
    EXPECT_EQ(&editor.selection().primary(), &named("Label1"));
}

// Each kind of change, made one after another, then undone and redone across all of them.
TEST_F(Unit2Editing, UndoAndRedoGoBackAndForthAcrossEveryKindOfChange)
{
    // Pairs an edit with the name that the trace shows when a check fails after it.
    struct Action {
        const char* name;
        std::function<void()> run;
    };
    // The order matters, as later actions build on earlier ones. "size" works on the selection
    // "move" left: 341 + 65 + 8 = 414 snaps to 416, a width of 75. "rename" frees the name Label1,
    // which "add" then takes, so the last action finds the new label under it.
    const std::vector<Action> actions = {
        {"move",
         [&] {
             editor.select(named("Button1"));
             editor.move_selection(5, 3, Snap::Off);
         }},
        {"size", [&] { editor.resize_selection({.right = true}, 8, 0, Snap::ToGrid); }},
        {"set", [&] { editor.set_property(named("Label1"), "Caption", string_value("Hello")); }},
        {"set first",
         [&] { editor.set_property(named("Button1"), "Visible", boolean_value(false)); }},
        {"clear", [&] { editor.clear_property(named("Button1"), "TabOrder"); }},
        {"rename", [&] { editor.rename(named("Label1"), "Greeting"); }},
        {"add", [&] { editor.add_component("TLabel", editor.root(), 16, 80, Snap::ToGrid); }},
        {"delete",
         [&] {
             editor.select(named("Button1"));
             editor.delete_selection();
         }},
        // Label1 is free again after the rename.
        {"set on the added",
         [&] { editor.set_property(named("Label1"), "Caption", string_value("New")); }},
    };
    // The entry at i is the state before action i and the entry at i + 1 the state after it, which
    // is why the vectors start with the untouched form.
    std::vector<std::string> texts = {editor.form().text()};
    std::vector<std::vector<EditedComponent*>> selections = {editor.selection().components()};
    for (const Action& action : actions) {
        SCOPED_TRACE(action.name);
        action.run();
        texts.push_back(editor.form().text());
        selections.push_back(editor.selection().components());
        // An action without effect on the text would make the undo and redo comparisons below pass
        // for nothing.
        EXPECT_NE(texts.back(), texts[texts.size() - 2]);
        expect_reads_back();
    }
    // Runs the list backwards; undoing action i must give the text recorded before it.
    for (std::size_t i = actions.size(); i-- > 0;) {
        SCOPED_TRACE(std::string("undo ") + actions[i].name);
        ASSERT_TRUE(editor.undo());
        EXPECT_EQ(editor.form().text(), texts[i]);
    }
    EXPECT_FALSE(editor.undo());
    EXPECT_EQ(editor.form().text(), source);
    for (std::size_t i = 0; i < actions.size(); ++i) {
        SCOPED_TRACE(std::string("redo ") + actions[i].name);
        ASSERT_TRUE(editor.redo());
        EXPECT_EQ(editor.form().text(), texts[i + 1]);
        // These are pointers recorded on the first run, so redoing an addition must put the same
        // component object back in the tree, not build a new one.
        EXPECT_EQ(editor.selection().components(), selections[i + 1]);
    }
    EXPECT_FALSE(editor.redo());
    expect_reads_back();
}

TEST_F(Unit2Editing, TheTextSavedAfterARoundOfEditsPassesTheLoadersCheck)
{
    editor.select(named("Button1"));
    editor.move_selection(5, 3, Snap::Off);
    editor.resize_selection({.right = true, .bottom = true}, 2, 1, Snap::Off);
    editor.set_property(named("Label1"), "Caption", string_value("Saved"));
    // Button1's description gets a property it may not have had, so the check sees an inserted
    // line as well as changed ones.
    editor.set_property(named("Button1"), "ModalResult", integer_value(1));
    editor.add_component("TButton", editor.root(), 100, 100, Snap::ToGrid);
    editor.add_component("TLabel", editor.root(), 8, 100, Snap::ToGrid);
    // Checks the parsed text rather than the editor's own tree, since the text is what a later
    // load starts from.
    const platform::Node saved = platform::read_form_text(editor.form().text(), "Unit2.form");
    // Goes by TForm2's class table, without making a form. The two added components have no field
    // in TForm2 and must pass all the same.
    EXPECT_NO_THROW(
        platform::check_component(TForm2::static_class(), saved, platform::loadable_classes()));
}

TEST_F(Unit2Editing, ANewStepAfterAnUndoDiscardsWhatWasUndone)
{
    editor.select(named("Button1"));
    editor.move_selection(1, 0, Snap::Off);
    editor.undo();
    editor.move_selection(0, 1, Snap::Off);
    // The undone step right can no longer be redone, and just the step down from 112 to 113 is
    // left in the text.
    EXPECT_FALSE(editor.can_redo());
    EXPECT_EQ(changes(), std::vector<std::string>{"    Top = 113"});
}

TEST_F(Unit2Editing, ModifiedSaysWhetherTheTextDiffersFromTheLastSave)
{
    EXPECT_FALSE(editor.modified());
    editor.select(named("Button1"));
    // A move by nothing must leave no step behind, or undo would seem to do nothing when used.
    editor.move_selection(0, 0, Snap::Off);  // no change, no step
    EXPECT_FALSE(editor.modified());
    EXPECT_FALSE(editor.can_undo());
    editor.move_selection(1, 0, Snap::Off);
    EXPECT_TRUE(editor.modified());
    // The saved state is a point in the history: undoing past it makes the form modified again,
    // and redoing back to it clears that.
    editor.mark_saved();
    EXPECT_FALSE(editor.modified());
    editor.undo();
    EXPECT_TRUE(editor.modified());
    editor.redo();
    EXPECT_FALSE(editor.modified());
}

TEST_F(Unit2Editing, APropertySetForTheFirstTimeGoesWhereTheWriterPlacesIt)
{
    // TButton writes Left Top Width Height Caption Font ParentFont ModalResult TabOrder
    // TabStop Visible Enabled OnClick.
    editor.set_property(named("Button1"), "Visible", boolean_value(false));
    // Set after Visible but expected before it: the place follows the class's order, not the order
    // of the calls.
    editor.set_property(named("Button1"), "ModalResult", integer_value(1));
    // A dotted name takes the place of the property before the dot, so it lands between Caption
    // and ModalResult.
    editor.set_property(named("Button1"), "Font.Height", integer_value(-12));
    // The lookup ignores case, and the line is written with the published spelling, Enabled.
    editor.set_property(named("Button1"), "ENABLED", boolean_value(false));  // as published
    const std::string text = editor.form().text();
    EXPECT_NE(text.find("    Caption = 'Button1'\n"
                        "    Font.Height = -12\n"
                        "    ModalResult = 1\n"
                        "    TabOrder = 0\n"
                        "    Visible = False\n"
                        "    Enabled = False\n"
                        "    OnClick = Button1Click\n"
                        "  end\n"),
              std::string::npos)
        << text;
    expect_reads_back();
}

TEST_F(Unit2Editing, ListsTheClasssPropertiesInTheWritersOrder)
{
    const std::vector<std::string> names = editor.property_names(named("Button1"));
    // Font itself is not offered; its parts stand in its place, starting with Font.Charset right
    // after Caption.
    const std::vector<std::string> first = {"Left",   "Top",     "Width",
                                            "Height", "Caption", "Font.Charset"};
    // Stops the test if the list is too short, because std::equal below reads as many names as
    // first holds.
    ASSERT_GT(names.size(), first.size());
    EXPECT_TRUE(std::equal(first.begin(), first.end(), names.begin()));
    EXPECT_EQ(names.back(), "OnClick");
    EXPECT_EQ(editor.property_info(named("Button1"), "font.height")->kind,
              platform::PropertyKind::Integer);
    // A property the class does not publish gives null, so callers have to test the result before
    // using it.
    EXPECT_EQ(editor.property_info(named("Label1"), "TabOrder"), nullptr);
}

// One refused edit: the component and property to set, the value to try, and the error it must
// give.
struct BadValue {
    const char* component;
    const char* property;
    platform::Value value;
    Kind kind;
    const char* detail;  // the loader's, or the start of it
};

TEST_F(Unit2Editing, RefusesABadValueWithTheLoadersMessageAndChangesNothing)
{
    // Covers wrong types, a misspelt property, an unknown constant, a single name where a set is
    // needed, an integer for a boolean, and a handler TForm2 lacks.
    const BadValue cases[] = {
        {"Button1", "Left", string_value("abc"), Kind::WrongValueType,
         "property 'Left' of 'Button1' (class TButton) expects an integer, found a string"},
        {"Button1", "Caption", integer_value(5), Kind::WrongValueType,
         "property 'Caption' of 'Button1' (class TButton) expects a string, found an integer"},
        {"Button1", "Captoin", string_value("x"), Kind::UnknownProperty,
         "unknown property 'Captoin' on 'Button1' (class TButton) (did you mean 'Caption'?)"},
        {"Form2", "Color", ident_value("clBtnFac"), Kind::UnknownIdentifier,
         "unknown identifier 'clBtnFac' for property 'Color' of 'Form2' (class TForm2)"},
        {"Form2", "Font.Style", ident_value("fsBold"), Kind::WrongValueType,
         "property 'Font.Style' of 'Form2' (class TForm2) expects a set, found an identifier"},
        {"Button1", "Visible", integer_value(1), Kind::WrongValueType,
         "property 'Visible' of 'Button1' (class TButton) expects a boolean, found an integer"},
        {"Button1", "OnClick", ident_value("Button1Clik"), Kind::UnknownHandler,
         "handler 'Button1Clik' for 'OnClick' of 'Button1' is not a published method of TForm2"},
    };
    for (const BadValue& bad : cases) {
        SCOPED_TRACE(std::string(bad.component) + "." + bad.property);
        try {
            editor.set_property(named(bad.component), bad.property, bad.value);
            // Reached when no error was thrown; it records the failure and lets the remaining
            // cases run.
            ADD_FAILURE() << "accepted";
        } catch (const platform::FormError& error) {
            EXPECT_EQ(error.kind(), bad.kind);
            EXPECT_TRUE(error.detail().starts_with(bad.detail)) << error.detail();
            EXPECT_EQ(error.component(), bad.component);
        }
    }
    // One check after the loop is enough, since the cases share the editor and a step left by any
    // of them would still be there.
    EXPECT_FALSE(editor.can_undo());
    EXPECT_EQ(editor.form().text(), source);
}

TEST_F(Unit2Editing, SeveralPropertiesSetTogetherAreOneStepAndABadOneSetsNone)
{
    EditedComponent& form = editor.root();
    // The property's info tells the parser what kind to expect, so the bracketed text becomes a
    // set value and not a string.
    const platform::Value bold =
        value_of_text(*editor.property_info(form, "Font.Style"), "[fsBold]");
    // Given as name, height, style, but the changes come out in the order of the lines in the
    // form. Those lines exist already, which keeps the line count the same.
    editor.set_properties(form, {{"Font.Name", string_value("Tahoma")},
                                 {"Font.Height", integer_value(-13)},
                                 {"Font.Style", bold}});
    EXPECT_EQ(changes(), (std::vector<std::string>{"  Font.Height = -13", "  Font.Name = 'Tahoma'",
                                                   "  Font.Style = [fsBold]"}));
    ASSERT_TRUE(editor.undo());
    EXPECT_EQ(editor.form().text(), source);
    EXPECT_FALSE(editor.can_undo());

    // The name is good and comes before the bad height, so this catches an editor that applies
    // values one by one and stops at the first error.
    EXPECT_THROW(editor.set_properties(form, {{"Font.Name", string_value("Tahoma")},
                                              {"Font.Height", ident_value("big")}}),
                 platform::FormError);
    EXPECT_EQ(editor.form().text(), source);
    EXPECT_FALSE(editor.can_undo());
}

TEST_F(Unit2Editing, HandlersAreTheFormClassesMethodsAndAnUnknownOneIsMarked)
{
    // The choices come from the methods TForm2 publishes, not from the handlers the description
    // happens to use.
    EXPECT_EQ(editor.handler_names(), std::vector<std::string>{"Button1Click"});
    EXPECT_EQ(editor.problem_of(named("Button1"), "OnClick"), "");
    EXPECT_EQ(editor.problem_of(named("Button1"), "Visible"), "");  // not set: nothing to check

    // A description edited elsewhere may name one the build would reject.
    const std::string renamed = [this] {
        std::string text = source;
        // Both names are 12 characters long and differ in one letter, so the description still
        // reads and just the binding is wrong.
        text.replace(text.find("Button1Click"), 12, "Button1Clack");
        return text;
    }();
    // Opening a form with an unknown handler does not throw; the trouble is reported on request
    // through problem_of, so such a form can still be edited.
    FormEditor edited(renamed, "Unit2.form", program_classes());
    EXPECT_TRUE(edited.problem_of(component(edited.root(), "Button1"), "OnClick")
                    .starts_with("handler 'Button1Clack' for 'OnClick' of 'Button1' is not a "
                                 "published method of TForm2"));
    EXPECT_EQ(edited.handler_names(), std::vector<std::string>{"Button1Click"});

    // Without the class, any identifier will do, and the names on offer are those in use.
    FormEditor unknown(renamed, "Unit2.form", layer_classes());
    EXPECT_EQ(unknown.problem_of(component(unknown.root(), "Button1"), "OnClick"), "");
    EXPECT_EQ(unknown.handler_names(), std::vector<std::string>{"Button1Clack"});
}

TEST_F(Unit2WithoutProgramClasses, AHandlerNeedOnlyBeAnIdentifierWhenTheClassIsNotKnown)
{
    // Accepted without question, since there is no method list to hold the name against.
    editor.set_property(named("Button1"), "OnClick", ident_value("SomethingNew"));
    EXPECT_EQ(changes(), std::vector<std::string>{"    OnClick = SomethingNew"});
    try {
        // The type is at fault here: a string is refused even where the class is unknown.
        editor.set_property(named("Button1"), "OnClick", string_value("Some thing"));
        ADD_FAILURE() << "accepted";
    } catch (const platform::FormError& error) {
        EXPECT_EQ(error.kind(), Kind::WrongValueType);
        EXPECT_EQ(error.detail(),
                  "handler for 'OnClick' of 'Button1' must be a method name (an identifier)");
    }
    // And nothing is known to be bound.
    EXPECT_TRUE(editor.rename(named("Label1"), "Greeting").empty());
}

TEST_F(Unit2Editing, RenameKeepsNamesUniqueAndWarnsOfABoundName)
{
    // Covers clashes with another component and with the form, a leading digit, an empty name and
    // a dot, which in a property name separates the parts.
    const std::pair<const char*, Kind> refused[] = {
        {"button1", Kind::DuplicateComponentName},  // names ignore case
        {"FORM2", Kind::DuplicateComponentName},    // the form's name counts too
        {"1abc", Kind::InvalidComponentName},      {"", Kind::InvalidComponentName},
        {"Font.Name", Kind::InvalidComponentName},
    };
    for (const auto& [name, kind] : refused) {
        SCOPED_TRACE(name);
        try {
            editor.rename(named("Label1"), name);
            ADD_FAILURE() << "accepted";
        } catch (const platform::FormError& error) {
            EXPECT_EQ(error.kind(), kind);
        }
    }
    // None of the refused names may have left a step to undo.
    EXPECT_FALSE(editor.can_undo());

    // Its own name in another case is no conflict; TForm2 binds Label1 by its name.
    const std::vector<std::string> warnings = editor.rename(named("Label1"), "LABEL1");
    // The warning is returned, not thrown: the rename goes ahead and the caller can show the text
    // to the user.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("field 'Label1' of TForm2"), std::string::npos) << warnings[0];
    EXPECT_EQ(changes(), std::vector<std::string>{"  object LABEL1: TLabel"});
    // LABEL1 still counts as bound to the field Label1, so moving away from it warns a second
    // time.
    EXPECT_EQ(editor.rename(named("LABEL1"), "Greeting").size(), 1u);  // bound ignoring case
    // Renaming to the same name gives no warning and makes no step; the three undos at the end
    // depend on that.
    EXPECT_TRUE(editor.rename(named("Greeting"), "Greeting").empty());
    for (const char* keyword : {"end", "Object", "inline"}) {  // names the reader still reads
        // Each keyword is undone again before the next round, which looks the component up as
        // Greeting.
        editor.rename(named("Greeting"), keyword);
        expect_reads_back();
        editor.undo();
    }
    EXPECT_TRUE(editor.rename(named("Greeting"), "Welcome").empty());  // nothing binds Greeting
    // Three steps are left to take back: to Welcome, to Greeting and to LABEL1.
    editor.undo();
    editor.undo();
    editor.undo();
    EXPECT_EQ(editor.form().text(), source);
}

TEST_F(Unit2Editing, AddsAComponentWithAFreeNameItsSizeAndTheNextTabOrder)
{
    // Snapping puts 21,50 at 24,48; the next button, added with Snap::Off, keeps 21.
    EditedComponent& button2 = editor.add_component("TButton", editor.root(), 21, 50, Snap::ToGrid);
    // The class is found whatever its case, and the text below shows the published TButton. Asking
    // for the same place again is allowed.
    EditedComponent& button3 = editor.add_component("tbutton", editor.root(), 21, 50, Snap::Off);
    EditedComponent& label2 = editor.add_component("TLabel", editor.root(), 0, 0, Snap::Off);
    // Names are the class name without its T and the first free number; Button1 and Label1 are
    // taken already.
    EXPECT_EQ(button2.name, "Button2");
    EXPECT_EQ(button3.name, "Button3");
    EXPECT_EQ(label2.name, "Label2");
    EXPECT_EQ(&editor.selection().primary(), &label2);
    // Button1 has tab order 0, so the new buttons get 1 and 2.
    EXPECT_EQ(button2.integer("TabOrder"), 1);
    EXPECT_EQ(button3.integer("TabOrder"), 2);
    EXPECT_EQ(label2.find_property("TabOrder"), nullptr);  // a label has none
    EXPECT_EQ(label2.find_property("Width"), nullptr);     // it sizes itself to its text
    EXPECT_EQ(button3.integer("Left"), 21);

    const std::string text = editor.form().text();
    // New components follow the existing ones. A button gets a size of 75 x 25 and its own name as
    // its caption.
    EXPECT_NE(text.find("    OnClick = Button1Click\n"
                        "  end\n"
                        "  object Button2: TButton\n"
                        "    Left = 24\n"
                        "    Top = 48\n"
                        "    Width = 75\n"
                        "    Height = 25\n"
                        "    Caption = 'Button2'\n"
                        "    TabOrder = 1\n"
                        "  end\n"
                        "  object Button3: TButton\n"),
              std::string::npos)
        << text;
    expect_reads_back();

    // A name freed by a deletion is the first free one again.
    editor.select(named("Button1"));
    editor.delete_selection();
    // The lowest free number is used, not one past the highest, although Button2 and Button3 still
    // exist.
    EXPECT_EQ(editor.add_component("TButton", editor.root(), 0, 0, Snap::Off).name, "Button1");

    // An unheard-of class is refused, and so is TForm: a form cannot be added as a component of
    // another.
    for (const char* unknown : {"TNothing", "TForm"}) {
        EXPECT_THROW(editor.add_component(unknown, editor.root(), 0, 0, Snap::Off),
                     platform::FormError);
    }
}

TEST_F(Unit2Editing, DeletesTheSelectionSayingWhatTheFormsClassBinds)
{
    editor.select(named("Label1"));
    editor.toggle_selected(named("Button1"));
    const std::vector<std::string> warnings = editor.delete_selection();
    // One warning for each deleted component that TForm2 has a field for, in the order of
    // selection, so Button1's comes second.
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_NE(warnings[1].find("published field 'Button1' of TForm2 has no component in the "
                               "description"),
              std::string::npos)
        << warnings[1];
    EXPECT_TRUE(editor.selection().is_form());
    // What remains is the source up to the first component, closed by the form's own end.
    EXPECT_EQ(editor.form().text(), source.substr(0, source.find("  object Label1")) + "end\n");
    expect_reads_back();

    // The form itself is never deleted.
    EXPECT_TRUE(editor.delete_selection().empty());
    EXPECT_EQ(editor.root().name, "Form2");

    editor.undo();
    EXPECT_EQ(editor.form().text(), source);
    // The undo restores the selection the deletion was made with, not just the text.
    EXPECT_EQ(editor.selection().components().size(), 2u);
}

TEST_F(Unit2Editing, DeletingOneComponentOfManyLeavesTheOthersTextAsItWas)
{
    editor.select(named("Label1"));
    editor.delete_selection();
    // The expected text is cut from the source between the two objects, so a single byte changed
    // in Button1 or in the form's own lines would show.
    const std::size_t label = source.find("  object Label1");
    const std::size_t button = source.find("  object Button1");
    EXPECT_EQ(editor.form().text(), source.substr(0, label) + source.substr(button));
}

}  // namespace
}  // namespace form_editing
