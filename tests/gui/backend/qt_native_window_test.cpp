// What only the Qt backend's windows do, checked on the widgets behind them: the frame around
// a form, what assistive tools are told, fonts and palettes as Qt keeps them, the screen a
// form is on, and when widgets are deleted. What every backend does is in tests/conformance.
#include "qt_native_window.h"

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
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "controls/native_application.h"
#include "qt_conversions.h"
#include "rtl/exception.h"

namespace platform {
namespace {

// 標籤一測試 in Big5.
AnsiString big5_caption()
{
    return AnsiString("\xBC\xD0\xC5\xD2\xA4\x40\xB4\xFA\xB8\xD5", 10, CP_Big5);
}

struct FormEvents final : NativeFormEvents {
    void native_bounds_changed(const NativeRect&) noexcept override {}
    void native_close_requested() noexcept override {}
    void native_destroyed() noexcept override {}
    void native_resolution_changed(int, const NativeRect&) noexcept override {}
};

struct ButtonEvents final : NativeButtonEvents {
    void native_clicked() noexcept override {}
};

NativeWindowState state(const NativeRect& bounds, const AnsiString& text = AnsiString())
{
    NativeWindowState made;
    made.bounds = bounds;
    made.text = text;
    return made;
}

std::unique_ptr<NativeForm> make_form(NativeApplication& app, FormEvents& events,
                                      const NativeRect& bounds = {100, 100, 400, 300},
                                      NativeColor color = 0x00C0C0C0)
{
    NativeFormState made;
    static_cast<NativeWindowState&>(made) = state(bounds, AnsiString("Form"));
    made.color = color;
    return app.factory().create_form(made, events);
}

class QtNativeWindowTest : public testing::Test {
protected:
    std::unique_ptr<NativeButton> make_button(NativeWindow& parent, const NativeRect& bounds,
                                              const NativeFont& font = {})
    {
        NativeControlState made;
        static_cast<NativeWindowState&>(made) = state(bounds, AnsiString("Button"));
        made.font = font;
        return app_->factory().create_button(parent, made, button_events_);
    }

    std::unique_ptr<NativeLabel> make_label(NativeWindow& parent, const NativeRect& bounds,
                                            const NativeFont& font = {},
                                            const AnsiString& text = AnsiString("Label"))
    {
        NativeWindowState made = state(bounds, text);
        made.font = font;
        return app_->factory().create_label(parent, made);
    }

    QWidget* form_widget() const { return qt::widget_of(*form_); }
    QWindow* form_window() const { return form_widget()->windowHandle(); }

    // A window manager frames the window a little after it appears; a platform without
    // frames never does. Whichever it is, the outer rectangle is then where it was put.
    void wait_until_framed(const NativeRect& outer)
    {
        static_cast<void>(
            QTest::qWaitFor([&] { return !form_window()->frameMargins().isNull(); }, 500));
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                return form_widget()->frameGeometry() ==
                       QRect(outer.left, outer.top, outer.width, outer.height);
            },
            2000))
            << form_widget()->frameGeometry().x() << "," << form_widget()->frameGeometry().y();
    }

    std::unique_ptr<NativeApplication> app_ = NativeApplication::create("gui_tests");
    FormEvents form_events_;
    ButtonEvents button_events_;
    std::unique_ptr<NativeForm> form_ = make_form(*app_, form_events_);
};

