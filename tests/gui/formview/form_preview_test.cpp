// formview's preview in-process on the offscreen platform: the window a description makes,
// followed through saves of its file as formview follows it.
#include "form_preview.h"

#include <QTest>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "controls/application.h"
#include "controls/button.h"
#include "controls/label.h"
#include "controls/native_window.h"
#include "description/form_error.h"
#include "description_file.h"
#include "file_watcher.h"

using namespace platform;
using formview::FileWatcher;
using formview::FormPreview;

namespace {

// Writes form descriptions into a temporary folder, has a preview build windows from them, and
// checks the windows and the messages. form_text gives a valid description of 20 lines that varies
// only in two captions, so the caption on a window tells which save it was made from. Tests that
// follow the file pair the preview with a FileWatcher and call follow_until after a save, which
// reloads on a change and polls a condition. The fixture counts live components and native windows
// before the application exists and again after it is destroyed, by which time the preview, a
// local of the test body, is gone too.
std::string form_text(const std::string& caption, const std::string& button_caption)
{
    return "object Form2: TForm2\n"
           "  Left = 200\n  Top = 150\n  Width = 400\n  Height = 200\n"
           "  Caption = '" +
           caption +
           "'\n"
           "  object Label1: TLabel\n    Left = 10\n    Top = 10\n    Caption = 'label'\n  end\n"
           "  object Button1: TButton\n    Left = 40\n    Top = 60\n    Width = 80\n"
           "    Height = 25\n    Caption = '" +
           button_caption +
           "'\n"
           "    OnClick = Button1Click\n  end\nend\n";
}

// A folder of the test's own with one description in it, and an application object.
class FormPreviewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Process id and test name together keep tests that run in parallel out of each other's
        // folders.
        folder_ = std::filesystem::temp_directory_path() /
                  ("form_preview_test." + std::to_string(::getpid()) + "." +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that crashed may have left a folder of the same name, process ids being reused.
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        path_ = (folder_ / "Unit2.form").string();
        write(form_text("first", "Button1"));
        // Both baselines are taken before the application is made, so anything it leaves behind
        // counts as a leak as well.
        components_ = TComponent::live_count();
        native_windows_ = NativeWindow::live_count();
        application_ = std::make_unique<TApplication>("form_preview_test");
    }

    void TearDown() override
    {
        // Destroyed before the counts are compared, since what it still owns would otherwise show
        // up as left over.
        application_.reset();
        // Nothing of any window made, replaced or refused is left.
        EXPECT_EQ(TComponent::live_count(), components_);
        EXPECT_EQ(NativeWindow::live_count(), native_windows_);
        std::filesystem::remove_all(folder_);
    }

    // Written in place, as an editor that saves into the file itself does.
    void write(const std::string& text) const { std::ofstream(path_, std::ios::trunc) << text; }

    // Written beside the file and renamed over it, as most editors save.
    void replace(const std::string& text) const
    {
        // In the same folder, so the rename stays within one file system and swaps the file in a
        // single step.
        const std::string beside = path_ + ".saving";
        // The temporary stream closes at the end of this statement, so the text is complete on
        // disk before the rename.
        std::ofstream(beside, std::ios::trunc) << text;
        std::filesystem::rename(beside, path_);
    }

    // Follows the file as formview does, until `done` or a few seconds have passed.
    static bool follow_until(FileWatcher& watcher, FormPreview& preview,
                             const std::function<bool()>& done)
    {
        // qWaitFor processes events between polls and gives false after 5000 ms. A reload may
        // replace the window, so `done` has to ask the preview for it afresh on each call.
        return QTest::qWaitFor(
            [&] {
                if (watcher.take_change()) {
                    preview.reload();
                }
                return done();
            },
            5000);
    }

    static std::string caption(const FormPreview& preview)
    {
        return preview.window().GetText().to_utf8();
    }

    // The error label's text, or empty when the window shows none.
    static std::string error_shown(const FormPreview& preview)
    {
        TForm& form = preview.window();
        for (int i = 0; i < form.ControlCount(); ++i) {
            auto* label = dynamic_cast<TLabel*>(form.Controls(i));
            // A label from the description carries a name, such as Label1; the error label is told
            // apart by having none. Its text is read from the native side, so that has to exist
            // first.
            if (label && label->GetName().empty() && label->native()) {
                return label->native()->text_utf8();
            }
        }
        return {};
    }

