// The Qt backend's windows, driven through NativeWindow and checked on the widgets behind it.
// Input goes in through the QWindow, as the window system would deliver it.
#include "platform/backend/qt/qt_native_window.h"

#include <QAccessible>
#include <QApplication>
#include <QFontInfo>
#include <QGlyphRun>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTextLayout>
#include <QWindow>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "platform/controls/native_application.h"
#include "platform/rtl/exception.h"

namespace platform {
namespace {

using Kind = NativeWindow::Kind;

// 標籤一測試 in Big5.
AnsiString big5_caption()
{
    return AnsiString("\xBC\xD0\xC5\xD2\xA4\x40\xB4\xFA\xB8\xD5", 10, CP_Big5);
}

struct RecordingEvents final : NativeWindowEvents {
    int clicks = 0;
    int close_requests = 0;
    int frame_changes = 0;
    void native_clicked() override { ++clicks; }
    void native_close_requested() override { ++close_requests; }
    void native_frame_changed() override { ++frame_changes; }
};

class QtNativeWindowTest : public testing::Test {
protected:
    std::unique_ptr<NativeApplication> app_ = NativeApplication::create("gui_tests");
    RecordingEvents form_events_;
    std::unique_ptr<NativeWindow> form_ =
        NativeWindow::create(Kind::TopLevel, nullptr, form_events_);

    QWidget* form_widget() const { return qt::widget_of(*form_); }
    QWindow* form_window() const { return form_widget()->windowHandle(); }

    // Shows the form as the active window, the state the user finds it in.
    void show_form()
    {
        form_->set_bounds({100, 100, 400, 300});
        form_->set_visible(true);
        form_->set_focus();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form_widget()));
    }

    std::unique_ptr<NativeWindow> add(Kind kind, const NativeRect& bounds, RecordingEvents& events)
    {
        std::unique_ptr<NativeWindow> window = NativeWindow::create(kind, form_.get(), events);
        window->set_bounds(bounds);
        window->set_visible(true);
        return window;
    }

    void click(const NativeWindow& window)
    {
        const QWidget* widget = qt::widget_of(window);
        const QPoint centre = widget->mapTo(form_widget(), widget->rect().center());
        QTest::mouseClick(form_window(), Qt::LeftButton, Qt::NoModifier, centre);
        QCoreApplication::processEvents();
    }

    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(form_window(), key, modifiers);
        QCoreApplication::processEvents();
    }
};

TEST_F(QtNativeWindowTest, BigFiveTextShowsAsItsFiveCharacters)
{
    struct Case {
        const char* name;
        Kind kind;
    };
    const Case cases[] = {
        {"form title", Kind::TopLevel}, {"button", Kind::Button}, {"label", Kind::Label}};
    RecordingEvents events;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<NativeWindow> window =
            NativeWindow::create(c.kind, c.kind == Kind::TopLevel ? nullptr : form_.get(), events);
        window->set_text(big5_caption());
        EXPECT_EQ(window->text_utf8(), "標籤一測試");
    }
}

