/*
 * Shows the selected component of a form as an editable table, with a palette to add components
 * from and a line for messages. refresh() fills the table from the editor; a value the user
 * commits comes back through value_typed(), which turns its text into a property value or a new
 * name. The font dialog and the palette change the form by their own paths. A refusal arrives as
 * platform::FormError and is shown through report(). After an edit, refused or not,
 * hooks_.edited() is called, and it is the owner who then has to call refresh(), as the edit paths
 * here do not.
 */
#include "editor_panel.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFontDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QShortcut>
#include <QStyledItemDelegate>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdlib>

#include "description/form_error.h"
#include "property_text.h"

namespace formview {

namespace {

// Label of row 0, which is no published property: value_typed() knows a renaming by this text.
constexpr const char* name_row = "Name";

// The value column's editor for a property, by its kind: a list of False and True, of a
// table's names (the named colours, the character sets) with any number typed in too, of
// the handler names the description uses; a line showing a set's elements.
class ValueEditors : public QStyledItemDelegate {
public:
    ValueEditors(QObject* parent, std::function<const platform::PropertyInfo*(int row)> info_of,
                 std::function<QStringList()> handlers)
        : QStyledItemDelegate(parent), info_of_(std::move(info_of)), handlers_(std::move(handlers))
    {
    }

    // Each editor is named after its row's property (the name row's is "Name"), so that a
    // screen reader says what is being typed.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override
    {
        QWidget* editor = editor_of_kind(parent, option, index);
        const QString property = index.siblingAtColumn(0).data().toString();
        editor->setAccessibleName(property);
        // On Linux a list's name is the value it shows; the description says what it is.
        editor->setAccessibleDescription("Value of " + property);
        return editor;
    }

private:
    QWidget* editor_of_kind(QWidget* parent, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const
    {
        // Null for the name row, which gets the plain line editor of the base class.
        const platform::PropertyInfo* info = info_of_(index.row());
        if (!info) {
            return QStyledItemDelegate::createEditor(parent, option, index);
        }
        QStringList choices;
        // Whether the list also takes text that is not among its choices.
        bool typed = true;
        switch (info->kind) {
            case platform::PropertyKind::Boolean:
                // The empty choice is how a user takes the value back: value_typed() clears the
                // property on an empty text.
                choices = {"", "False", "True"};
                typed = false;
                break;
            case platform::PropertyKind::Integer:
                // An integer without a table of names leaves the choices empty and so ends in the
                // plain editor below.
                if (info->idents) {
                    for (const auto& [name, value] : info->idents->entries()) {
                        choices.push_back(QString::fromUtf8(name.data(), name.size()));
                    }
                }
                break;
            case platform::PropertyKind::Event:
                // Asked when the editor opens, so a handler name given a moment ago is listed.
                // With no names yet, the plain editor is used and the first one can be typed.
                choices = handlers_();
                break;
            case platform::PropertyKind::Set: {
                auto* line = new QLineEdit(parent);
                QStringList elements;
                for (const std::string& element : info->set_elements) {
                    elements.push_back(QString::fromStdString(element));
                }
                // The placeholder goes once the line holds text, so the tool tip repeats the
                // elements. With fsBold and fsItalic it reads "[fsBold, fsItalic]", the form in
                // which a set is typed.
                line->setPlaceholderText("[" + elements.join(", ") + "]");
                line->setToolTip("Elements: " + elements.join(", "));
                return line;
            }
            default:
                break;
        }
        if (choices.isEmpty()) {
            return QStyledItemDelegate::createEditor(parent, option, index);
        }
        auto* box = new QComboBox(parent);
        // The base class moves text between the cell and the box through the box's current text,
        // so a Boolean can come back only as one of its three choices, while the other lists also
        // accept typed text.
        box->setEditable(typed);
        box->addItems(choices);
        return box;
    }

    // Called for each editor opened, not once, so the answer follows the selection and the rows as
    // they are then.
    std::function<const platform::PropertyInfo*(int row)> info_of_;
    std::function<QStringList()> handlers_;
};

}  // namespace

// The widgets are children of the panel and go with it. All four hooks must be set, as they are
// called without a test and an empty std::function throws. `editor` needs a primary selection
// already, because refresh() at the end reads it.
EditorPanel::EditorPanel(form_editing::FormEditor& editor, Hooks hooks)
    : editor_(&editor),
      hooks_(std::move(hooks)),
      palette_(new QListWidget(this)),
      selected_(new QLabel(this)),
      properties_(new QTableWidget(this)),
      font_(new QPushButton("&Font...", this)),
      message_(new QLabel(this))
{
    auto* layout = new QVBoxLayout(this);
    auto* palette_label = new QLabel(
        "&Palette (Enter places one at the top left; a click "
        "picks one to place where the form is clicked; F6 goes to the form)",
        this);
    palette_label->setWordWrap(true);
    palette_label->setBuddy(palette_);
    layout->addWidget(palette_label);
    palette_->setAccessibleName("Palette");
    palette_->setMaximumHeight(90);
    for (const platform::ClassInfo* c : editor.classes().components.classes()) {
        // A class without a factory is not offered.
        if (c->factory()) {
            palette_->addItem(QString::fromStdString(c->name()));
        }
    }
    layout->addWidget(palette_);
    // A click places nothing yet: it stores the class until take_class_to_place() fetches it for a
    // click on the form.
    connect(palette_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        class_to_place_ = item->text().toStdString();
        report("click the form where the " + class_to_place_ + " goes");
    });
    // Enter activates an item, and so does a double click on many desktops. The click before it
    // has picked the class, which place_from_keyboard() drops again.
    connect(palette_, &QListWidget::itemActivated, this,
            [this](QListWidgetItem*) { place_from_keyboard(); });