    std::filesystem::path folder_;
    std::string path_;
    long components_ = 0;
    long native_windows_ = 0;
    std::unique_ptr<TApplication> application_;
};

TEST_F(FormPreviewTest, ShowsAUnitsOwnClassAsAPlainFormWithItsControls)
{
    std::ostringstream out, err;
    FormPreview preview(path_, out, err);
    preview.show();
    TForm& form = preview.window();
    EXPECT_EQ(form.ClassName(), "TForm2");
    EXPECT_TRUE(form.InheritsFrom(TForm::static_class()));
    EXPECT_EQ(caption(preview), "first");
    // The property was checked above; this checks that the caption reached the native window as
    // well.
    EXPECT_EQ(form.native()->text_utf8(), "first");
    EXPECT_EQ(form.GetWidth(), 400);
    // Label1 and Button1 only: an error label would be a third control.
    ASSERT_EQ(form.ControlCount(), 2);
    auto* button = dynamic_cast<TButton*>(form.FindComponent("Button1"));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->native()->bounds(), (NativeRect{40, 60, 80, 25}));
    EXPECT_TRUE(err.str().empty()) << err.str();
}

TEST_F(FormPreviewTest, HandlersAreStandInsThatSayWhoCalledThem)
{
    std::ostringstream out, err;
    FormPreview preview(path_, out, err);
    preview.show();
    auto* button = dynamic_cast<TButton*>(preview.window().FindComponent("Button1"));
    ASSERT_NE(button, nullptr);
    // Clicked twice to show that each call writes a line of its own, handler name first and sender
    // in brackets.
    button->Click();
    button->Click();
    EXPECT_EQ(out.str(), "Button1Click(Button1)\nButton1Click(Button1)\n");
}