TEST_F(QtNativeWindowTest, ButtonClicksOnceForEachMouseClickSpaceOrEnter)
{
    show_form();
    RecordingEvents ok_events;
    RecordingEvents other_events;
    std::unique_ptr<NativeWindow> ok = add(Kind::Button, {10, 10, 100, 30}, ok_events);
    std::unique_ptr<NativeWindow> other = add(Kind::Button, {10, 50, 100, 30}, other_events);
    ok->set_text(AnsiString("OK"));

    struct Case {
        const char* name;
        std::function<void()> act;
    };
    const Case cases[] = {
        {"mouse click", [&] { click(*ok); }},
        {"space", [&] { press(Qt::Key_Space); }},
        {"return", [&] { press(Qt::Key_Return); }},
        {"keypad enter", [&] { press(Qt::Key_Enter, Qt::KeypadModifier); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ok->set_focus();
        ASSERT_TRUE(ok->has_focus());
        ok_events.clicks = 0;
        c.act();
        EXPECT_EQ(ok_events.clicks, 1);
        EXPECT_EQ(other_events.clicks, 0);
    }
}

// What a screen reader is told: the role, the name it reads out, and a modal dialog's state.
TEST_F(QtNativeWindowTest, AssistiveToolsSeeAFrameAModalDialogAButtonAndALabel)
{
    RecordingEvents events;
    std::unique_ptr<NativeWindow> owner = NativeWindow::create(Kind::TopLevel, nullptr, events);
    std::unique_ptr<NativeWindow> button = add(Kind::Button, {10, 10, 100, 30}, events);
    std::unique_ptr<NativeWindow> label = add(Kind::Label, {10, 50, 100, 20}, events);
    form_->set_text(AnsiString("Form2"));
    button->set_text(AnsiString("Button1"));
    label->set_text(big5_caption());

    auto accessible = [](const NativeWindow& window) {
        return QAccessible::queryAccessibleInterface(qt::widget_of(window));
    };
    auto name = [&](const NativeWindow& window) {
        return accessible(window)->text(QAccessible::Name).toStdString();
    };
    QAccessibleInterface* form = accessible(*form_);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->role(), QAccessible::Window);
    EXPECT_FALSE(form->state().modal);
    EXPECT_EQ(name(*form_), "Form2");
    EXPECT_EQ(accessible(*owner)->role(), QAccessible::Window);
    EXPECT_EQ(accessible(*button)->role(), QAccessible::Button);
    EXPECT_EQ(name(*button), "Button1");
    EXPECT_EQ(accessible(*label)->role(), QAccessible::StaticText);
    EXPECT_EQ(name(*label), "標籤一測試");

    form_->set_modal_owner(owner.get());
    EXPECT_EQ(form->role(), QAccessible::Dialog);
    EXPECT_TRUE(form->state().modal);
    EXPECT_EQ(accessible(*owner)->role(), QAccessible::Window);
    form_->set_modal_owner(nullptr);
    EXPECT_EQ(form->role(), QAccessible::Window);
    EXPECT_FALSE(form->state().modal);
}

TEST_F(QtNativeWindowTest, LabelTakesNoFocusAndLetsClicksThrough)
{
    show_form();
    RecordingEvents first_events;
    RecordingEvents label_events;
    RecordingEvents second_events;
    std::unique_ptr<NativeWindow> first = add(Kind::Button, {10, 10, 100, 30}, first_events);
    std::unique_ptr<NativeWindow> label = add(Kind::Label, {10, 50, 100, 20}, label_events);
    std::unique_ptr<NativeWindow> second = add(Kind::Button, {10, 80, 100, 30}, second_events);
    label->set_tab_stop(true);
    label->set_tab_order_after(first.get());
    second->set_tab_order_after(label.get());

    first->set_focus();
    press(Qt::Key_Tab);
    EXPECT_TRUE(second->has_focus());
    press(Qt::Key_Tab);
    EXPECT_TRUE(first->has_focus());
    label->set_focus();
    EXPECT_FALSE(label->has_focus());
    EXPECT_TRUE(first->has_focus());

    // A label over a button (created later, so above it) does not catch the click.
    RecordingEvents covered_events;
    std::unique_ptr<NativeWindow> covered = add(Kind::Button, {150, 10, 100, 30}, covered_events);
    std::unique_ptr<NativeWindow> over = add(Kind::Label, {150, 10, 100, 30}, label_events);
    over->set_text(AnsiString("over"));
    click(*over);
    EXPECT_EQ(covered_events.clicks, 1);
    EXPECT_FALSE(over->has_focus());
}

TEST_F(QtNativeWindowTest, DisabledFormIgnoresInputUntilEnabledAgain)
{
    show_form();
    RecordingEvents events;
    std::unique_ptr<NativeWindow> button = add(Kind::Button, {10, 10, 100, 30}, events);
    button->set_focus();

    form_->set_enabled(false);
    click(*button);
    press(Qt::Key_Space);
    press(Qt::Key_Return);
    form_window()->close();
    QCoreApplication::processEvents();
    EXPECT_EQ(events.clicks, 0);
    EXPECT_EQ(form_events_.close_requests, 0);

    form_->set_enabled(true);
    click(*button);
    EXPECT_EQ(events.clicks, 1);
}

// What a modal display does to the forms behind it: disable them, show itself, hide itself,
// enable them and activate the one that was active. The control that had the focus there
// has it again.
TEST_F(QtNativeWindowTest, FormDisabledBehindAnotherGivesTheFocusBackToItsControl)
{
    show_form();
    RecordingEvents events;
    std::unique_ptr<NativeWindow> first = add(Kind::Button, {10, 10, 100, 30}, events);
    std::unique_ptr<NativeWindow> second = add(Kind::Button, {10, 50, 100, 30}, events);
    second->set_focus();
    ASSERT_TRUE(second->has_focus());

    form_->set_enabled(false);
    EXPECT_FALSE(second->has_focus());
    RecordingEvents dialog_events;
    std::unique_ptr<NativeWindow> dialog =
        NativeWindow::create(Kind::TopLevel, nullptr, dialog_events);
    dialog->set_bounds({200, 200, 200, 100});
    dialog->set_visible(true);
    dialog->set_focus();
    ASSERT_TRUE(QTest::qWaitForWindowActive(qt::widget_of(*dialog)));
    dialog->set_visible(false);
    form_->set_enabled(true);
    form_->set_focus();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form_widget()));
    EXPECT_TRUE(second->has_focus());
    EXPECT_FALSE(first->has_focus());
}

