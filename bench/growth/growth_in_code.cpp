// The growth benchmark's floor: the window of N children (growth_layout.h) written out in
// Qt Widgets code, shown off screen, drawn into a picture and saved.
// Usage: growth_in_code N OUT.png
#include <QApplication>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QWidget>
#include <cstdlib>

#include "growth_layout.h"

int main(int argc, char** argv)
{
    if (argc != 3) {
        return 2;
    }
    const int count = std::atoi(argv[1]);
    QApplication app(argc, argv);
    QWidget form;
    form.setWindowTitle(QStringLiteral("growth"));
    QFont font(QStringLiteral("sans-serif"));
    font.setPixelSize(11);
    form.setFont(font);
    form.setGeometry(0, 0, growth::client_width, growth::client_height);
    for (int i = 0; i < count; ++i) {
        const growth::ChildPlace at = growth::place(i);
        const QString name = QString::fromStdString(growth::child_name(i));
        QWidget* child = at.button ? static_cast<QWidget*>(new QPushButton(name, &form))
                                   : new QLabel(name, &form);
        child->setObjectName(name);
        child->setGeometry(at.left, at.top, at.width, at.height);
    }
    form.show();
    return form.grab().save(QString::fromLocal8Bit(argv[2]), "PNG") ? 0 : 1;
}
