// The program's two windows written directly against the Win32 API: the yardstick for the
// Windows build. Same outer rectangles and control places, the same face at the same pixel
// height, a modal Form2 created on each click (its owner disabled meanwhile) and destroyed
// when it closes, and its label set from Big5 bytes through MultiByteToWideChar(950).
#include <string>

#include <windows.h>

namespace {

constexpr wchar_t form_class[] = L"PeerForm";
constexpr int button_id = 3;

// "標籤一測試" in Big5, the text the button of Form2 puts in its label.
constexpr char label_test_text[] = "\xBC\xD0\xC5\xD2\xA4\x40\xB4\xFA\xB8\xD5";

HFONT make_font(BYTE charset, const wchar_t* face)
{
    return CreateFontW(-11, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, charset, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, face);
}

// What each form keeps: the fonts its controls draw with, and Form2's label.
struct FormState {
    HFONT font = nullptr;
    HFONT big5_font = nullptr;
    HWND label = nullptr;
};

HWND make_child(HWND form, const wchar_t* system_class, const wchar_t* text, DWORD style, int x,
                int y, int width, int height, int id, HFONT font)
{
    HWND child = CreateWindowExW(0, system_class, text, WS_CHILD | WS_VISIBLE | style, x, y, width,
                                 height, form, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                 GetModuleHandleW(nullptr), nullptr);
    SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return child;
}

// A label fits its text, as the program's labels do.
void fit_label(HWND label)
{
    wchar_t text[64];
    const int length = GetWindowTextW(label, text, 64);
    HDC dc = GetDC(label);
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(label, WM_GETFONT, 0, 0)));
    SIZE size{};
    GetTextExtentPoint32W(dc, text, length, &size);
    SelectObject(dc, old);
    ReleaseDC(label, dc);
    SetWindowPos(label, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER);
}

HWND make_form(const wchar_t* title, int x, int y, int width, int height, HWND owner,
               FormState* state)
{
    return CreateWindowExW(0, form_class, title, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, x, y, width,
                           height, owner, nullptr, GetModuleHandleW(nullptr), state);
}

void set_label_test_caption(FormState& form2)
{
    const int length = MultiByteToWideChar(950, 0, label_test_text, -1, nullptr, 0);
    std::wstring text(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(950, 0, label_test_text, -1, text.data(), length);
    if (!form2.big5_font) {
        form2.big5_font = make_font(CHINESEBIG5_CHARSET, L"");
    }
    SendMessageW(form2.label, WM_SETFONT, reinterpret_cast<WPARAM>(form2.big5_font), FALSE);
    SetWindowTextW(form2.label, text.c_str());
    fit_label(form2.label);
}

// Form2 lives from the click to its close; Form1 takes no input meanwhile.
void show_form2(HWND form1, HFONT font)
{
    FormState state;
    state.font = font;
    HWND form2 = make_form(L"Form2", 478, 146, 466, 169, form1, &state);
    state.label = make_child(form2, L"STATIC", L"hi~~~~~~~~~~~~~~~~~~~~````", SS_LEFT | SS_NOPREFIX,
                             88, 24, 160, 13, 4, font);
    fit_label(state.label);
    make_child(form2, L"BUTTON", L"Button1", WS_TABSTOP | BS_PUSHBUTTON, 336, 112, 65, 25,
               button_id, font);
    EnableWindow(form1, FALSE);
    ShowWindow(form2, SW_SHOW);
    MSG message;
    bool quit = false;
    while (IsWindow(form2)) {
        if (GetMessageW(&message, nullptr, 0, 0) <= 0) {
            quit = true;
            break;
        }
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    if (state.big5_font) {
        DeleteObject(state.big5_font);
    }
    if (quit) {
        PostQuitMessage(static_cast<int>(message.wParam));
    }
}

LRESULT CALLBACK form_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lparam);
        SetWindowLongPtrW(window, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* state = reinterpret_cast<FormState*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    const HWND owner = GetWindow(window, GW_OWNER);
    switch (message) {
        case WM_COMMAND:
            if (LOWORD(wparam) == button_id && HIWORD(wparam) == BN_CLICKED) {
                if (owner) {
                    set_label_test_caption(*state);
                } else {
                    show_form2(window, state->font);
                }
                return 0;
            }
            break;
        case WM_CLOSE:
            // Form2 gives the input back before it goes, so its owner is activated next.
            if (owner) {
                EnableWindow(owner, TRUE);
            }
            DestroyWindow(window);
            return 0;
        case WM_DESTROY:
            if (!owner) {
                PostQuitMessage(0);
            }
            return 0;
        default:
            break;
    }
    return DefWindowProcW(window, message, wparam, lparam);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int show)
{
    WNDCLASSEXW window_class{};
    window_class.cbSize = sizeof window_class;
    window_class.lpfnWndProc = form_procedure;
    window_class.hInstance = instance;
    window_class.hIcon = LoadIconW(instance, L"MAINICON");
    window_class.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    window_class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    window_class.lpszClassName = form_class;
    RegisterClassExW(&window_class);

    FormState state;
    state.font = make_font(DEFAULT_CHARSET, L"MS Sans Serif");
    HWND form1 = make_form(L"Form1", 280, 436, 336, 215, nullptr, &state);
    make_child(form1, L"BUTTON", L"Button1", WS_TABSTOP | BS_PUSHBUTTON, 112, 40, 105, 41,
               button_id, state.font);
    ShowWindow(form1, show);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    DeleteObject(state.font);
    return 0;
}
