// For the end-to-end tests under Wine: what assistive tools on Windows read of the top-level
// windows with the titles given, through the system's accessibility objects (the client
// object of each window and of each of its child controls). One line a window or control:
//   TITLE | ROLE | NAME | STATE-BITS (hex)         for the window
//   TITLE > CLASS | ROLE | NAME | STATE-BITS (hex) for each child control
// in UTF-8. Exits 1 if a window is not found or has no accessible object.
#include <cstdio>
#include <string>

#include <oleacc.h>
#include <windows.h>

namespace {

std::string utf8(const wchar_t* text)
{
    if (!text) {
        return "(none)";
    }
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string result(static_cast<std::size_t>(size > 0 ? size - 1 : 0), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, result.data(), size, nullptr, nullptr);
    return result;
}

bool describe(HWND window, const std::string& prefix)
{
    IAccessible* object = nullptr;
    if (FAILED(AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                          reinterpret_cast<void**>(&object))) ||
        !object) {
        std::printf("%s | no accessible object\n", prefix.c_str());
        return false;
    }
    VARIANT self{};
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    VARIANT role{};
    VARIANT state{};
    BSTR name = nullptr;
    object->get_accRole(self, &role);
    object->get_accState(self, &state);
    object->get_accName(self, &name);
    wchar_t role_text[64] = L"(none)";
    if (role.vt == VT_I4) {
        GetRoleTextW(static_cast<DWORD>(role.lVal), role_text, 64);
    }
    std::printf("%s | %s | %s | %lx\n", prefix.c_str(), utf8(role_text).c_str(), utf8(name).c_str(),
                state.vt == VT_I4 ? static_cast<unsigned long>(state.lVal) : 0);
    SysFreeString(name);
    object->Release();
    return true;
}

struct Walk {
    std::string title;
    bool ok = true;
};

BOOL CALLBACK describe_child(HWND child, LPARAM walk_address)
{
    auto& walk = *reinterpret_cast<Walk*>(walk_address);
    wchar_t class_name[64] = {};
    GetClassNameW(child, class_name, 64);
    walk.ok = describe(child, walk.title + " > " + utf8(class_name)) && walk.ok;
    return TRUE;
}

}  // namespace

int main(int argc, char** argv)
{
    CoInitialize(nullptr);
    bool ok = true;
    for (int i = 1; i < argc; ++i) {
        Walk walk{argv[i]};
        HWND window = FindWindowA(nullptr, argv[i]);
        if (!window) {
            std::printf("%s | no such window\n", argv[i]);
            ok = false;
            continue;
        }
        walk.ok = describe(window, walk.title);
        EnumChildWindows(window, describe_child, reinterpret_cast<LPARAM>(&walk));
        ok = ok && walk.ok;
    }
    CoUninitialize();
    return ok ? 0 : 1;
}
