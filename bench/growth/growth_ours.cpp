// The growth benchmark's program of ours: the window of N children loaded from its text
// description into live controls, as a window class loads its own, shown off screen, drawn
// into a picture and saved, as the peers do. It grabs the window without letting the event
// loop paint it first, as the peers do.
// Usage: growth_ours FORM.form OUT.png
#include <QApplication>
#include <QPixmap>
#include <QWidget>
#include <fstream>
#include <iterator>
#include <string>

#include "controls/application.h"
#include "controls/form.h"
#include "description/text_reader.h"
#include "loading/component_loader.h"
#include "objects/class_registry.h"

int main(int argc, char** argv)
{
    if (argc != 3) {
        return 2;
    }
    std::ifstream file(argv[1], std::ios::binary);
    if (!file) {
        return 1;
    }
    platform::TApplication application("growth_ours");
    platform::Node tree = platform::read_form_text(
        std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()),
        argv[1]);
    auto* form = new platform::TForm(nullptr);
    platform::load_component(*form, std::move(tree), platform::loadable_classes());
    form->SetVisible(true);
    // The form's widget is the one top-level widget shown.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible()) {
            const bool saved = widget->grab().save(QString::fromLocal8Bit(argv[2]), "PNG");
            delete form;
            return saved ? 0 : 1;
        }
    }
    delete form;
    return 1;
}
