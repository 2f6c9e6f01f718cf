#pragma once
// Big5 bytes to a QString the way the program converts them on Linux: through iconv from
// code page 950, one call per conversion.
#include <QString>
#include <cstddef>
#include <string>

#include <iconv.h>

namespace peers {

// "標籤一測試" in Big5, the text the button of Form2 puts in its label.
inline constexpr char label_test_text[] = "\xBC\xD0\xC5\xD2\xA4\x40\xB4\xFA\xB8\xD5";

inline QString from_big5(const std::string& big5)
{
    iconv_t cd = iconv_open("UTF-8", "CP950");
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        return {};
    }
    std::string utf8(big5.size() * 4, '\0');
    char* in = const_cast<char*>(big5.data());
    std::size_t in_left = big5.size();
    char* out = utf8.data();
    std::size_t out_left = utf8.size();
    iconv(cd, &in, &in_left, &out, &out_left);
    iconv_close(cd);
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size() - out_left));
}

}  // namespace peers
