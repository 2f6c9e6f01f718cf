// The Qt backend's application: nested event loops, the error box, the window icon, the
// screen, the fonts read while it starts, and the check for a display made before Qt starts.
#include <QAbstractButton>
#include <QApplication>
#include <QFontDatabase>
#include <QIcon>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "controls/native_application.h"
#include "qt_font_configuration_loader.h"
#include "qt_platform_choice.h"
#include "resources/icon_image.h"
#include "resources/resource_not_found_error.h"
#include "rtl/exception.h"

namespace platform {
namespace {

// 標籤一測試 in Big5.
AnsiString big5_caption()
{
    // Five characters of two bytes each, which gives the length 10. The code page goes with the
    // bytes so that a conversion to Unicode can tell them from another encoding.
    return AnsiString("\xBC\xD0\xC5\xD2\xA4\x40\xB4\xFA\xB8\xD5", 10, CP_Big5);
}

// Runs the action and returns the text of the Exception it throws. The fixed text for the case
// without a throw lets a test compare or search the result without a separate check. An exception
// of an unrelated type is not caught here and fails the calling test.
std::string message_of(const std::function<void()>& action)
{
    try {
        action();
    } catch (const Exception& e) {
        return e.what();
    }
    return "(nothing thrown)";
}

class QtNativeApplicationTest : public testing::Test {
protected:
    // Made afresh for each test and destroyed after it. Only one application may exist at a time,
    // so a test on this fixture must not create another one and expect it to succeed.
    std::unique_ptr<NativeApplication> app_ = NativeApplication::create("gui_tests");
};

TEST_F(QtNativeApplicationTest, QtIsToldTheProgramNameAndNothingElse)
{
    EXPECT_EQ(QCoreApplication::arguments(), QStringList{QStringLiteral("gui_tests")});
    // The fixture's application is still alive here, so the second create has to throw. Without a
    // throw the searched text is "(nothing thrown)", find gives npos and the expectation fails.
    EXPECT_NE(message_of([] { NativeApplication::create("second"); }).find("exists already"),
              std::string::npos);
}

TEST_F(QtNativeApplicationTest, RunUntilReturnsWhenTheConditionHoldsWithoutWaiting)
{
    int checks = 0;
    // Nothing is posted that could wake a waiting loop, so the condition has to be checked before
    // any wait. The count of 1 also rules out a second check after it has held.
    app_->run_until([&] {
        ++checks;
        return true;
    });
    EXPECT_EQ(checks, 1);
}

TEST_F(QtNativeApplicationTest, WakeFromAnotherThreadEndsAnIdleWait)
{
    // Atomic because the waker thread writes it while the condition reads it on this thread.
    std::atomic<bool> flag{false};
    bool gave_up = false;
    // Bounds the test: if the wake is lost, this timer makes the condition true after ten seconds,
    // and the test fails on gave_up instead of hanging.
    QTimer give_up;
    give_up.setSingleShot(true);
    QObject::connect(&give_up, &QTimer::timeout, [&] { gave_up = true; });
    give_up.start(10000);

    std::thread waker([&] {
        // The pause gives the loop time to go idle. The flag is set before the wake, so that the
        // check the wake brings about already sees it.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        flag = true;
        app_->wake();
    });
    app_->run_until([&] { return flag.load() || gave_up; });
    // run_until may return as soon as the flag is set, before wake() has been called or has
    // finished. The thread uses app_ and the locals by reference, so it must end before they go.
    waker.join();
    EXPECT_TRUE(flag.load());
    EXPECT_FALSE(gave_up);
}

// A modal window's loop runs inside the loop of the window that opened it. When the outer
// condition comes true first, the outer loop still returns only after the inner one.
TEST_F(QtNativeApplicationTest, NestedLoopsReturnInnermostFirst)
{
    std::vector<std::string> order;
    bool outer_done = false;
    bool inner_done = false;
    // Fires only once the outer run_until below handles events, which puts the inner run_until
    // inside the outer one.
    QTimer::singleShot(0, [&] {
        order.push_back("inner starts");
        // Queued before the inner loop starts, so the inner loop runs it: the outer condition
        // comes true while inner_done is still false. The 30 ms timer ends the inner loop later.
        QTimer::singleShot(0, [&] {
            outer_done = true;
            order.push_back("outer condition holds");
        });
        QTimer::singleShot(30, [&] { inner_done = true; });
        app_->run_until([&] { return inner_done; });
        order.push_back("inner returned");
    });
    app_->run_until([&] { return outer_done; });
    order.push_back("outer returned");
    EXPECT_EQ(order, (std::vector<std::string>{"inner starts", "outer condition holds",
                                               "inner returned", "outer returned"}));
}

TEST_F(QtNativeApplicationTest, ConditionThatThrowsIsRethrownOutsideTheLoop)
{
    int checks = 0;
    // The first check returns false, so the throw comes from a later check, when run_until is
    // already waiting. The exact count of 2 shows that the condition is not called again after it
    // has thrown.
    EXPECT_THROW(app_->run_until([&]() -> bool {
        if (++checks == 2) {
            throw std::runtime_error("condition failed");
        }
        return false;
    }),
                 std::runtime_error);
    EXPECT_EQ(checks, 2);

    // The exception must leave the application usable: a new run_until still handles timers and
    // returns.
    bool done = false;
    QTimer::singleShot(0, [&] { done = true; });
    app_->run_until([&] { return done; });
    EXPECT_TRUE(done);
}

TEST_F(QtNativeApplicationTest, ErrorBoxIsModalCriticalAndPlainAndReturnsWhenDismissed)
{
    // Copies of what the box showed, taken while it is up, because the expectations run after
    // show_error has returned.
    struct Seen {
        QString title;
        QString text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        Qt::TextFormat format = Qt::AutoText;
        bool modal = false;
    };
    std::optional<Seen> seen;
    // show_error does not return until the box is dismissed, so the test can act only from a timer
    // that the box's own loop serves. It repeats every 10 ms because the box may not be visible at
    // the first tick.
    QTimer dismiss;
    QObject::connect(&dismiss, &QTimer::timeout, [&] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(widget);
            // The test on seen keeps a later tick from recording and clicking a second time.
            if (box && box->isVisible() && !seen) {
                // Recorded before the click, since the click closes the box and ends its modal
                // state.
                seen = Seen{box->windowTitle(), box->text(), box->icon(), box->textFormat(),
                            QApplication::activeModalWidget() == box};
                box->button(QMessageBox::Ok)->click();
            }
        }
    });
    dismiss.start(10);

