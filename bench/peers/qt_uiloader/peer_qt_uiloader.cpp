// The program's two windows as Qt Designer files carried in Qt resources, loaded at run time
// by QUiLoader and bound to their handlers with connectSlotsByName: the closest thing Qt
// has to windows built from descriptions. Each window hosts its loaded form the way Qt's
// own examples do, in a layout without margins.
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QIcon>
#include <QLabel>
#include <QUiLoader>
#include <QVBoxLayout>
#include <QWidget>

#include "qt_big5_text.h"

namespace {

// Loads the form `path` into `window`, which takes the form's title and size; the frame
// goes to the form's position.
void load_form(QWidget* window, const QString& path)
{
    QUiLoader loader;
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    QWidget* form = loader.load(&file, window);
    window->setWindowTitle(form->windowTitle());
    window->move(form->pos());
    window->resize(form->size());
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(form);
    QMetaObject::connectSlotsByName(window);
}

class Form2 final : public QDialog {
    Q_OBJECT
public:
    explicit Form2(QWidget* parent) : QDialog(parent)
    {
        load_form(this, QStringLiteral(":/Form2.ui"));
        findChild<QLabel*>(QStringLiteral("Label1"))->adjustSize();
    }

private slots:
    void on_Button1_clicked()
    {
        auto* label = findChild<QLabel*>(QStringLiteral("Label1"));
        label->setText(peers::from_big5(peers::label_test_text));
        label->adjustSize();
    }
};

class Form1 final : public QWidget {
    Q_OBJECT
public:
    Form1() { load_form(this, QStringLiteral(":/Form1.ui")); }

private slots:
    void on_Button1_clicked()
    {
        auto* form2 = new Form2(this);
        form2->exec();
        delete form2;
    }
};

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/big5_caption_demo.ico")));
    Form1 form1;
    form1.show();
    return app.exec();
}

#include "peer_qt_uiloader.moc"
