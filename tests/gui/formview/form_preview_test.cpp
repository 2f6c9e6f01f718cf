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
#include <vector>

#include <gtest/gtest.h>
#include <sys/stat.h>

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
    // Leaves a good description at path_ before the test body runs. The application comes last,
    // after the counts that TearDown compares with.
    void SetUp() override
    {
        // The process id and the test's name keep tests running at the same time in separate
        // folders. Leftovers under the same name are removed before the folder is made.
        folder_ = std::filesystem::temp_directory_path() /
                  ("form_preview_test." + std::to_string(::getpid()) + "." +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        path_ = (folder_ / "Unit2.form").string();
        write(form_text("first", "Button1"));
        // Counted before the application exists, so that whatever it creates must be gone again at
        // the end.
        components_ = TComponent::live_count();
        native_windows_ = NativeWindow::live_count();
        application_ = std::make_unique<TApplication>("form_preview_test");
    }

    void TearDown() override
    {
        // The application goes first, so that what it still owns is destroyed before the counts
        // are compared. A preview local to the test body has been destroyed by then.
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
        // The temporary stream is closed at the end of its statement, so the text is complete
        // before the rename. The rename puts a different file at path_, where write() changes the
        // one already there.
        const std::string beside = path_ + ".saving";
        std::ofstream(beside, std::ios::trunc) << text;
        std::filesystem::rename(beside, path_);
    }

    // Follows the file as formview does, until `done` or a few seconds have passed.
    static bool follow_until(FileWatcher& watcher, FormPreview& preview,
                             const std::function<bool()>& done)
    {
        // qWaitFor processes events between its calls of the lambda and returns true as soon as
        // the lambda does. Following comes before the check, so a reload made in this round is
        // seen in the same round. After 5000 ms without success the result is false.
        return QTest::qWaitFor(
            [&] {
                follow(watcher, preview);
                return done();
            },
            5000);
    }

    // Whether `kept` holds while the file is followed for a while: how "no reload" is seen.
    static bool follow_holds(FileWatcher& watcher, FormPreview& preview,
                             const std::function<bool()>& kept)
    {
        // The sense is turned round: the wait is for `kept` to fail. If it fails, qWaitFor returns
        // true and the result is false; if 500 ms pass without that, the result is true. A passing
        // check therefore takes the full half second.
        return !QTest::qWaitFor(
            [&] {
                follow(watcher, preview);
                return !kept();
            },
            500);
    }

    // Takes one change from the watcher and turns it into the matching call on the preview. With
    // no change waiting it does nothing, so it can be called as often as the event loop turns.
    static void follow(FileWatcher& watcher, FormPreview& preview)
    {
        switch (watcher.take_change()) {
            case FileWatcher::Change::none:
                break;
            case FileWatcher::Change::saved:
                preview.reload();
                break;
            case FileWatcher::Change::events_lost:
                preview.reload_after_lost_events();
                break;
        }
    }

    static std::string caption(const FormPreview& preview)
    {
        return preview.window().GetText().to_utf8();
    }

    // What the window's unnamed labels show, the banner's lines, as one text without the
    // spaces the lines broke at; empty when it shows none.
    static std::string banner_shown(const FormPreview& preview)
    {
        // Label1 of the description has a name and is passed over, which leaves the banner's
        // labels. They are joined in the order the form holds its controls, so the banner's lines
        // must be added from top to bottom.
        TForm& form = preview.window();
        std::string shown;
        for (int i = 0; i < form.ControlCount(); ++i) {
            auto* label = dynamic_cast<TLabel*>(form.Controls(i));
            if (label && label->GetName().empty() && label->native()) {
                shown += label->native()->text_utf8();
            }
        }
        return without_spaces(shown);
    }

    // Used on both sides of a comparison, because a wrapped line loses the space it was broken at:
    // "a b" shown as "a" and "b" joins to "ab", and so does the message.
    static std::string without_spaces(std::string text)
    {
        std::erase(text, ' ');
        return text;
    }

    // How many times `err` says the file was reloaded.
    long reloads(const std::ostringstream& err) const
    {
        // The path and the line end are part of the text searched for, so a mention of "reloaded"
        // in some other message is not counted.
        const std::string said = err.str(), line = path_ + ": reloaded\n";
        long count = 0;
        for (std::size_t at = said.find(line); at != std::string::npos;
             at = said.find(line, at + 1)) {
            ++count;
        }
        return count;
    }

    std::filesystem::path folder_;
    std::string path_;
    // The counts of live components and native windows from before the test, for TearDown.
    long components_ = 0;
    long native_windows_ = 0;
    std::unique_ptr<TApplication> application_;
};