    // The tags and the ampersand would show if the text were read as markup. text() returns the
    // string as set in either case, so it is the format check below that proves it is displayed
    // literally.
    app_->show_error(big5_caption(), AnsiString("resource <b>TFORM1</b>: & broken"));
    ASSERT_TRUE(seen.has_value());
    EXPECT_EQ(seen->title, QStringLiteral("標籤一測試"));
    EXPECT_EQ(seen->text, QStringLiteral("resource <b>TFORM1</b>: & broken"));
    EXPECT_EQ(seen->icon, QMessageBox::Critical);
    EXPECT_EQ(seen->format, Qt::PlainText);
    EXPECT_TRUE(seen->modal);
}

// gui_tests carries the program's icon as MAINICON. Qt is handed the decoded image as it is,
// whatever image-format plugins are installed.
TEST_F(QtNativeApplicationTest, WindowIconIsTheDecodedImageOfTheIconGroup)
{
    app_->set_window_icon("MAINICON");
    const RgbaImage expected = load_icon_image("MAINICON");
    // Converted so that the bytes lie in memory as red, green, blue, alpha, whatever format the
    // pixmap uses, and can be compared with the decoded image directly.
    const QImage shown = QApplication::windowIcon().pixmap(32, 32).toImage().convertToFormat(
        QImage::Format_RGBA8888);
    // Must hold before the rows are compared, because the loop takes its bounds from shown but
    // reads expected as well.
    ASSERT_EQ(shown.size(), QSize(expected.width, expected.height));
    // Rows of expected.rgba follow each other without gaps at four bytes a pixel: at a width of
    // 32, row 2 starts at byte 2 * 32 * 4 = 256.
    for (int y = 0; y < shown.height(); ++y) {
        const auto* row = shown.constScanLine(y);
        ASSERT_TRUE(std::equal(row, row + shown.width() * 4,
                               expected.rgba.begin() + y * expected.width * 4))
            << "row " << y;
    }

    EXPECT_THROW(app_->set_window_icon("NOICON"), ResourceNotFoundError);
}