TEST_F(QtNativeWindowTest, CloseButtonAsksTheControlAndLeavesTheWindowOpen)
{
    show_form();
    EXPECT_FALSE(form_window()->close());
    QCoreApplication::processEvents();
    EXPECT_EQ(form_events_.close_requests, 1);
    EXPECT_TRUE(form_->is_visible());
    EXPECT_TRUE(form_widget()->isVisible());
}

// Bounds are the outer rectangle. Whatever frame the platform puts around the window (the
// offscreen platform draws none or a thin one, a window manager its own), the outer
// rectangle ends up where it was asked to be and the client area is what is left inside.
TEST_F(QtNativeWindowTest, OuterRectangleStaysPutOnceTheFrameIsKnown)
{
    const NativeRect outer{280, 436, 336, 215};
    form_->set_bounds(outer);
    EXPECT_EQ(form_->bounds(), outer);
    form_->set_visible(true);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form_widget()));
    // A window manager frames the window a little after it appears; a platform without
    // frames never reports one.
    const bool frame_reported =
        QTest::qWaitFor([&] { return form_events_.frame_changes > 0; }, 2000);

    const QMargins frame = form_window()->frameMargins();
    EXPECT_EQ(frame_reported, !frame.isNull());
    EXPECT_EQ(form_widget()->frameGeometry(), QRect(280, 436, 336, 215));
    EXPECT_EQ(form_->bounds(), outer);
    EXPECT_EQ(form_->client_rect(), (NativeRect{0, 0, 336 - frame.left() - frame.right(),
                                                215 - frame.top() - frame.bottom()}));

    // Moving it later keeps the frame outside too.
    const NativeRect moved{50, 60, 300, 200};
    form_->set_bounds(moved);
    EXPECT_EQ(form_->bounds(), moved);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return form_widget()->frameGeometry() == QRect(50, 60, 300, 200); }, 2000))
        << form_widget()->frameGeometry().x() << "," << form_widget()->frameGeometry().y();
    EXPECT_EQ(form_->bounds(), moved);
}

TEST_F(QtNativeWindowTest, FormMovedByTheUserIsReportedThereAndReturnsThereWhenShownAgain)
{
    form_->set_bounds({280, 436, 336, 215});
    form_->set_visible(true);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form_widget()));
    static_cast<void>(QTest::qWaitFor([&] { return form_events_.frame_changes > 0; }, 2000));

    // Not through set_bounds: as the window manager would after a drag.
    form_window()->setFramePosition(QPoint(120, 130));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return form_widget()->frameGeometry().topLeft() == QPoint(120, 130); }, 2000));
    EXPECT_EQ(form_->bounds(), (NativeRect{120, 130, 336, 215}));

    // A window manager takes its frame away from a hidden window and puts it back when the
    // window is shown; the backend must not refit to where the form was first put then.
    const int frame_changes = form_events_.frame_changes;
    form_->set_visible(false);
    EXPECT_EQ(form_->bounds(), (NativeRect{120, 130, 336, 215}));
    static_cast<void>(
        QTest::qWaitFor([&] { return form_events_.frame_changes > frame_changes; }, 500));
    form_->set_visible(true);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form_widget()));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return form_widget()->frameGeometry() == QRect(120, 130, 336, 215); }, 2000));
    EXPECT_EQ(form_->bounds(), (NativeRect{120, 130, 336, 215}));
}

