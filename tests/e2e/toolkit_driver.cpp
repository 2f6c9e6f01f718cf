// A test-only driver for the end-to-end test on Wayland, where the compositor offers no way
// to send input from outside. Loaded into the program with LD_PRELOAD, it runs the scenario
// through the toolkit once the application exists: presses Form1's button, reads Form2, presses
// its button, reads the label again, closes Form2 as its frame's close button would, then
// Form1. Each step writes what the toolkit shows, one line, to the file named by
// TOOLKIT_DRIVER_REPORT; the test compares the lines. Where TOOLKIT_DRIVER_PICTURES names a
// folder, each form, once shown, also goes there as the toolkit lays it out (NAME.txt: its
// client area's size, then each control's rectangle in it, named controlN) and as it paints it
// (NAME-grab.png, the client area's own rendering), and the scenario waits until the test has
// taken its screenshot (NAME.taken appears).
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

QWidget* shown_window(const QString& title)
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible() && widget->windowTitle() == title && widget->windowHandle() &&
            widget->windowHandle()->isExposed()) {
            return widget;
        }
    }
    return nullptr;
}

template <typename Child>
Child* only_child(QWidget* window)
{
    const QList<Child*> children = window->findChildren<Child*>();
    return children.size() == 1 ? children.front() : nullptr;
}

class Driver final : public QObject {
public:
    explicit Driver(std::FILE* report) : QObject(qApp), report_(report)
    {
        steps_ = {
            [this] { return pictured("Form1"); },
            [this] { return press_button_of("Form1"); },
            [this] { return look_at_form2(); },
            [this] { return pictured("Form2"); },
            [this] { return press_button_of("Form2"); },
            [this] { return label_changed(); },
            [this] { return close_window("Form2"); },
            [this] { return form2_gone(); },
            [this] { return close_window("Form1"); },
        };
        // Polled, since each step waits for what the one before brought about; the timer
        // also runs inside the modal window's nested loop.
        auto* timer = new QTimer(this);
        connect(timer, &QTimer::timeout, this, &Driver::tick);
        timer->start(50);
    }

    ~Driver() override { std::fclose(report_); }

private:
    void tick()
    {
        if (next_ < steps_.size() && steps_[next_]()) {
            ++next_;
        }
    }

    void say(const QString& line)
    {
        std::fprintf(report_, "%s\n", line.toUtf8().constData());
        std::fflush(report_);
    }

    // Written once, then true once the test has looked at the screen.
    bool pictured(const QString& title)
    {
        if (pictures_.isEmpty()) {
            return true;
        }
        QWidget* window = shown_window(title);
        if (!window) {
            return false;
        }
        const QDir folder(pictures_);
        if (!QFileInfo::exists(folder.filePath(title + ".txt"))) {
            // The rendering first: the test starts once the layout exists.
            if (!window->grab().save(folder.filePath(title + "-grab.png"))) {
                say("cannot write " + folder.filePath(title + "-grab.png"));
            }
            QFile layout(folder.filePath(title + ".txt"));
            if (!layout.open(QIODevice::WriteOnly)) {
                say("cannot write " + layout.fileName());
                return true;
            }
            QString text =
                QStringLiteral("client %1 %2\n").arg(window->width()).arg(window->height());
            const QList<QWidget*> controls =
                window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
            for (qsizetype i = 0; i < controls.size(); ++i) {
                QWidget* control = controls[i];
                const QString name = QStringLiteral("control%1").arg(i);
                const QRect place = control->geometry();
                text += QStringLiteral("%1 %2 %3 %4 %5\n")
                            .arg(name)
                            .arg(place.x())
                            .arg(place.y())
                            .arg(place.width())
                            .arg(place.height());
            }
            layout.write(text.toUtf8());
            layout.close();
        }
        return QFileInfo::exists(folder.filePath(title + ".taken"));
    }

    bool press_button_of(const QString& title)
    {
        QWidget* window = shown_window(title);
        auto* button = window ? only_child<QPushButton>(window) : nullptr;
        if (!button) {
            return false;
        }
        say(title + " shown, button " + button->text());
        // Clicked from the timer that comes next: the press may open a modal loop, which
        // must not run inside this step.
        QTimer::singleShot(0, button, &QPushButton::click);
        return true;
    }

    bool look_at_form2()
    {
        QWidget* form2 = shown_window("Form2");
        auto* label = form2 ? only_child<QLabel>(form2) : nullptr;
        if (!label) {
            return false;
        }
        const QWindow* parent = form2->windowHandle()->transientParent();
        say("Form2 transient for " + (parent ? parent->title() : QStringLiteral("nothing")));
        say("label " + label->text());
        label_ = label;
        return true;
    }

    bool label_changed()
    {
        if (!label_ || label_->text() == QStringLiteral("hi~~~~~~~~~~~~~~~~~~~~````")) {
            return false;
        }
        say("label " + label_->text());
        return true;
    }

    bool close_window(const QString& title)
    {
        QWidget* window = shown_window(title);
        if (!window) {
            return false;
        }
        say("closing " + title);
        QTimer::singleShot(0, window, &QWidget::close);
        return true;
    }

    bool form2_gone()
    {
        if (shown_window("Form2") || !shown_window("Form1")) {
            return false;
        }
        say("Form2 gone, Form1 shown");
        return true;
    }

    std::FILE* report_;
    const QString pictures_ = qEnvironmentVariable("TOOLKIT_DRIVER_PICTURES");
    std::vector<std::function<bool()>> steps_;
    std::size_t next_ = 0;
    QPointer<QLabel> label_;
};

void start_driver()
{
    const char* path = std::getenv("TOOLKIT_DRIVER_REPORT");
    std::FILE* report = path ? std::fopen(path, "w") : nullptr;
    if (!report) {
        std::fprintf(stderr, "toolkit driver: TOOLKIT_DRIVER_REPORT names no file to write\n");
        return;
    }
    new Driver(report);  // owned by the application
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(start_driver)