TEST_F(QtNativeApplicationTest, SystemColoursComeFromThePaletteAsBlueGreenRed)
{
    // Every channel gets a different value, so a swapped channel or a mixed-up role changes the
    // result.
    QPalette palette = QApplication::palette();
    palette.setColor(QPalette::Button, QColor(0x11, 0x22, 0x33));
    palette.setColor(QPalette::ButtonText, QColor(0x44, 0x55, 0x66));
    palette.setColor(QPalette::Base, QColor(0x77, 0x88, 0x99));
    palette.setColor(QPalette::Text, QColor(0xAA, 0xBB, 0xCC));
    QApplication::setPalette(palette);

    // Red is the lowest byte: 0x11 + (0x22 << 8) + (0x33 << 16) = 0x00332211.
    EXPECT_EQ(app_->system_color(15), 0x00332211u);  // button face
    EXPECT_EQ(app_->system_color(18), 0x00665544u);  // button text
    EXPECT_EQ(app_->system_color(5), 0x00998877u);   // window
    EXPECT_EQ(app_->system_color(8), 0x00CCBBAAu);   // window text
    // Both of these indexes yield 0 instead of an error.
    EXPECT_EQ(app_->system_color(-1), 0u);
    EXPECT_EQ(app_->system_color(31), 0u);
}

// The GUI tests' offscreen platform has a primary screen of 1280 x 1024 and a 1024 x 768 one
// to its right (tests/data/gui/offscreen_screen.json; the platform makes the screen listed
// last its primary one).
TEST_F(QtNativeApplicationTest, TheWorkAreaIsThatOfTheScreenThatHoldsMostOfTheWindow)
{
    // Left, top, width, height: the second screen starts at 1280, where the first one ends.
    const NativeRect first{0, 0, 1280, 1024};
    const NativeRect second{1280, 0, 1024, 768};
    // The expectations below mean nothing on another screen layout, so the test stops here if the
    // primary screen differs.
    ASSERT_EQ(QGuiApplication::primaryScreen()->geometry(), QRect(0, 0, 1280, 1024));
    EXPECT_EQ(app_->work_area({0, 0, 1, 1}), first);
    // 220 of its 400 pixels across are on the second screen.
    EXPECT_EQ(app_->work_area({1100, 100, 400, 300}), second);
    // Spans 1200 to 1600: 80 pixels on the first screen, 320 on the second.
    EXPECT_EQ(app_->work_area({1200, 100, 400, 300}), second);
    // Spans 1000 to 1400: 280 pixels on the first screen, 120 on the second.
    EXPECT_EQ(app_->work_area({1000, 100, 400, 300}), first);
    EXPECT_EQ(app_->work_area({5000, 5000, 10, 10}), first);  // on none
}

TEST_F(QtNativeApplicationTest, OffscreenScreenHasNinetySixPixelsPerInch)
{
    if (QGuiApplication::platformName() != QStringLiteral("offscreen")) {
        GTEST_SKIP() << "the resolution is the display's own on "
                     << QGuiApplication::platformName().toStdString();
    }
    EXPECT_EQ(app_->screen_pixels_per_inch(), 96);
}

// Sets environment variables for one scope and puts the old values back afterwards.
class ScopedEnvironment {
public:
    // A null value unsets the variable. The old value is copied into a string before the change,
    // because the pointer from getenv may not survive setenv; nullopt keeps "was unset" apart from
    // "was empty".
    void set(const char* name, const char* value)
    {
        const char* old = std::getenv(name);
        saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }

    ~ScopedEnvironment()
    {
        // Backwards, so that a variable set twice ends at its first value: with A=1, then set to 2
        // and to 3, the saved values are 1 and 2, and 1 is restored last.
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->second) {
                setenv(it->first.c_str(), it->second->c_str(), 1);
            } else {
                unsetenv(it->first.c_str());
            }
        }
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// The thread that reads the fonts while the application starts: stopped and joined at
// whatever step it is when it goes, before the application exists or while it reads, and
// waited for until Qt's database is read.
TEST(QtFontConfigurationLoaderTest, StopsAtAnyStepAndIsWaitedForUntilTheFontsAreRead)
{
    // Each loader is destroyed as soon as it is made, with no application yet. Its destructor must
    // not wait for a start that never comes.
    for (int round = 0; round < 4; ++round) {
        qt::FontConfigurationLoader before_the_application;
    }
    const std::unique_ptr<NativeApplication> app = NativeApplication::create("gui_tests");
    for (int round = 0; round < 4; ++round) {
        // Destroyed right after it is told of the application, so the destructor may meet the
        // thread at any point of its reading; the rounds give the timing a chance to vary.
        qt::FontConfigurationLoader gone_while_reading;
        gone_while_reading.application_started();
    }
    // The full order of use: construct, report the application, wait. Only then are the families
    // and a text measurement checked.
    qt::FontConfigurationLoader loader;
    loader.application_started();
    loader.wait();
    loader.wait();  // once done, waiting again returns at once
    EXPECT_FALSE(QFontDatabase::families().isEmpty());
    const NativeSize size = app->measure_text(NativeFont{"", 12}, AnsiString("Wg"));
    EXPECT_GT(size.width, 0);
    EXPECT_GT(size.height, 0);
}

