// formview --edit as a program's own formview runs it: a window class of the test's own is
// registered as the program's, so the session knows the form's class. The panel offers its
// methods as handlers, marks one it does not publish, and says when a rename or a delete
// takes a component from a field that binds it. The session's two windows are reached from
// the keyboard, and assistive tools read the selection.
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QTableWidget>
#include <QTest>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "controls/application.h"
#include "controls/button.h"
#include "controls/form.h"
#include "controls/label.h"
#include "editor_panel.h"
#include "form_edit_session.h"
#include "objects/bindings.h"
#include "objects/class_registry.h"
#include "selection_overlay.h"

namespace {

// What the program's TForm2 publishes (forms/Unit2.h), and one more handler; only its class
// table is used: the session shows the form as the preview does.
class TForm2 : public platform::TForm {
public:
    platform::TLabel* Label1 = nullptr;
    platform::TButton* Button1 = nullptr;
    void Button1Click(platform::TObject*) {}
    void Label1Click(platform::TObject*) {}

    BINDABLE_CLASS(TForm2, platform::TForm,
                   BIND_FIELDS(Label1, Button1) BIND_HANDLERS(Button1Click, Label1Click))
};

LOADABLE_CLASS(TForm2);

std::string read_file(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class ProgramEditorTest : public ::testing::Test {
protected:
    ProgramEditorTest()
        : application_(std::make_unique<platform::TApplication>("program_editor_test"))
    {
    }
    ~ProgramEditorTest() override
    {
        session_.reset();
        std::filesystem::remove_all(dir_);
    }

    // Edits a copy of forms/Unit2.form, with `from` replaced by `to` in it.
    void open(const std::string& from = "", const std::string& to = "")
    {
        std::filesystem::create_directories(dir_);
        std::string text = read_file(std::string(FORMS_DIR) + "/Unit2.form");
        if (!from.empty()) {
            text.replace(text.find(from), from.size(), to);
        }
        std::ofstream(path_, std::ios::binary) << text;
        session_ = std::make_unique<formview::FormEditSession>(path_.string(), out_);
        session_->show();
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* panel = dynamic_cast<formview::EditorPanel*>(widget)) {
                panel_ = panel;
            }
        }
        ASSERT_NE(panel_, nullptr);
        ASSERT_NE(overlay(), nullptr);
    }

    // The overlay over the live form, which the session makes again when an edit changes
    // more than places and sizes; the edit is followed once the event loop runs.
    formview::SelectionOverlay* overlay()
    {
        QTest::qWait(0);
        for (QWidget* widget : QApplication::allWidgets()) {
            if (auto* overlay = dynamic_cast<formview::SelectionOverlay*>(widget)) {
                return overlay;
            }
        }
        ADD_FAILURE() << "no overlay";
        return nullptr;
    }

    template <typename Widget>
    Widget* part(const char* accessible_name)
    {
        for (Widget* widget : panel_->findChildren<Widget*>()) {
            if (widget->accessibleName() == accessible_name) {
                return widget;
            }
        }
        ADD_FAILURE() << "no " << accessible_name;
        return nullptr;
    }
    QTableWidgetItem* value_item(const std::string& property)
    {
        auto* table = part<QTableWidget>("Properties");
        for (int row = 0; row < table->rowCount(); ++row) {
            if (table->item(row, 0)->text().toStdString() == property) {
                return table->item(row, 1);
            }
        }
        ADD_FAILURE() << "no row " << property;
        return nullptr;
    }
    std::string message() { return part<QLabel>("Message")->text().toStdString(); }
    // Tab from the form until `name` is selected, as a user does.
    void select_by_tab(const std::string& name)
    {
        for (int i = 0; i < 3 && overlay()->accessibleName().toStdString() != name; ++i) {
            QTest::keyClick(overlay(), Qt::Key_Tab);
        }
        ASSERT_EQ(overlay()->accessibleName().toStdString(), name);
    }

    std::unique_ptr<platform::TApplication> application_;
    const std::filesystem::path dir_ = std::filesystem::temp_directory_path() /
                                       ("program_editor_test." + std::to_string(getpid()));
    const std::filesystem::path path_ = dir_ / "Unit2.form";
    std::ostringstream out_;
    std::unique_ptr<formview::FormEditSession> session_;
    formview::EditorPanel* panel_ = nullptr;
};

