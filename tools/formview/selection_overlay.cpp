/*
 * Turns mouse and key events over a form into calls on the form editor, and paints the grid, the
 * selection outlines and the handles above the controls. A press decides what is grabbed and keeps
 * it in drag_, moves only update drag_offset_ for the preview, and the release makes the one
 * change to the components. Changes to the form go through edit(), which catches a refusal,
 * refreshes the selection and calls hooks_.edited; changes of selection alone call
 * describe_selection() and hooks_.selection_changed instead. Rectangles are worked out from the
 * components' properties whenever they are needed, so none is kept between events.
 */
#include "selection_overlay.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStringList>

#include "description/form_error.h"

namespace formview {

using form_editing::Edges;
using form_editing::EditedComponent;
using form_editing::Snap;

namespace {

constexpr int handle_size = 5;  // logical pixels: they scale with the rest at --scale N

// Alt places freely; anything else lands on the grid.
Snap snap_for(Qt::KeyboardModifiers modifiers)
{
    return modifiers & Qt::AltModifier ? Snap::Off : Snap::ToGrid;
}

}  // namespace

// The editor is held by reference and must outlive the overlay. No hook is called during
// construction.
SelectionOverlay::SelectionOverlay(QWidget& form_client, form_editing::FormEditor& editor,
                                   Hooks hooks)
    : QWidget(&form_client), editor_(editor), hooks_(std::move(hooks))
{
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, move events come only while a button is held, which is all a drag needs.
    setMouseTracking(false);
    setGeometry(form_client.rect());
    // Qt does not resize a child along with its parent outside a layout, so the overlay watches
    // the client's resize events and follows them in eventFilter().
    form_client.installEventFilter(this);
    raise();
    describe_selection();
}

bool SelectionOverlay::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parent() && event->type() == QEvent::Resize) {
        setGeometry(parentWidget()->rect());
    }
    // False lets the client go on to handle its own resize.
    return false;
}

QRect SelectionOverlay::rect_of(const EditedComponent& component) const
{
    // The root is the component without a parent. Its rectangle is one pixel short each way
    // because drawRect() with a one-pixel pen paints its right and bottom lines at left + width
    // and top + height, which would otherwise fall outside the widget.
    if (!component.parent) {
        return rect().adjusted(0, 0, -1, -1);
    }
    int left = 0;
    int top = 0;
    // Left and Top count from the parent, so they are summed up to the root, whose own position is
    // left out. A button at 8, 16 in a panel at 40, 24 comes out at 48, 40.
    for (const EditedComponent* c = &component; c->parent; c = c->parent) {
        left += static_cast<int>(c->integer("Left"));
        top += static_cast<int>(c->integer("Top"));
    }
    return QRect(left, top, static_cast<int>(component.integer("Width")),
                 static_cast<int>(component.integer("Height")));
}

// Goes down one level for each child that contains the point. A child is tried only once its
// parent has been hit, so a part of it lying outside the parent cannot be picked there.
EditedComponent& SelectionOverlay::component_at(QPoint point)
{
    EditedComponent* found = &editor_.root();
    for (bool deeper = true; deeper;) {
        deeper = false;
        // The last child is drawn on top, so it is looked at first.
        for (auto child = found->children.rbegin(); child != found->children.rend(); ++child) {
            if (rect_of(**child).contains(point)) {
                found = child->get();
                deeper = true;
                // The iterators belong to the children of the previous component, so the scan must
                // stop once found has changed.
                break;
            }
        }
    }
    return *found;
}

std::vector<SelectionOverlay::Handle> SelectionOverlay::handles_of(const QRect& r) const
{
    // With a size of 5 the half is 2, so a handle at x covers x - 2 to x + 2 and has x as its
    // middle pixel.
    const int half = handle_size / 2;
    auto at = [&](int x, int y, Edges edges) {
        return Handle{QRect(x - half, y - half, handle_size, handle_size), edges};
    };
    const int mid_x = r.left() + r.width() / 2;
    const int mid_y = r.top() + r.height() / 2;
    // One more than QRect::right(), to sit on the line drawRect() paints: left 10 and width 80
    // give 90, where right() would give 89.
    const int right = r.left() + r.width();
    const int bottom = r.top() + r.height();
    return {
        at(r.left(), r.top(), {.left = true, .top = true}),   at(mid_x, r.top(), {.top = true}),
        at(right, r.top(), {.top = true, .right = true}),     at(right, mid_y, {.right = true}),
        at(right, bottom, {.right = true, .bottom = true}),   at(mid_x, bottom, {.bottom = true}),
        at(r.left(), bottom, {.left = true, .bottom = true}), at(r.left(), mid_y, {.left = true}),
    };
}