TEST_F(FormPreviewTest, RefusesWhatItCannotShow)
{
    using K = FormError::Kind;
    struct Case {
        const char* name;
        std::string text;
        K kind;
        const char* detail;
    };
    const Case cases[] = {
        {"unknown control class", "object Form2: TForm2\n  object Slider1: TSlider\n  end\nend\n",
         K::UnknownClass, "unknown class 'TSlider' of component 'Slider1'"},
        {"a control at the root", "object Button1: TButton\nend\n", K::RootClassMismatch,
         "class TButton of 'Button1' is a control, not a form: formview shows forms"},
        {"a property the form lacks", "object Form2: TForm2\n  Captoin = 'x'\nend\n",
         K::UnknownProperty,
         "unknown property 'Captoin' on 'Form2' (class TForm2) (did you mean 'Caption'?)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write(c.text);
        std::ostringstream out, err;
        try {
            FormPreview preview(path_, out, err);
            // Reached only if the constructor accepted the description. An exception of another
            // type is not caught here and fails the test.
            ADD_FAILURE() << "shown";
        } catch (const FormError& error) {
            EXPECT_EQ(error.kind(), c.kind);
            EXPECT_EQ(error.detail(), c.detail);
        }
    }
    // A file that cannot be read is reported by a different exception type than a description that
    // is wrong.
    std::filesystem::remove(path_);
    std::ostringstream out, err;
    EXPECT_THROW(FormPreview(path_, out, err), tools::DescriptionFileError);
}

TEST_F(FormPreviewTest, FollowsAFileWrittenInPlaceAndOneRenamedOverIt)
{
    std::ostringstream out, err;
    FormPreview preview(path_, out, err);
    preview.show();
    // The callback does nothing because follow_until polls take_change() instead. The watcher
    // exists before the first save, so that save happens under its eyes.
    FileWatcher watcher(path_, [] {});

    write(form_text("written in place", "Button1"));
    EXPECT_TRUE(
        follow_until(watcher, preview, [&] { return caption(preview) == "written in place"; }));

    // The rename puts a different file at the path, so following must hold to the path and not to
    // the file first opened.
    replace(form_text("renamed over", "Button1"));
    EXPECT_TRUE(follow_until(watcher, preview, [&] { return caption(preview) == "renamed over"; }));
    EXPECT_EQ(preview.window().native()->text_utf8(), "renamed over");
    EXPECT_TRUE(preview.window().GetVisible());
}

TEST_F(FormPreviewTest, KeepsTheWindowWhereItIsWhenItIsMadeAgain)
{
    std::ostringstream out, err;
    FormPreview preview(path_, out, err);
    preview.show();
    FileWatcher watcher(path_, [] {});
    // Moved, as a user moves it; the description still says 200, 150.
    preview.window().SetBounds(120, 90, 400, 200);
    // Read back from the native window, not assumed to be 120, 90, so the comparison holds
    // wherever the platform really put it.
    const NativeRect moved = preview.window().native()->bounds();

    write(form_text("moved", "Button1"));
    // Has to stop the test on failure: without a reload the old window would still be in place and
    // the position checks would pass for nothing.
    ASSERT_TRUE(follow_until(watcher, preview, [&] { return caption(preview) == "moved"; }));
    const NativeRect now = preview.window().native()->bounds();
    EXPECT_EQ(now.left, moved.left);
    EXPECT_EQ(now.top, moved.top);
}

TEST_F(FormPreviewTest, KeepsTheLastGoodWindowThroughABrokenSaveAndADeletion)
{
    std::ostringstream out, err;
    FormPreview preview(path_, out, err);
    preview.show();
    FileWatcher watcher(path_, [] {});

    // good -> broken: the same window stays, saying what is wrong where.
    const TForm* good = &preview.window();
    replace(form_text("broken", "Button1") + "end\n");
    ASSERT_TRUE(follow_until(watcher, preview, [&] { return !preview.shown_error().empty(); }));
    const std::string broken = path_ + ":21:1: error: ";
    // rfind from position 0 can match only at the start, which makes this a prefix check.
    EXPECT_EQ(preview.shown_error().rfind(broken, 0), 0u) << preview.shown_error();
    // Compares addresses: a new window with the same content would not do.
    EXPECT_EQ(&preview.window(), good);
    EXPECT_EQ(caption(preview), "first");
    EXPECT_EQ(error_shown(preview), preview.shown_error());
    EXPECT_NE(err.str().find(preview.shown_error() + "\n"), std::string::npos) << err.str();

    // A second broken save, into a component this time: still the same window.
    std::string unknown_class = form_text("unknown class", "Button1");
    // The 7 characters are the length of "TButton", whose first occurrence is the class of
    // Button1.
    unknown_class.replace(unknown_class.find("TButton"), 7, "TButon");
    write(unknown_class);
    // Waits for the new class name, since the error of the first broken save is still shown and a
    // check for any error would succeed at once.
    ASSERT_TRUE(follow_until(watcher, preview, [&] {
        return preview.shown_error().find("TButon") != std::string::npos;
    }));
    EXPECT_EQ(&preview.window(), good);
    EXPECT_EQ(error_shown(preview), preview.shown_error());

    // broken -> good: a window of the new description, showing no error.
    write(form_text("good again", "OK"));
    ASSERT_TRUE(follow_until(watcher, preview, [&] { return caption(preview) == "good again"; }));
    EXPECT_TRUE(preview.shown_error().empty());
    EXPECT_TRUE(error_shown(preview).empty());
    auto* button = dynamic_cast<TButton*>(preview.window().FindComponent("Button1"));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->native()->text_utf8(), "OK");

    // good -> deleted: reported and waited for, the window kept.
    const TForm* kept = &preview.window();
    std::filesystem::remove(path_);
    // Any error will do here, as shown_error() was found empty after the last good save.
    ASSERT_TRUE(follow_until(watcher, preview, [&] { return !preview.shown_error().empty(); }));
    EXPECT_EQ(preview.shown_error(), path_ + ": deleted; waiting for it to come back");
    EXPECT_EQ(&preview.window(), kept);
    EXPECT_EQ(error_shown(preview), preview.shown_error());

    // deleted -> restored.
    write(form_text("restored", "Button1"));
    ASSERT_TRUE(follow_until(watcher, preview, [&] { return caption(preview) == "restored"; }));
    EXPECT_TRUE(preview.shown_error().empty());
    EXPECT_TRUE(preview.window().GetVisible());
    // No button was clicked, so nothing belongs on this stream; the errors went to the other one.
    EXPECT_TRUE(out.str().empty()) << out.str();
}

TEST_F(FormPreviewTest, ClosingTheWindowEndsTheFollowing)
{
    std::ostringstream out, err;
    FormPreview preview(path_, out, err);
    // A window that has not been shown yet must not count as closed, or following would end before
    // it began.
    EXPECT_FALSE(preview.closed());
    preview.show();
    EXPECT_FALSE(preview.closed());
    preview.window().Close();
    EXPECT_TRUE(preview.closed());
}

}  // namespace