// TForm2 has no C++ class here, yet the window must report that name and still count as a TForm.
// The two controls are the label and the button, so a banner label would show up as a third.
TEST_F(FormPreviewTest, ShowsAUnitsOwnClassAsAPlainFormWithItsControls)
{
    std::ostringstream out, err;
    FormPreview preview(path_, out, err);
    preview.show();
    TForm& form = preview.window();
    EXPECT_EQ(form.ClassName(), "TForm2");
    EXPECT_TRUE(form.InheritsFrom(TForm::static_class()));
    EXPECT_EQ(caption(preview), "first");
    EXPECT_EQ(form.native()->text_utf8(), "first");
    EXPECT_EQ(form.GetWidth(), 400);
    ASSERT_EQ(form.ControlCount(), 2);
    auto* button = dynamic_cast<TButton*>(form.FindComponent("Button1"));
    ASSERT_NE(button, nullptr);
    // The native window has the bounds written in form_text: left 40, top 60, width 80, height 25.
    EXPECT_EQ(button->native()->bounds(), (NativeRect{40, 60, 80, 25}));
    // The first window is not announced as a reload, so standard error stays empty.
    EXPECT_TRUE(err.str().empty()) << err.str();
}

// The description binds OnClick to Button1Click, for which the test supplies no code. Calling
// Click() directly must print the handler and its sender as one line on `out`, once per click.
TEST_F(FormPreviewTest, HandlersAreStandInsThatSayWhoCalledThem)
{
    std::ostringstream out, err;
    FormPreview preview(path_, out, err);
    preview.show();
    auto* button = dynamic_cast<TButton*>(preview.window().FindComponent("Button1"));
    ASSERT_NE(button, nullptr);
    button->Click();
    button->Click();
    EXPECT_EQ(out.str(), "Button1Click(Button1)\nButton1Click(Button1)\n");
}

// A description that cannot be shown must throw from the constructor, so the line after the
// declaration is reached only when the refusal did not happen. The cases share path_, each
// overwriting the description before it.
TEST_F(FormPreviewTest, RefusesWhatItCannotShow)
{
    using K = FormError::Kind;
    // One bad description with the error expected for it; `name` labels a failure.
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
            ADD_FAILURE() << "shown";
        } catch (const FormError& error) {
            EXPECT_EQ(error.kind(), c.kind);
            // The detail is the message without the file and position, so the expected texts need
            // no path.
            EXPECT_EQ(error.detail(), c.detail);
        }
    }
    // A file that is not there is reported with another type than a faulty description.
    std::filesystem::remove(path_);
    std::ostringstream out, err;
    EXPECT_THROW(FormPreview(path_, out, err), tools::DescriptionFileError);
}

TEST_F(FormPreviewTest, FollowsAFileWrittenInPlaceAndOneRenamedOverIt)
{
    std::ostringstream out, err;
    FormPreview preview(path_, out, err);
    preview.show();
    // The watcher is made before the first save, so that the save happens while it is watching.
    // Its callback does nothing, because the tests poll take_change() through follow().
    FileWatcher watcher(path_, [] {});

    write(form_text("written in place", "Button1"));
    EXPECT_TRUE(
        follow_until(watcher, preview, [&] { return caption(preview) == "written in place"; }));

    replace(form_text("renamed over", "Button1"));
    EXPECT_TRUE(follow_until(watcher, preview, [&] { return caption(preview) == "renamed over"; }));
    EXPECT_EQ(preview.window().native()->text_utf8(), "renamed over");
    EXPECT_TRUE(preview.window().GetVisible());
    // Each window made again is said on standard error.
    EXPECT_EQ(reloads(err), 2) << err.str();
}

