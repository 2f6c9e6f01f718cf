// formconv run as a user runs it, against every kind of OUT: what it writes, what it leaves
// alone, and what it says. Each case starts in a fresh folder holding IN, OUT as the case
// makes it, and a file of the user's named OUT.tmp that must survive every case.

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include "formconv_run.h"

namespace {

namespace fs = std::filesystem;
using namespace formconv_test;

const std::string good_form = "object Form1: TForm1\n  Caption = 'one'\nend\n";
const std::string bad_form = "object A: TA\n  P = (\nend\n";
const std::string earlier_content = "left by an earlier run\n";
const std::string user_tmp_content = "the user's own file\n";

// What formconv turns good_form into, from a run into a plain new file.
std::string converted_good_form(const fs::path& scratch)
{
    fs::create_directories(scratch);
    write_all(scratch / "in.form", good_form);
    const RunResult run = run_formconv(scratch, {"in.form", "-"});
    EXPECT_EQ(run.exit_code, 0) << run.err;
    return run.out;
}

enum class Input { Good, Bad, Directory, Missing };

enum class Out {
    Missing,         // nothing named OUT
    EarlierFile,     // a regular file from an earlier run, mode 0640
    SameResult,      // a regular file holding the result already, with an old time stamp
    SameAsInput,     // OUT is IN
    Directory,       // an empty directory
    Fifo,            // a FIFO that the test reads
    CharDevice,      // a character device
    StandardOutput,  // "-"
    LinkToFile,      // a symbolic link to an earlier regular file, which the link follows
    DanglingLink,    // a symbolic link to nothing
};

// What OUT (or, for a link, what it points to) holds afterwards.
enum class After {
    Result,    // the converted input
    AsBefore,  // what it held before, untouched
    Absent,    // nothing named OUT
};

struct Case {
    const char* name;
    Input input;
    Out out;
    int exit_code;
    After after;
    // Standard error: empty, or "PATH: " + this, PATH being IN or OUT as the case says.
    std::string message;
    bool message_about_input;
};

std::ostream& operator<<(std::ostream& os, const Case& c)
{
    return os << c.name;
}

const Case cases[] = {
    {"new_file", Input::Good, Out::Missing, 0, After::Result, "", false},
    {"new_file_from_bad_input", Input::Bad, Out::Missing, 1, After::Absent, "", true},
    {"earlier_file_replaced", Input::Good, Out::EarlierFile, 0, After::Result, "", false},
    {"earlier_file_kept_on_error", Input::Bad, Out::EarlierFile, 1, After::AsBefore, "", true},
    {"same_result_left_alone", Input::Good, Out::SameResult, 0, After::AsBefore, "", false},
    {"same_path_converted", Input::Good, Out::SameAsInput, 0, After::Result, "", false},
    {"same_path_kept_on_error", Input::Bad, Out::SameAsInput, 1, After::AsBefore, "", true},
    {"directory_refused", Input::Good, Out::Directory, 1, After::AsBefore,
     "is a directory; name a file to write", false},
    {"directory_kept_on_error", Input::Bad, Out::Directory, 1, After::AsBefore, "", true},
    {"fifo_written_directly", Input::Good, Out::Fifo, 0, After::Result, "", false},
    {"fifo_kept_on_error", Input::Bad, Out::Fifo, 1, After::AsBefore, "", true},
    {"device_written_directly", Input::Good, Out::CharDevice, 0, After::AsBefore, "", false},
    {"device_kept_on_error", Input::Bad, Out::CharDevice, 1, After::AsBefore, "", true},
    {"standard_output", Input::Good, Out::StandardOutput, 0, After::Result, "", false},
    {"link_followed", Input::Good, Out::LinkToFile, 0, After::Result, "", false},
    {"link_target_kept_on_error", Input::Bad, Out::LinkToFile, 1, After::AsBefore, "", true},
    {"dangling_link_refused", Input::Good, Out::DanglingLink, 1, After::AsBefore,
     "is a symbolic link to nothing; not writing through it", false},
    {"input_directory", Input::Directory, Out::Missing, 1, After::Absent,
     "is a directory, not a form description", true},
    {"input_missing", Input::Missing, Out::EarlierFile, 1, After::AsBefore,
     "cannot open for reading: No such file or directory", true},
};

class FormconvOutput : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override
    {
        const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        root_ = fs::path(::testing::TempDir()) / ("formconv_output_" + std::to_string(getpid()));
        dir_ = root_ / name.substr(name.find('/') + 1);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        result_ = converted_good_form(root_ / "reference");
    }

    fs::path root_;
    fs::path dir_;
    std::string result_;
};

