// formview FILE: shows a form description, text or binary, as a live window and follows the
// file as it is saved; formview --screenshot OUT.png FILE draws it off screen into a picture.
// See the help below.

#include <charconv>
#include <cstring>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "controls/application.h"
#include "description_file.h"
#include "diagnostic.h"
#include "file_watcher.h"
#include "form_preview.h"
#include "qt_drawing.h"
#include "run_editor.h"
#include "tool_version.h"

namespace {

// Written on standard error, with a pointer to --help, when parse() refuses the command line; the
// exit code is then 2.
constexpr const char* usage =
    "usage: formview [--scale N] [--screenshot OUT.png] FILE\n"
    "       formview [--scale N] --edit FILE\n";

// Written on standard output, with exit code 0. It states in words what the code below decides,
// such as the range in parse_scale() and the exit codes of main(), so a change to those has to be
// made here too.
constexpr const char* help =
    "usage: formview [--scale N] [--screenshot OUT.png] FILE\n"
    "       formview [--scale N] --edit FILE\n"
    "Shows the form description FILE (text, or a binary stream) as the window it makes: its\n"
    "title, place, size, font and controls. This formview knows the classes of the program\n"
    "it was built for (PROGRAM_formview), and checks a description of one of its windows as\n"
    "the program's build does; the plain formview knows none, and shows any root class as a\n"
    "plain form. A control class it does not know is an error.\n"
    "Each handler the description names prints its name and the sender's when triggered,\n"
    "as Button1Click(Button1), on standard output.\n"
    "\n"
    "The window follows FILE: when it is saved (written in place, renamed over it, made a\n"
    "link or, as a link, pointed elsewhere or its target saved) the window is made again\n"
    "from it, where it is on the screen then, and standard error says FILE: reloaded. A\n"
    "save that breaks the description keeps the last good window and shows the error in it\n"
    "and on standard error, as FILE:LINE:COLUMN: error: MESSAGE; a deleted FILE, or one in\n"
    "a deleted folder, is reported and waited for. When the system drops the events of\n"
    "too many changes at once, FILE is read again, and the window says so. Closing the\n"
    "window ends formview. A layout that would show badly (a form too small for its\n"
    "title, a control wholly outside its parent) is warned of on standard error as\n"
    "FILE:LINE:COLUMN: warning: MESSAGE, as formcheck warns of it.\n"
    "\n"
    "  --screenshot OUT.png  draws the window off screen (no display needed) and writes a\n"
    "                        PNG of its client area, then exits: the client area the\n"
    "                        program's window has where no window manager frames it,\n"
    "                        its Width by its Height (times N at --scale N)\n"
    "  --scale N             draws at N times the size (N from 0.5 to 8)\n"
    "  --edit                edits FILE, a text description: the form in its window, and a\n"
    "                        second window with the palette and the selected component's\n"
    "                        properties. Click selects (Shift+click adds), Tab and\n"
    "                        Shift+Tab go round in tab order, Escape selects the form; a\n"
    "                        drag moves, the handles size, both on an 8-pixel grid unless\n"
    "                        Alt is held; arrows move by a pixel, Shift+arrows size;\n"
    "                        Delete deletes; Ctrl+Z undoes, Ctrl+Shift+Z and Ctrl+Y redo;\n"
    "                        Ctrl+S saves, changing only the text of what changed. A\n"
    "                        palette class is placed where the form is clicked next, or\n"
    "                        at its top left with Enter. Clicks reach no handler. F6 goes\n"
    "                        from the form to the panel and back; in the panel Tab goes\n"
    "                        round the palette, the properties and the Font... button\n"
    "                        (a dialog for the font's name, height and style), and\n"
    "                        Alt+P, Alt+R and Alt+F go to each.\n"
    "\n"
    "Exits with 0 when the window is closed or the picture is written, 1 when FILE cannot\n"
    "be read or is not a valid description at the start, or its picture would be too large\n"
    "(over 268435456 pixels, or 1000000 a side), 2 for a wrong command line.\n";

// What parse() makes of the command line and run() acts on. An empty `screenshot` means that no
// picture was asked for, which is how run() chooses between drawing and showing; `file` is not
// empty once parse() has succeeded.
struct Options {
    std::string file;
    std::string screenshot;
    double scale = 1;
    bool edit = false;
};

// Takes the text only when the whole of it is a number from 0.5 to 8: "1.5" gives 1.5, while
// "1.5x" stops at the x, before `end`, and "9" is out of range. std::from_chars reads a decimal
// point whatever the locale, and accepts neither leading spaces nor a plus sign.
std::optional<double> parse_scale(const char* text)
{
    double scale = 0;
    const char* end = text + std::strlen(text);
    auto [rest, error] = std::from_chars(text, end, scale);
    // Asked so that NaN, which fails every comparison, is out of the range too.
    if (error != std::errc() || rest != end || !(scale >= 0.5 && scale <= 8)) {
        return std::nullopt;
    }
    return scale;
}

// Empty when the command line is wrong.
std::optional<Options> parse(const std::vector<std::string>& arguments)
{
    Options options;
    // The options and the file may come in any order. An argument that fits no branch, or fits one
    // whose condition no longer holds, falls to the last else and fails the whole command line.
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // An option that needs a value but comes last skips its own branch; as it starts with '-',
        // it is not taken for the file either, and is refused.
        const bool has_value = i + 1 < arguments.size();
        if (argument == "--screenshot" && has_value && options.screenshot.empty()) {
            // The increment steps over the value, so that the loop does not read it again as the
            // file. The value may itself start with '-'.
            options.screenshot = arguments[++i];
        } else if (argument == "--edit" && !options.edit) {
            options.edit = true;
        } else if (argument == "--scale" && has_value) {
            std::optional<double> scale = parse_scale(arguments[++i].c_str());
            if (!scale) {
                return std::nullopt;
            }
            // Unlike the other options, --scale may be repeated, and the last one counts: "--scale
            // 2 --scale 3" gives 3.
            options.scale = *scale;
        } else if (!argument.empty() && argument[0] != '-' && options.file.empty()) {
            // Only the first such argument is the file; a second one is refused. A file whose name
            // starts with '-' has to be given with a path, as ./-name.
            options.file = argument;
        } else {
            return std::nullopt;
        }
    }
    // --edit and --screenshot exclude each other, while --scale goes with either.
    if (options.file.empty() || (options.edit && !options.screenshot.empty())) {
        return std::nullopt;
    }
    return options;
}

