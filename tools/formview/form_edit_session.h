#pragma once

#include <QObject>
#include <QPointer>
#include <iosfwd>
#include <memory>
#include <string>

#include "controls/form.h"
#include "description/tree.h"
#include "editor_panel.h"
#include "form_editor.h"
#include "selection_overlay.h"

namespace formview {

// formview --edit: a description file edited in place. The form is a live window of its own,
// made from the description as edited, with a SelectionOverlay over it; the EditorPanel is
// a second window. Ctrl+S writes the file with only what changed replaced; the panel's title
// marks unsaved changes; closing either window with unsaved changes asks whether to save. A
// change made to the file by another program is read in at once when there are no unsaved
// changes, and after asking when there are. Needs the application object.
class FormEditSession : public QObject {
public:
    // Reads the file; throws tools::DescriptionFileError or platform::FormError when it does
    // not give a form. Handlers print on `out` as the preview's do, though clicks on the
    // form select rather than reach them.
    FormEditSession(std::string path, std::ostream& out);
    ~FormEditSession() override;

    void show();
    // True once the user has closed the session.
    bool finished() const { return finished_; }
    // The file has changed on disk: read it again, as said above. A save of the session's
    // own changes nothing; a file that is gone or does not give a form leaves the form as it
    // is and says why in the panel.
    void file_changed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;  // the form's close

private:
    // After an edit: the live form follows the description, the panel the selection, once
    // control is back in the event loop.
    void edited();
    void follow_edits();
    // Makes the live form again from the description as edited.
    void rebuild();
    // Applies a change of place and size alone to the live form's controls; false when the
    // description changed otherwise too.
    bool follow_bounds(const platform::Node& tree);
    void save();
    // F6 in the panel: the form's window and its overlay take the keys.
    void to_form();
    // Asks, when there are unsaved changes, whether to save them; false to stay.
    bool may_close();
    void update_title();

    std::string path_;
    std::ostream& out_;
    std::unique_ptr<form_editing::FormEditor> editor_;
    std::string file_text_;  // what the file held when last read or written
    std::unique_ptr<platform::TForm> window_;
    platform::Node shown_tree_;  // what window_ was made from, bounds as it shows them
    QPointer<SelectionOverlay> overlay_;
    std::unique_ptr<EditorPanel> panel_;
    bool finished_ = false;
    bool follow_pending_ = false;
};

}  // namespace formview
