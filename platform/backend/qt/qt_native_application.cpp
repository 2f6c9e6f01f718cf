// NativeApplication on Qt Widgets: owns the QApplication and runs nested QEventLoops.
#include <QAbstractEventDispatcher>
#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QIcon>
#include <QImage>
#include <QMessageBox>
#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <QtMath>
#include <algorithm>
#include <clocale>
#include <cstdint>
#include <exception>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "controls/native_application.h"
#include "qt_conversions.h"
#include "qt_factory.h"
#include "qt_font_configuration_loader.h"
#include "qt_form_accessible.h"
#include "qt_platform_choice.h"
#include "resources/icon_image.h"
#include "rtl/exception.h"

namespace platform {

namespace {

// Whether the hicolor theme, where a program installs its icons and which every theme falls
// back to, has this icon at some size, in the folders Qt looks for themes in. Asking the
// icon theme itself reads the index of every theme and searches their folders, which takes
// longer than the rest of start-up, and a program run from its build folder has no icon there.
bool hicolor_has_icon(const QString& name)
{
    for (const QString& base : QIcon::themeSearchPaths()) {
        const QDir hicolor(base + QStringLiteral("/hicolor"));
        for (const QString& size : hicolor.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            const QString stem = hicolor.filePath(size + QStringLiteral("/apps/") + name);
            if (QFileInfo::exists(stem + QStringLiteral(".png")) ||
                QFileInfo::exists(stem + QStringLiteral(".svg"))) {
                return true;
            }
        }
    }
    return false;
}

// One run_until's condition, checked before every event Qt delivers to any object (so after
// the one before it) and whenever the event dispatcher is about to wait (so after the last
// one). Loops nest: an outer watch keeps checking while an inner loop runs, and if its
// condition comes true there it quits its loop, which returns once the inner one has.
// Checking runs inside Qt's dispatch, so an exception from the condition is kept and
// rethrown by run_until after the loop has returned, outside Qt's frames.
class LoopWatch final : public QObject {
public:
    LoopWatch(QEventLoop& loop, const std::function<bool()>& done) : loop_(loop), done_(done)
    {
        QCoreApplication::instance()->installEventFilter(this);
        if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance()) {
            connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, [this] { check(); });
        }
    }

    std::exception_ptr error() const { return error_; }

protected:
    bool eventFilter(QObject*, QEvent*) override
    {
        check();
        return false;
    }

private:
    void check() noexcept
    {
        if (finished_ || checking_) {
            return;
        }
        checking_ = true;
        try {
            finished_ = done_();
        } catch (...) {
            error_ = std::current_exception();
            finished_ = true;
        }
        checking_ = false;
        if (finished_) {
            loop_.quit();
        }
    }

    QEventLoop& loop_;
    const std::function<bool()>& done_;
    std::exception_ptr error_;
    bool finished_ = false;
    bool checking_ = false;  // the condition itself caused an event
};

class QtNativeApplication final : public NativeApplication {
public:
    explicit QtNativeApplication(const std::string& program_name)
        : program_name_(program_name.empty() ? std::string("program") : program_name)
    {
        argv_[0] = program_name_.data();
        argv_[1] = nullptr;
        // Beside a window system's start-up the fonts are read while Qt waits on it; offscreen
        // the first text comes at once, and a thread would only hold what it read apart.
        if (qt::first_platform_has_window_system()) {
            font_configuration_.emplace();
        }
        app_ = std::make_unique<QApplication>(argc_, argv_);
        // After the application has installed the widgets' own factory, which would answer
        // for a form too: Qt asks the factory installed last first. Installing twice does
        // nothing, and it answers only for forms, so it stays.
        QAccessible::installFactory(qt::form_accessible);
        if (font_configuration_) {
            font_configuration_->application_started();
        }
        // Qt set the whole C locale from the environment; numbers written and parsed by the
        // C library (printf, strtod) must keep their '.' whatever the user's language.
        std::setlocale(LC_NUMERIC, "C");
        // Forms are hidden, never closed, and the controls decide when the program ends.
        QApplication::setQuitOnLastWindowClosed(false);
        // The name of the program's desktop entry: window systems that go by it (a Wayland
        // compositor's app id) find the entry's name and icon.
        QGuiApplication::setDesktopFileName(QStringLiteral(DESKTOP_ENTRY_ID));
        waker_ = std::make_unique<QObject>();
    }

    NativeFactory& factory() override { return factory_; }

