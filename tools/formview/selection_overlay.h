#pragma once

#include <QPoint>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "form_editor.h"

namespace formview {

// A transparent widget over the whole client area of the form being edited: it takes every
// click and key meant for the form's controls, so that none reaches their handlers, and turns
// them into edits. It draws the grid, the selection and its handles. For assistive tools
// its accessible name is the selected components' names and its description their classes,
// both announced as they change. Its parent, the form's client widget, owns it.
class SelectionOverlay : public QWidget {
public:
    struct Hooks {
        std::function<void()> edited;             // after a change to the form
        std::function<void()> selection_changed;  // after a change of selection alone
        std::function<void()> save;               // Ctrl+S
        std::function<void()> to_panel;           // F6: the panel's window takes the keys
        // The class the palette has picked to be placed by the next click; empty for none.
        // Taking it disarms the palette.
        std::function<std::string()> take_class_to_place;
        // What the edit refused, or warns of.
        std::function<void(const std::string&)> report;
    };

    SelectionOverlay(QWidget& form_client, form_editing::FormEditor& editor, Hooks hooks);

protected:
    bool event(QEvent* event) override;  // Tab and Shift+Tab, before focus moves on
    bool eventFilter(QObject* watched, QEvent* event) override;  // the form's size
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    enum class Drag { None, Move, Size };

    // The component's rectangle in the client area; the form's is the whole of it.
    QRect rect_of(const form_editing::EditedComponent& component) const;
    // The innermost component at `point`, the form when no other is there.
    form_editing::EditedComponent& component_at(QPoint point);
    // The handles of a rectangle: eight squares on its corners and edges' middles, and the
    // edges each one moves.
    struct Handle {
        QRect square;
        form_editing::Edges edges;
    };
    std::vector<Handle> handles_of(const QRect& rect) const;
    // Runs an edit, reporting a refusal, then tells the session.
    void edit(const std::function<void()>& change);
    // Shows the selection as it is now, and tells assistive tools.
    void describe_selection();

    form_editing::FormEditor& editor_;
    Hooks hooks_;
    Drag drag_ = Drag::None;
    form_editing::Edges drag_edges_;
    QPoint drag_start_;
    QPoint drag_offset_;
};

}  // namespace formview
