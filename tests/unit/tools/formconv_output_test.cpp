// formconv run as a user runs it, against every kind of OUT: what it writes, what it leaves
// alone, and what it says. Each case starts in a fresh folder holding IN, OUT as the case
// makes it, and a file of the user's named OUT.tmp that must survive every case. Each runs
// as root and as a user without privileges (nobody, when the test runs as root; else the
// test's own user, and the cases for root are skipped).

#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/xattr.h>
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
    OtherOwner,      // an earlier file of another user's: nobody's for root, else root's, 0666
    WithAcl,         // an earlier file, 0640, whose ACL lets one more user write it
    WithAttributes,  // an earlier file with extended attributes (trusted ones too, as root)
    HardLinked,      // an earlier file with a second name, out.link
    ReadOnly,        // an earlier file, 0444
    InClosedFolder,  // an earlier file in a folder the user may not write (0555)
};

// Who runs formconv.
enum class Who { Both, Root, User };

// What OUT (or, for a link, what it points to) holds afterwards.
enum class After {
    Result,         // the converted input; an OUT that was a regular file keeps its owner,
                    // group, permissions, ACL and extended attributes
    ResultInPlace,  // the same, written into OUT itself: every hard link sees it
    AsBefore,       // what it held before, untouched
    Absent,         // nothing named OUT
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
    Who who = Who::Both;
};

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
     "cannot open: No such file or directory", true},
    {"other_owners_file_replaced", Input::Good, Out::OtherOwner, 0, After::Result, "", false,
     Who::Root},
    {"other_owners_file_written_in_place", Input::Good, Out::OtherOwner, 0, After::ResultInPlace,
     "", false, Who::User},
    {"file_with_acl_replaced", Input::Good, Out::WithAcl, 0, After::Result, "", false},
    {"file_with_attributes_replaced", Input::Good, Out::WithAttributes, 0, After::Result, "",
     false},
    {"hard_linked_file_written_in_place", Input::Good, Out::HardLinked, 0, After::ResultInPlace, "",
     false},
    {"hard_linked_file_kept_on_error", Input::Bad, Out::HardLinked, 1, After::AsBefore, "", true},
    {"read_only_file_replaced", Input::Good, Out::ReadOnly, 0, After::Result, "", false, Who::Root},
    {"read_only_file_refused", Input::Good, Out::ReadOnly, 1, After::AsBefore,
     "is not writable; make it writable or remove it", false, Who::User},
    {"read_only_file_kept_on_error", Input::Bad, Out::ReadOnly, 1, After::AsBefore, "", true},
    {"file_in_closed_folder_replaced", Input::Good, Out::InClosedFolder, 0, After::Result, "",
     false, Who::Root},
    {"file_in_closed_folder_written_in_place", Input::Good, Out::InClosedFolder, 0,
     After::ResultInPlace, "", false, Who::User},
};

// One case run by one user.
struct Run {
    const Case* what;
    bool as_root;
};

std::ostream& operator<<(std::ostream& os, const Run& run)
{
    return os << (run.as_root ? "as_root_" : "as_user_") << run.what->name;
}

std::vector<Run> runs()
{
    std::vector<Run> all;
    for (const Case& c : cases) {
        for (const bool as_root : {true, false}) {
            if (c.who == Who::Both || (c.who == Who::Root) == as_root) {
                all.push_back({&c, as_root});
            }
        }
    }
    return all;
}

// The user without privileges formconv runs as: nobody when the test is root, else the
// test's own user (no `as`).
struct Unprivileged {
    std::optional<RunAs> as;
    uid_t uid = 0;
    gid_t gid = 0;
};

std::optional<Unprivileged> unprivileged_user()
{
    if (geteuid() != 0) {
        return Unprivileged{std::nullopt, geteuid(), getegid()};
    }
    const passwd* user = getpwnam("nobody");
    const group* group = getgrnam("nogroup");
    if (user == nullptr || group == nullptr) {
        return std::nullopt;
    }
    return Unprivileged{RunAs{user->pw_uid, group->gr_gid}, user->pw_uid, group->gr_gid};
}

