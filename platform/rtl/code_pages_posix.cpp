// Code page conversion on Linux: UTF-8 directly, everything else through iconv.
#include <memory>
#include <string>

#include <errno.h>
#include <iconv.h>

#include "rtl/ansi_string.h"
#include "rtl/code_page_lookup.h"

namespace platform {

CodePage default_code_page()
{
    return CP_Utf8;
}

namespace {

std::string iconv_name(CodePage code_page)
{
    return "CP" + std::to_string(code_page);
}

struct IconvCloser {
    void operator()(void* cd) const { iconv_close(static_cast<iconv_t>(cd)); }
};
using IconvHandle = std::unique_ptr<void, IconvCloser>;

IconvHandle open_iconv(const std::string& to, const std::string& from)
{
    iconv_t cd = iconv_open(to.c_str(), from.c_str());
    return IconvHandle(cd == reinterpret_cast<iconv_t>(-1) ? nullptr : cd);
}

// Runs `input` through iconv; where a sequence cannot be converted, appends `replacement`
// (already in the target encoding) and skips `skip_width` input bytes.
std::string convert(const IconvHandle& cd, std::string_view input, std::string_view replacement,
                    std::size_t skip_width)
{
    std::string out;
    char buffer[1024];
    char* in = const_cast<char*>(input.data());
    std::size_t in_left = input.size();
    while (in_left > 0) {
        char* dst = buffer;
        std::size_t dst_left = sizeof buffer;
        std::size_t rc = iconv(static_cast<iconv_t>(cd.get()), &in, &in_left, &dst, &dst_left);
        out.append(buffer, dst - buffer);
        if (rc != static_cast<std::size_t>(-1) || errno == E2BIG) {
            continue;
        }
        out += replacement;  // EILSEQ or EINVAL: an invalid or incomplete sequence
        std::size_t skip = std::min(skip_width, in_left);
        in += skip;
        in_left -= skip;
        iconv(static_cast<iconv_t>(cd.get()), nullptr, nullptr, nullptr, nullptr);
    }
    return out;
}

}  // namespace

bool system_has_converter(CodePage code_page)
{
    return open_iconv("UTF-8", iconv_name(code_page)) != nullptr;
}

std::u16string decode_to_utf16(std::string_view bytes, CodePage code_page)
{
    if (code_page == CP_Utf8) {
        return utf8_to_utf16(bytes);
    }
    // Through UTF-8, which the C library converts itself: iconv to UTF-16 would load one
    // more conversion module into the process.
    const IconvHandle cd =
        has_converter(code_page) ? open_iconv("UTF-8", iconv_name(code_page)) : nullptr;
    if (!cd) {
        return decode_without_converter(bytes);
    }
    return utf8_to_utf16(convert(cd, bytes, "\xEF\xBF\xBD", 1));  // U+FFFD
}

std::string encode_from_utf16(std::u16string_view text, CodePage code_page)
{
    if (code_page == CP_Utf8) {
        return utf16_to_utf8(text);
    }
    const IconvHandle cd =
        has_converter(code_page) ? open_iconv(iconv_name(code_page), "UTF-16LE") : nullptr;
    if (!cd) {
        return encode_without_converter(text);
    }
    std::string utf16le;
    for (char16_t unit : text) {
        utf16le += static_cast<char>(unit & 0xFF);
        utf16le += static_cast<char>(unit >> 8);
    }
    return convert(cd, utf16le, "?", 2);
}

}  // namespace platform