// What a screen reader is told: the role, the name it reads out, and a modal dialog's state.
TEST_F(QtNativeWindowTest, AssistiveToolsSeeAFrameAModalDialogAButtonAndALabel)
{
    FormEvents events;
    std::unique_ptr<NativeForm> owner = make_form(*app_, events);
    std::unique_ptr<NativeButton> button = make_button(*form_, {10, 10, 100, 30});
    std::unique_ptr<NativeLabel> label = make_label(*form_, {10, 50, 100, 20}, {}, big5_caption());
    form_->set_text(AnsiString("Form2"));
    button->set_text(AnsiString("Button1"));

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

// Qt places a form by its client area: whatever frame the platform puts around the window
// (the offscreen platform draws none or a thin one, a window manager its own), the outer
// rectangle ends up where it was asked to be and the client area is what is left inside.
TEST_F(QtNativeWindowTest, OuterRectangleStaysPutOnceTheFrameIsKnown)
{
    const NativeRect outer{280, 436, 336, 215};
    form_->set_bounds(outer);
    EXPECT_EQ(form_->bounds(), outer);
    form_->set_visible(true);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form_widget()));
    wait_until_framed(outer);
    const QMargins frame = form_window()->frameMargins();
    EXPECT_EQ(form_->bounds(), outer);
    EXPECT_EQ(form_->client_size(),
              (NativeSize{336 - frame.left() - frame.right(), 215 - frame.top() - frame.bottom()}));

    // Moving it later keeps the frame outside too.
    const NativeRect moved{50, 60, 300, 200};
    form_->set_bounds(moved);
    EXPECT_EQ(form_->bounds(), moved);
    wait_until_framed(moved);
    EXPECT_EQ(form_->bounds(), moved);
}

TEST_F(QtNativeWindowTest, FormMovedByTheUserIsReportedThereAndReturnsThereWhenShownAgain)
{
    form_->set_bounds({280, 436, 336, 215});
    form_->set_visible(true);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form_widget()));
    wait_until_framed({280, 436, 336, 215});

    // Not through set_bounds: as the window manager would after a drag.
    form_window()->setFramePosition(QPoint(120, 130));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return form_widget()->frameGeometry().topLeft() == QPoint(120, 130); }, 2000));
    EXPECT_EQ(form_->bounds(), (NativeRect{120, 130, 336, 215}));

    // A window manager takes its frame away from a hidden window and puts it back when the
    // window is shown; the backend must not refit to where the form was first put then.
    form_->set_visible(false);
    EXPECT_EQ(form_->bounds(), (NativeRect{120, 130, 336, 215}));
    QTest::qWait(100);
    form_->set_visible(true);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form_widget()));
    wait_until_framed({120, 130, 336, 215});
    EXPECT_EQ(form_->bounds(), (NativeRect{120, 130, 336, 215}));
}