// What a shell command prints, standard error included, and whether it succeeded.
std::pair<bool, std::string> command_output(const std::string& command)
{
    std::string output;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr) {
        return {false, ""};
    }
    char buffer[512];
    std::size_t got = 0;
    while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0) {
        output.append(buffer, got);
    }
    return {pclose(pipe) == 0, output};
}

// What makes a file the user's, beside its content.
struct Identity {
    uid_t uid = 0;
    gid_t gid = 0;
    mode_t mode = 0;
    ino_t inode = 0;
    std::string acl;                                // as getfacl shows it
    std::map<std::string, std::string> attributes;  // every extended attribute, the ACL's too

    friend std::ostream& operator<<(std::ostream& os, const Identity& id)
    {
        os << "owner " << id.uid << ":" << id.gid << ", mode 0" << std::oct << id.mode << std::dec
           << ", attributes";
        for (const auto& [name, value] : id.attributes) {
            os << " " << name;
        }
        return os << ", ACL\n" << id.acl;
    }
};

Identity identity_of(const fs::path& path)
{
    Identity id;
    struct stat status {};
    if (stat(path.c_str(), &status) != 0) {
        return id;
    }
    id.uid = status.st_uid;
    id.gid = status.st_gid;
    id.mode = status.st_mode & 07777;
    id.inode = status.st_ino;
    id.acl =
        command_output("getfacl --omit-header --numeric --absolute-names '" + path.string() + "'")
            .second;
    std::string names(4096, '\0');
    const ssize_t length = listxattr(path.c_str(), names.data(), names.size());
    for (std::size_t at = 0; length > 0 && at < static_cast<std::size_t>(length);) {
        const std::string name = names.c_str() + at;
        at += name.size() + 1;
        std::string value(4096, '\0');
        const ssize_t size = getxattr(path.c_str(), name.c_str(), value.data(), value.size());
        value.resize(size > 0 ? static_cast<std::size_t>(size) : 0);
        id.attributes[name] = value;
    }
    return id;
}

bool same_but_inode(const Identity& a, const Identity& b)
{
    return a.uid == b.uid && a.gid == b.gid && a.mode == b.mode && a.acl == b.acl &&
           a.attributes == b.attributes;
}

// Gives everything in `dir`, and `dir`, to `uid`:`gid`.
void give_to(const fs::path& dir, uid_t uid, gid_t gid)
{
    ASSERT_EQ(lchown(dir.c_str(), uid, gid), 0);
    for (const auto& entry : fs::directory_iterator(dir)) {
        ASSERT_EQ(lchown(entry.path().c_str(), uid, gid), 0) << entry.path();
    }
}

