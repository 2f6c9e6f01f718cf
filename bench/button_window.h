#pragma once

// The window of many buttons that the loading-at-scale benchmarks build: buttons 75 x 25 in
// rows of 20, as a generated layout would put them, each with a caption and a tab order.
#include <string>

namespace bench {

struct ButtonPlace {
    int left, top;
};

inline ButtonPlace place(int i)
{
    return {8 + (i % 20) * 80, 8 + (i / 20) * 30};
}

// The window as a text description.
inline std::string buttons_text(int count)
{
    std::string text =
        "object Form: TForm\n  Left = 0\n  Top = 0\n  Width = 1640\n  Height = 900\n"
        "  Caption = 'buttons'\n";
    for (int i = 0; i < count; ++i) {
        const std::string n = std::to_string(i + 1);
        const ButtonPlace at = place(i);
        text += "  object Button" + n + ": TButton\n    Left = " + std::to_string(at.left) +
                "\n    Top = " + std::to_string(at.top) +
                "\n    Width = 75\n    Height = 25\n    Caption = 'Button" + n +
                "'\n    TabOrder = " + std::to_string(i) + "\n  end\n";
    }
    return text + "end\n";
}

}  // namespace bench
