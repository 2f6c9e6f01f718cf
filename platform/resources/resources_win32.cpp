#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <optional>
#include <string>

#include <windows.h>

#include "resources/resource_not_found_error.h"
#include "resources/resources.h"
#include "rtl/ansi_string.h"

namespace platform {

namespace {

// A name as the resource functions take it: "#N" becomes the integer id N, anything else
// the UTF-16 string (which Windows compares ignoring case). The system would read any
// string that starts with '#' as a number, as far as it has digits ("#07" and "#7a" as 7),
// so only N written as the linked-in table stores it (decimal, 1 to 65535, no leading zero)
// names a numbered resource, and every other '#' name names none.
class ResourceName {
public:
    explicit ResourceName(std::string_view name)
    {
        if (name.empty() || name.front() != '#') {
            text_ = utf8_to_utf16(name);
            return;
        }
        const std::string_view digits = name.substr(1);
        if (digits.empty() || digits.size() > 5 || digits.front() == '0' ||
            digits.find_first_not_of("0123456789") != std::string_view::npos) {
            return;
        }
        const unsigned long value = std::stoul(std::string(digits));
        if (value <= 0xFFFF) {
            id_ = static_cast<WORD>(value);
        }
    }

    // False for a '#' name that is no number, which no resource has.
    bool exists() const { return id_ != 0 || !text_.empty(); }

    LPCWSTR get() const
    {
        return id_ != 0 ? MAKEINTRESOURCEW(id_) : reinterpret_cast<LPCWSTR>(text_.c_str());
    }

private:
    std::u16string text_;
    WORD id_ = 0;
};

BOOL CALLBACK keep_lowest_language(HMODULE, LPCWSTR, LPCWSTR, WORD language, LONG_PTR lowest)
{
    auto& kept = *reinterpret_cast<std::optional<WORD>*>(lowest);
    if (!kept || language < *kept) {
        kept = language;
    }
    return TRUE;
}

}  // namespace

ResourceData find_resource(ResourceType type, std::string_view name)
{
    HMODULE module = GetModuleHandleW(nullptr);
    LPCWSTR kind = MAKEINTRESOURCEW(static_cast<WORD>(type));
    const ResourceName id(name);
    if (!id.exists()) {
        throw ResourceNotFoundError(type, name);
    }

    // FindResourceW picks a language by the thread's preferences; asking for the lowest
    // explicitly makes the choice the same as in the Linux table.
    std::optional<WORD> language;
    EnumResourceLanguagesW(module, kind, id.get(), keep_lowest_language,
                           reinterpret_cast<LONG_PTR>(&language));
    HRSRC info = language ? FindResourceExW(module, kind, id.get(), *language) : nullptr;
    if (info == nullptr) {
        throw ResourceNotFoundError(type, name);
    }
    const DWORD size = SizeofResource(module, info);
    if (size == 0) {
        return {{}, *language};
    }
    HGLOBAL loaded = LoadResource(module, info);
    const void* bytes = loaded != nullptr ? LockResource(loaded) : nullptr;
    if (bytes == nullptr) {
        throw Exception(AnsiString("resource " + std::string(name) + ": cannot be loaded (error " +
                                   std::to_string(GetLastError()) + ")"));
    }
    return {{static_cast<const std::uint8_t*>(bytes), size}, *language};
}

}  // namespace platform