TEST_F(QtNativeWindowTest, FontsKeepTheirPixelHeightAndStyleAndMissingFacesBecomeSansSerif)
{
    RecordingEvents events;
    std::unique_ptr<NativeWindow> label = NativeWindow::create(Kind::Label, form_.get(), events);
    std::unique_ptr<NativeWindow> button = NativeWindow::create(Kind::Button, form_.get(), events);
    const QString sans_serif = QFontInfo(QFont(QStringList{QStringLiteral("sans-serif")})).family();

    struct Case {
        const char* name;
        NativeFont font;
        QString family;
        QColor color;
    };
    const Case cases[] = {
        {"missing face",
         {"MS Sans Serif", 11, false, false, false, false, 0},
         sans_serif,
         Qt::black},
        {"installed face",
         {"DejaVu Serif", 16, false, false, false, false, 0x000000FF},
         QStringLiteral("DejaVu Serif"),
         QColor(0xFF, 0, 0)},
        {"bold italic",
         {"DejaVu Sans", 13, true, true, false, false, 0x00FF0000},
         QStringLiteral("DejaVu Sans"),
         QColor(0, 0, 0xFF)},
        {"underline strike-out",
         {"", 20, false, false, true, true, 0x00204080},
         sans_serif,
         QColor(0x80, 0x40, 0x20)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (NativeWindow* window : {label.get(), button.get()}) {
            window->set_font(c.font);
            const QWidget* widget = qt::widget_of(*window);
            const QFontInfo info(widget->font());
            EXPECT_EQ(info.family(), c.family);
            EXPECT_EQ(info.pixelSize(), c.font.pixel_height);
            EXPECT_EQ(info.bold(), c.font.bold);
            EXPECT_EQ(info.italic(), c.font.italic);
            EXPECT_EQ(info.underline(), c.font.underline);
            EXPECT_EQ(info.strikeOut(), c.font.strike_out);
            const QPalette::ColorRole text_role =
                window == button.get() ? QPalette::ButtonText : QPalette::WindowText;
            EXPECT_EQ(widget->palette().color(text_role), c.color);
        }
    }
}

TEST_F(QtNativeWindowTest, ChineseTheFaceLacksIsDrawnFromAFaceThatHasIt)
{
    RecordingEvents events;
    std::unique_ptr<NativeWindow> label = NativeWindow::create(Kind::Label, form_.get(), events);
    label->set_font({"MS Sans Serif", 13});
    label->set_text(big5_caption());

    const QLabel* widget = static_cast<const QLabel*>(qt::widget_of(*label));
    QTextLayout layout(widget->text(), widget->font());
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    int glyphs = 0;
    for (const QGlyphRun& run : layout.glyphRuns()) {
        for (quint32 glyph : run.glyphIndexes()) {
            ++glyphs;
            EXPECT_NE(glyph, 0u) << "no glyph in " << run.rawFont().familyName().toStdString();
        }
    }
    EXPECT_EQ(glyphs, 5);
}

TEST_F(QtNativeWindowTest, FormColourFillsTheFormAndShowsThroughLabels)
{
    form_->set_color(0x00336699);
    form_->set_bounds({100, 100, 200, 100});
    RecordingEvents events;
    std::unique_ptr<NativeWindow> label = add(Kind::Label, {10, 10, 150, 40}, events);
    label->set_font({"DejaVu Sans", 12, false, false, false, false, 0x00FFFFFF});
    label->set_text(AnsiString("x"));
    form_->set_visible(true);

    const QImage image = form_widget()->grab().toImage();
    const QColor form_colour(0x99, 0x66, 0x33);
    EXPECT_EQ(image.pixelColor(5, 5), form_colour);
    EXPECT_EQ(image.pixelColor(150, 45), form_colour);  // inside the label, right of its text
    bool text_drawn = false;
    for (int y = 10; y < 30; ++y) {
        for (int x = 10; x < 20; ++x) {
            text_drawn = text_drawn || image.pixelColor(x, y) != form_colour;
        }
    }
    EXPECT_TRUE(text_drawn);
}

// The style caches what it draws under the palette's cache key: windows in the colours every
// widget has by default must keep the shared palette, or each new window adds pictures to
// the cache that are never drawn again.
TEST_F(QtNativeWindowTest, WindowsInTheDefaultColoursShareThePaletteOfUncolouredWidgets)
{
    const NativeColor face = app_->system_color(15);
    const NativeColor button_text = app_->system_color(18);
    QPushButton plain;
    std::vector<std::unique_ptr<NativeWindow>> windows;
    RecordingEvents events;
    for (int i = 0; i < 2; ++i) {
        windows.push_back(NativeWindow::create(Kind::TopLevel, nullptr, events));
        windows.back()->set_color(face);
        windows.push_back(
            NativeWindow::create(Kind::Button, windows[windows.size() - 1].get(), events));
        windows.back()->set_color(face);
        windows.back()->set_font({"DejaVu Sans", 11, false, false, false, false, button_text});
    }
    EXPECT_EQ(qt::widget_of(*windows[1])->palette().cacheKey(), plain.palette().cacheKey());
    EXPECT_EQ(qt::widget_of(*windows[3])->palette().cacheKey(), plain.palette().cacheKey());
    EXPECT_FALSE(qt::widget_of(*windows[0])->testAttribute(Qt::WA_SetPalette));
}

// A control asked for a colour it inherits keeps it when its form's colour changes later.
TEST_F(QtNativeWindowTest, ColourAskedForStaysWhenTheFormsColourChanges)
{
    const NativeColor window_text = app_->system_color(8);
    RecordingEvents events;
    std::unique_ptr<NativeWindow> label = add(Kind::Label, {10, 10, 150, 40}, events);
    label->set_font({"DejaVu Sans", 12, false, false, false, false, window_text});
    form_->set_font({"DejaVu Sans", 12, false, false, false, false, 0x000000FF});
    form_->set_color(0x00336699);

    EXPECT_EQ(form_widget()->palette().color(QPalette::WindowText), QColor(0xFF, 0, 0));
    EXPECT_EQ(form_widget()->palette().color(QPalette::Window), QColor(0x99, 0x66, 0x33));
    const QColor asked(static_cast<int>(window_text & 0xFF),
                       static_cast<int>((window_text >> 8) & 0xFF),
                       static_cast<int>((window_text >> 16) & 0xFF));
    EXPECT_EQ(qt::widget_of(*label)->palette().color(QPalette::WindowText), asked);
}

// A control asked for its form's font inherits it rather than holding a copy, and keeps
// what it was asked for when the form's font changes later, whether that was the form's
// font at the time or a font of its own.
TEST_F(QtNativeWindowTest, FontAskedForStaysWhenTheFormsFontChanges)
{
    const NativeFont form_font{"DejaVu Sans", 12};
    const NativeFont own_font{"DejaVu Serif", 16, true};
    RecordingEvents events;
    std::unique_ptr<NativeWindow> same = add(Kind::Button, {10, 10, 75, 25}, events);
    std::unique_ptr<NativeWindow> own = add(Kind::Label, {10, 40, 150, 40}, events);
    form_->set_font(form_font);
    same->set_font(form_font);
    own->set_font(own_font);
    EXPECT_FALSE(qt::widget_of(*same)->testAttribute(Qt::WA_SetFont));
    EXPECT_TRUE(qt::widget_of(*own)->testAttribute(Qt::WA_SetFont));

    form_->set_font({"DejaVu Serif", 20});
    EXPECT_EQ(QFontInfo(qt::widget_of(*same)->font()).family(), QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(QFontInfo(qt::widget_of(*same)->font()).pixelSize(), 12);
    EXPECT_EQ(QFontInfo(qt::widget_of(*own)->font()).pixelSize(), 16);
    EXPECT_TRUE(QFontInfo(qt::widget_of(*own)->font()).bold());

    // Asked for the form's font again, the label gives up its own and follows the form.
    own->set_font({"DejaVu Serif", 20});
    EXPECT_FALSE(qt::widget_of(*own)->testAttribute(Qt::WA_SetFont));
    EXPECT_FALSE(QFontInfo(qt::widget_of(*own)->font()).bold());
}

TEST_F(QtNativeWindowTest, TabFollowsTheOrderSetAndSkipsWindowsThatAreNoStop)
{
    show_form();
    RecordingEvents events;
    std::unique_ptr<NativeWindow> a = add(Kind::Button, {10, 10, 100, 30}, events);
    std::unique_ptr<NativeWindow> b = add(Kind::Button, {10, 50, 100, 30}, events);
    std::unique_ptr<NativeWindow> c = add(Kind::Button, {10, 90, 100, 30}, events);
    c->set_tab_order_after(nullptr);
    a->set_tab_order_after(c.get());
    b->set_tab_order_after(a.get());

    c->set_focus();
    press(Qt::Key_Tab);
    EXPECT_TRUE(a->has_focus());
    press(Qt::Key_Tab);
    EXPECT_TRUE(b->has_focus());
    press(Qt::Key_Tab);
    EXPECT_TRUE(c->has_focus());

    a->set_tab_stop(false);
    press(Qt::Key_Tab);
    EXPECT_TRUE(b->has_focus());
    // Out of the tab order, but a click still focuses it.
    click(*a);
    EXPECT_TRUE(a->has_focus());
}

TEST_F(QtNativeWindowTest, DestroyingAWindowDeletesItsWidgetOnceWhateverTheOrder)
{
    RecordingEvents events;
    std::unique_ptr<NativeWindow> button = NativeWindow::create(Kind::Button, form_.get(), events);
    std::unique_ptr<NativeWindow> label = NativeWindow::create(Kind::Label, form_.get(), events);
    const QPointer<QWidget> form_widget = qt::widget_of(*form_);
    const QPointer<QWidget> button_widget = qt::widget_of(*button);
    const QPointer<QWidget> label_widget = qt::widget_of(*label);

    label.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(label_widget.isNull());
    EXPECT_FALSE(button_widget.isNull());

    // The form before its button: Qt deletes the button's widget along with the form's.
    form_.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(form_widget.isNull());
    EXPECT_TRUE(button_widget.isNull());
    EXPECT_EQ(qt::widget_of(*button), nullptr);
    button->set_text(AnsiString("gone"));
    button->set_visible(true);
    EXPECT_EQ(button->text_utf8(), "");
    EXPECT_FALSE(button->is_visible());
    button.reset();  // nothing left to delete
}

// The screen a form and its controls are on follows where the form was put last, before it
// is first shown and after. (The GUI tests' platform has a second screen to the right of the
// primary one.)
TEST_F(QtNativeWindowTest, FormIsOnTheScreenItWasPutOn)
{
    RecordingEvents events;
    form_->set_bounds({1400, 100, 300, 200});
    std::unique_ptr<NativeWindow> button = add(Kind::Button, {10, 10, 75, 25}, events);
    EXPECT_EQ(form_widget()->screen()->name(), QStringLiteral("second-screen"));
    EXPECT_EQ(qt::widget_of(*button)->screen()->name(), QStringLiteral("second-screen"));
    form_->set_bounds({100, 100, 300, 200});
    EXPECT_EQ(qt::widget_of(*button)->screen(), QGuiApplication::primaryScreen());

    form_->set_visible(true);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form_widget()));
    EXPECT_EQ(form_window()->screen(), QGuiApplication::primaryScreen());
    form_->set_visible(false);
    form_->set_bounds({1400, 100, 300, 200});
    form_->set_visible(true);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form_widget()));
    EXPECT_EQ(form_window()->screen()->name(), QStringLiteral("second-screen"));
}

