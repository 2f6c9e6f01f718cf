#include "qt_drawing.h"

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QWidget>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "description_file.h"

namespace formview {

void draw_at_scale(double scale)
{
    setenv("QT_SCALE_FACTOR", std::to_string(scale).c_str(), 1);
}

void draw_off_screen()
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // The off-screen platform says of each window that it cannot be raised or told its
    // size hints, and Qt that it has no per-user runtime folder: nothing a picture lacks.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) {
        if (!text.startsWith("This plugin does not support") &&
            !text.startsWith("QStandardPaths:")) {
            std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
        }
    });
}

void save_client_area(const platform::TForm& form, const std::string& path)
{
    // Qt's top-level widget is the client area; the frame is the window system's. The form
    // is the one window formview shows.
    QApplication::processEvents();
    QWidget* shown = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible()) {
            if (shown) {
                throw tools::DescriptionFileError(path, "more than one window is shown");
            }
            shown = widget;
        }
    }
    if (!shown || !form.GetVisible()) {
        throw tools::DescriptionFileError(path, "the window is not shown");
    }
    if (!shown->grab().toImage().save(QString::fromStdString(path), "PNG")) {
        throw tools::DescriptionFileError(path, "cannot write the picture");
    }
}

}  // namespace formview