void SelectionOverlay::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(QColor(0, 0, 0, 90));
    for (int x = 0; x < width(); x += form_editing::grid_size) {
        for (int y = 0; y < height(); y += form_editing::grid_size) {
            painter.drawPoint(x, y);
        }
    }
    const form_editing::Selection& selection = editor_.selection();
    if (selection.is_form()) {
        painter.setPen(QPen(palette().highlight().color(), 1, Qt::DashLine));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
        // The form gets an outline but no handles, matching mousePressEvent(), which looks for
        // none while the form is selected.
        return;
    }
    for (EditedComponent* c : selection.components()) {
        QRect r = rect_of(*c);
        // The components keep their old positions until the release, so the preview shifts only
        // the drawn rectangle. It follows the pointer exactly; the grid applies at the release.
        if (drag_ == Drag::Move) {
            r.translate(drag_offset_);
        }
        painter.setPen(QPen(palette().highlight().color(), 1, Qt::DashLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(r);
        // The first selected has filled handles: the others follow it.
        const bool first = c == &selection.primary();
        painter.setPen(Qt::black);
        painter.setBrush(first ? palette().highlight() : palette().base());
        for (const Handle& handle : handles_of(r)) {
            painter.drawRect(handle.square);
        }
    }
    // The new outline is drawn for the primary component alone, over its unchanged one. Each
    // setter moves one edge and leaves the opposite one in place.
    if (drag_ == Drag::Size) {
        painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        QRect r = rect_of(selection.primary());
        if (drag_edges_.left)
            r.setLeft(r.left() + drag_offset_.x());
        if (drag_edges_.right)
            r.setRight(r.right() + drag_offset_.x());
        if (drag_edges_.top)
            r.setTop(r.top() + drag_offset_.y());
        if (drag_edges_.bottom)
            r.setBottom(r.bottom() + drag_offset_.y());
        painter.drawRect(r);
    }
}

// The refresh and hooks_.edited run after a refusal too. Only FormError is caught; other
// exceptions pass through and skip both.
void SelectionOverlay::edit(const std::function<void()>& change)
{
    try {
        change();
    } catch (const platform::FormError& error) {
        hooks_.report(error.detail());
    }
    describe_selection();
    hooks_.edited();
}

void SelectionOverlay::describe_selection()
{
    QStringList names;
    QStringList classes;
    for (const EditedComponent* c : editor_.selection().components()) {
        names.push_back(QString::fromStdString(c->name));
        classes.push_back(QString::fromStdString(c->class_name));
    }
    const QString name = names.join(", ");
    const QString description =
        classes.join(", ") + (editor_.selection().is_form() ? ", the form itself," : "") +
        " selected in the form being edited. Arrows move, Shift+arrows size, Tab selects the "
        "next, Delete deletes, F6 goes to the panel";
    // Each setter tells assistive tools of the change (NameChanged, DescriptionChanged), so
    // that a screen reader says what is selected now.
    setAccessibleName(name);
    setAccessibleDescription(description);
    update();
}

void SelectionOverlay::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        return;
    }
    setFocus();
    const QPoint point = event->position().toPoint();
    // Asked before anything else, since a class waiting to be placed takes the whole click: it
    // starts no drag and selects nothing by position. The new component's parent is the root, so
    // the client coordinates serve as they are.
    if (const std::string to_place = hooks_.take_class_to_place(); !to_place.empty()) {
        edit([&] {
            editor_.add_component(to_place, editor_.root(), point.x(), point.y(),
                                  snap_for(event->modifiers()));
        });
        return;
    }
    drag_start_ = point;
    // A release leaves the last offset behind, and without the reset the next drag would be
    // painted with it until the first move.
    drag_offset_ = {};
    const form_editing::Selection& selection = editor_.selection();
    if (!selection.is_form()) {
        // Handles come before components because they stick out of the rectangle and may lie over
        // a neighbour. The test allows one pixel more on each side, so a 5-pixel square takes
        // clicks over 7.
        for (const Handle& handle : handles_of(rect_of(selection.primary()))) {
            if (handle.square.adjusted(-1, -1, 1, 1).contains(point)) {
                drag_ = Drag::Size;
                drag_edges_ = handle.edges;
                return;
            }
        }
    }
    EditedComponent& hit = component_at(point);
    if (event->modifiers() & Qt::ShiftModifier) {
        editor_.toggle_selected(hit);
    } else if (!selection.contains(hit)) {
        // A component already selected leaves the selection alone, so that pressing one of several
        // drags them all.
        editor_.select(hit);
    }
    // Asked after the toggle: a component that Shift has just deselected is not dragged, nor is
    // the form, which has no parent.
    drag_ = hit.parent && editor_.selection().contains(hit) ? Drag::Move : Drag::None;
    describe_selection();
    hooks_.selection_changed();
}