// A child made before its form is shown shows along with the form unless it was hidden; one
// made under a shown form waits to be shown.
TEST_F(QtNativeWindowTest, ChildrenShowWithTheirFormAsLastSetAndLateOnesWhenShown)
{
    RecordingEvents events;
    std::unique_ptr<NativeWindow> shown = add(Kind::Button, {10, 10, 75, 25}, events);
    std::unique_ptr<NativeWindow> hidden = add(Kind::Label, {10, 40, 75, 25}, events);
    hidden->set_visible(false);
    std::unique_ptr<NativeWindow> shown_again = add(Kind::Button, {10, 70, 75, 25}, events);
    shown_again->set_visible(false);
    shown_again->set_visible(true);
    EXPECT_FALSE(shown->is_visible());  // not before the form

    show_form();
    EXPECT_TRUE(shown->is_visible());
    EXPECT_FALSE(hidden->is_visible());
    EXPECT_TRUE(shown_again->is_visible());

    std::unique_ptr<NativeWindow> late = NativeWindow::create(Kind::Button, form_.get(), events);
    EXPECT_FALSE(late->is_visible());
    late->set_visible(true);
    EXPECT_TRUE(late->is_visible());
    hidden->set_visible(true);
    EXPECT_TRUE(hidden->is_visible());
}

