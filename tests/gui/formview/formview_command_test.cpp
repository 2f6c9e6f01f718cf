// formview as a command: its pictures of the program's forms, drawn off screen, and its exit
// codes and messages.
#include <QColor>
#include <QImage>
#include <QRect>
#include <QSize>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>
#include <sys/wait.h>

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

// The client area of Unit2.form's window where no window manager frames it: its Width and
// Height, which are the window's outer rectangle. The program's own window has that on such
// an X server (tests/e2e/formview_e2e.sh compares the two).
const QSize unit2_client(466, 169);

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
    EXPECT_EQ(image.size(), unit2_client);
    expect_unit2_picture(image, 1);
}

TEST_F(FormviewCommand, ScreenshotAtTwiceTheSize)
{
    const std::string picture = (folder_ / "Unit2@2x.png").string();
    const Finished run = formview("--scale 2 --screenshot '" + picture + "' '" + unit2 + "'");
    ASSERT_EQ(run.exit_code, 0) << run.err;
    const QImage image(QString::fromStdString(picture));
    EXPECT_EQ(image.size(), 2 * unit2_client);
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
          "--scale nan x.form", "--scale NaN x.form", "--scale inf x.form", "--scale -inf x.form",
          "--scale infinity x.form", "--screenshot x.png --scale nan x.form", "a.form b.form",
          "--frobnicate x.form", "--edit --screenshot x.png x.form", "--edit"}) {
        SCOPED_TRACE(wrong);
        const Finished run = formview(wrong);
        EXPECT_EQ(run.exit_code, 2);
        EXPECT_EQ(run.err.rfind("usage: formview ", 0), 0u) << run.err;
    }

    // Each side as drawn, at the scale: the picture would be 1 GiB at most.
    const std::string large = (folder_ / "large.form").string();
    std::ofstream(large) << "object Form2: TForm2\n  Width = 20000\n  Height = 20000\nend\n";
    const std::string scaled = (folder_ / "scaled.form").string();
    std::ofstream(scaled) << "object Form2: TForm2\n  Width = 3000\n  Height = 3000\nend\n";
    const std::string wide = (folder_ / "wide.form").string();
    std::ofstream(wide) << "object Form2: TForm2\n  Width = 2000000\n  Height = 10\nend\n";
    const std::string large_picture = (folder_ / "large.png").string();
    const std::string limits =
        ", where a picture has at most 268435456 pixels and 1000000 a side\n";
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
        {"--screenshot '" + large_picture + "' '" + large + "'",
         large_picture + ": error: the window is too large to draw: 20000 x 20000 pixels" + limits},
        {"--scale 8 --screenshot '" + large_picture + "' '" + scaled + "'",
         large_picture + ": error: the window is too large to draw: 24000 x 24000 pixels" + limits},
        {"--screenshot '" + large_picture + "' '" + wide + "'",
         large_picture + ": error: the window is too large to draw: 2000000 x 10 pixels" + limits},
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
    EXPECT_FALSE(std::filesystem::exists(large_picture));
}

TEST_F(FormviewCommand, ScreenshotOfUnit1IsItsOuterRectangle)
{
    const std::string picture = (folder_ / "Unit1.png").string();
    const Finished run =
        formview("--screenshot '" + picture + "' '" + std::string(FORMS_DIR) + "/Unit1.form'");
    ASSERT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(QImage(QString::fromStdString(picture)).size(), QSize(336, 215));
}

}  // namespace
