// NativeApplication on the Win32 API: the form window class, the thread's message loop, the
// message box, the program's icon, and where text is measured.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "controls/native_application.h"
#include "resources/resources.h"
#include "rtl/exception.h"
#include "win32_api.h"
#include "win32_factory.h"
#include "win32_font_source.h"
#include "win32_form.h"
#include "win32_form_class.h"
#include "win32_handles.h"
#include "win32_text.h"

namespace platform {

namespace {

class Win32NativeApplication final : public NativeApplication {
public:
    NativeFactory& factory() override { return factory_; }

    // One message loop a call: each key message goes through the dialog manager when it is
    // for a form, so Tab, Shift+Tab and Space work there as in a dialog, and is dropped when
    // the form is disabled; the condition is checked after every message. A nested call runs
    // inside the dispatch of an outer one. WM_QUIT (nothing here posts it) ends every loop:
    // each passes it on to the one outside.
    void run_until(const std::function<bool()>& done) override
    {
        MSG message{};
        while (!done()) {
            prepare_while_idle();
            const BOOL got = GetMessageW(&message, nullptr, 0, 0);
            if (got == -1) {
                throw Exception(AnsiString("event loop: GetMessageW failed (error " +
                                           std::to_string(GetLastError()) + ")"));
            }
            if (got == 0) {
                PostQuitMessage(static_cast<int>(message.wParam));
                return;
            }
            // Only keyboard input concerns the dialog manager (for any other message it
            // would just dispatch), and only key messages are translated into characters;
            // the rest, most of them (painting, the mouse, timers), go straight to their
            // window.
            if (message.message == WM_TIMER && !message.hwnd && message.wParam == listing_timer_) {
                KillTimer(nullptr, listing_timer_);
                fonts_.prepare_choices();
                faces_listed_ = true;
                continue;
            }
            if (message.message < WM_KEYFIRST || message.message > WM_KEYLAST) {
                DispatchMessageW(&message);
                continue;
            }
            // A form disabled while it is active keeps its focused control's focus, and the
            // system goes on giving that control the keys: disabling a window keeps only the
            // mouse from its children.
            HWND form = message.hwnd ? GetAncestor(message.hwnd, GA_ROOT) : nullptr;
            if (form && win32::FormClass::is_form(form) &&
                (!IsWindowEnabled(form) || IsDialogMessageW(form, &message))) {
                continue;
            }
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }

    void wake() override { form_class_.wake(); }

    // Exiting, Windows destroys a process's windows, classes and GDI objects itself, at
    // once; the forms' windows, the class's window and the class (with the icons it gives
    // every form), the icons, the fonts and the DC are left to it.
    void process_ending() override
    {
        ending_ = true;
        win32::leave_forms_to_system();
    }

    ~Win32NativeApplication() override
    {
        if (ending_) {
            fonts_.leave_to_system();
            form_class_.leave_to_system();
            static_cast<void>(big_icon_.release());
            static_cast<void>(small_icon_.release());
        }
    }

    // Task-modal: every window of the thread takes no input until the box is dismissed, as
    // with a modal form.
    void show_error(const AnsiString& title, const AnsiString& message) override
    {
        MessageBoxW(nullptr, win32::to_wide(message).c_str(), win32::to_wide(title).c_str(),
                    MB_OK | MB_ICONERROR | MB_TASKMODAL);
    }

    // The system picks the image of the group that fits each size from the module's own
    // resources: the big icon for Alt+Tab and the taskbar, the small one for the title bar.
    void set_window_icon(const std::string& icon_group_name) override
    {
        find_resource(ResourceType::IconGroup, icon_group_name);  // names a missing one
        const std::wstring name = win32::to_wide(AnsiString(icon_group_name));
        win32::IconHandle big = load_icon(name, GetSystemMetrics(SM_CXICON));
        win32::IconHandle small_icon = load_icon(name, GetSystemMetrics(SM_CXSMICON));
        form_class_.set_icons(big.get(), small_icon.get());
        // The ones replaced are no longer shown anywhere.
        big_icon_ = std::move(big);
        small_icon_ = std::move(small_icon);
    }

    // The system's own colours; an index it does not know gives black.
    std::uint32_t system_color(int index) const override
    {
        if (index < 0 || index > COLOR_MENUBAR) {
            return 0;
        }
        return static_cast<std::uint32_t>(GetSysColor(index)) & 0xFFFFFF;
    }

    // The system's resolution stays what it was when the process started (a change takes a
    // new sign-in), so it is asked for once; every form being loaded needs it.
    int screen_pixels_per_inch() const override { return pixels_per_inch_; }

    NativeRect work_area(const NativeRect& window) const override
    {
        const RECT wanted{window.left, window.top, window.left + window.width,
                          window.top + window.height};
        MONITORINFO info{};
        info.cbSize = sizeof info;
        HMONITOR monitor = MonitorFromRect(&wanted, MONITOR_DEFAULTTOPRIMARY);
        if (!monitor || !GetMonitorInfoW(monitor, &info)) {
            return {};
        }
        const RECT& area = info.rcWork;
        return {area.left, area.top, area.right - area.left, area.bottom - area.top};
    }

    NativeSize form_frame_size() const override
    {
        RECT frame{};
        AdjustWindowRectEx(&frame, win32::form_style, FALSE, 0);
        return {static_cast<int>(frame.right - frame.left),
                static_cast<int>(frame.bottom - frame.top)};
    }

    // In the face a label chooses for the text, as it draws it.
    NativeSize measure_text(const NativeFont& font, const AnsiString& text) const override
    {
        return fonts_.measure(font, text);
    }

private:
    // The first time the loop finds nothing to do (the forms shown are drawn, as painting
    // comes before waiting), a timer is set to list the installed faces a little later,
    // once the window manager's own work on the new form (its frame, the focus) is done too:
    // a label given text of another script then finds them listed instead of waiting for
    // the process's first, slow listing.
    void prepare_while_idle()
    {
        constexpr UINT delay_ms = 150;
        MSG waiting{};
        if (faces_listed_ || listing_timer_ || PeekMessageW(&waiting, nullptr, 0, 0, PM_NOREMOVE)) {
            return;
        }
        listing_timer_ = SetTimer(nullptr, 0, delay_ms, nullptr);
        faces_listed_ = listing_timer_ == 0;  // no timer: the listing waits for a choice
    }

    static int query_pixels_per_inch()
    {
        HDC screen = GetDC(nullptr);
        const int pixels = screen ? GetDeviceCaps(screen, LOGPIXELSX) : 0;
        if (screen) {
            ReleaseDC(nullptr, screen);
        }
        return pixels > 0 ? pixels : 96;
    }

    static win32::IconHandle load_icon(const std::wstring& name, int size)
    {
        HANDLE icon = LoadImageW(GetModuleHandleW(nullptr), name.c_str(), IMAGE_ICON, size, size,
                                 LR_DEFAULTCOLOR);
        if (!icon) {
            throw Exception(AnsiString("window icon: the system cannot make a " +
                                       std::to_string(size) + "-pixel icon of resource " +
                                       win32::to_utf8(name) + " (error " +
                                       std::to_string(GetLastError()) + ")"));
        }
        return win32::IconHandle(static_cast<HICON>(icon));
    }

    // Declared first, so that the class stops handing the icons out before they go.
    win32::IconHandle big_icon_;
    win32::IconHandle small_icon_;
    win32::FormClass form_class_;
    int pixels_per_inch_ = query_pixels_per_inch();
    win32::FontSource fonts_;
    win32::Win32Factory factory_{fonts_};
    bool ending_ = false;
    // Whether the installed faces were listed ahead, or a timer is set to list them.
    bool faces_listed_ = false;
    UINT_PTR listing_timer_ = 0;
};

}  // namespace

std::unique_ptr<NativeApplication> NativeApplication::create(const std::string& /*program_name*/)
{
    // The system knows the program from its module; nothing needs the name.
    return std::make_unique<Win32NativeApplication>();
}

std::string NativeApplication::display_problem()
{
    return "";
}

}  // namespace platform
