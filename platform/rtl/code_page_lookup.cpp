/*
 * Decides whether a code page can be converted, through a replaceable lookup function, and
 * supplies the plain conversions used when it cannot. Each code page without a converter is
 * reported once on stderr until the lookup is replaced.
 */
#include "rtl/code_page_lookup.h"

#include <atomic>
#include <bitset>
#include <cstdio>
#include <mutex>
#include <string>

namespace platform {

namespace {

// has_converter calls this without a null check, so a replacement must be a real function.
std::atomic<CodePageLookup> lookup{&system_has_converter};

// Which code pages were said to have no converter; one message each in a process.
struct Reported {
    std::mutex mutex;
    // One bit for each number from 0 to 65535; test() throws for anything higher.
    std::bitset<65536> code_pages;
};

Reported& reported()
{
    static Reported instance;
    return instance;
}

std::string described(CodePage code_page)
{
    const std::string number = "code page " + std::to_string(code_page);
    switch (code_page) {
        case CP_Big5:
            return number + " (Big5)";
        case CP_Latin1252:
            return number + " (Western European)";
        default:
            return number;
    }
}

}  // namespace

CodePageLookup set_code_page_lookup(CodePageLookup replacement)
{
    Reported& said = reported();
    const std::lock_guard<std::mutex> hold(said.mutex);
    // Forgets earlier reports, so the new lookup's missing code pages are announced afresh. The
    // previous lookup is returned for the caller to restore.
    said.code_pages.reset();
    return lookup.exchange(replacement);
}

bool has_converter(CodePage code_page)
{
    if (lookup.load()(code_page)) {
        return true;
    }
    Reported& said = reported();
    // Held across test, set and output, so two threads cannot both report the same code page.
    const std::lock_guard<std::mutex> hold(said.mutex);
    if (!said.code_pages.test(code_page)) {
        said.code_pages.set(code_page);
        const std::string message = "no converter for " + described(code_page) +
                                    "; text in it is shown as replacement characters\n";
        std::fputs(message.c_str(), stderr);
    }
    return false;
}

std::u16string decode_without_converter(std::string_view bytes)
{
    std::u16string out;
    for (unsigned char c : bytes) {
        // Works on bytes, not characters: A4 40, one character in Big5, becomes U+FFFD followed by
        // '@'.
        out += c < 0x80 ? static_cast<char16_t>(c) : u'\uFFFD';
    }
    return out;
}

std::string encode_without_converter(std::u16string_view text)
{
    std::string out;
    for (char16_t unit : text) {
        // One '?' for each UTF-16 unit, so a surrogate pair gives two.
        out += unit < 0x80 ? static_cast<char>(unit) : '?';
    }
    return out;
}

}  // namespace platform
