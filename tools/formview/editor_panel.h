#pragma once

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QWidget>
#include <functional>
#include <string>

#include "form_editor.h"

namespace formview {

// The editor's second window: the palette of classes a component can be made of, the
// selected component's name and published properties, and what the last edit refused or
// warns of. Every part is reached with Tab and carries a name for assistive tools; F6 goes
// to the form's window.
class EditorPanel : public QWidget {
public:
    struct Hooks {
        std::function<void()> edited;     // after a change to the form
        std::function<bool()> may_close;  // asked when the window is closed
        std::function<void()> save;       // Ctrl+S
        std::function<void()> to_form;    // F6: the form's window takes the keys
    };

    EditorPanel(form_editing::FormEditor& editor, Hooks hooks);

    // Shows the selection's name and properties as they are now.
    void refresh();
    // Edits `editor` from now on, a description read again; it must outlive the panel.
    void set_editor(form_editing::FormEditor& editor)
    {
        editor_ = &editor;
        refresh();
    }
    void report(const std::string& message);
    // The class picked in the palette to be placed by a click on the form; empty when none
    // is. Taking it ends the pick.
    std::string take_class_to_place();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void value_typed(int row);
    // The font dialog's choice: the selected component's Font.Name, Font.Height and
    // Font.Style, as one step.
    void font_chosen(const QFont& font);
    void choose_font();
    // Adds a component of the palette's current class at the form's top left, for a user
    // placing it from the keyboard.
    void place_from_keyboard();

    form_editing::FormEditor* editor_;
    Hooks hooks_;
    QListWidget* palette_;
    QLabel* selected_;
    QTableWidget* properties_;
    QPushButton* font_;
    QLabel* message_;
    std::string class_to_place_;
    bool filling_ = false;  // the table's own changes are not edits
};

}  // namespace formview