    selected_->setAccessibleName("Selected component");
    layout->addWidget(selected_);
    auto* properties_label = new QLabel("P&roperties", this);
    properties_label->setBuddy(properties_);
    layout->addWidget(properties_label);
    properties_->setAccessibleName("Properties");
    properties_->setColumnCount(2);
    properties_->setHorizontalHeaderLabels({"Property", "Value"});
    properties_->horizontalHeader()->setStretchLastSection(true);
    properties_->verticalHeader()->hide();
    // The table does not take ownership of a delegate, so it is also given as the parent. Both
    // functions read editor_ when called and so go on working after set_editor().
    properties_->setItemDelegateForColumn(
        1, new ValueEditors(
               properties_,
               [this](int row) {
                   const auto* name = properties_->item(row, 0);
                   // Row 0 is the name row, and a row without a name item has no property to look
                   // up.
                   return row == 0 || !name ? nullptr
                                            : editor_->property_info(editor_->selection().primary(),
                                                                     name->text().toStdString());
               },
               [this] {
                   QStringList names;
                   for (const std::string& name : editor_->handler_names()) {
                       names.push_back(QString::fromStdString(name));
                   }
                   return names;
               }));
    layout->addWidget(properties_, 1);
    // Also emitted when refresh() sets items. Without the filling_ test, filling the table would
    // itself run value_typed() and edit the form.
    connect(properties_, &QTableWidget::cellChanged, this, [this](int row, int column) {
        if (!filling_ && column == 1) {
            value_typed(row);
        }
    });

    font_->setAccessibleName("Font");
    font_->setAccessibleDescription(
        "Chooses the selected component's font name, height and style in a dialog");
    layout->addWidget(font_);
    connect(font_, &QPushButton::clicked, this, &EditorPanel::choose_font);

    // Wherever the panel's focus is; a field being typed in keeps its own Ctrl+Z.
    auto shortcut = [this](QKeySequence keys, std::function<void()> action) {
        connect(new QShortcut(keys, this), &QShortcut::activated, this, std::move(action));
    };
    shortcut(Qt::Key_F6, [this] { hooks_.to_form(); });
    shortcut(QKeySequence::Save, [this] { hooks_.save(); });
    shortcut(Qt::CTRL | Qt::Key_Z, [this] {
        editor_->undo();
        hooks_.edited();
    });
    for (const QKeyCombination redo : {Qt::CTRL | Qt::SHIFT | Qt::Key_Z, Qt::CTRL | Qt::Key_Y}) {
        shortcut(redo, [this] {
            editor_->redo();
            hooks_.edited();
        });
    }