class FormconvOutput : public ::testing::TestWithParam<Run> {
protected:
    void SetUp() override
    {
        const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        if (GetParam().as_root && geteuid() != 0) {
            GTEST_SKIP() << "runs formconv as root, and the test does not run as root";
        }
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
    const Case& c = *GetParam().what;
    const bool as_root = GetParam().as_root;
    const std::optional<Unprivileged> user = unprivileged_user();
    ASSERT_TRUE(as_root || user) << "no user nobody and group nogroup to run formconv as";
    if (!as_root && user->as) {
        ASSERT_TRUE(command_output("command -v setpriv").first)
            << "setpriv (util-linux) is needed to run formconv as nobody";
    }
    if (c.out == Out::OtherOwner && !as_root && geteuid() != 0) {
        GTEST_SKIP() << "a file of another user's needs the test to run as root";
    }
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
        case Out::OtherOwner:
        case Out::WithAcl:
        case Out::WithAttributes:
        case Out::HardLinked:
        case Out::ReadOnly:
        case Out::InClosedFolder:
            write_all(target, earlier_content);
            fs::permissions(target, fs::perms(0640));
            before = earlier_content;
            break;
    }
    if (!as_root) {
        give_to(dir_, user->uid, user->gid);
    }
    switch (c.out) {
        case Out::OtherOwner:
            // Root gives it to the user without privileges; that user meets root's.
            ASSERT_EQ(chown(target.c_str(), as_root ? user->uid : 0, as_root ? user->gid : 0), 0);
            fs::permissions(target, fs::perms(as_root ? 0644 : 0666));
            break;
        case Out::WithAcl: {
            ASSERT_TRUE(command_output("command -v setfacl").first)
                << "setfacl is needed (scripts/setup.sh test installs it)";
            // One more user may write, so the mask is rw- while the group has r--.
            const auto [set, output] =
                command_output("setfacl -m u:4242:rw-,g::r-- '" + target.string() + "'");
            if (!set && output.find("Operation not supported") != std::string::npos) {
                GTEST_SKIP() << "the file system under " << dir_ << " has no ACLs";
            }
            ASSERT_TRUE(set) << output;
            break;
        }
        case Out::WithAttributes: {
            const std::string value = "set by the user";
            if (setxattr(target.c_str(), "user.origin", value.data(), value.size(), 0) != 0 &&
                errno == ENOTSUP) {
                GTEST_SKIP() << "the file system under " << dir_ << " has no extended attributes";
            }
            ASSERT_EQ(getxattr(target.c_str(), "user.origin", nullptr, 0),
                      static_cast<ssize_t>(value.size()));
            if (as_root) {
                ASSERT_EQ(setxattr(target.c_str(), "trusted.origin", "root's", 6, 0), 0);
            }
            break;
        }
        case Out::HardLinked:
            fs::create_hard_link(target, dir_ / "out.link");
            break;
        case Out::ReadOnly:
            fs::permissions(target, fs::perms(0444));
            break;
        default:
            break;
    }
    const Identity identity_before = identity_of(target);
    const fs::file_type type_before = fs::symlink_status(dir_ / "out").type();
    const auto time_before =
        fs::exists(target) ? fs::last_write_time(target) : fs::file_time_type();
    std::set<fs::path> entries_before;
    for (const auto& entry : fs::directory_iterator(dir_)) {
        entries_before.insert(entry.path().filename());
    }

    if (c.out == Out::InClosedFolder) {
        fs::permissions(dir_, fs::perms(0555));
    }
    RunOptions options;
    if (!as_root) {
        options.as = user->as;
    }
    const RunResult run = run_formconv(dir_, {"in.form", out_arg}, options);
    fs::permissions(dir_, fs::perms(0755));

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
            case After::ResultInPlace:
                EXPECT_EQ(read_all(target), result_);
                if (identity_before.inode != 0) {
                    const Identity identity_after = identity_of(target);
                    EXPECT_TRUE(same_but_inode(identity_after, identity_before))
                        << "before: " << identity_before << "\nafter: " << identity_after;
                    // A replacement is a new file renamed into place, never the old one
                    // cut short and written again: a failure midway would lose both.
                    if (c.after == After::ResultInPlace) {
                        EXPECT_EQ(identity_after.inode, identity_before.inode);
                    } else {
                        EXPECT_NE(identity_after.inode, identity_before.inode)
                            << "OUT was written in place, not replaced";
                    }
                }
                break;
            case After::AsBefore:
                EXPECT_EQ(read_all(target), before);
                EXPECT_EQ(fs::last_write_time(target), time_before);
                if (identity_before.inode != 0) {
                    const Identity identity_after = identity_of(target);
                    EXPECT_TRUE(same_but_inode(identity_after, identity_before) &&
                                identity_after.inode == identity_before.inode)
                        << "before: " << identity_before << "\nafter: " << identity_after;
                }
                break;
            case After::Absent:
                EXPECT_FALSE(fs::exists(fs::symlink_status(target)));
                break;
        }
    }
    if (c.out == Out::HardLinked) {
        EXPECT_EQ(read_all(dir_ / "out.link"), read_all(target)) << "the names differ";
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

INSTANTIATE_TEST_SUITE_P(Cases, FormconvOutput, ::testing::ValuesIn(runs()),
                         [](const ::testing::TestParamInfo<Run>& info) {
                             return (info.param.as_root ? "as_root_" : "as_user_") +
                                    std::string(info.param.what->name);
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
    EXPECT_NE(run.err.find("_end.form: cannot open: "), std::string::npos) << run.err;
}

}  // namespace
