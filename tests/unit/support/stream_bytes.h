#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

namespace platform::test {

// Lays out binary form stream bytes by hand for the tests, so that what the reader and
// writer are checked against does not come from the writer itself.
class StreamBytes {
public:
    StreamBytes& signature() { return raw("TPF0"); }
    StreamBytes& u8(std::initializer_list<std::uint8_t> values)
    {
        bytes.insert(bytes.end(), values);
        return *this;
    }
    StreamBytes& u32(std::uint32_t value) { return little_endian(value, 4); }
    StreamBytes& i64(std::int64_t value)
    {
        return little_endian(static_cast<std::uint64_t>(value), 8);
    }
    StreamBytes& little_endian(std::uint64_t value, int size)
    {
        for (int i = 0; i < size; ++i) {
            bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
        }
        return *this;
    }
    StreamBytes& raw(std::string_view text)
    {
        bytes.insert(bytes.end(), text.begin(), text.end());
        return *this;
    }
    // One length byte, then the text.
    StreamBytes& str(std::string_view text)
    {
        bytes.push_back(static_cast<std::uint8_t>(text.size()));
        return raw(text);
    }
    // "TPF0", a TForm1 named Form1, and the name of one property whose value follows.
    StreamBytes& form_with_property(std::string_view name)
    {
        return signature().str("TForm1").str("Form1").str(name);
    }
    std::size_t size() const { return bytes.size(); }

    std::vector<std::uint8_t> bytes;
};

// A stream with every value tag, every component flag and integers wider than their values
// need, laid out byte by byte. form_stream_reader_test checks what each part reads as.
inline std::vector<std::uint8_t> every_tag_stream()
{
    StreamBytes s;
    s.signature().u8({0xf3, 0x02, 0x05});  // inherited, child position Int8 5
    s.str("TFormX").str("FormX");
    s.str("I8").u8({0x02, 0xfb});
    s.str("I16").u8({0x03, 0x00, 0x80});
    s.str("I32").u8({0x04, 0x05, 0x00, 0x00, 0x00});  // 5, in four bytes
    s.str("I64").u8({0x13}).i64(-1);
    s.str("Ext").u8({0x05, 0, 0, 0, 0, 0, 0, 0, 0xc0, 0xff, 0x3f});  // 1.5
    s.str("Str").u8({0x06}).str("abc");
    s.str("Id").u8({0x07}).str("clRed");
    s.str("F").u8({0x08});
    s.str("T").u8({0x09});
    s.str("N").u8({0x0d});
    s.str("Bin").u8({0x0a}).u32(3).u8({0x00, 0xff, 0x7f});
    s.str("Set").u8({0x0b}).str("fsBold").str("fsItalic").u8({0x00});
    s.str("Long").u8({0x0c}).u32(4).raw("long");
    s.str("Coll").u8({0x0e});
    s.u8({0x02, 0x01, 0x01}).str("W").u8({0x02, 0x28, 0x00});  // item [1] W = 40
    s.u8({0x01, 0x00});                                        // item without order
    s.u8({0x00});
    s.str("Sgl").u8({0x0f, 0x00, 0x00, 0xc0, 0x3f});                           // 1.5
    s.str("Cur").u8({0x10}).i64(123456);                                       // 12.3456
    s.str("Date").u8({0x11, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x04, 0x40});  // 2.5
    s.str("Wide").u8({0x12}).u32(2).u8({'h', 0x00, 0x19, 0x6a});               // "h", U+6A19
    s.str("U8").u8({0x14}).u32(2).u8({0xc3, 0xa9});                            // U+00E9 in UTF-8
    s.str("List").u8({0x01, 0x02, 0x01, 0x06}).str("x").u8({0x01, 0x00, 0x00});
    s.u8({0x00});                                           // end of FormX's properties
    s.u8({0xf4}).str("TFrame").str("F1").u8({0x00, 0x00});  // inline
    s.u8({0xf2, 0x03, 0x00, 0x01}).str("TPanel").str("P").u8({0x00, 0x00});  // [256]
    s.str("TLabel").str("").u8({0x00, 0x00});                                // unnamed
    s.u8({0x00});  // end of FormX's children
    return s.bytes;
}

}  // namespace platform::test