TEST_F(FormPreviewTest, KeepsTheWindowWhereItIsWhenItIsMadeAgain)
{
    std::ostringstream out, err;
    FormPreview preview(path_, out, err);
    preview.show();
    FileWatcher watcher(path_, [] {});
    // Moved, as a user moves it; the description still says 200, 150.
    preview.window().SetBounds(120, 90, 400, 200);
    // Read before the save, because a reload replaces the window. The comparison is with the
    // native position rather than with 120 and 90, so it holds whatever the window system made of
    // the move.
    const NativeRect moved = preview.window().native()->bounds();

    write(form_text("moved", "Button1"));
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
    ASSERT_TRUE(follow_until(watcher, preview, [&] { return !preview.banner().empty(); }));
    const std::string broken = path_ + ":21:1: error: ";
    EXPECT_EQ(preview.banner().rfind(broken, 0), 0u) << preview.banner();
    EXPECT_EQ(&preview.window(), good);
    EXPECT_EQ(caption(preview), "first");
    EXPECT_EQ(banner_shown(preview), without_spaces(preview.banner()));
    // The same message also goes to standard error, as a line of its own.
    EXPECT_NE(err.str().find(preview.banner() + "\n"), std::string::npos) << err.str();

    // A second broken save, into a component this time: still the same window.
    std::string unknown_class = form_text("unknown class", "Button1");
    // The first "TButton" is the class of Button1; seven characters are replaced by the misspelt
    // name.
    unknown_class.replace(unknown_class.find("TButton"), 7, "TButon");
    write(unknown_class);
    // Waiting for a banner that is not empty would succeed at once, since the first error is still
    // shown. The misspelt class appears only in the new message.
    ASSERT_TRUE(follow_until(watcher, preview,
                             [&] { return preview.banner().find("TButon") != std::string::npos; }));
    EXPECT_EQ(&preview.window(), good);
    EXPECT_EQ(banner_shown(preview), without_spaces(preview.banner()));

    // broken -> good: a window of the new description, showing no error.
    write(form_text("good again", "OK"));
    ASSERT_TRUE(follow_until(watcher, preview, [&] { return caption(preview) == "good again"; }));
    EXPECT_TRUE(preview.banner().empty());
    EXPECT_TRUE(banner_shown(preview).empty());
    auto* button = dynamic_cast<TButton*>(preview.window().FindComponent("Button1"));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->native()->text_utf8(), "OK");

    // good -> deleted: reported and waited for, the window kept.
    const TForm* kept = &preview.window();
    std::filesystem::remove(path_);
    ASSERT_TRUE(follow_until(watcher, preview, [&] { return !preview.banner().empty(); }));
    EXPECT_EQ(preview.banner(), path_ + ": deleted; waiting for it to come back");
    EXPECT_EQ(&preview.window(), kept);
    EXPECT_EQ(banner_shown(preview), without_spaces(preview.banner()));

    // deleted -> restored.
    write(form_text("restored", "Button1"));
    ASSERT_TRUE(follow_until(watcher, preview, [&] { return caption(preview) == "restored"; }));
    EXPECT_TRUE(preview.banner().empty());
    EXPECT_TRUE(preview.window().GetVisible());
    // No handler ran, and errors go to the other stream, so standard output is empty.
    EXPECT_TRUE(out.str().empty()) << out.str();
}

// closed() must be false before the window is shown as well, or a loop that ends on it would end
// before it began.
TEST_F(FormPreviewTest, ClosingTheWindowEndsTheFollowing)
{
    std::ostringstream out, err;
    FormPreview preview(path_, out, err);
    EXPECT_FALSE(preview.closed());
    preview.show();
    EXPECT_FALSE(preview.closed());
    preview.window().Close();
    EXPECT_TRUE(preview.closed());
}

