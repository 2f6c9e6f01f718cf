// The program's two windows written directly in Qt Widgets, the way a Qt programmer would:
// the yardstick the start-up harness holds the program against. Same places and sizes (the
// frame at the description's Left/Top, the description's Width/Height as the client size),
// the same face and pixel size, a modal Form2 built on each click and destroyed after it
// closes, and its label set from Big5 bytes through iconv.
#include <QApplication>
#include <QDialog>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include "qt_big5_text.h"

namespace {

QFont form_font()
{
    QFont font(QStringLiteral("sans-serif"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(11);
    return font;
}

class Form2 final : public QDialog {
public:
    explicit Form2(QWidget* parent) : QDialog(parent)
    {
        setWindowTitle(QStringLiteral("Form2"));
        setFont(form_font());
        move(478, 146);
        resize(466, 169);
        label_ = new QLabel(QStringLiteral("hi~~~~~~~~~~~~~~~~~~~~````"), this);
        label_->move(88, 24);
        label_->adjustSize();
        auto* button = new QPushButton(QStringLiteral("Button1"), this);
        button->setGeometry(336, 112, 65, 25);
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, [this] {
            label_->setText(peers::from_big5(peers::label_test_text));
            label_->adjustSize();
        });
    }

private:
    QLabel* label_;
};

class Form1 final : public QWidget {
public:
    Form1()
    {
        setWindowTitle(QStringLiteral("Form1"));
        setFont(form_font());
        move(280, 436);
        resize(336, 215);
        auto* button = new QPushButton(QStringLiteral("Button1"), this);
        button->setGeometry(112, 40, 105, 41);
        connect(button, &QPushButton::clicked, this, [this] {
            auto* form2 = new Form2(this);
            form2->exec();
            delete form2;
        });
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
