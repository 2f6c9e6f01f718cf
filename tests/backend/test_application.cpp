#include "test_application.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "resources/resources.h"
#include "rtl/exception.h"
#include "test_control.h"
#include "test_form.h"

namespace test_backend {

using platform::Exception;
using platform::NativeRect;
using platform::NativeSize;

namespace {

TestApplication* the_application = nullptr;  // the NativeApplication contract allows one

// Where `window`'s middle is in its form's client area.
std::pair<int, int> middle_in_form(const TestWindow& window)
{
    int x = window.rect().left + window.rect().width / 2;
    int y = window.rect().top + window.rect().height / 2;
    // Stops at the window without a parent, the form, whose own position is on the screen and must
    // not be added.
    for (const TestWindow* up = window.parent(); up && up->parent(); up = up->parent()) {
        x += up->rect().left;
        y += up->rect().top;
    }
    return {x, y};
}

}  // namespace

TestApplication::TestApplication()
{
    the_application = this;
}

// The NativeWindow contract has every window go before the application; a test that leaks
// one finds out here.
TestApplication::~TestApplication()
{
    if (!windows_.empty()) {
        std::fprintf(stderr, "test backend: %zu native windows outlive the application\n",
                     windows_.size());
        std::abort();
    }
    the_application = nullptr;
}

// Throws std::bad_cast when the application belongs to another backend.
TestApplication& TestApplication::of(NativeApplication& application)
{
    return dynamic_cast<TestApplication&>(application);
}

void TestApplication::run_until(const std::function<bool()>& done)
{
    while (!done()) {
        std::function<void()> task;
        {
            // The lock covers only the wait and the taking of a task. It is released before the
            // task runs, so a task can post, wake or enter a nested run_until without deadlock.
            std::unique_lock lock(mutex_);
            if (!arrived_.wait_for(lock, std::chrono::seconds(10),
                                   [this] { return !tasks_.empty() || woken_; })) {
                throw Exception(
                    "test backend: the event loop waited 10 s and nothing was posted to it");
            }
            // Cleared even when a task is taken too, as `done` is checked again after this pass
            // either way.
            woken_ = false;
            if (!tasks_.empty()) {
                // Off the queue before it runs, so a nested loop goes on with the next task
                // instead of repeating this one.
                task = std::move(tasks_.front());
                tasks_.pop_front();
            }
        }
        if (task) {
            task();
        }
    }
}

void TestApplication::wake()
{
    {
        std::lock_guard lock(mutex_);
        // Set under the lock, so the change cannot slip between the loop's test of the flag and
        // its sleep.
        woken_ = true;
    }
    arrived_.notify_all();
}

void TestApplication::post(std::function<void()> task)
{
    {
        std::lock_guard lock(mutex_);
        tasks_.push_back(std::move(task));
    }
    arrived_.notify_all();
}

void TestApplication::show_error(const AnsiString& title, const AnsiString& message)
{
    errors_.emplace_back(title.to_utf8(), message.to_utf8());
}

void TestApplication::set_window_icon(const std::string& icon_group_name)
{
    // Looked up before the name is stored: if the lookup throws, the previous icon name stays.
    platform::find_resource(platform::ResourceType::IconGroup, icon_group_name);
    window_icon_ = icon_group_name;
}

// Grey levels, a different one for each index a system colour has; black for the others.
std::uint32_t TestApplication::system_color(int index) const
{
    if (index < 0 || index > 30) {
        return 0;
    }
    // The multiplier repeats one byte in all three channels: index 15 gives 120, so 0x787878. The
    // highest index, 30, gives 240, which still fits a byte.
    return 0x010101u * static_cast<std::uint32_t>(index * 8);
}

// The screen that holds most of the window, else the first.
NativeRect TestApplication::work_area(const NativeRect& window) const
{
    const NativeRect* best = screens_.empty() ? nullptr : &screens_.front();
    long long best_overlap = 0;
    for (const NativeRect& screen : screens_) {
        const long long width = std::min(window.left + window.width, screen.left + screen.width) -
                                std::max(window.left, screen.left);
        const long long height = std::min(window.top + window.height, screen.top + screen.height) -
                                 std::max(window.top, screen.top);
        // Both extents are tested because two negative ones, from a screen apart in both
        // directions, would multiply to a positive area. A window from x = 1200 to 1400 overlaps a
        // screen ending at 1280 by 80 and its right neighbour by 120, so at equal heights the
        // neighbour wins. Ties keep the earlier screen.
        if (width > 0 && height > 0 && width * height > best_overlap) {
            best = &screen;
            best_overlap = width * height;
        }
    }
    return best ? *best : NativeRect{};
}

NativeSize TestApplication::measure_text(const platform::NativeFont& font,
                                         const AnsiString& text) const
{
    // Counts UTF-16 units, so a character outside the basic plane is two wide. "OK" at pixel
    // height 13 measures 12 by 16.
    const std::u16string characters = text.to_utf16();
    const int width = std::max(1, font.pixel_height / 2);
    return {static_cast<int>(characters.size()) * width, font.pixel_height * 5 / 4};
}

void TestApplication::click(TestWindow& window)
{
    TestForm* form = window.form();
    if (!form || !window.on_screen()) {
        return;
    }
    const auto [x, y] = middle_in_form(window);
    TestControl* control = control_at(*form, x, y);
    if (control && control->takes_input()) {
        // Focus moves first, since neither control nor form may be touched after clicked().
        control->take_focus();
        control->clicked();  // may destroy the form
    }
}

TestControl* TestApplication::control_at(TestForm& form, int x, int y) const
{
    TestControl* hit = nullptr;
    const TestWindow* parent = &form;
    // Goes down one level per pass: the control hit becomes the parent and x, y become relative to
    // it. Children are tried last to first, so later ones win. When no child is hit, the loop ends
    // with the deepest control found.
    for (bool deeper = true; deeper;) {
        deeper = false;
        for (auto it = parent->children_.rbegin(); it != parent->children_.rend(); ++it) {
            auto* control = dynamic_cast<TestControl*>(*it);
            const NativeRect& r = (*it)->rect();
            if (control && control->on_screen() && x >= r.left && y >= r.top &&
                x < r.left + r.width && y < r.top + r.height) {
                hit = control;
                parent = control;
                x -= r.left;
                y -= r.top;
                deeper = true;
                break;
            }
        }
    }
    return hit;
}

void TestApplication::press(Key key)
{
    if (!active_ || !active_->takes_input()) {
        return;
    }
    TestControl* focus = active_->focus();
    if (key != Key::Tab && key != Key::ShiftTab) {
        if (focus && focus->takes_input()) {
            focus->key_pressed(key);  // may destroy the form
        }
        return;
    }
    const std::vector<TestControl*>& order = active_->tab_order();
    if (order.empty()) {
        return;
    }
    const auto count = static_cast<long>(order.size());
    const long at = focus ? std::find(order.begin(), order.end(), focus) - order.begin()
                          : (key == Key::Tab ? count - 1 : 0);
    const long step = key == Key::Tab ? 1 : count - 1;
    for (long i = 1; i <= count; ++i) {
        TestControl* next = order[static_cast<std::size_t>((at + i * step) % count)];
        if (next->takes_tab()) {
            next->take_focus();
            return;
        }
    }
}

std::vector<TestForm*> TestApplication::forms() const
{
    std::vector<TestForm*> result;
    for (TestWindow* window : windows_) {
        if (auto* form = dynamic_cast<TestForm*>(window)) {
            result.push_back(form);
        }
    }
    return result;
}

void TestApplication::window_asked_for()
{
    // Set to 2, this lets two windows pass and refuses the third. The refusal leaves -1, where the
    // first test stops further counting, so one request refuses one window.
    if (refused_in_ >= 0 && refused_in_-- == 0) {
        throw Exception("test backend: no window made, as asked");
    }
}

void TestApplication::window_made(TestWindow& window)
{
    windows_.push_back(&window);
}

void TestApplication::window_destroyed(TestWindow& window)
{
    // Only the address is needed here, but the next line reads the window, so it must still be
    // alive.
    std::erase(windows_, &window);
    destroyed_.push_back({window.made_with().text.to_utf8(), window.gone()});
}

}  // namespace test_backend

namespace platform {

std::unique_ptr<NativeApplication> NativeApplication::create(const std::string& /*program_name*/)
{
    // The pointer is cleared by the destructor, so a new application can be made once the previous
    // one is destroyed.
    if (test_backend::the_application) {
        throw Exception(AnsiString("native application: one exists already"));
    }
    return std::make_unique<test_backend::TestApplication>();
}

std::string NativeApplication::display_problem()
{
    return "";
}

}  // namespace platform