    // Windows destroyed earlier left their widgets for deferred deletion; they go now,
    // while Qt still can delete them. So do the widgets of windows that outlive the
    // application, wrongly: their NativeWindows find them gone and do nothing.
    // Every widget made, and every child shown, posts itself an event (to be polished, to
    // be drawn), and a widget destroyed with one still posted scans the whole queue for it:
    // a form of many controls that the event loop never ran for would take time square in
    // their number to go. Nothing is drawn any more, so those requests are dropped first.
    ~QtNativeApplication() override
    {
        QCoreApplication::removePostedEvents(nullptr, QEvent::PolishRequest);
        QCoreApplication::removePostedEvents(nullptr, QEvent::UpdateLater);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const QWidgetList windows = QApplication::topLevelWidgets();
        std::vector<QPointer<QWidget>> remaining(windows.begin(), windows.end());
        for (QPointer<QWidget>& window : remaining) {
            delete window.data();  // null if it went with a window it belonged to
        }
        waker_.reset();
        measured_.reset();
        font_configuration_.reset();
        app_.reset();
    }

    void run_until(const std::function<bool()>& done) override
    {
        if (done()) {
            return;
        }
        QEventLoop loop;
        LoopWatch watch(loop, done);
        loop.exec();
        if (watch.error()) {
            std::rethrow_exception(watch.error());
        }
    }

    // Any event will do: the watches check before every event. Safe from any thread.
    void wake() override { QCoreApplication::postEvent(waker_.get(), new QEvent(QEvent::User)); }

    void show_error(const AnsiString& title, const AnsiString& message) override
    {
        QMessageBox box(QMessageBox::Critical, qt::to_qstring(title), qt::to_qstring(message),
                        QMessageBox::Ok);
        box.setTextFormat(Qt::PlainText);
        box.exec();
    }

    // Decoded here rather than by Qt's image-format plugins, which may not be installed.
    void set_window_icon(const std::string& icon_group_name) override
    {
        const RgbaImage icon = load_icon_image(icon_group_name);
        const QImage image(icon.rgba.data(), icon.width, icon.height, icon.width * 4,
                           QImage::Format_RGBA8888);
        // fromImage copies the pixels, so the image may borrow them until then.
        QIcon window_icon(QPixmap::fromImage(image));
        // Installed, the icon theme has the picture at other sizes too, so that a large window
        // icon (at 2x scale, or in a task switcher) is drawn from a large picture, not the
        // resource's image enlarged; the resource's own size stays as it is.
        const QString name = QGuiApplication::desktopFileName();
        if (hicolor_has_icon(name)) {
            const QIcon themed = QIcon::fromTheme(name);
            for (const QSize& size : themed.availableSizes()) {
                if (size != image.size()) {
                    window_icon.addPixmap(themed.pixmap(size, 1.0));
                }
            }
        }
        QApplication::setWindowIcon(window_icon);
    }

    // Each index is answered by the palette role drawn for the same purpose; an index with
    // no meaning gives black.
    std::uint32_t system_color(int index) const override
    {
        struct Entry {
            QPalette::ColorGroup group;
            QPalette::ColorRole role;
        };
        constexpr auto active = QPalette::Active;
        constexpr auto inactive = QPalette::Inactive;
        constexpr auto disabled = QPalette::Disabled;
        static constexpr Entry entries[] = {
            {active, QPalette::Mid},                //  0 scroll bar
            {active, QPalette::Dark},               //  1 desktop
            {active, QPalette::Highlight},          //  2 active caption
            {inactive, QPalette::Highlight},        //  3 inactive caption
            {active, QPalette::Window},             //  4 menu
            {active, QPalette::Base},               //  5 window
            {active, QPalette::Shadow},             //  6 window frame
            {active, QPalette::WindowText},         //  7 menu text
            {active, QPalette::Text},               //  8 window text
            {active, QPalette::HighlightedText},    //  9 caption text
            {active, QPalette::Window},             // 10 active border
            {inactive, QPalette::Window},           // 11 inactive border
            {active, QPalette::Mid},                // 12 application workspace
            {active, QPalette::Highlight},          // 13 highlight
            {active, QPalette::HighlightedText},    // 14 highlighted text
            {active, QPalette::Button},             // 15 button face
            {active, QPalette::Dark},               // 16 button shadow
            {disabled, QPalette::WindowText},       // 17 grey text
            {active, QPalette::ButtonText},         // 18 button text
            {inactive, QPalette::HighlightedText},  // 19 inactive caption text
            {active, QPalette::Light},              // 20 button highlight
            {active, QPalette::Shadow},             // 21 3-D dark shadow
            {active, QPalette::Midlight},           // 22 3-D light
            {active, QPalette::ToolTipText},        // 23 tooltip text
            {active, QPalette::ToolTipBase},        // 24 tooltip background
            {active, QPalette::Window},             // 25 (unused)
            {active, QPalette::Link},               // 26 hot-tracked item
            {active, QPalette::Highlight},          // 27 active caption gradient
            {inactive, QPalette::Highlight},        // 28 inactive caption gradient
            {active, QPalette::Highlight},          // 29 highlighted menu item
            {active, QPalette::Window},             // 30 menu bar
        };
        if (index < 0 || index >= static_cast<int>(std::size(entries))) {
            return 0;
        }
        const Entry& entry = entries[index];
        const QColor color = QApplication::palette().color(entry.group, entry.role);
        return static_cast<std::uint32_t>(color.red()) |
               static_cast<std::uint32_t>(color.green()) << 8 |
               static_cast<std::uint32_t>(color.blue()) << 16;
    }

