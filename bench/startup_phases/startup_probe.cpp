// Loaded into a Qt program with LD_PRELOAD, it writes to the file $STARTUP_PROBE_LOG, one
// line an event, what the program did on its way to its first window, each stamped with
// CLOCK_MONOTONIC in nanoseconds (the clock the harness's steady_clock reads):
//
//   create NS WINDOW PARENT   an X window made (xcb_create_window)
//   map NS WINDOW             a window's map request (xcb_map_window)
//   widget NS CLASS           the first widget made that still lives at the first map request
//   expose NS WINDOW          Qt told that a window is exposed (QEvent::Expose), and
//   paint NS WINDOW           a window's widget about to be painted (QEvent::Paint), each
//                             time after that map request
//   focus NS CLASS WINDOW     the first widget inside a window that is given the keyboard
//                             focus after that map request, and the X window it is in
//
// Widgets are seen through Qt's object hooks (qtHookData, which Qt keeps for tools that
// follow its objects); the X calls are taken over by name and passed on to libxcb.
#include <QApplication>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <mutex>

#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>
#include <xcb/xcb.h>

namespace {

// Qt's hook table, by position (stable since it was introduced).
enum HookIndex : std::size_t {
    hook_data_version,
    hook_data_size,
    qt_version,
    add_object,
    remove_object,
};
quintptr* qt_hooks = nullptr;

int log_file = -1;

std::int64_t now_ns()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return std::int64_t{now.tv_sec} * 1000000000 + now.tv_nsec;
}

template <typename... Values>
void log_line(const char* format, Values... values)
{
    char line[256];
    const int length = std::snprintf(line, sizeof line, format, values...);
    if (log_file >= 0 && length > 0) {
        [[maybe_unused]] const ssize_t written =
            write(log_file, line, std::min<std::size_t>(length, sizeof line - 1));
    }
}

// Every object alive, with when it was made; followed only until the first map request.
std::mutex objects_mutex;
std::map<QObject*, std::int64_t>* objects = nullptr;

void object_made(QObject* object)
{
    const std::int64_t made = now_ns();
    std::lock_guard lock(objects_mutex);
    if (objects) {
        objects->emplace(object, made);
    }
}

void object_gone(QObject* object)
{
    std::lock_guard lock(objects_mutex);
    if (objects) {
        objects->erase(object);
    }
}

// The first widget, now fully made, so that its class can be named.
void log_first_widget()
{
    std::lock_guard lock(objects_mutex);
    if (!objects) {
        return;
    }
    qt_hooks[add_object] = 0;
    qt_hooks[remove_object] = 0;
    const QObject* first = nullptr;
    std::int64_t made = 0;
    for (const auto& [object, when] : *objects) {
        if (object->isWidgetType() && (!first || when < made)) {
            first = object;
            made = when;
        }
    }
    delete objects;
    objects = nullptr;
    if (first) {
        log_line("widget %lld %s\n", static_cast<long long>(made),
                 first->metaObject()->className());
    }
}

// Sees every event of the program once the first window is being mapped.
class EventWatch final : public QObject {
public:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        switch (event->type()) {
            case QEvent::Expose:
                if (object->isWindowType()) {
                    log_line("expose %lld %u\n", static_cast<long long>(now_ns()),
                             static_cast<unsigned>(static_cast<QWindow*>(object)->winId()));
                }
                break;
            case QEvent::Paint:
                if (object->isWidgetType() && static_cast<QWidget*>(object)->isWindow()) {
                    log_line("paint %lld %u\n", static_cast<long long>(now_ns()),
                             static_cast<unsigned>(static_cast<QWidget*>(object)->internalWinId()));
                }
                break;
            case QEvent::FocusIn:
                if (!focus_seen_ && object->isWidgetType() &&
                    !static_cast<QWidget*>(object)->isWindow()) {
                    auto* widget = static_cast<QWidget*>(object);
                    focus_seen_ = true;
                    log_line("focus %lld %s %u\n", static_cast<long long>(now_ns()),
                             widget->metaObject()->className(),
                             static_cast<unsigned>(widget->window()->internalWinId()));
                }
                break;
            default:
                break;
        }
        return false;
    }

private:
    bool focus_seen_ = false;
};

void watch_events()
{
    static bool watching = false;
    if (!watching && QCoreApplication::instance()) {
        watching = true;
        QCoreApplication::instance()->installEventFilter(new EventWatch);
    }
}

template <typename Function>
Function next_definition(const char* name)
{
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

__attribute__((constructor)) void start_probe()
{
    const char* path = std::getenv("STARTUP_PROBE_LOG");
    if (!path) {
        return;
    }
    log_file = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0644);
    qt_hooks = static_cast<quintptr*>(dlsym(RTLD_DEFAULT, "qtHookData"));
    if (qt_hooks && qt_hooks[hook_data_size] > remove_object) {
        objects = new std::map<QObject*, std::int64_t>;
        qt_hooks[add_object] = reinterpret_cast<quintptr>(&object_made);
        qt_hooks[remove_object] = reinterpret_cast<quintptr>(&object_gone);
    }
}

}  // namespace

extern "C" {

xcb_void_cookie_t xcb_create_window(xcb_connection_t* connection, uint8_t depth,
                                    xcb_window_t window, xcb_window_t parent, int16_t x, int16_t y,
                                    uint16_t width, uint16_t height, uint16_t border_width,
                                    uint16_t window_class, xcb_visualid_t visual,
                                    uint32_t value_mask, const void* value_list)
{
    static const auto next = next_definition<decltype(&xcb_create_window)>("xcb_create_window");
    log_line("create %lld %u %u\n", static_cast<long long>(now_ns()), window, parent);
    return next(connection, depth, window, parent, x, y, width, height, border_width, window_class,
                visual, value_mask, value_list);
}

xcb_void_cookie_t xcb_map_window(xcb_connection_t* connection, xcb_window_t window)
{
    static const auto next = next_definition<decltype(&xcb_map_window)>("xcb_map_window");
    const std::int64_t asked = now_ns();
    log_line("map %lld %u\n", static_cast<long long>(asked), window);
    log_first_widget();
    watch_events();
    return next(connection, window);
}

}  // extern "C"
