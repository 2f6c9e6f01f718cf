// formview --edit's panel on the offscreen platform, over the edit model: what it lists for
// the selection, values typed into it as the loader checks them, renames, the palette, the
// font dialog, and what assistive tools read of each part.
#include "editor_panel.h"

#include <QAccessible>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "controls/application.h"
#include "controls/form.h"
#include "objects/class_registry.h"
#include "property_text.h"

using namespace platform;
using form_editing::FormEditor;

namespace {

// Reads the whole of Unit2.form from the folder FORMS_DIR names. The tests depend on what is in
// it: a root Form2 with two children, the second being Button1 with its Left at 336.
std::string unit2_text()
{
    // Binary mode keeps the line endings as they are in the file. If the file does not open, the
    // result is an empty string and the editor gets that.
    std::ifstream in(std::string(FORMS_DIR) + "/Unit2.form", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Sets up an application, an editor on Unit2.form and a panel on that editor, new for each test. A
// test selects a component on the editor directly, so it calls panel_.refresh() before it reads or
// types into the table.
class EditorPanelTest : public ::testing::Test {
protected:
    // The edited callback counts into edits_. Closing is agreed to at once, and save and to_form
    // do nothing, so the tests write no file.
    EditorPanelTest()
        : application_(std::make_unique<TApplication>("editor_panel_test")),
          editor_(unit2_text(), "Unit2.form", {loadable_classes(), TForm::static_class(), nullptr}),
          panel_(editor_, {.edited = [this] { ++edits_; },
                           .may_close = [] { return true; },
                           .save = [] {},
                           .to_form = [] {}})
    {
    }

    // Finds a widget of the panel, at any depth, by its type and accessible name. The tests
    // therefore also hold the panel to those names: renaming a part breaks them.
    template <typename Widget>
    Widget* part(const char* accessible_name)
    {
        for (Widget* widget : panel_.findChildren<Widget*>()) {
            if (widget->accessibleName() == accessible_name) {
                return widget;
            }
        }
        // A missing part is reported by name, and the caller gets null.
        ADD_FAILURE() << "no " << accessible_name;
        return nullptr;
    }
    // Searches column 0, the property names, for an exact match and returns the row. It is looked
    // up at each use, so a table filled again in another order is still read correctly.
    int row_of(const std::string& property)
    {
        auto* table = part<QTableWidget>("Properties");
        for (int row = 0; row < table->rowCount(); ++row) {
            if (table->item(row, 0)->text().toStdString() == property) {
                return row;
            }
        }
        // Row 0 is returned after the failure is recorded, so that the caller still has a row to
        // work with.
        ADD_FAILURE() << "no row " << property;
        return 0;
    }
    std::string shown(const std::string& property)
    {
        return part<QTableWidget>("Properties")->item(row_of(property), 1)->text().toStdString();
    }
    // Setting the item's text makes the table signal a changed item, much as committing a cell
    // editor does, so no editor has to be opened.
    void type(const std::string& property, const std::string& text)
    {
        part<QTableWidget>("Properties")
            ->item(row_of(property), 1)
            ->setText(QString::fromStdString(text));
    }
    std::string message() { return part<QLabel>("Message")->text().toStdString(); }
    // Fetched from the tree at each call, so a test that edits in between sees the component as it
    // is then.
    form_editing::EditedComponent& button1() { return *editor_.root().children[1]; }

    // Declared first, so it is made before the editor and the panel and destroyed after them: Qt
    // widgets need a living application.
    std::unique_ptr<TApplication> application_;
    FormEditor editor_;
    formview::EditorPanel panel_;
    int edits_ = 0;
};

// With nothing selected by the test, the panel lists the root, Form2.
TEST_F(EditorPanelTest, ListsTheSelectedComponentsNameAndProperties)
{
    EXPECT_EQ(shown("Name"), "Form2");
    EXPECT_EQ(shown("Font.Name"), "MS Sans Serif");
    editor_.select(button1());
    panel_.refresh();
    EXPECT_EQ(part<QLabel>("Selected component")->text().toStdString(), "Button1: TButton");
    EXPECT_EQ(shown("Left"), "336");
    EXPECT_EQ(shown("OnClick"), "Button1Click");
    EXPECT_EQ(shown("Visible"), "");  // not in the description: the class's default
}

TEST_F(EditorPanelTest, RefusesABadValueWithTheLoadersMessageAndTakesAGoodOne)
{
    editor_.select(button1());
    panel_.refresh();
    type("Left", "abc");
    EXPECT_EQ(message(),
              "property 'Left' of 'Button1' (class TButton) expects an integer, found an "
              "identifier");
    // A refused value must leave no undo step behind.
    EXPECT_FALSE(editor_.can_undo());

    type("Left", "350");
    EXPECT_EQ(button1().integer("Left"), 350);
    EXPECT_EQ(message(), "");
    type("Visible", "False");
    EXPECT_EQ(button1().find_property("Visible")->value.type, ValueType::False);
    type("TabOrder", "");  // emptied: left to the class's default
    EXPECT_EQ(button1().find_property("TabOrder"), nullptr);
    // Four values were typed, the refused abc among them, and four reports are expected.
    EXPECT_EQ(edits_, 4);
}

TEST_F(EditorPanelTest, RenamesKeepingNamesUnique)
{
    editor_.select(button1());
    panel_.refresh();
    type("Name", "label1");
    EXPECT_EQ(button1().name, "Button1");
    // The message is searched for the phrase, so the text around it may change.
    EXPECT_NE(message().find("duplicate component name 'label1'"), std::string::npos) << message();
    type("Name", "OkButton");
    EXPECT_EQ(button1().name, "OkButton");
}

TEST_F(EditorPanelTest, ThePaletteHoldsTheControlClassesAndPlacesOne)
{
    auto* palette = part<QListWidget>("Palette");
    ASSERT_EQ(palette->count(), 2);
    EXPECT_EQ(palette->item(0)->text(), "TButton");
    EXPECT_EQ(palette->item(1)->text(), "TLabel");

    palette->setCurrentRow(0);
    QTest::keyClick(palette, Qt::Key_Return);  // no mouse: at the top left
    ASSERT_EQ(editor_.root().children.size(), 3u);
    // Button1 is taken, so the new button gets the next number.
    EXPECT_EQ(editor_.root().children[2]->name, "Button2");
    EXPECT_EQ(editor_.root().children[2]->integer("Left"), 8);

    emit palette->itemClicked(palette->item(1));  // picked, for a click on the form
    // Taking the class also clears it: the second call gives an empty name, so one pick places one
    // control.
    EXPECT_EQ(panel_.take_class_to_place(), "TLabel");
    EXPECT_EQ(panel_.take_class_to_place(), "");
}

TEST_F(EditorPanelTest, TheFontDialogSetsNameHeightAndStyleAsOneStep)
{
    editor_.select(button1());
    panel_.refresh();
    // The whole description as text, to compare with after the cancel and after the undo.
    const std::string before = editor_.form().text();
    auto* font_button = part<QPushButton>("Font");
    ASSERT_TRUE(font_button->isEnabled());

    // Cancelled: nothing changes.
    font_button->click();
    auto* dialog = panel_.findChild<QFontDialog*>();
    // The expected 11 survives rounding of the point size: 11 pixels are 8.25 points, and a dialog
    // that rounds to 8 gives 10.67, which rounds to 11 again.
    ASSERT_NE(dialog, nullptr);
    // TFont's default height, -11: 11 pixels, in the dialog's points at 96 an inch.
    EXPECT_EQ(std::lround(dialog->currentFont().pointSizeF() * 96 / 72), 11);
    dialog->reject();
    EXPECT_EQ(editor_.form().text(), before);

    font_button->click();
    dialog = panel_.findChild<QFontDialog*>();
    ASSERT_NE(dialog, nullptr);
    // value(0) gives an empty name when there are no families, where indexing would assert.
    const QString family = QFontDatabase::families().value(0);
    QFont chosen(family);
    chosen.setPointSize(12);    // 16 pixels at 96 an inch
    chosen.setUnderline(true);  // effects every family has
    chosen.setStrikeOut(true);
    dialog->setCurrentFont(chosen);
    dialog->accept();
    EXPECT_EQ(message(), "");
    // Compared with the family the dialog reports, which may differ from the one asked for.
    EXPECT_EQ(button1().find_property("Font.Name")->value.bytes,
              dialog->currentFont().family().toStdString());
    // 12 points * 96 / 72 = 16 pixels, stored negative like the default of -11.
    EXPECT_EQ(button1().integer("Font.Height"), -16);
    EXPECT_EQ(form_editing::text_of_value(button1().find_property("Font.Style")->value),
              "[fsUnderline, fsStrikeOut]");
    // One undo must take back name, height and style together, leaving nothing more to undo.
    ASSERT_TRUE(editor_.undo());
    EXPECT_EQ(editor_.form().text(), before);
    EXPECT_FALSE(editor_.can_undo());
}

TEST_F(EditorPanelTest, AssistiveToolsReadEveryPartWithItsRoleAndName)
{
    QAccessibleInterface* palette =
        QAccessible::queryAccessibleInterface(part<QListWidget>("Palette"));
    ASSERT_NE(palette, nullptr);
    EXPECT_EQ(palette->role(), QAccessible::List);
    EXPECT_EQ(palette->text(QAccessible::Name), "Palette");
    ASSERT_EQ(palette->childCount(), 2);
    EXPECT_EQ(palette->child(0)->role(), QAccessible::ListItem);
    EXPECT_EQ(palette->child(0)->text(QAccessible::Name), "TButton");

    auto* table = part<QTableWidget>("Properties");
    EXPECT_EQ(QAccessible::queryAccessibleInterface(table)->role(), QAccessible::Table);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(part<QPushButton>("Font"))->role(),
              QAccessible::Button);

    // Each value's editor is named after its property, whatever its kind.
    editor_.select(button1());
    panel_.refresh();
    for (const char* property : {"Name", "Left", "Caption", "Visible", "Font.Style", "OnClick"}) {
        SCOPED_TRACE(property);
        const QModelIndex value = table->model()->index(row_of(property), 1);
        // A cell has a widget to inspect only while its editor is open, so it is opened here and
        // closed again before the next property.
        table->openPersistentEditor(table->item(value.row(), 1));
        QWidget* open = table->indexWidget(value);
        ASSERT_NE(open, nullptr);
        EXPECT_EQ(open->accessibleName().toStdString(), property);
        EXPECT_EQ(QAccessible::queryAccessibleInterface(open)->text(QAccessible::Description),
                  "Value of " + QString(property));
        table->closePersistentEditor(table->item(value.row(), 1));
    }
}

}  // namespace
