// A test-only driver for the end-to-end test on Wayland, where the compositor offers no way
// to send input from outside. Loaded into the program with LD_PRELOAD, it runs the scenario
// through the toolkit once the application exists: presses Form1's button, reads Form2, presses
// its button, reads the label again, closes Form2 as its frame's close button would, then
// Form1. Each step writes what the toolkit shows, one line, to the file named by
// TOOLKIT_DRIVER_REPORT; the test compares the lines.
#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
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
            [this] { return press_button_of("Form1"); }, [this] { return look_at_form2(); },
            [this] { return press_button_of("Form2"); }, [this] { return label_changed(); },
            [this] { return close_window("Form2"); },    [this] { return form2_gone(); },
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
