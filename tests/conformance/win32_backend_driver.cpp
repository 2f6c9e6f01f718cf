// The conformance suite's driver for the Win32 backend: input goes in through SendInput, as
// the system delivers a user's, and what is pending is delivered by the application's own
// message loop.
#include <chrono>
#include <deque>
#include <map>
#include <utility>

#include "backend_driver.h"
#include "win32_api.h"
#include "win32_window.h"

namespace {

using platform::win32::handle_of;

class Win32BackendDriver final : public BackendDriver {
public:
    explicit Win32BackendDriver(platform::NativeApplication& application)
        : application_(application)
    {
        running_ = this;
    }
    ~Win32BackendDriver() override
    {
        for (const auto& [timer, task] : tasks_) {
            KillTimer(nullptr, timer);
        }
        running_ = nullptr;
    }

    // A timer's message comes once the queue holds nothing else, painting included.
    void settle() override
    {
        bool delivered = false;
        post([&] { delivered = true; });
        application_.run_until([&] { return delivered; });
    }

    bool wait_for(const std::function<bool()>& condition) override
    {
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!condition()) {
            if (std::chrono::steady_clock::now() > give_up) {
                return false;
            }
            settle();
            Sleep(5);
        }
        settle();
        return true;
    }

    void post(std::function<void()> task) override
    {
        const UINT_PTR timer = SetTimer(nullptr, 0, 0, run_task);
        tasks_.emplace(timer, std::move(task));
    }

    void click(platform::NativeWindow& window) override
    {
        RECT rect{};
        GetWindowRect(handle_of(window), &rect);
        SetCursorPos((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
        INPUT inputs[2] = {};
        inputs[0].type = INPUT_MOUSE;
        inputs[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
        inputs[1].type = INPUT_MOUSE;
        inputs[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
        SendInput(2, inputs, sizeof(INPUT));
        settle();
    }

    void press(platform::NativeForm&, Key key) override
    {
        static constexpr WORD keys[] = {VK_SPACE, VK_RETURN, VK_TAB, VK_TAB, 'A'};
        std::deque<INPUT> inputs;
        auto add = [&](WORD code, DWORD flags) {
            INPUT input{};
            input.type = INPUT_KEYBOARD;
            input.ki.wVk = code;
            input.ki.dwFlags = flags;
            inputs.push_back(input);
        };
        if (key == Key::ShiftTab) {
            add(VK_SHIFT, 0);
        }
        add(keys[static_cast<int>(key)], 0);
        add(keys[static_cast<int>(key)], KEYEVENTF_KEYUP);
        if (key == Key::ShiftTab) {
            add(VK_SHIFT, KEYEVENTF_KEYUP);
        }
        for (INPUT& input : inputs) {
            SendInput(1, &input, sizeof(INPUT));
        }
        settle();
    }

    // What the frame's close box sends.
    void request_close(platform::NativeForm& form) override
    {
        PostMessageW(handle_of(form), WM_SYSCOMMAND, SC_CLOSE, 0);
        settle();
    }

    // Other code of the process: no Win32 program hears of an X window another client
    // destroys under Wine.
    bool destroy_from_outside(platform::NativeForm& form) override
    {
        DestroyWindow(handle_of(form));
        return true;
    }

    // What the system does as the user lets go of the frame: the window is moved, and told.
    void move_from_outside(platform::NativeForm& form, const platform::NativeRect& outer) override
    {
        SetWindowPos(handle_of(form), nullptr, outer.left, outer.top, outer.width, outer.height,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    }

    // As the system sends it when the window moves to a monitor of another resolution; the
    // rectangle is read during the call, so it can live on the stack.
    bool change_resolution(platform::NativeForm& form, int pixels_per_inch,
                           const platform::NativeRect& suggested) override
    {
        RECT rect{suggested.left, suggested.top, suggested.left + suggested.width,
                  suggested.top + suggested.height};
        SendMessageW(handle_of(form), WM_DPICHANGED, MAKEWPARAM(pixels_per_inch, pixels_per_inch),
                     reinterpret_cast<LPARAM>(&rect));
        return true;
    }

    platform::NativeColor color_at(platform::NativeForm& form, int x, int y) override
    {
        settle();
        HWND window = handle_of(form);
        HDC dc = GetDC(window);
        const COLORREF color = GetPixel(dc, x, y);
        ReleaseDC(window, dc);
        return static_cast<platform::NativeColor>(color);
    }

    bool is_dialog_of(platform::NativeForm& form, platform::NativeForm& owner) override
    {
        return GetWindow(handle_of(form), GW_OWNER) == handle_of(owner);
    }

private:
    static void CALLBACK run_task(HWND, UINT, UINT_PTR timer, DWORD) noexcept
    {
        KillTimer(nullptr, timer);
        if (!running_) {
            return;
        }
        const auto found = running_->tasks_.find(timer);
        if (found == running_->tasks_.end()) {
            return;
        }
        const std::function<void()> task = std::move(found->second);
        running_->tasks_.erase(found);
        task();
    }

    inline static Win32BackendDriver* running_ = nullptr;  // timers carry no pointer of ours
    platform::NativeApplication& application_;
    std::map<UINT_PTR, std::function<void()>> tasks_;
};

}  // namespace

std::unique_ptr<BackendDriver> make_backend_driver(platform::NativeApplication& application)
{
    return std::make_unique<Win32BackendDriver>(application);
}