void SelectionOverlay::mouseMoveEvent(QMouseEvent* event)
{
    if (drag_ != Drag::None) {
        drag_offset_ = event->position().toPoint() - drag_start_;
        update();
    }
}

void SelectionOverlay::mouseReleaseEvent(QMouseEvent* event)
{
    const Drag drag = drag_;
    // Cleared before the edit, so that a repaint does not add the offset to components that have
    // already moved.
    drag_ = Drag::None;
    drag_offset_ = event->position().toPoint() - drag_start_;
    // A click that the hand moved a little is a click, not a move onto the grid.
    if (drag == Drag::None || drag_offset_.manhattanLength() < QApplication::startDragDistance()) {
        update();
        return;
    }
    const Snap snap = snap_for(event->modifiers());
    // One drag, one step.
    if (drag == Drag::Move) {
        edit([&] { editor_.move_selection(drag_offset_.x(), drag_offset_.y(), snap); });
    } else {
        edit([&] {
            editor_.resize_selection(drag_edges_, drag_offset_.x(), drag_offset_.y(), snap);
        });
    }
}

bool SelectionOverlay::event(QEvent* event)
{
    // Handled here because QWidget::event() would use Tab to move the focus before keyPressEvent()
    // saw it.
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            const bool backward =
                key->key() == Qt::Key_Backtab || (key->modifiers() & Qt::ShiftModifier);
            editor_.select_next(backward ? form_editing::TabDirection::Backward
                                         : form_editing::TabDirection::Forward);
            describe_selection();
            hooks_.selection_changed();
            return true;
        }
    }
    return QWidget::event(event);
}

void SelectionOverlay::keyPressEvent(QKeyEvent* event)
{
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    const bool control = event->modifiers() & Qt::ControlModifier;
    int dx = 0;
    int dy = 0;
    switch (event->key()) {
        case Qt::Key_Left:
            dx = -1;
            break;
        case Qt::Key_Right:
            dx = 1;
            break;
        case Qt::Key_Up:
            dy = -1;
            break;
        case Qt::Key_Down:
            dy = 1;
            break;
        case Qt::Key_F6:
            hooks_.to_panel();
            return;
        case Qt::Key_Escape:
            editor_.select_form();
            describe_selection();
            hooks_.selection_changed();
            return;
        case Qt::Key_Delete:
            edit([&] {
                // Every bound component deleted is said, one line each.
                std::string warnings;
                for (const std::string& warning : editor_.delete_selection()) {
                    warnings += (warnings.empty() ? "" : "\n") + warning;
                }
                // Called with an empty text when there is nothing to warn of. If the deletion
                // throws, this is skipped and edit() reports the refusal instead.
                hooks_.report(warnings);
            });
            return;
        case Qt::Key_Z:
            if (control) {
                // Ctrl+Shift+Z redoes, as Ctrl+Y does.
                edit([&] { shift ? editor_.redo() : editor_.undo(); });
                return;
            }
            break;
        case Qt::Key_Y:
            if (control) {
                edit([&] { editor_.redo(); });
                return;
            }
            break;
        case Qt::Key_S:
            if (control) {
                hooks_.save();
                return;
            }
            break;
        default:
            break;
    }
    // Keys not used here, including Z, Y and S without Ctrl, go to the base class, which ignores
    // them so that they pass on to the parent.
    if (dx == 0 && dy == 0) {
        QWidget::keyPressEvent(event);
        return;
    }
    if (shift) {
        // Arrows work in single pixels, hence no snapping. The left and top edges stay put:
        // Shift+Left gives dx = -1 and draws the right edge in by one.
        edit([&] { editor_.resize_selection({.right = true, .bottom = true}, dx, dy, Snap::Off); });
    } else {
        edit([&] { editor_.move_selection(dx, dy, Snap::Off); });
    }
}

}  // namespace formview