TEST_F(FormPreviewTest, FollowsALinkAndWhatItLeadsTo)
{
    // Three folders are involved: the one the followed path is in, one for the targets and one for
    // a link in between. A change in any of them can alter what path_ leads to.
    const std::filesystem::path other = folder_ / "other", links = folder_ / "links";
    std::filesystem::create_directories(other);
    std::filesystem::create_directories(links);
    const auto save = [](const std::filesystem::path& path, const std::string& text) {
        std::ofstream(path, std::ios::trunc) << text;
    };
    save(other / "a.form", form_text("a", "Button1"));
    save(other / "b.form", form_text("b", "Button1"));
    std::ostringstream out, err;
    FormPreview preview(path_, out, err);
    preview.show();
    FileWatcher watcher(path_, [] {});

    // The file replaced by a link into another folder, made beside it and renamed over it.
    std::filesystem::create_symlink("other/a.form", path_ + ".link");
    std::filesystem::rename(path_ + ".link", path_);
    ASSERT_TRUE(follow_until(watcher, preview, [&] { return caption(preview) == "a"; }));

    // The target saved in place, then renamed over, in its own folder.
    save(other / "a.form", form_text("a saved", "Button1"));
    ASSERT_TRUE(follow_until(watcher, preview, [&] { return caption(preview) == "a saved"; }));
    save(other / "a.form.saving", form_text("a renamed over", "Button1"));
    std::filesystem::rename(other / "a.form.saving", other / "a.form");
    ASSERT_TRUE(
        follow_until(watcher, preview, [&] { return caption(preview) == "a renamed over"; }));

    // The link pointed elsewhere, deleted and made again: the old target is left behind.
    std::filesystem::remove(path_);
    // Nothing is followed between the removal and the new link, so the watcher meets both changes
    // together and must end up at b.form.
    std::filesystem::create_symlink("other/b.form", path_);
    ASSERT_TRUE(follow_until(watcher, preview, [&] { return caption(preview) == "b"; }));
    // a.form is no longer what path_ leads to, so the caption must stay at b. The text written
    // here is used again at the end of the test.
    save(other / "a.form", form_text("a again", "Button1"));
    EXPECT_TRUE(follow_holds(watcher, preview, [&] { return caption(preview) == "b"; }));
    save(other / "b.form", form_text("b saved", "Button1"));
    ASSERT_TRUE(follow_until(watcher, preview, [&] { return caption(preview) == "b saved"; }));

    // A link to a link in a third folder: the second pointed elsewhere is followed too.
    std::filesystem::create_symlink("../other/b.form", links / "second");
    std::filesystem::create_symlink("links/second", path_ + ".link");
    std::filesystem::rename(path_ + ".link", path_);
    save(other / "b.form", form_text("b through two links", "Button1"));
    ASSERT_TRUE(
        follow_until(watcher, preview, [&] { return caption(preview) == "b through two links"; }));
    std::filesystem::create_symlink("../other/a.form", links / "second.new");
    // Neither path_ nor a target file is touched here; what changes is the link in the middle. The
    // caption becomes "a again", the text saved into a.form earlier, with no new save.
    std::filesystem::rename(links / "second.new", links / "second");
    ASSERT_TRUE(follow_until(watcher, preview, [&] { return caption(preview) == "a again"; }));
    // Removing the link on the way must not leave a message behind.
    EXPECT_TRUE(preview.banner().empty()) << preview.banner();
}

