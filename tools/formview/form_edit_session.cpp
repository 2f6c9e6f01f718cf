#include "form_edit_session.h"

#include <QCloseEvent>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <fstream>
#include <span>

#include "controls/application.h"
#include "controls/control.h"
#include "description/stream_reader.h"
#include "description/text_reader.h"
#include "description_file.h"
#include "diagnostic.h"
#include "file_watcher.h"
#include "loading/component_loader.h"
#include "objects/class_registry.h"
#include "preview_class.h"
#include "preview_form.h"
#include "qt_native_window.h"
#include "rtl/identifier.h"
#include "run_editor.h"

namespace formview {

using namespace platform;

namespace {

bool is_bounds_property(const Property& property)
{
    for (const char* name : {"Left", "Top", "Width", "Height"}) {
        if (same_identifier(property.name, name)) {
            return true;
        }
    }
    return false;
}

// `tree` without the place and size of any component in it.
Node without_bounds(Node tree)
{
    std::erase_if(tree.properties, is_bounds_property);
    for (Node& child : tree.children) {
        child = without_bounds(std::move(child));
    }
    return tree;
}

int integer_of(const Node& node, const char* name)
{
    for (const Property& property : node.properties) {
        if (same_identifier(property.name, name) && is_integer_type(property.value.type)) {
            return static_cast<int>(property.value.integer);
        }
    }
    return 0;
}

// The text of the description at `path`; the editor edits the text form only.
std::string read_text(const std::string& path)
{
    std::string text = tools::read_description_bytes(path);
    const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(text.data()),
                                              text.size());
    if (has_form_stream_signature(bytes)) {
        throw tools::DescriptionFileError(
            path, "is a binary stream; formview --edit edits the text form (formconv makes it)");
    }
    return text;
}

// A formview built with a program's units knows the form's class: its published methods are
// what handlers may name, and its fields bind components by name. The plain formview knows
// none, and a handler need only be an identifier.
const ClassInfo* program_class(const std::string& text, const std::string& path)
{
    const ClassInfo* c = loadable_classes().find(read_form_text(text, path).class_name);
    return c && c->is_derived_from(TForm::static_class()) ? c : nullptr;
}

std::unique_ptr<form_editing::FormEditor> make_editor(std::string text, const std::string& path)
{
    const ClassInfo* program_form = program_class(text, path);
    return std::make_unique<form_editing::FormEditor>(
        std::move(text), path,
        form_editing::FormClasses{loadable_classes(), TForm::static_class(), program_form});
}

}  // namespace

FormEditSession::FormEditSession(std::string path, std::ostream& out)
    : path_(std::move(path)),
      out_(out),
      editor_(make_editor(read_text(path_), path_)),
      file_text_(editor_->form().source_text())
{
    panel_ =
        std::make_unique<EditorPanel>(*editor_, EditorPanel::Hooks{
                                                    .edited = [this] { edited(); },
                                                    .may_close = [this] { return may_close(); },
                                                    .save = [this] { save(); },
                                                    .to_form = [this] { to_form(); },
                                                });
    rebuild();
    update_title();
}

FormEditSession::~FormEditSession() = default;

void FormEditSession::show()
{
    window_->Show();
    // Beside the form, on the side the screen has room on, as designers lay them out.
    QWidget* form = overlay_->window();
    const QRect frame = form->frameGeometry();
    const QRect screen = form->screen()->availableGeometry();
    int left = frame.right() + 8;
    if (left + panel_->width() > screen.right()) {
        left = std::max(screen.left(), frame.left() - 8 - panel_->width());
    }
    panel_->move(left, frame.top());
    panel_->show();
    form->activateWindow();
    overlay_->setFocus();
}

void FormEditSession::to_form()
{
    QWidget* form = overlay_->window();
    form->raise();
    form->activateWindow();
    overlay_->setFocus();
}

void FormEditSession::rebuild()
{
    Node tree = editor_->form().tree();
    // What the build would reject is said in the panel (FormEditor::problem_of, binding_of);
    // the form shows as edited.
    auto window =
        std::make_unique<PreviewForm>(nullptr, make_preview_class(tree, out_, RootCheck::None));
    load_component(*window, tree, loadable_classes());
    const bool shown = window_ && window_->GetVisible();
    // The new form takes the input only from an old one that had it, so that a value typed
    // in the panel keeps the panel active.
    const bool active = overlay_ && overlay_->window()->isActiveWindow();
    QWidget* client = qt::widget_of(*window->native());
    client->installEventFilter(this);
    client->setAttribute(Qt::WA_ShowWithoutActivating, !active);
    auto* overlay = new SelectionOverlay(
        *client, *editor_,
        SelectionOverlay::Hooks{
            .edited = [this] { edited(); },
            .selection_changed = [this] { panel_->refresh(); },
            .save = [this] { save(); },
            .to_panel =
                [this] {
                    panel_->raise();
                    panel_->activateWindow();
                },
            .take_class_to_place = [this] { return panel_->take_class_to_place(); },
            .report = [this](const std::string& message) { panel_->report(message); },
        });
    overlay->show();
    // Shown before the old one goes, so that the screen is never without the form.
    if (shown) {
        window->Show();
        // The keys go to the overlay whenever the form's window is active, however it
        // became so (a window manager may activate the new window).
        overlay->setFocus();
    }
    window_ = std::move(window);
    overlay_ = overlay;
    shown_tree_ = std::move(tree);
    if (shown && active) {
        client->activateWindow();
    }
}