TEST_F(ProgramEditorTest, OffersTheFormClassesMethodsAsHandlersAndRefusesAnotherWithTheBuilds)
{
    open();
    select_by_tab("Button1");
    QTableWidgetItem* on_click = value_item("OnClick");
    ASSERT_NE(on_click, nullptr);
    EXPECT_EQ(on_click->text(), "Button1Click");
    EXPECT_TRUE(on_click->toolTip().isEmpty());

    auto* table = part<QTableWidget>("Properties");
    table->setCurrentItem(on_click);
    table->editItem(on_click);
    const auto boxes = table->viewport()->findChildren<QComboBox*>();
    ASSERT_EQ(boxes.size(), 1);
    QComboBox* box = boxes.front();
    QStringList offered;
    for (int i = 0; i < box->count(); ++i) {
        offered.push_back(box->itemText(i));
    }
    EXPECT_EQ(offered, (QStringList{"Button1Click", "Label1Click"}));
    EXPECT_EQ(box->accessibleName(), "OnClick");
    table->closePersistentEditor(on_click);

    on_click->setText("Button1Clik");
    EXPECT_EQ(message(),
              "handler 'Button1Clik' for 'OnClick' of 'Button1' is not a published method of "
              "TForm2 (did you mean 'Button1Click'?)");
    overlay();  // the panel follows the edit from the event loop
    EXPECT_EQ(value_item("OnClick")->text(), "Button1Click");
}

TEST_F(ProgramEditorTest, MarksAHandlerInTheFileThatTheBuildWouldReject)
{
    open("OnClick = Button1Click", "OnClick = Button1Clack");
    select_by_tab("Button1");
    QTableWidgetItem* on_click = value_item("OnClick");
    ASSERT_NE(on_click, nullptr);
    const QString expected =
        "handler 'Button1Clack' for 'OnClick' of 'Button1' is not a "
        "published method of TForm2 (did you mean 'Button1Click'?)";
    EXPECT_EQ(on_click->toolTip(), expected);
    EXPECT_EQ(on_click->data(Qt::AccessibleDescriptionRole).toString(), expected);
    EXPECT_NE(on_click->foreground().color(), value_item("Caption")->foreground().color());
}

TEST_F(ProgramEditorTest, RenamingOrDeletingABoundComponentSaysSo)
{
    open();
    select_by_tab("Button1");
    value_item("Name")->setText("OkButton");
    EXPECT_NE(message().find("field 'Button1' of TForm2 is bound to this component by name"),
              std::string::npos)
        << message();
    EXPECT_EQ(overlay()->accessibleName(), "OkButton");

    // Back, then deleted: the panel says which field loses its component.
    QTest::keyClick(overlay(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(overlay()->accessibleName(), "Button1");
    QTest::keyClick(overlay(), Qt::Key_Delete);
    EXPECT_NE(message().find("published field 'Button1' of TForm2 has no component in the "
                             "description"),
              std::string::npos)
        << message();

    // A component nothing binds goes without a word.
    QTest::keyClick(overlay(), Qt::Key_Z, Qt::ControlModifier);
    auto* palette = part<QListWidget>("Palette");
    palette->setCurrentRow(0);
    QTest::keyClick(palette, Qt::Key_Return);
    EXPECT_EQ(overlay()->accessibleName(), "Button2");
    QTest::keyClick(overlay(), Qt::Key_Delete);
    EXPECT_EQ(message(), "");
}

TEST_F(ProgramEditorTest, F6GoesBetweenTheFormAndThePanel)
{
    open();
    formview::SelectionOverlay* form = overlay();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form->window()));
    EXPECT_TRUE(form->hasFocus());
    QTest::keyClick(form, Qt::Key_F6);
    ASSERT_TRUE(QTest::qWaitForWindowActive(panel_));
    QWidget* in_panel = QApplication::focusWidget();
    ASSERT_NE(in_panel, nullptr);
    EXPECT_EQ(in_panel->window(), panel_);
    QTest::keyClick(in_panel, Qt::Key_F6);
    ASSERT_TRUE(QTest::qWaitForWindowActive(form->window()));
    EXPECT_TRUE(form->hasFocus());
}

TEST_F(ProgramEditorTest, AssistiveToolsReadTheSelection)
{
    open();
    formview::SelectionOverlay* shown = overlay();
    QAccessibleInterface* form = QAccessible::queryAccessibleInterface(shown);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->text(QAccessible::Name), "Form2");
    EXPECT_TRUE(
        form->text(QAccessible::Description).startsWith("TForm2, the form itself, selected"))
        << form->text(QAccessible::Description).toStdString();
    EXPECT_TRUE(form->state().focusable);

    // Qt announces the change only to an assistive tool attached, which the offscreen
    // platform has none of (e2e.formview_edit_accessibility hears it over AT-SPI); what it
    // announces is read here.
    select_by_tab("Label1");
    EXPECT_EQ(form->text(QAccessible::Name), "Label1");
    EXPECT_TRUE(form->text(QAccessible::Description).startsWith("TLabel selected"));
}

}  // namespace