// Told that its children go first and then itself, a window leaves their widgets to go with
// its own: destroying a child's window then only cuts it off. Widgets outside it stay.
TEST_F(QtNativeWindowTest, WindowDestroyedWithItsChildrenTakesTheirWidgetsAlong)
{
    RecordingEvents events;
    std::unique_ptr<NativeWindow> container = add(Kind::Button, {10, 10, 200, 100}, events);
    std::unique_ptr<NativeWindow> inner =
        NativeWindow::create(Kind::Label, container.get(), events);
    std::unique_ptr<NativeWindow> sibling = add(Kind::Button, {10, 120, 75, 25}, events);
    const QPointer<QWidget> container_widget = qt::widget_of(*container);
    const QPointer<QWidget> inner_widget = qt::widget_of(*inner);
    const QPointer<QWidget> sibling_widget = qt::widget_of(*sibling);
    const long before = NativeWindow::live_count();

    container->destroying_with_children();
    inner.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(inner_widget.isNull());  // not before its parent's
    container.reset();
    EXPECT_EQ(NativeWindow::live_count(), before - 2);
    EXPECT_TRUE(container_widget->isHidden());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(container_widget.isNull());
    EXPECT_TRUE(inner_widget.isNull());
    EXPECT_FALSE(sibling_widget.isNull());  // the form did not go

    form_->destroying_with_children();
    sibling.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(sibling_widget.isNull());
    form_.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(sibling_widget.isNull());
}