TEST_F(QtNativeWindowTest, FontsKeepTheirPixelHeightAndStyleAndMissingFacesBecomeSansSerif)
{
    std::unique_ptr<NativeLabel> label = make_label(*form_, {10, 10, 100, 20});
    std::unique_ptr<NativeButton> button = make_button(*form_, {10, 40, 100, 30});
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
        for (NativeWindow* window :
             {static_cast<NativeWindow*>(label.get()), static_cast<NativeWindow*>(button.get())}) {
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
    std::unique_ptr<NativeLabel> label =
        make_label(*form_, {10, 10, 100, 20}, {"MS Sans Serif", 13}, big5_caption());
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

// The application measures text as the label's widget would show it: plain lines, which it
// measures by their advance, as well as those only Qt's text layout measures.
TEST_F(QtNativeWindowTest, TextMeasuresAsTheLabelsWidgetShowsIt)
{
    const NativeFont fonts[] = {{"DejaVu Sans", 15}, {"DejaVu Sans", 11, true, true}};
    const AnsiString texts[] = {big5_caption(),         AnsiString("Label1"),
                                AnsiString(""),         AnsiString("trailing  "),
                                AnsiString("&File &&"), AnsiString("fi ffl W.A.V."),
                                AnsiString("a\tb"),     AnsiString("two\nlines")};
    for (const NativeFont& font : fonts) {
        for (const AnsiString& text : texts) {
            SCOPED_TRACE(text.to_utf8());
            std::unique_ptr<NativeLabel> label = make_label(*form_, {10, 10, 300, 30}, font, text);
            const QSize shown = QFontMetrics(qt::widget_of(*label)->font())
                                    .size(Qt::TextSingleLine, qt::to_qstring(text));
            EXPECT_EQ(app_->measure_text(font, text), (NativeSize{shown.width(), shown.height()}));
        }
    }
}

// The style caches what it draws under the palette's cache key: windows in the colours every
// widget has by default must keep the shared palette, or each new window adds pictures to
// the cache that are never drawn again.
TEST_F(QtNativeWindowTest, WindowsInTheDefaultColoursShareThePaletteOfUncolouredWidgets)
{
    const NativeColor face = app_->system_color(15);
    const NativeColor button_text = app_->system_color(18);
    QPushButton plain;
    std::vector<std::unique_ptr<NativeForm>> forms;
    std::vector<std::unique_ptr<NativeButton>> buttons;
    FormEvents events;
    for (int i = 0; i < 2; ++i) {
        forms.push_back(make_form(*app_, events, {100, 100, 400, 300}, face));
        NativeControlState made;
        static_cast<NativeWindowState&>(made) = state({10, 10, 75, 25});
        made.color = face;
        made.font = {"DejaVu Sans", 11, false, false, false, false, button_text};
        buttons.push_back(app_->factory().create_button(*forms.back(), made, button_events_));
    }
    EXPECT_EQ(qt::widget_of(*buttons[0])->palette().cacheKey(), plain.palette().cacheKey());
    EXPECT_EQ(qt::widget_of(*buttons[1])->palette().cacheKey(), plain.palette().cacheKey());
    EXPECT_FALSE(qt::widget_of(*forms[0])->testAttribute(Qt::WA_SetPalette));
}

// A control asked for a colour it inherits keeps it when its form's colour changes later.
TEST_F(QtNativeWindowTest, ColourAskedForStaysWhenTheFormsColourChanges)
{
    const NativeColor window_text = app_->system_color(8);
    std::unique_ptr<NativeLabel> label = make_label(
        *form_, {10, 10, 150, 40}, {"DejaVu Sans", 12, false, false, false, false, window_text});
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
    form_->set_font(form_font);
    std::unique_ptr<NativeButton> same = make_button(*form_, {10, 10, 75, 25}, form_font);
    std::unique_ptr<NativeLabel> own = make_label(*form_, {10, 40, 150, 40}, own_font);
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

// What a control was asked for outlasts a change of its form's font and colour, whether it
// was the form's font and colour at the time, the form's face in a colour of its own, or a
// face colour of its own; in what it was not asked for it follows the form.
TEST_F(QtNativeWindowTest, ControlsKeepWhatTheyAskedForAndFollowTheFormInTheRest)
{
    const NativeFont form_font{"DejaVu Sans", 12, false, false, false, false, 0x00102030};
    NativeFont red_font = form_font;
    red_font.color = 0x000000FF;
    form_->set_font(form_font);
    std::unique_ptr<NativeLabel> same = make_label(*form_, {10, 10, 150, 20}, form_font);
    std::unique_ptr<NativeLabel> red = make_label(*form_, {10, 40, 150, 20}, red_font);
    std::unique_ptr<NativeButton> green = make_button(*form_, {10, 70, 75, 25}, form_font);
    green->set_color(0x0000FF00);
    QWidget* const same_widget = qt::widget_of(*same);
    QWidget* const red_widget = qt::widget_of(*red);
    QWidget* const green_widget = qt::widget_of(*green);
    const QColor asked_text(0x30, 0x20, 0x10);

    for (QWidget* widget : {same_widget, red_widget, green_widget}) {
        EXPECT_FALSE(widget->testAttribute(Qt::WA_SetFont)) << widget->metaObject()->className();
    }
    EXPECT_FALSE(same_widget->testAttribute(Qt::WA_SetPalette));
    EXPECT_EQ(red_widget->palette().color(QPalette::WindowText), QColor(0xFF, 0, 0));
    EXPECT_EQ(green_widget->palette().color(QPalette::Button), QColor(0, 0xFF, 0));
    EXPECT_EQ(green_widget->palette().color(QPalette::ButtonText), asked_text);

    form_->set_font({"DejaVu Serif", 20, false, false, false, false, 0x00FF0000});
    form_->set_color(0x00336699);
    const QColor form_colour(0x99, 0x66, 0x33);
    for (QWidget* widget : {same_widget, red_widget, green_widget}) {
        const QFontInfo info(widget->font());
        EXPECT_EQ(info.family(), QStringLiteral("DejaVu Sans"))
            << widget->metaObject()->className();
        EXPECT_EQ(info.pixelSize(), 12) << widget->metaObject()->className();
    }
    EXPECT_EQ(same_widget->palette().color(QPalette::WindowText), asked_text);
    EXPECT_EQ(same_widget->palette().color(QPalette::Window), form_colour);
    EXPECT_EQ(red_widget->palette().color(QPalette::WindowText), QColor(0xFF, 0, 0));
    EXPECT_EQ(red_widget->palette().color(QPalette::Window), form_colour);
    EXPECT_EQ(green_widget->palette().color(QPalette::Button), QColor(0, 0xFF, 0));
    EXPECT_EQ(green_widget->palette().color(QPalette::ButtonText), asked_text);

    // The form back in what the label was asked for, the label has nothing of its own again.
    form_->set_font(form_font);
    EXPECT_FALSE(same_widget->testAttribute(Qt::WA_SetFont));
    EXPECT_FALSE(same_widget->testAttribute(Qt::WA_SetPalette));
    EXPECT_EQ(same_widget->palette().color(QPalette::Window), form_colour);
    EXPECT_EQ(red_widget->palette().color(QPalette::WindowText), QColor(0xFF, 0, 0));
}

// A window destroyed on its own has its widget deleted once the event loop runs; windows
// destroyed after their form's leave their widgets to go with the form's, so that Qt does
// not take each out of the form's children on its own.
TEST_F(QtNativeWindowTest, WidgetsAreDeletedOnceWhateverTheOrder)
{
    std::unique_ptr<NativeButton> button = make_button(*form_, {10, 10, 75, 25});
    std::unique_ptr<NativeLabel> label = make_label(*form_, {10, 40, 75, 20});
    const QPointer<QWidget> form_widget = qt::widget_of(*form_);
    const QPointer<QWidget> button_widget = qt::widget_of(*button);
    const QPointer<QWidget> label_widget = qt::widget_of(*label);

    label.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(label_widget.isNull());
    EXPECT_FALSE(button_widget.isNull());

    form_.reset();
    button.reset();
    QCoreApplication::sendPostedEvents(button_widget, QEvent::DeferredDelete);
    EXPECT_FALSE(button_widget.isNull());  // nothing of its own was posted
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(form_widget.isNull());
    EXPECT_TRUE(button_widget.isNull());
}

// The screen a form and its controls are on follows where the form was put last, before it
// is first shown and after. (The GUI tests' platform has a second screen to the right of the
// primary one.)
TEST_F(QtNativeWindowTest, FormIsOnTheScreenItWasPutOn)
{
    form_->set_bounds({1400, 100, 300, 200});
    std::unique_ptr<NativeButton> button = make_button(*form_, {10, 10, 75, 25});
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

// The application should outlive its windows; if it does not, the windows lose their
// widgets with it and are harmless afterwards.
TEST(QtNativeWindowLifetimeTest, WindowsOutlivingTheApplicationAreHarmless)
{
    FormEvents events;
    ButtonEvents button_events;
    std::unique_ptr<NativeApplication> app = NativeApplication::create("gui_tests");
    std::unique_ptr<NativeForm> form = make_form(*app, events);
    NativeControlState made;
    static_cast<NativeWindowState&>(made) = state({10, 10, 75, 25});
    std::unique_ptr<NativeButton> button = app->factory().create_button(*form, made, button_events);
    form->set_visible(true);
    app.reset();
    EXPECT_EQ(qt::widget_of(*form), nullptr);
    EXPECT_EQ(qt::widget_of(*button), nullptr);
    button->set_text(AnsiString("late"));
    EXPECT_FALSE(form->is_visible());
    form.reset();
    button.reset();
}

}  // namespace
}  // namespace platform