// A character device the test may harm: one of its own where it may make one, else the
// system's null device, whose replacement by a file the test would then see.
fs::path make_char_device(const fs::path& where)
{
    if (mknod(where.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0) {
        return where;
    }
    return "/dev/null";
}

TEST_P(FormconvOutput, WritesOnlyWhatItWasAskedTo)
{
    const Case& c = GetParam();
    const fs::path in = dir_ / "in.form";
    switch (c.input) {
        case Input::Good:
            write_all(in, good_form);
            break;
        case Input::Bad:
            write_all(in, bad_form);
            break;
        case Input::Directory:
            fs::create_directory(in);
            break;
        case Input::Missing:
            break;
    }
    write_all(dir_ / "out.tmp", user_tmp_content);

    // `target` is where the content lands: OUT itself, or what a link points to.
    std::string out_arg = "out";
    fs::path target = dir_ / "out";
    std::string before;
    int fifo_reader = -1;
    switch (c.out) {
        case Out::Missing:
            break;
        case Out::EarlierFile:
            write_all(target, earlier_content);
            fs::permissions(target, fs::perms(0640));
            before = earlier_content;
            break;
        case Out::SameResult:
            write_all(target, result_);
            fs::last_write_time(target, fs::file_time_type() + std::chrono::hours(1));
            before = result_;
            break;
        case Out::SameAsInput:
            out_arg = "in.form";
            target = in;
            before = read_all(in);
            break;
        case Out::Directory:
            fs::create_directory(target);
            break;
        case Out::Fifo:
            ASSERT_EQ(mkfifo(target.c_str(), 0600), 0);
            // Open for reading first, without waiting, so that formconv's open for writing
            // finds a reader; what it writes waits in the pipe.
            fifo_reader = open(target.c_str(), O_RDONLY | O_NONBLOCK);
            ASSERT_GE(fifo_reader, 0);
            break;
        case Out::CharDevice:
            target = make_char_device(target);
            out_arg = target.string();
            break;
        case Out::StandardOutput:
            out_arg = "-";
            break;
        case Out::LinkToFile:
            write_all(dir_ / "real", earlier_content);
            fs::create_symlink("real", target);
            target = dir_ / "real";
            before = earlier_content;
            break;
        case Out::DanglingLink:
            fs::create_symlink("nowhere", target);
            break;
    }
    const fs::file_type type_before = fs::symlink_status(dir_ / "out").type();
    const auto time_before =
        fs::exists(target) ? fs::last_write_time(target) : fs::file_time_type();
    std::set<fs::path> entries_before;
    for (const auto& entry : fs::directory_iterator(dir_)) {
        entries_before.insert(entry.path().filename());
    }

    const RunResult run = run_formconv(dir_, {"in.form", out_arg});

    EXPECT_EQ(run.exit_code, c.exit_code) << run.err;
    if (c.message_about_input) {
        const std::string expected_start = "in.form:";
        EXPECT_EQ(run.err.substr(0, expected_start.size()), expected_start) << run.err;
        if (c.input == Input::Bad) {
            EXPECT_EQ(run.err.substr(0, 13), "in.form:3:1: ") << run.err;
        }
    }
    if (!c.message.empty()) {
        const std::string path = c.message_about_input ? "in.form" : out_arg;
        EXPECT_EQ(run.err, path + ": " + c.message + "\n");
    } else if (c.exit_code == 0) {
        EXPECT_EQ(run.err, "");
    }

    // OUT keeps its kind: a FIFO, a device, a link or a directory is never replaced.
    if (c.out != Out::Missing && c.out != Out::SameAsInput && c.out != Out::CharDevice) {
        EXPECT_EQ(fs::symlink_status(dir_ / "out").type(), type_before);
    }
    if (c.out == Out::CharDevice) {
        EXPECT_TRUE(fs::is_character_file(fs::symlink_status(target)));
    }

    std::string landed;
    if (c.out == Out::Fifo) {
        char buffer[4096];
        ssize_t got = 0;
        while ((got = read(fifo_reader, buffer, sizeof buffer)) > 0) {
            landed.append(buffer, static_cast<std::size_t>(got));
        }
        close(fifo_reader);
        EXPECT_EQ(landed, c.after == After::Result ? result_ : "");
    } else if (c.out == Out::StandardOutput) {
        EXPECT_EQ(run.out, result_);
    } else if (c.out != Out::CharDevice && c.out != Out::Directory && c.out != Out::DanglingLink) {
        switch (c.after) {
            case After::Result:
                EXPECT_EQ(read_all(target), result_);
                break;
            case After::AsBefore:
                EXPECT_EQ(read_all(target), before);
                EXPECT_EQ(fs::last_write_time(target), time_before);
                break;
            case After::Absent:
                EXPECT_FALSE(fs::exists(fs::symlink_status(target)));
                break;
        }
    }
    if (c.out == Out::EarlierFile && c.after == After::Result) {
        EXPECT_EQ(fs::status(target).permissions() & fs::perms::all, fs::perms(0640));
    }
    if (c.out == Out::Directory) {
        EXPECT_TRUE(fs::is_empty(target));
    }
    if (c.out == Out::DanglingLink) {
        EXPECT_FALSE(fs::exists(dir_ / "nowhere"));
    }

    // Nothing else came or went: no temporary file stays, the user's out.tmp is untouched.
    std::set<fs::path> entries_after;
    for (const auto& entry : fs::directory_iterator(dir_)) {
        entries_after.insert(entry.path().filename());
    }
    std::set<fs::path> expected_after = entries_before;
    if (c.out == Out::Missing && c.after == After::Result) {
        expected_after.insert("out");
    }
    EXPECT_EQ(entries_after, expected_after);
    EXPECT_EQ(read_all(dir_ / "out.tmp"), user_tmp_content);
}

INSTANTIATE_TEST_SUITE_P(Cases, FormconvOutput, ::testing::ValuesIn(cases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return std::string(info.param.name);
                         });

// A name too long to read whole is cut in the message, which stays short and still
// names the file by its start and end.
TEST(FormconvMessages, CutALongPath)
{
    const fs::path dir =
        fs::path(::testing::TempDir()) / ("formconv_messages_" + std::to_string(getpid()));
    fs::create_directories(dir);
    const std::string name = "start_" + std::string(3000, 'x') + "_end.form";
    const RunResult run = run_formconv(dir, {name, "out"});
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_LT(run.err.size(), 400u) << run.err;
    EXPECT_EQ(run.err.substr(0, 6), "start_");
    EXPECT_NE(run.err.find("...xxx"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("_end.form: cannot open for reading: "), std::string::npos) << run.err;
}

}  // namespace
