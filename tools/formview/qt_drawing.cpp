#include "qt_drawing.h"

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QWidget>
#include <QtGlobal>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <system_error>

#include <sys/mman.h>
#include <unistd.h>

#include "description_file.h"

namespace formview {

namespace {

// The off-screen platform's own settings but for the frame: its one screen, and no frame
// around a window where by default it reports two pixels a side.
constexpr std::string_view off_screen_settings =
    R"({"windowFrameMargins": false, "screens": [{"name": "", "x": 0, "y": 0,)"
    R"( "width": 800, "height": 800, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})";

// The largest picture drawn: 1 GiB as it is drawn, at four bytes a pixel, and as wide and
// as high as the PNG writer takes.
constexpr std::int64_t max_picture_pixels = std::int64_t{1} << 28;
constexpr std::int64_t max_picture_side = 1'000'000;

[[noreturn]] void throw_errno(const std::string& what)
{
    throw std::system_error(errno, std::generic_category(), what);
}

// The form's widget: formview shows one form, and a form is the only top-level widget the
// layer makes.
QWidget& form_widget(const std::string& path)
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    if (windows.size() != 1) {
        throw tools::DescriptionFileError(
            path, std::to_string(windows.size()) + " windows to draw, where there is to be one");
    }
    return *windows.front();
}

}  // namespace

void draw_at_scale(double scale)
{
    setenv("QT_SCALE_FACTOR", std::to_string(scale).c_str(), 1);
}

OffScreenDrawing::OffScreenDrawing()
{
    // The platform reads its settings from a file it is given the name of; this one is in
    // memory, and goes with the descriptor.
    settings_ = ::memfd_create("formview-off-screen", MFD_CLOEXEC);
    if (settings_ < 0 ||
        ::write(settings_, off_screen_settings.data(), off_screen_settings.size()) !=
            static_cast<ssize_t>(off_screen_settings.size())) {
        const int error = errno;
        if (settings_ >= 0) {
            ::close(settings_);
        }
        errno = error;
        throw_errno("cannot set up drawing off screen");
    }
    const std::string platform = "offscreen:configfile=/proc/self/fd/" + std::to_string(settings_);
    setenv("QT_QPA_PLATFORM", platform.c_str(), 1);
    // The off-screen platform says of each window that it cannot be raised or told its
    // size hints, and Qt that it has no per-user runtime folder: nothing a picture lacks.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) {
        if (!text.startsWith("This plugin does not support") &&
            !text.startsWith("QStandardPaths:")) {
            std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
        }
    });
}

OffScreenDrawing::~OffScreenDrawing()
{
    ::close(settings_);
}

void save_client_area(platform::TForm& form, const std::string& path)
{
    // Qt's top-level widget is the client area; the frame is the window system's.
    QWidget& widget = form_widget(path);
    const platform::NativeSize client = form.native_form()->client_size();
    const double ratio = widget.devicePixelRatioF();
    const auto width = static_cast<std::int64_t>(std::ceil(client.width * ratio));
    const auto height = static_cast<std::int64_t>(std::ceil(client.height * ratio));
    const std::string size = std::to_string(width) + " x " + std::to_string(height) + " pixels";
    if (width > max_picture_side || height > max_picture_side ||
        width * height > max_picture_pixels) {
        throw tools::DescriptionFileError(
            path, "the window is too large to draw: " + size + ", where a picture has at most " +
                      std::to_string(max_picture_pixels) + " pixels and " +
                      std::to_string(max_picture_side) + " a side");
    }
    // Drawn once, by the grab: shown, so that it is drawn as a shown window is, but kept off
    // the off-screen display, where showing it would paint it first.
    widget.setAttribute(Qt::WA_DontShowOnScreen);
    form.SetVisible(true);
    const QImage picture = widget.grab().toImage();
    // The updates the show asked for, one a control, are taken now, with the window hidden
    // again so that they paint nothing; left until the window is destroyed, they would be
    // searched through once for each of its controls.
    form.SetVisible(false);
    QApplication::processEvents();
    if (picture.isNull()) {
        throw tools::DescriptionFileError(path,
                                          "the window is too large to draw: no memory for " + size);
    }
    if (!picture.save(QString::fromStdString(path), "PNG")) {
        throw tools::DescriptionFileError(path, "cannot write the picture");
    }
}

}  // namespace formview