    message_->setAccessibleName("Message");
    message_->setWordWrap(true);
    message_->setStyleSheet("color: #b00000");
    layout->addWidget(message_);
    resize(360, 520);
    refresh();
}

void EditorPanel::refresh()
{
    // The table describes the primary component alone, even when several are selected.
    const form_editing::EditedComponent& c = editor_->selection().primary();
    const std::size_t count = editor_->selection().components().size();
    // With three selected, the text ends in " and 2 more (the panel shows the first)".
    selected_->setText(QString::fromStdString(
        c.name + ": " + c.class_name +
        (count > 1 ? " and " + std::to_string(count - 1) + " more (the panel shows the first)"
                   : "")));
    // Set before the first change to the table and cleared after the last, the marking of problems
    // included, since changing an item's colour or tip emits cellChanged as well.
    filling_ = true;
    const std::vector<std::string> names = editor_->property_names(c);
    // One row more than there are properties, for the name; property i stands in row i + 1.
    properties_->setRowCount(static_cast<int>(names.size()) + 1);
    auto set_row = [this](int row, const std::string& name, const std::string& value) {
        // setItem deletes the item it replaces, so the colour and tip of an earlier problem go
        // with the old one.
        auto* name_item = new QTableWidgetItem(QString::fromStdString(name));
        name_item->setFlags(name_item->flags() & ~Qt::ItemIsEditable);
        properties_->setItem(row, 0, name_item);
        properties_->setItem(row, 1, new QTableWidgetItem(QString::fromStdString(value)));
    };
    set_row(0, name_row, c.name);
    for (std::size_t i = 0; i < names.size(); ++i) {
        const int row = static_cast<int>(i) + 1;
        const form_editing::EditedProperty* property = c.find_property(names[i]);
        // A property the description does not give still has its row, with an empty value.
        set_row(row, names[i], property ? form_editing::text_of_value(property->value) : "");
        // A value the build would reject (a handler the form's class does not publish) is
        // marked, with the build's message.
        if (const std::string problem = editor_->problem_of(c, names[i]); !problem.empty()) {
            QTableWidgetItem* item = properties_->item(row, 1);
            item->setForeground(QColor(0xb0, 0, 0));
            item->setToolTip(QString::fromStdString(problem));
            item->setData(Qt::AccessibleDescriptionRole, QString::fromStdString(problem));
        }
    }
    filling_ = false;
    // The font dialog writes Font properties, so the button is off for a component that has no
    // Font.Name.
    font_->setEnabled(editor_->property_info(c, "Font.Name") != nullptr);
}

void EditorPanel::report(const std::string& message)
{
    message_->setText(QString::fromStdString(message));
}

std::string EditorPanel::take_class_to_place()
{
    // Returns the pick and empties it in one step, so one pick places one component.
    return std::exchange(class_to_place_, {});
}

// Runs after the user has changed a value cell. The row's label says what to edit; the typed text
// is parsed by the property's kind before the editor gets it.
void EditorPanel::value_typed(int row)
{
    form_editing::EditedComponent& c = editor_->selection().primary();
    const std::string name = properties_->item(row, 0)->text().toStdString();
    const std::string text = properties_->item(row, 1)->text().toStdString();
    // Clears the message of the last edit first, so that what is shown afterwards belongs to this
    // one.
    report("");
    try {
        if (name == name_row) {
            for (const std::string& warning : editor_->rename(c, text)) {
                report(warning);
            }
        } else if (const platform::PropertyInfo* info = editor_->property_info(c, name)) {
            // Emptied, a value other than a string's is left to the class's default.
            if (text.empty() && info->kind != platform::PropertyKind::String) {
                editor_->clear_property(c, name);
            } else {
                // An emptied String comes here too, since an empty string is a value of its own.
                editor_->set_property(c, name, form_editing::value_of_text(*info, text));
            }
        }
    } catch (const platform::FormError& error) {
        // Refused where it was typed: the loader's message, and the value as it was.
        report(error.detail());
    }
    // Called after a refusal as well: the cell keeps the refused text until refresh() fills the
    // table again.
    hooks_.edited();
}

// Starts the dialog from the component's present font and returns without waiting; the choice
// comes later, to font_chosen().
void EditorPanel::choose_font()
{
    const form_editing::EditedComponent& c = editor_->selection().primary();
    auto shown = [&c](const char* name) {
        const form_editing::EditedProperty* property = c.find_property(name);
        return property ? form_editing::text_of_value(property->value) : std::string();
    };
    // What the description gives, else the class's defaults (TFont's).
    const std::string family = shown("Font.Name");
    QFont font(QString::fromStdString(family.empty() ? "MS Sans Serif" : family));
    // The sign is dropped, as QFont takes a pixel size above zero: -11 becomes 11, and a height of
    // 0 becomes 1.
    font.setPixelSize(std::max(1, std::abs(static_cast<int>(c.integer("Font.Height", -11)))));
    const std::string style = shown("Font.Style");
    // The style is the set's text, such as "[fsBold, fsItalic]", so finding an element's name in
    // it is enough.
    font.setBold(style.find("fsBold") != style.npos);
    font.setItalic(style.find("fsItalic") != style.npos);
    font.setUnderline(style.find("fsUnderline") != style.npos);
    font.setStrikeOut(style.find("fsStrikeOut") != style.npos);

    auto* dialog = new QFontDialog(font, this);
    dialog->setOption(QFontDialog::DontUseNativeDialog);
    // open() returns at once and no pointer is kept, so the dialog has to delete itself when
    // closed.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(QString::fromStdString("Font of " + c.name));
    connect(dialog, &QFontDialog::fontSelected, this, &EditorPanel::font_chosen);
    dialog->open();
}

// Looks the selection up again instead of relying on what choose_font() saw, and writes all three
// properties in one call so that they form one step.
void EditorPanel::font_chosen(const QFont& font)
{
    form_editing::EditedComponent& c = editor_->selection().primary();
    const platform::PropertyInfo* name = editor_->property_info(c, "Font.Name");
    const platform::PropertyInfo* height = editor_->property_info(c, "Font.Height");
    const platform::PropertyInfo* style = editor_->property_info(c, "Font.Style");
    // All three are needed, since value_of_text below dereferences each of them.
    if (!name || !height || !style) {
        return;
    }
    // Height below zero is the character height in pixels; a size in points is taken at
    // the descriptions' 96 pixels an inch.
    const int pixels = font.pixelSize() > 0 ? font.pixelSize()
                                            : static_cast<int>(font.pointSizeF() * 96 / 72 + 0.5);
    QStringList elements;
    const std::pair<bool, const char*> flags[] = {{font.bold(), "fsBold"},
                                                  {font.italic(), "fsItalic"},
                                                  {font.underline(), "fsUnderline"},
                                                  {font.strikeOut(), "fsStrikeOut"}};
    // Bold and italic give "[fsBold, fsItalic]"; a plain font gives "[]", which states an empty
    // style and does not clear the property.
    for (const auto& [on, element] : flags) {
        if (on) {
            elements.push_back(element);
        }
    }
    report("");
    try {
        // The three texts are converted before set_properties is called, so one that value_of_text
        // refuses leaves the component as it was.
        editor_->set_properties(
            c, {{"Font.Name", form_editing::value_of_text(*name, font.family().toStdString())},
                {"Font.Height",
                 form_editing::value_of_text(*height, std::to_string(-std::max(1, pixels)))},
                {"Font.Style", form_editing::value_of_text(
                                   *style, "[" + elements.join(", ").toStdString() + "]")}});
    } catch (const platform::FormError& error) {
        report(error.detail());
    }
    hooks_.edited();
}

void EditorPanel::place_from_keyboard()
{
    // Null when the palette has no current item; then nothing is placed and no edit is reported.
    if (QListWidgetItem* item = palette_->currentItem()) {
        // Drops a pick still waiting, or the next click on the form would place another component.
        class_to_place_.clear();
        try {
            // Goes directly into the root, one grid step from its left and top edges.
            editor_->add_component(item->text().toStdString(), editor_->root(),
                                   form_editing::grid_size, form_editing::grid_size,
                                   form_editing::Snap::ToGrid);
            report("");
        } catch (const platform::FormError& error) {
            report(error.detail());
        }
        hooks_.edited();
    }
}

void EditorPanel::closeEvent(QCloseEvent* event)
{
    // A close event arrives accepted, so only a refusal has to be marked; the window then stays
    // open.
    if (!hooks_.may_close()) {
        event->ignore();
    }
}

}  // namespace formview