// A thread reads the fonts only beside a window system's start-up.
TEST(QtPlatformChoiceTest, OnlyAWindowSystemFirstIsOneToReadTheFontsBeside)
{
    // Null leaves a variable unset. The platform variable decides if it is set, by its first entry
    // up to any colon: "offscreen:configfile=screen.json;xcb" is false although xcb follows. If it
    // is unset, the session type decides.
    const struct {
        const char* qpa_platform;
        const char* session_type;
        bool expected;
    } cases[] = {
        {nullptr, "x11", true},
        {nullptr, "wayland", true},
        {"xcb", nullptr, true},
        {"xcb:nograb", nullptr, true},
        {"wayland-egl;xcb", nullptr, true},
        {"offscreen", nullptr, false},
        {"offscreen:configfile=screen.json;xcb", nullptr, false},
        {"minimal", nullptr, false},
        {";", nullptr, false},
    };
    for (const auto& c : cases) {
        // Lives for one case, so the next one starts from the real environment again.
        ScopedEnvironment environment;
        environment.set("QT_QPA_PLATFORM", c.qpa_platform);
        environment.set("XDG_SESSION_TYPE", c.session_type);
        EXPECT_EQ(qt::first_platform_has_window_system(), c.expected)
            << (c.qpa_platform ? c.qpa_platform : "(unset)");
    }
}

TEST(QtDisplayProblemTest, NamesWhatIsMissingForThePlatformQtWouldPick)
{
    const std::string advice =
        "; set DISPLAY or WAYLAND_DISPLAY to a running display, or run under Xvfb (xvfb-run "
        "gui_tests)";
    // A null field means the variable is unset, and an empty expected text means that there is no
    // problem to report.
    struct Case {
        const char* name;
        const char* platform;
        const char* display;
        const char* wayland_display;
        const char* session_type;
        std::string expected;
    };
    // One usable entry in a platform list is enough, so "xcb;offscreen" reports nothing. The
    // Wayland session reports both what is wrong with Wayland and that DISPLAY is unset, since
    // either would do.
    const Case cases[] = {
        {"offscreen", "offscreen", nullptr, nullptr, nullptr, ""},
        {"offscreen with options", "offscreen:fontengine=freetype", nullptr, nullptr, nullptr, ""},
        {"minimal", "minimal", nullptr, nullptr, nullptr, ""},
        {"xcb without DISPLAY", "xcb", nullptr, nullptr, nullptr,
         "no display: DISPLAY is not set" + advice},
        {"xcb with a dead server", "xcb", ":97", nullptr, nullptr,
         "no display: the X server at DISPLAY=:97 does not answer" + advice},
        {"default platform in an X11 session", nullptr, nullptr, nullptr, "x11",
         "no display: DISPLAY is not set" + advice},
        {"default platform in a Wayland session", nullptr, nullptr, "no-such-wayland", "wayland",
         "no display: no Wayland compositor listens at WAYLAND_DISPLAY=no-such-wayland and "
         "DISPLAY is not set" +
             advice},
        {"xcb falling back to offscreen", "xcb;offscreen", nullptr, nullptr, nullptr, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Sets every variable the cases depend on, so that the display of the machine running the
        // tests cannot change a result.
        ScopedEnvironment environment;
        environment.set("QT_QPA_PLATFORM", c.platform);
        environment.set("DISPLAY", c.display);
        environment.set("WAYLAND_DISPLAY", c.wayland_display);
        environment.set("XDG_SESSION_TYPE", c.session_type);
        // A relative WAYLAND_DISPLAY names a socket in this directory, so the name in the table is
        // looked for under /tmp.
        environment.set("XDG_RUNTIME_DIR", "/tmp");
        EXPECT_EQ(NativeApplication::display_problem(), c.expected);
    }
}

TEST(QtDisplayProblemTest, CreatingTheApplicationWithoutADisplayThrowsInsteadOfAborting)
{
    // Must stay in force until display_problem() is called below, which has to see the same
    // environment as create did.
    ScopedEnvironment environment;
    environment.set("QT_QPA_PLATFORM", "xcb");
    environment.set("DISPLAY", nullptr);
    const std::string message = message_of([] { NativeApplication::create("gui_tests"); });
    EXPECT_EQ(message, NativeApplication::display_problem());
    // rfind from position 0 matches only at the start. This also excludes an empty message, which
    // the comparison above would accept if both were empty.
    EXPECT_EQ(message.rfind("no display: ", 0), 0u) << message;
}

}  // namespace
}  // namespace platform
