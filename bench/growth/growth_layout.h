#pragma once

// The window of many children that the growth benchmark draws: half buttons, half labels,
// in rows of 20 as a generated layout would put them, on a client area of 1640 x 900 (the
// rows below it are made and laid out, not drawn). The same window three ways: as a text
// description, as a designer file and as the places the in-code peer uses.
#include <string>

namespace growth {

struct ChildPlace {
    bool button;  // a button, else a label
    int left, top, width, height;
};

constexpr int client_width = 1640;
constexpr int client_height = 900;

inline ChildPlace place(int i)
{
    const bool button = i % 2 == 0;
    return {button, 8 + (i % 20) * 80, 8 + (i / 20) * 30, 75, button ? 25 : 13};
}

// "Button7" or "Label8": the child's name and caption.
inline std::string child_name(int i)
{
    return (place(i).button ? "Button" : "Label") + std::to_string(i + 1);
}

// As a designer saves it: a label keeps its AutoSize (on) and the size it was measured at.
inline std::string description_text(int count)
{
    std::string text =
        "object Form: TForm\n  Left = 0\n  Top = 0\n  Width = " + std::to_string(client_width) +
        "\n  Height = " + std::to_string(client_height) + "\n  Caption = 'growth'\n";
    int tab_order = 0;
    for (int i = 0; i < count; ++i) {
        const ChildPlace at = place(i);
        const std::string name = child_name(i);
        text += "  object " + name + (at.button ? ": TButton\n" : ": TLabel\n") +
                "    Left = " + std::to_string(at.left) + "\n    Top = " + std::to_string(at.top) +
                "\n    Width = " + std::to_string(at.width) +
                "\n    Height = " + std::to_string(at.height) + "\n    Caption = '" + name + "'\n";
        if (at.button) {
            text += "    TabOrder = " + std::to_string(tab_order++) + "\n";
        }
        text += "  end\n";
    }
    return text + "end\n";
}

inline std::string designer_text(int count)
{
    std::string ui =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ui version=\"4.0\">\n"
        " <class>Form</class>\n <widget class=\"QWidget\" name=\"Form\">\n"
        "  <property name=\"geometry\"><rect><x>0</x><y>0</y><width>" +
        std::to_string(client_width) + "</width><height>" + std::to_string(client_height) +
        "</height></rect></property>\n"
        "  <property name=\"windowTitle\"><string>growth</string></property>\n";
    for (int i = 0; i < count; ++i) {
        const ChildPlace at = place(i);
        const std::string name = child_name(i);
        ui += std::string("  <widget class=\"") + (at.button ? "QPushButton" : "QLabel") +
              "\" name=\"" + name + "\">\n   <property name=\"geometry\"><rect><x>" +
              std::to_string(at.left) + "</x><y>" + std::to_string(at.top) + "</y><width>" +
              std::to_string(at.width) + "</width><height>" + std::to_string(at.height) +
              "</height></rect></property>\n   <property name=\"text\"><string>" + name +
              "</string></property>\n  </widget>\n";
    }
    return ui + " </widget>\n <resources/>\n <connections/>\n</ui>\n";
}

}  // namespace growth