// The file sits two folders deep, so that its own folder or the one above can go. Each round takes
// the file away, waits for the report, brings it back and saves once more.
TEST_F(FormPreviewTest, FollowsTheFileWhenItsFolderGoesAndComesBack)
{
    const std::filesystem::path outer = folder_ / "outer", inner = outer / "inner";
    struct Case {
        const char* name;
        std::function<void()> take_away;
    };
    // The lambdas run later, inside the loop, and act on the folders as the round before left
    // them. The third case is last, and its name is the start of the caption checked at the end.
    const Case cases[] = {
        {"the folder deleted", [&] { std::filesystem::remove_all(inner); }},
        {"the folder renamed", [&] { std::filesystem::rename(inner, folder_ / "renamed"); }},
        {"the folder above it deleted too", [&] { std::filesystem::remove_all(outer); }},
    };
    const std::string path = (inner / "Unit2.form").string();
    const auto save = [&](const std::string& caption_text) {
        // Makes the missing folders again, outer as well as inner, so one helper serves after each
        // of the cases. Folders that exist are left alone.
        std::filesystem::create_directories(inner);
        std::ofstream(path, std::ios::trunc) << form_text(caption_text, "Button1");
    };
    save("first");
    std::ostringstream out, err;
    FormPreview preview(path, out, err);
    preview.show();
    FileWatcher watcher(path, [] {});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.take_away();
        ASSERT_TRUE(follow_until(watcher, preview, [&] { return !preview.banner().empty(); }));
        EXPECT_EQ(preview.banner(), path + ": deleted; waiting for it to come back");

        save(std::string(c.name) + ": back");
        ASSERT_TRUE(follow_until(
            watcher, preview, [&] { return caption(preview) == std::string(c.name) + ": back"; }));
        // Seeing the file come back is not enough: a second save into the new folder shows that
        // the following goes on there.
        save(std::string(c.name) + ": saved again");
        ASSERT_TRUE(follow_until(watcher, preview, [&] {
            return caption(preview) == std::string(c.name) + ": saved again";
        }));
    }
    // The renamed folder is not the file's any more.
    std::ofstream(folder_ / "renamed" / "Unit2.form", std::ios::trunc)
        << form_text("in the renamed folder", "Button1");
    EXPECT_TRUE(follow_holds(watcher, preview, [&] {
        return caption(preview) == "the folder above it deleted too: saved again";
    }));
}

// Opening a fifo for reading normally blocks until someone opens it for writing, and here nobody
// does. A reload that waited for that would hang the test instead of failing it.
TEST_F(FormPreviewTest, AFifoInTheFilesPlaceIsRefusedWithoutWaitingForAWriter)
{
    std::ostringstream out, err;
    FormPreview preview(path_, out, err);
    preview.show();
    FileWatcher watcher(path_, [] {});
    const TForm* kept = &preview.window();

    const std::string fifo = (folder_ / "fifo").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Made under another name and moved into place, so path_ goes from the file to the fifo in one
    // step.
    std::filesystem::rename(fifo, path_);
    ASSERT_TRUE(follow_until(watcher, preview, [&] { return !preview.banner().empty(); }));
    EXPECT_EQ(preview.banner(), path_ + ": error: is not a regular file, not a form description");
    EXPECT_EQ(&preview.window(), kept);
    EXPECT_EQ(banner_shown(preview), without_spaces(preview.banner()));

    // The fifo is replaced by a rename. Writing in place would open the fifo itself and block, as
    // it has no reader.
    replace(form_text("a file again", "Button1"));
    ASSERT_TRUE(follow_until(watcher, preview, [&] { return caption(preview) == "a file again"; }));
    EXPECT_TRUE(preview.banner().empty());
}