// Returns 0 when the work is done; failures leave it as exceptions, which main() turns into
// messages and exit code 1.
int run(const Options& options)
{
    // An optional, so that it can be made before the application object and ended right after it,
    // well before this function returns.
    std::optional<formview::OffScreenDrawing> off_screen;
    if (!options.screenshot.empty()) {
        off_screen.emplace();
    }
    // Set before the application object is made, as the off-screen drawing is.
    if (options.scale != 1) {
        formview::draw_at_scale(options.scale);
    }
    platform::TApplication application("formview");
    off_screen.reset();  // the toolkit has read its settings
    application.set_exception_presenter(
        [](const platform::AnsiString&, const platform::AnsiString& message) {
            std::cerr << "formview: " << message.to_utf8() << std::endl;
        });
    application.Initialize();
    if (options.edit) {
        return formview::run_editor(options.file, std::cout);
    }

    // Reads the file at once and throws when it gives no form, so a description broken at the
    // start ends the program; one broken by a later save is shown in the banner by reload()
    // instead.
    formview::FormPreview preview(options.file, std::cout, std::cerr);
    if (!options.screenshot.empty()) {
        // As laid out: not moved onto a screen, nor cut to one, as showing it would.
        formview::save_client_area(preview.window(), options.screenshot);
        return 0;
    }
    // Has to come before the loop: closed() stays false for a window that was never shown.
    preview.show();
    // Declared after the application, so that it stops before the application goes.
    formview::FileWatcher watcher(options.file, [&application] { application.native().wake(); });
    while (!preview.closed()) {
        application.native().run_until([&] { return watcher.has_change() || preview.closed(); });
        // Taking the change clears it before the file is read, so a save made during the reload
        // sets it again and brings another round.
        switch (watcher.take_change()) {
            // The wait ended because the window was closed; the loop's condition then ends the
            // loop.
            case formview::FileWatcher::Change::none:
                break;
            case formview::FileWatcher::Change::saved:
                preview.reload();
                break;
            case formview::FileWatcher::Change::events_lost:
                preview.reload_after_lost_events();
                break;
        }
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (tools::answered_version(argc, argv, "formview")) {
        return 0;
    }
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    // Only as the sole argument; beside others, parse() refuses it like an unknown option.
    if (arguments.size() == 1 && (arguments[0] == "--help" || arguments[0] == "-h")) {
        std::cout << help;
        return 0;
    }
    const std::optional<Options> options = parse(arguments);
    if (!options) {
        std::cerr << usage << "Try 'formview --help'.\n";
        return 2;
    }
    try {
        return run(*options);
    } catch (const platform::FormError& error) {
        std::cerr << tools::diagnostic(error) << std::endl;
    } catch (const tools::DescriptionFileError& error) {
        std::cerr << tools::diagnostic(error) << std::endl;
    } catch (const std::exception& error) {
        // Among others, the std::system_error of a FileWatcher that cannot watch the file's
        // folder. It carries no place in the description, so the program's name leads the message.
        std::cerr << "formview: " << error.what() << std::endl;
    }
    return 1;
}
