// The growth benchmark's window of N children loaded by QUiLoader from its designer file,
// shown off screen, drawn into a picture and saved.
// Usage: growth_uiloader FORM.ui OUT.png
#include <QApplication>
#include <QFile>
#include <QPixmap>
#include <QUiLoader>
#include <QWidget>
#include <memory>

int main(int argc, char** argv)
{
    if (argc != 3) {
        return 2;
    }
    QApplication app(argc, argv);
    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::ReadOnly)) {
        return 1;
    }
    QUiLoader loader;
    std::unique_ptr<QWidget> form(loader.load(&file));
    if (!form) {
        return 1;
    }
    form->show();
    return form->grab().save(QString::fromLocal8Bit(argv[2]), "PNG") ? 0 : 1;
}
