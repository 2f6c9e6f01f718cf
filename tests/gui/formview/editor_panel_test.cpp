// formview --edit's panel on the offscreen platform, over the edit model: what it lists for
// the selection, values typed into it as the loader checks them, renames, the palette.
#include "editor_panel.h"

#include <QLabel>
#include <QListWidget>
#include <QTableWidget>
#include <fstream>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "controls/application.h"
#include "controls/form.h"
#include "objects/class_registry.h"

using namespace platform;
using form_editing::FormEditor;

namespace {

std::string unit2_text()
{
    std::ifstream in(std::string(FORMS_DIR) + "/Unit2.form", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class EditorPanelTest : public ::testing::Test {
protected:
    EditorPanelTest()
        : application_(std::make_unique<TApplication>("editor_panel_test")),
          editor_(unit2_text(), "Unit2.form", {loadable_classes(), TForm::static_class(), nullptr}),
          panel_(editor_,
                 {.edited = [this] { ++edits_; }, .may_close = [] { return true; }, .save = [] {}})
    {
    }

    template <typename Widget>
    Widget* part(const char* accessible_name)
    {
        for (Widget* widget : panel_.findChildren<Widget*>()) {
            if (widget->accessibleName() == accessible_name) {
                return widget;
            }
        }
        ADD_FAILURE() << "no " << accessible_name;
        return nullptr;
    }
    int row_of(const std::string& property)
    {
        auto* table = part<QTableWidget>("Properties");
        for (int row = 0; row < table->rowCount(); ++row) {
            if (table->item(row, 0)->text().toStdString() == property) {
                return row;
            }
        }
        ADD_FAILURE() << "no row " << property;
        return 0;
    }
    std::string shown(const std::string& property)
    {
        return part<QTableWidget>("Properties")->item(row_of(property), 1)->text().toStdString();
    }
    void type(const std::string& property, const std::string& text)
    {
        part<QTableWidget>("Properties")
            ->item(row_of(property), 1)
            ->setText(QString::fromStdString(text));
    }
    std::string message() { return part<QLabel>("Message")->text().toStdString(); }
    form_editing::EditedComponent& button1() { return *editor_.root().children[1]; }

    std::unique_ptr<TApplication> application_;
    FormEditor editor_;
    formview::EditorPanel panel_;
    int edits_ = 0;
};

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
    EXPECT_FALSE(editor_.can_undo());

    type("Left", "350");
    EXPECT_EQ(button1().integer("Left"), 350);
    EXPECT_EQ(message(), "");
    type("Visible", "False");
    EXPECT_EQ(button1().find_property("Visible")->value.type, ValueType::False);
    type("TabOrder", "");  // emptied: left to the class's default
    EXPECT_EQ(button1().find_property("TabOrder"), nullptr);
    EXPECT_EQ(edits_, 4);
}

TEST_F(EditorPanelTest, RenamesKeepingNamesUnique)
{
    editor_.select(button1());
    panel_.refresh();
    type("Name", "label1");
    EXPECT_EQ(button1().name, "Button1");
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
    emit palette->itemActivated(palette->item(0));  // Enter
    ASSERT_EQ(editor_.root().children.size(), 3u);
    EXPECT_EQ(editor_.root().children[2]->name, "Button2");
    EXPECT_EQ(editor_.root().children[2]->integer("Left"), 8);

    emit palette->itemClicked(palette->item(1));  // picked, for a click on the form
    EXPECT_EQ(panel_.take_class_to_place(), "TLabel");
    EXPECT_EQ(panel_.take_class_to_place(), "");
}

}  // namespace
