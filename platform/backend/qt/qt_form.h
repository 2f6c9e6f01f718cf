#pragma once

#include <QMargins>
#include <QWidget>
#include <optional>

#include <xcb/xcb.h>

#include "controls/native_form.h"
#include "qt_frame_extents.h"
#include "qt_widget_events.h"
#include "qt_window.h"

namespace platform::qt {

// A form's widget. It keeps the frame its client area was computed with, so that the outer
// rectangle is the client area plus that frame, and whenever the frame turns out different,
// it computes the client area again for the same outer rectangle. Before it is first shown,
// it learns the frame it will get (from a form already framed, or by asking the window
// manager), so that the client area is right from the start and the window is configured
// and painted once; without an answer the frame counts as nothing until it arrives. While
// the form is hidden its frame is the window manager's business (it takes the frame away
// and puts it back as the form shows again), so the form is not refitted to it then.
class FormWidget final : public QWidget,
                         public BackendWidget,
                         public WidgetEvents<NativeFormEvents> {
public:
    static constexpr QPalette::ColorRole text_role = QPalette::WindowText;

    explicit FormWidget(NativeFormEvents& events);

    void show_text(const QString& text) { setWindowTitle(text); }
    QString shown_text() const { return windowTitle(); }

    // The window manager frames every form alike, so only a form made while none is shown
    // asks it, once it knows where it is to be; asking makes the window.
    void ask_for_frame();

    void set_outer(const NativeRect& outer);
    // Where the window is now, the user may have moved it: the client area plus the frame
    // it was fitted for.
    NativeRect outer() const { return to_native(geometry().marginsAdded(fitted_)); }

    void show_fitted();

    // Whether the show being handled made the form's window: X stacks a new window above
    // its siblings, so it needs no raise. Holds until the event loop turns again.
    bool made_on_top() const { return made_on_top_; }

    // On X11 only the window manager is told that the form is a modal dialog of `owner`
    // (none when 0): WM_TRANSIENT_FOR, the dialog window type and the modal state, so that
    // it keeps the form above its owner and gives it the focus whenever the owner is
    // clicked. Qt's own transient parents and modality change how Qt activates windows, and
    // the controls already keep input from the owner. Called while the form is hidden; the
    // type and state are written as it is next shown, before it is mapped, as the window
    // manager reads them as it maps a window. Qt deletes WM_TRANSIENT_FOR whenever it maps
    // a window that is not a dialog, so that is written after each show; the window manager
    // takes it in as a change of the mapped window. Qt keeps the states it finds on a window
    // it maps.
    void set_modal_for(xcb_window_t owner);

    // Whether the form is shown as a modal dialog of another window; assistive tools are
    // told at once.
    bool is_modal_dialog() const { return modal_dialog_; }
    void set_modal_dialog(bool modal);

protected:
    bool event(QEvent* event) override;
    // The frame's close button and Alt+F4 only ask; the control decides.
    void closeEvent(QCloseEvent* event) override;
    // The frame can arrive without moving the client area (the window manager puts it around
    // a client placed with static gravity), so no Move event need follow. Its traces in the
    // X event stream are watched instead; Qt sees them after this, so the check waits until
    // Qt has taken them in.
    bool nativeEvent(const QByteArray& type, void* message, qintptr* result) override;

private:
    // The frame of a form shown before, once it has learnt it: none at all where no window
    // manager runs.
    std::optional<QMargins> frame_of_a_shown_form() const;
    // Qt reports no frame until the window manager has framed the window; the frame known
    // before the first show stands for it until then, and Qt's from the first it reports.
    QMargins frame_margins();
    // The client area of `outer` within the frame fitted to.
    void fit(const NativeRect& outer);
    void check_frame();
    void check_frame_soon();

    QMargins fitted_;  // the frame the client area was last computed with
    // The outer rectangle the program last gave, until a frame is fitted around it.
    std::optional<NativeRect> placed_;
    std::optional<FrameExtentsRequest> frame_request_;
    std::optional<QMargins> announced_;  // the frame known before the first show
    bool frame_asked_ = false;
    bool check_pending_ = false;
    bool made_on_top_ = false;
    xcb_window_t transient_for_ = 0;     // the owner's window, none when 0
    bool dialog_state_pending_ = false;  // the type and state are to be written at the show
    bool modal_dialog_ = false;
};

// A form: a plain top-level QWidget, whose bounds are its outer rectangle (see FormWidget).
class QtForm final : public QtWindow<NativeForm, FormWidget> {
public:
    QtForm(const NativeFormState& state, NativeFormEvents& events);

    void set_bounds(const NativeRect& bounds) override;
    NativeRect bounds() const override;
    void set_visible(bool visible) override;

    NativeSize client_size() const override;
    void set_color(NativeColor color) override;
    void activate() override;
    bool is_active() const override;
    void set_modal_owner(NativeForm* owner) override;
};

}  // namespace platform::qt