bool FormEditSession::follow_bounds(const Node& tree)
{
    if (without_bounds(tree) != without_bounds(shown_tree_)) {
        return false;
    }
    // The form's own, then each component's, found by name (names are unique).
    window_->SetBounds(integer_of(tree, "Left"), integer_of(tree, "Top"), integer_of(tree, "Width"),
                       integer_of(tree, "Height"));
    std::vector<const Node*> nodes;
    for (const Node& child : tree.children) {
        nodes.push_back(&child);
    }
    while (!nodes.empty()) {
        const Node& node = *nodes.back();
        nodes.pop_back();
        if (auto* control = dynamic_cast<TControl*>(window_->FindComponent(node.name))) {
            control->SetBounds(integer_of(node, "Left"), integer_of(node, "Top"),
                               integer_of(node, "Width"), integer_of(node, "Height"));
        }
        for (const Node& child : node.children) {
            nodes.push_back(&child);
        }
    }
    shown_tree_ = tree;
    return true;
}

void FormEditSession::edited()
{
    // Later, from the event loop: the edit may come from within the overlay's or the
    // panel's own event handler, and following it may replace the overlay and the panel's
    // rows.
    if (!follow_pending_) {
        follow_pending_ = true;
        QTimer::singleShot(0, this, [this] {
            follow_pending_ = false;
            follow_edits();
        });
    }
}

void FormEditSession::follow_edits()
{
    Node tree = editor_->form().tree();
    if (tree != shown_tree_ && !follow_bounds(tree)) {
        try {
            rebuild();
        } catch (const FormError& error) {
            // A value the check passes may still fail in a setter; the last form stays.
            panel_->report(error.detail());
        }
    }
    if (overlay_) {
        overlay_->update();
    }
    panel_->refresh();
    update_title();
}

void FormEditSession::save()
{
    std::ofstream file(path_, std::ios::binary | std::ios::trunc);
    file << editor_->form().text();
    file.close();
    if (!file) {
        panel_->report(path_ + ": cannot write the file");
        return;
    }
    editor_->mark_saved();
    file_text_ = editor_->form().text();
    panel_->report(path_ + ": saved");
    update_title();
}

void FormEditSession::file_changed()
{
    std::string text;
    std::unique_ptr<form_editing::FormEditor> replacement;
    try {
        text = read_text(path_);
        if (text == file_text_) {
            return;
        }
        replacement = make_editor(text, path_);
    } catch (const FormError& error) {
        panel_->report(tools::diagnostic(error));
        return;
    } catch (const tools::DescriptionFileError& error) {
        panel_->report(tools::diagnostic(error) + " (Ctrl+S writes the form as edited)");
        return;
    }
    file_text_ = text;
    if (editor_->modified()) {
        const auto answer = QMessageBox::question(
            panel_.get(), "formview",
            QString::fromStdString(path_ +
                                   " has changed on disk. Read it again, dropping the unsaved "
                                   "changes made here?"),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
        if (answer != QMessageBox::Yes) {
            return;
        }
    }
    // The new form first: a description that reads but does not load keeps the old one.
    std::swap(editor_, replacement);
    try {
        rebuild();
    } catch (const FormError& error) {
        std::swap(editor_, replacement);
        rebuild();
        panel_->report(tools::diagnostic(error));
        return;
    }
    panel_->set_editor(*editor_);
    panel_->report(path_ + ": read again");
    update_title();
}

bool FormEditSession::may_close()
{
    if (editor_->modified()) {
        const auto answer = QMessageBox::question(
            panel_.get(), "formview", QString::fromStdString("Save the changes to " + path_ + "?"),
            QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save);
        if (answer == QMessageBox::Cancel) {
            return false;
        }
        if (answer == QMessageBox::Save) {
            save();
            if (editor_->modified()) {
                return false;  // the save failed, and said so
            }
        }
    }
    finished_ = true;
    Application->native().wake();
    return true;
}

bool FormEditSession::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Close && overlay_ && watched == overlay_->parent()) {
        // The form's close goes no further than the question: the session ends both windows.
        event->ignore();
        may_close();
        return true;
    }
    return false;
}

void FormEditSession::update_title()
{
    panel_->setWindowTitle(
        QString::fromStdString((editor_->modified() ? "*" : "") + path_ + " - formview"));
}

int run_editor(const std::string& path, std::ostream& out)
{
    FormEditSession session(path, out);
    session.show();
    // Declared after the session, so that it stops before the session goes.
    FileWatcher watcher(path, [] { Application->native().wake(); });
    while (!session.finished()) {
        Application->native().run_until([&] { return session.finished() || watcher.has_change(); });
        // Lost events are read as a change: the file is read again either way.
        if (watcher.take_change() != FileWatcher::Change::none) {
            session.file_changed();
        }
    }
    return 0;
}

}  // namespace formview