    int screen_pixels_per_inch() const override
    {
        const QScreen* screen = QGuiApplication::primaryScreen();
        return screen ? qRound(screen->logicalDotsPerInchX()) : 96;
    }

    NativeRect work_area(const NativeRect& window) const override
    {
        const QRect wanted(window.left, window.top, window.width, window.height);
        const QScreen* best = QGuiApplication::primaryScreen();
        qint64 best_overlap = 0;
        for (const QScreen* screen : QGuiApplication::screens()) {
            const QRect overlap = screen->geometry().intersected(wanted);
            const qint64 size = qint64{overlap.width()} * overlap.height();
            if (size > best_overlap) {
                best = screen;
                best_overlap = size;
            }
        }
        if (!best) {
            return {};
        }
        const QRect area = best->availableGeometry();
        return {area.x(), area.y(), area.width(), area.height()};
    }

    // The window manager's frame arrives once a form is on the screen; the form then fits
    // its client area to it by itself.
    NativeSize form_frame_size() const override { return {}; }

    // As a label's widget measures its text in the same font. The metrics of the last
    // font are kept: a QFont finds its font engines once, the first time it measures. A
    // line of printable ASCII is as wide as its advance, which shaping alone gives, and as
    // high as the font's line; tabs, line breaks and other characters, which another face
    // with a higher line may draw, take Qt's text layout.
    NativeSize measure_text(const NativeFont& font, const AnsiString& text) const override
    {
        if (!measured_ || measured_->font != font) {
            if (font_configuration_) {
                font_configuration_->wait();
            }
            measured_.emplace(font, qt::to_qfont(font));
        }
        const QString shown = qt::to_qstring(text);
        const bool plain = std::all_of(shown.begin(), shown.end(), [](QChar c) {
            return c.unicode() >= 0x20 && c.unicode() < 0x7F;
        });
        if (!plain) {
            const QSize size = measured_->metrics.size(Qt::TextSingleLine, shown);
            return {size.width(), size.height()};
        }
        return {qCeil(measured_->real_metrics.horizontalAdvance(shown)),
                measured_->metrics.height()};
    }

private:
    // QApplication keeps argc and argv for its lifetime, so they live here, before it.
    std::string program_name_;
    int argc_ = 1;
    char* argv_[2] = {};
    std::unique_ptr<QApplication> app_;
    // Made before the QApplication, so that the fonts are read while it starts, and done with
    // before it goes; none without a window system.
    mutable std::optional<qt::FontConfigurationLoader> font_configuration_;
    std::unique_ptr<QObject> waker_;
    qt::QtFactory factory_;
    struct Measured {
        Measured(const NativeFont& native, const QFont& qfont)
            : font(native), metrics(qfont), real_metrics(qfont)
        {
        }
        NativeFont font;
        QFontMetrics metrics;
        QFontMetricsF real_metrics;
    };
    mutable std::optional<Measured> measured_;
};

}  // namespace

std::unique_ptr<NativeApplication> NativeApplication::create(const std::string& program_name)
{
    if (QCoreApplication::instance()) {
        throw Exception(AnsiString("native application: one exists already"));
    }
    // Without a display QApplication aborts the process; this way the caller hears why.
    if (std::string problem = display_problem(); !problem.empty()) {
        throw Exception(AnsiString(std::move(problem)));
    }
    return std::make_unique<QtNativeApplication>(program_name);
}

}  // namespace platform
