// How many controls one parent can hold on the screen: `sibling_controls_probe COUNT
// [LEVELS]` shows a form of COUNT buttons made in code (so no limit of the loader applies),
// lets the window system show and paint it for two seconds, prints "shown COUNT" and exits
// with 0; a backend that cannot show them fails or crashes. Every button is at the same
// place in the client area, so each one is painted. With LEVELS, the buttons are shared out
// among that many parents nested one in another, each held by the first button of the level
// above: the one a toolkit that paints siblings by recursion paints at the bottom of it.
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "controls/application.h"
#include "controls/button.h"
#include "controls/form.h"

using namespace platform;

int main(int argc, char** argv)
{
    const int count = argc > 1 ? std::atoi(argv[1]) : 0;
    const int levels = argc > 2 ? std::atoi(argv[2]) : 1;
    if (argc < 2 || argc > 3 || count < 1 || levels < 1 || levels > count) {
        std::fprintf(stderr, "usage: sibling_controls_probe COUNT [LEVELS]\n");
        return 2;
    }
    try {
        TApplication application("sibling_controls_probe");
        auto* form = new TForm(&application);
        form->SetBounds(0, 0, 400, 300);
        TWinControl* parent = form;
        for (int level = 0; level < levels; ++level) {
            const int here = count / levels + (level < count % levels ? 1 : 0);
            TWinControl* first = nullptr;
            for (int i = 0; i < here; ++i) {
                auto* button = new TButton(form);
                button->SetBounds(2, 2, 60, 20);
                button->SetParent(parent);
                first = first ? first : button;
            }
            parent = first;
        }
        form->Show();
        std::atomic<bool> done = false;
        std::thread timer([&] {
            std::this_thread::sleep_for(std::chrono::seconds(2));
            done = true;
            application.native().wake();
        });
        application.native().run_until([&] { return done.load(); });
        timer.join();
        std::printf("shown %d\n", count);
        std::fflush(stdout);
    } catch (const Exception& e) {
        std::fprintf(stderr, "sibling_controls_probe: %s\n", e.what());
        return 1;
    }
    return 0;
}