TEST_F(QtNativeWindowTest, FormCanBeDestroyedFromItsOwnButtonsClick)
{
    struct DestroyOnClick final : NativeWindowEvents {
        std::unique_ptr<NativeWindow>* target = nullptr;
        void native_clicked() override { target->reset(); }
    } events;
    events.target = &form_;
    show_form();
    const QPointer<QWidget> form_widget = this->form_widget();
    QWindow* window = form_window();
    std::unique_ptr<NativeWindow> button = NativeWindow::create(Kind::Button, form_.get(), events);
    button->set_bounds({10, 10, 100, 30});
    button->set_visible(true);

    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, QPoint(60, 25));
    EXPECT_EQ(form_, nullptr);
    EXPECT_TRUE(form_widget.isNull() || !form_widget->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(form_widget.isNull());
}

TEST_F(QtNativeWindowTest, ExceptionFromACallbackStopsThereAndIsReported)
{
    struct ThrowingEvents final : NativeWindowEvents {
        int clicks = 0;
        void native_clicked() override
        {
            ++clicks;
            throw std::runtime_error("click handler failed");
        }
    } events;
    show_form();
    std::unique_ptr<NativeWindow> button = NativeWindow::create(Kind::Button, form_.get(), events);
    button->set_bounds({10, 10, 100, 30});
    button->set_visible(true);

    testing::internal::CaptureStderr();
    click(*button);
    click(*button);
    const std::string reported = testing::internal::GetCapturedStderr();
    EXPECT_EQ(events.clicks, 2);
    EXPECT_NE(reported.find("click handler failed"), std::string::npos) << reported;
}

// The application should outlive its windows; if it does not, the windows lose their
// widgets with it and are harmless afterwards.
TEST(QtNativeWindowLifetimeTest, WindowsOutlivingTheApplicationAreHarmless)
{
    RecordingEvents events;
    std::unique_ptr<NativeApplication> app = NativeApplication::create("gui_tests");
    std::unique_ptr<NativeWindow> form = NativeWindow::create(Kind::TopLevel, nullptr, events);
    std::unique_ptr<NativeWindow> button = NativeWindow::create(Kind::Button, form.get(), events);
    form->set_visible(true);
    app.reset();
    EXPECT_EQ(qt::widget_of(*form), nullptr);
    EXPECT_EQ(qt::widget_of(*button), nullptr);
    button->set_text(AnsiString("late"));
    EXPECT_FALSE(form->is_visible());
    form.reset();
    button.reset();
    EXPECT_THROW(NativeWindow::create(Kind::TopLevel, nullptr, events), Exception);
}

TEST_F(QtNativeWindowTest, ChildWithoutParentIsRefused)
{
    RecordingEvents events;
    EXPECT_THROW(NativeWindow::create(Kind::Button, nullptr, events), Exception);
    EXPECT_THROW(NativeWindow::create(Kind::Label, nullptr, events), Exception);
}

}  // namespace
}  // namespace platform