TEST_F(FormPreviewTest, TheBannerWrapsInsideTheWindow)
{
    // 'Captoin' for 'Caption': the message names the path, the property and a suggestion.
    std::string narrow = form_text("narrow", "Button1");
    // The first match is the form's own width, since the button's is 80. Narrow and tall makes the
    // message need several lines and leaves room for them.
    narrow.replace(narrow.find("Width = 400"), 11, "Width = 200");
    narrow.replace(narrow.find("Height = 200"), 12, "Height = 400");
    write(narrow);
    std::ostringstream out, err;
    FormPreview preview(path_, out, err);
    preview.show();
    std::string broken = narrow;
    // The caption text is part of the search, so the form's property is found and not a control's;
    // the nine characters replaced are the two spaces and "Caption".
    broken.replace(broken.find("  Caption = 'narrow'"), 9, "  Captoin");
    write(broken);
    // Reloaded directly, so this test needs no watcher and no waiting.
    preview.reload();

    const std::string& message = preview.banner();
    ASSERT_NE(message.find("(did you mean 'Caption'?)"), std::string::npos) << message;
    const NativeSize client = preview.window().native_form()->client_size();
    const std::vector<TLabel*>& lines = preview.banner_lines();
    ASSERT_GT(lines.size(), 2u);
    // Each line must start where the one above ends. The first is at 8, so with a height of h the
    // second is at 8 + h. On the right, 8 pixels of the client area stay free.
    int top = 8;
    std::string shown;
    for (const TLabel* line : lines) {
        const NativeRect bounds = line->native()->bounds();
        EXPECT_EQ(bounds.left, 8);
        EXPECT_EQ(bounds.top, top);
        EXPECT_LE(bounds.left + bounds.width, client.width - 8) << line->native()->text_utf8();
        top += bounds.height;
        shown += line->native()->text_utf8();
    }
    // The lines joined from top to bottom give the whole message, so wrapping has dropped no word.
    EXPECT_EQ(without_spaces(shown), without_spaces(message));
    EXPECT_EQ(banner_shown(preview), without_spaces(message));
    // Kept as a number, because the reloads below change the banner.
    const std::size_t tall_window_lines = lines.size();

    // A shorter window holds fewer lines: none starts below it.
    std::string low = narrow;
    low.replace(low.find("Height = 400"), 12, "Height = 40");
    write(low);
    // The low window has to be made from a good description first. A broken one keeps the window
    // that is there, so going straight to the broken text would test the tall window again.
    preview.reload();
    std::string broken_low = low;
    broken_low.replace(broken_low.find("  Caption = 'narrow'"), 9, "  Captoin");
    write(broken_low);
    preview.reload();
    const NativeSize low_client = preview.window().native_form()->client_size();
    ASSERT_FALSE(preview.banner_lines().empty());
    EXPECT_LT(preview.banner_lines().size(), tall_window_lines);
    // The top of the last line is what is checked, so the line may run past the lower edge.
    EXPECT_LT(preview.banner_lines().back()->native()->bounds().top, low_client.height);
}

// Calls reload_after_lost_events() directly, as follow() does for events_lost, since losing real
// events cannot be arranged dependably. The note must appear in the window and on standard error.
TEST_F(FormPreviewTest, ReadAgainAfterLostEventsSaysSo)
{
    std::ostringstream out, err;
    FormPreview preview(path_, out, err);
    preview.show();
    const std::string note =
        path_ +
        ": read again: the system dropped the events of changes in its folder (too many "
        "at once)";

    // The file as it is now, whether or not it changed, and a word in the window of it.
    write(form_text("changed unseen", "Button1"));
    preview.reload_after_lost_events();
    EXPECT_EQ(caption(preview), "changed unseen");
    // The whole output is compared, so the order is fixed: first the note, then the line about the
    // reload.
    EXPECT_EQ(err.str(), note + "\n" + path_ + ": reloaded\n");
    EXPECT_EQ(preview.banner(), note);
    EXPECT_EQ(banner_shown(preview), without_spaces(note));

    // Broken meanwhile: the error is what the window shows.
    write(form_text("broken", "Button1") + "end\n");
    preview.reload_after_lost_events();
    // The broken text has the caption "broken", so the old caption shows that the window was kept.
    EXPECT_EQ(caption(preview), "changed unseen");
    EXPECT_EQ(preview.banner().rfind(path_ + ":21:1: error: ", 0), 0u) << preview.banner();

    // The next reload says nothing of it.
    write(form_text("saved", "Button1"));
    // An ordinary reload of a good description clears the error, and the note must not come back.
    preview.reload();
    EXPECT_EQ(caption(preview), "saved");
    EXPECT_TRUE(preview.banner().empty()) << preview.banner();
}

}  // namespace
