// formview as a command: its pictures of forms/Unit2.form, drawn off screen, and its exit
// codes and messages.
#include <QColor>
#include <QCoreApplication>
#include <QImage>
#include <QRect>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <sys/wait.h>

#include "controls/application.h"
#include "controls/native_window.h"
#include "form_preview.h"

namespace {

const std::string unit2 = std::string(FORMS_DIR) + "/Unit2.form";

struct Finished {
    int exit_code = -1;
    std::string out;
    std::string err;
};

std::string read_file(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// formview with `arguments` (already quoted for the shell), its output kept apart.
Finished formview(const std::string& arguments)
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path();
    const std::string stem = "formview_command_test." + std::to_string(::getpid());
    const std::filesystem::path out = folder / (stem + ".out");
    const std::filesystem::path err = folder / (stem + ".err");
    const std::string command = std::string("'") + FORMVIEW + "' " + arguments + " >'" +
                                out.string() + "' 2>'" + err.string() + "'";
    Finished run;
    const int status = std::system(command.c_str());
    run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = read_file(out);
    run.err = read_file(err);
    std::filesystem::remove(out);
    std::filesystem::remove(err);
    return run;
}

// The client area's size of Unit2.form's window on this platform, as the layer makes it
// once the window is on the screen and framed.
QSize unit2_client_size()
{
    platform::TApplication application("formview_command_test");
    std::ostringstream out, err;
    formview::FormPreview preview(unit2, out, err);
    preview.window().SetVisible(true);
    QCoreApplication::processEvents();
    const platform::NativeSize client = preview.window().native_form()->client_size();
    return QSize(client.width, client.height);
}

// The smallest rectangle holding every pixel of `area` that is not the form's background.
QRect drawn_in(const QImage& image, const QRect& area, QRgb background)
{
    QRect drawn;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (image.pixel(x, y) != background) {
                drawn |= QRect(x, y, 1, 1);
            }
        }
    }
    return drawn;
}

// The picture at `scale` shows Button1 and Label1 where the description puts them, in
// units of the description's pixels: nothing else is drawn on the form's background.
void expect_unit2_picture(const QImage& image, int scale)
{
    ASSERT_FALSE(image.isNull());
    const QRgb background = image.pixel(2, 2);
    EXPECT_EQ(image.pixel(image.width() - 3, image.height() - 3), background);

    // Label1 (Left 88, Top 24) above the line y = 80; Button1 (336, 112, 65 x 25) below it.
    const int split = 80 * scale;
    const QRect label = drawn_in(image, QRect(0, 0, image.width(), split), background);
    const QRect button =
        drawn_in(image, QRect(0, split, image.width(), image.height() - split), background);
    ASSERT_FALSE(label.isNull());
    ASSERT_FALSE(button.isNull());

    // The label's text starts at its place, give or take the font's bearing and leading.
    EXPECT_GE(label.left(), 88 * scale);
    EXPECT_LE(label.left(), 92 * scale);
    EXPECT_GE(label.top(), 24 * scale);
    EXPECT_LE(label.top(), 32 * scale);
    EXPECT_GT(label.width(), 100 * scale);  // 'hi~~~~~~~~~~~~~~~~~~~~````'

    // The button's frame is its rectangle, within a pixel.
    EXPECT_NEAR(button.left(), 336 * scale, scale);
    EXPECT_NEAR(button.top(), 112 * scale, scale);
    EXPECT_NEAR(button.right() + 1, (336 + 65) * scale, scale);
    EXPECT_NEAR(button.bottom() + 1, (112 + 25) * scale, scale);
}

class FormviewCommand : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder_ = std::filesystem::temp_directory_path() /
                  ("formview_command_test." + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    std::filesystem::path folder_;
};

TEST_F(FormviewCommand, ScreenshotIsTheClientAreaWithTheControlsInPlace)
{
    const std::string picture = (folder_ / "Unit2.png").string();
    const Finished run = formview("--screenshot '" + picture + "' '" + unit2 + "'");
    ASSERT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const QImage image(QString::fromStdString(picture));
    EXPECT_EQ(image.size(), unit2_client_size());
    expect_unit2_picture(image, 1);
}

TEST_F(FormviewCommand, ScreenshotAtTwiceTheSize)
{
    const std::string picture = (folder_ / "Unit2@2x.png").string();
    const Finished run = formview("--scale 2 --screenshot '" + picture + "' '" + unit2 + "'");
    ASSERT_EQ(run.exit_code, 0) << run.err;
    const QImage image(QString::fromStdString(picture));
    // Twice the client area; the frame it is cut from is the platform's at that scale.
    const QSize once = unit2_client_size();
    EXPECT_NEAR(image.width(), 2 * once.width(), 4);
    EXPECT_NEAR(image.height(), 2 * once.height(), 4);
    expect_unit2_picture(image, 2);
}

TEST_F(FormviewCommand, ExitCodesAndMessages)
{
    const Finished help = formview("--help");
    EXPECT_EQ(help.exit_code, 0);
    EXPECT_NE(help.out.find("usage: formview"), std::string::npos);
    EXPECT_NE(help.out.find("--screenshot OUT.png"), std::string::npos);
    EXPECT_NE(help.out.find("Button1Click(Button1)"), std::string::npos);
    EXPECT_NE(help.out.find("--edit"), std::string::npos);

    for (const char* wrong :
         {"", "--screenshot", "--scale 2", "--scale 0 x.form", "--scale two x.form",
          "a.form b.form", "--frobnicate x.form", "--edit --screenshot x.png x.form", "--edit"}) {
        SCOPED_TRACE(wrong);
        const Finished run = formview(wrong);
        EXPECT_EQ(run.exit_code, 2);
        EXPECT_EQ(run.err.rfind("usage: formview ", 0), 0u) << run.err;
    }

    const std::string broken = (folder_ / "broken.form").string();
    std::ofstream(broken) << "object Form2: TForm2\n  Left = 'x'\nend\n";
    const std::string missing = (folder_ / "missing.form").string();
    struct Case {
        std::string arguments;
        std::string message;
    };
    const Case cases[] = {
        {"'" + broken + "'", broken + ":2:10: error: property 'Left' of 'Form2' (class TForm2) "
                                      "expects an integer, found a string\n"},
        {"--screenshot x.png '" + broken + "'", broken + ":2:10: error: property 'Left' of 'Form2' "
                                                         "(class TForm2) expects an integer, found "
                                                         "a string\n"},
        {"'" + missing + "'", missing + ": error: cannot open: No such file or directory\n"},
        {"--edit '" + broken + "'", broken + ":2:10: error: property 'Left' of 'Form2' (class "
                                             "TForm2) expects an integer, found a string\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        const Finished run = formview(c.arguments);
        EXPECT_EQ(run.exit_code, 1);
        // The last line; the toolkit may have said something of its own setting up before.
        EXPECT_TRUE(
            run.err.size() >= c.message.size() &&
            run.err.compare(run.err.size() - c.message.size(), std::string::npos, c.message) == 0)
            << run.err;
    }
}

}  // namespace
