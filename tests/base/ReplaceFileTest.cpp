// Replacing a file the user chose: the target keeps its protection (a read-only file stays, a
// link is written through, the mode is kept, a device or pipe is never replaced by a plain
// file) and no temporary file outlives a failure, an exception or a signal.
#include "AsOrdinaryUser.h"
#include "TestFiles.h"

#include "base/ReplaceFile.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace Orv::Testing {
namespace {

namespace fs = std::filesystem;

// Reads the whole file through its path, so a link is followed and the check sees the content of
// the file it names; a missing file gives an empty string.
std::string readText(const std::string& path)
{
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// Uses lstat, so for a link it gives the link's own type, not its target's, which is what the
// S_ISLNK checks need; a failed lstat gives 0, which matches no type test.
mode_t modeOf(const std::string& path)
{
    struct stat info {};
    return lstat(path.c_str(), &info) == 0 ? info.st_mode : 0;
}

// One case of the suite: the scene to build, whether replaceFile must succeed, the exact refusal
// text (compared only when replaced is false) and the checks on the folder afterwards.
struct TargetCase {
    const char* name;
    // Makes the scene in the folder and returns the path handed to replaceFile.
    std::function<std::string(const TempDir&)> setUp;
    bool replaced;
    const char* reason;  // the reason given when refused
    // What must hold afterwards, besides "no temporary file is left".
    std::function<void(const TempDir&)> check;
};

// gtest prints the parameter with this in failure messages; printing only the name keeps the two
// std::function members out of the output.
void PrintTo(const TargetCase& c, std::ostream* out)
{
    *out << c.name;
}

class ReplaceFileTargetTest : public ::testing::TestWithParam<TargetCase> {};

TEST_P(ReplaceFileTargetTest, KeepsWhatProtectsTheTarget)
{
    const TargetCase& c = GetParam();
    TempDir dir;
    // An ordinary user (root drops to one) must be able to work in the folder.
    ASSERT_EQ(chmod(dir.path().c_str(), 0777), 0);
    const std::string path = c.setUp(dir);
    const std::vector<std::string> before = folderEntries(dir.path());
    std::string reason;
    // The lambda hands its why to replaceFile as the reason, so a refusal's text ends up in reason
    // for the comparison below.
    const bool replaced = asOrdinaryUser(
        [&](std::string& why) { return replaceFile(path, std::string("new"), why); }, reason);
    EXPECT_EQ(replaced, c.replaced) << reason;
    // On success the reason's content is not checked at all.
    if (!c.replaced) {
        EXPECT_EQ(reason, c.reason);
    }
    c.check(dir);
    std::vector<std::string> after = folderEntries(dir.path());
    if (!fs::exists(fs::symlink_status(path)))
        after.erase(std::remove(after.begin(), after.end(), fs::path(path).filename().string()),
                    after.end());
    // Every entry left in the top folder must lack the "orvanel-tmp" marker that
    // TheTemporaryFileSaysWhatItIs finds in the temporary's name; scene files such as real.txt or
    // the inner folder pass.
    for (const std::string& name : after)
        EXPECT_EQ(name.find("orvanel-tmp"), std::string::npos) << "left behind: " << name;
}

// The last lambda names each instance after TargetCase::name, so a failing case reports, for
// example, LinkLoopIsRefused instead of an index.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReplaceFileTargetTest,
    ::testing::Values(
        TargetCase{"NewFileGetsTheUsualMode",
                   [](const TempDir& d) { return d.file("new.txt"); }, true, "",
                   [](const TempDir& d) {
                       EXPECT_EQ(readText(d.file("new.txt")), "new");
                       // umask cannot be read without being set: the first call sets 0 and returns
                       // the old mask, and the second puts that mask back.
                       const mode_t mask = umask(0);
                       umask(mask);
                       // The expected mode is 0666 with the umask bits cleared: with mask 022 that
                       // is 0644, with 002 it is 0664.
                       EXPECT_EQ(modeOf(d.file("new.txt")) & 07777, 0666 & ~mask);
                   }},
        TargetCase{"ReplacedFileKeepsItsMode",
                   [](const TempDir& d) {
                       writeText(d.file("private.txt"), "old");
                       // 0606 gives the group nothing and others read and write, a mode that no
                       // usual umask produces from 0666, so a file given a fresh default mode
                       // fails the check.
                       chmod(d.file("private.txt").c_str(), 0606);
                       return d.file("private.txt");
                   },
                   true, "",
                   [](const TempDir& d) {
                       EXPECT_EQ(readText(d.file("private.txt")), "new");
                       // The mask 07777 drops the file-type bits that lstat returns with the
                       // permissions.
                       EXPECT_EQ(modeOf(d.file("private.txt")) & 07777, 0606u);
                   }},
        TargetCase{"ReadOnlyFileIsRefusedAndKept",
                   [](const TempDir& d) {
                       writeText(d.file("locked.txt"), "old");
                       // The folder is writable, so renaming over the file would still be
                       // possible; the refusal shows the file's own read-only mode is honoured.
                       chmod(d.file("locked.txt").c_str(), 0444);
                       return d.file("locked.txt");
                   },
                   false, "cannot replace the file: Permission denied",
                   [](const TempDir& d) {
                       EXPECT_EQ(readText(d.file("locked.txt")), "old");
                       // After the refusal, both the content and the 0444 mode are unchanged.
                       EXPECT_EQ(modeOf(d.file("locked.txt")) & 07777, 0444u);
                   }},
        TargetCase{"LinkIsWrittenThrough",
                   [](const TempDir& d) {
                       writeText(d.file("real.txt"), "old");
                       // Opened to everyone so the ordinary user can write it even when the file
                       // was created as root.
                       chmod(d.file("real.txt").c_str(), 0666);
                       // The target "real.txt" is relative and is resolved against the link's own
                       // folder.
                       fs::create_symlink("real.txt", d.file("link.txt"));
                       return d.file("link.txt");
                   },
                   true, "",
                   [](const TempDir& d) {
                       // The link must still be a link, and the new text must land in the file it
                       // names.
                       EXPECT_TRUE(S_ISLNK(modeOf(d.file("link.txt"))));
                       EXPECT_EQ(readText(d.file("real.txt")), "new");
                   }},
        TargetCase{"ChainOfLinksIntoAnotherFolder",
                   [](const TempDir& d) {
                       fs::create_directory(d.file("inner"));
                       chmod(d.file("inner").c_str(), 0777);
                       writeText(d.file("inner/real.txt"), "old");
                       chmod(d.file("inner/real.txt").c_str(), 0666);
                       fs::create_symlink("real.txt", d.file("inner/second"));
                       // first points to inner/second, and second points to real.txt relative to
                       // inner, so each hop must be resolved against the folder of the link that
                       // holds it.
                       fs::create_symlink("inner/second", d.file("first"));
                       return d.file("first");
                   },
                   true, "",
                   [](const TempDir& d) {
                       EXPECT_TRUE(S_ISLNK(modeOf(d.file("first"))));
                       EXPECT_TRUE(S_ISLNK(modeOf(d.file("inner/second"))));
                       EXPECT_EQ(readText(d.file("inner/real.txt")), "new");
                       // The leftover scan in the test body covers only the top folder, so this
                       // exact listing is what shows that nothing was left inside inner.
                       EXPECT_EQ(folderEntries(d.file("inner")),
                                 (std::vector<std::string>{"real.txt", "second"}));
                   }},
        TargetCase{"DanglingLinkCreatesTheFileItNames",
                   [](const TempDir& d) {
                       // The link names made.txt, which does not exist yet; it must be created
                       // with the new text while the link stays a link.
                       fs::create_symlink("made.txt", d.file("link.txt"));
                       return d.file("link.txt");
                   },
                   true, "",
                   [](const TempDir& d) {
                       EXPECT_TRUE(S_ISLNK(modeOf(d.file("link.txt"))));
                       EXPECT_EQ(readText(d.file("made.txt")), "new");
                   }},
        TargetCase{"LinkLoopIsRefused",
                   [](const TempDir& d) {
                       // A link to itself, so following it fails with ELOOP, whose text is the
                       // expected reason.
                       fs::create_symlink("loop.txt", d.file("loop.txt"));
                       return d.file("loop.txt");
                   },
                   false, "cannot follow the link: Too many levels of symbolic links",
                   [](const TempDir& d) { EXPECT_TRUE(S_ISLNK(modeOf(d.file("loop.txt")))); }},
        TargetCase{"PipeIsNotReplacedByAPlainFile",
                   [](const TempDir& d) {
                       // A FIFO in place of the target; afterwards it must still be a FIFO.
                       mkfifo(d.file("pipe").c_str(), 0666);
                       return d.file("pipe");
                   },
                   false,
                   "cannot replace the file: it is no regular file (a device, a pipe or a socket)",
                   [](const TempDir& d) { EXPECT_TRUE(S_ISFIFO(modeOf(d.file("pipe")))); }},
        TargetCase{"LinkToADeviceIsNotFollowedIntoReplacingIt",
                   [](const TempDir& d) {
                       // An absolute link to a character device: the link and the device both keep
                       // their type.
                       fs::create_symlink("/dev/null", d.file("null"));
                       return d.file("null");
                   },
                   false,
                   "cannot replace the file: it is no regular file (a device, a pipe or a socket)",
                   [](const TempDir& d) {
                       EXPECT_TRUE(S_ISLNK(modeOf(d.file("null"))));
                       EXPECT_TRUE(S_ISCHR(modeOf("/dev/null")));
                   }}),
    [](const ::testing::TestParamInfo<TargetCase>& info) { return std::string(info.param.name); });

// The name of the file behind a descriptor.
std::string nameOfDescriptor(int fd)
{
    // On Linux, /proc/self/fd/N is a link to the open file, so its last component is the name of
    // the file being written while the writer runs.
    return fs::read_symlink("/proc/self/fd/" + std::to_string(fd)).filename().string();
}

TEST(ReplaceFileTest, TheTemporaryFileSaysWhatItIs)
{
    TempDir dir;
    std::string seen;
    std::string reason;
    ASSERT_TRUE(replaceFile(
        dir.file("shot.png"),
        [&](int fd, std::string& why) {
            seen = nameOfDescriptor(fd);
            return writeAll(fd, "png", 3, why);
        },
        reason))
        << reason;
    // The temporary's name is a dot, the target's name, then ".orvanel-tmp-".
    EXPECT_EQ(seen.rfind(".shot.png.orvanel-tmp-", 0), 0u) << seen;
    // Comparing lengths with the XXXXXX pattern fixes the suffix after the last dash at exactly
    // six characters.
    EXPECT_EQ(seen.size(), std::string(".shot.png.orvanel-tmp-XXXXXX").size()) << seen;
    EXPECT_EQ(folderEntries(dir.path()), std::vector<std::string>{"shot.png"});
}

TEST(ReplaceFileTest, AFailingOrThrowingWriterLeavesTheOldFileAndNoTemporary)
{
    TempDir dir;
    writeText(dir.file("kept.txt"), "old");
    std::string reason;
    EXPECT_FALSE(replaceFile(
        dir.file("kept.txt"),
        [](int fd, std::string& why) {
            why = "the encoder gave up";
            // The writer fails after writing half the data; "&& false" makes it return false even
            // when writeAll succeeds, and the reason it set must come back unchanged.
            return writeAll(fd, "half", 4, why) && false;
        },
        reason));
    EXPECT_EQ(reason, "the encoder gave up");
    // An exception from the writer must pass out of replaceFile rather than be turned into false.
    EXPECT_THROW(replaceFile(
                     dir.file("kept.txt"),
                     [](int, std::string&) -> bool { throw std::runtime_error("no memory"); },
                     reason),
                 std::runtime_error);
    EXPECT_EQ(readText(dir.file("kept.txt")), "old");
    // Neither the failing nor the throwing writer leaves a temporary, and the old content stays.
    EXPECT_EQ(folderEntries(dir.path()), std::vector<std::string>{"kept.txt"});
}

// A process ended by SIGINT or SIGTERM while it writes leaves no temporary file behind.
TEST(ReplaceFileTest, ASignalDuringTheWriteRemovesTheTemporary)
{
    for (int signalNumber : {SIGTERM, SIGINT}) {
        TempDir dir;
        writeText(dir.file("kept.png"), "old");
        // The signal is raised in a forked child, so it ends that child and not the test process.
        const pid_t child = fork();
        if (child == 0) {
            std::string reason;
            replaceFile(
                dir.file("kept.png"),
                [signalNumber](int fd, std::string& why) {
                    // Fifteen bytes, the length of "partial picture", reach the temporary before
                    // the signal.
                    writeAll(fd, "partial picture", 15, why);
                    // If the signal did not end the process, the child would reach _exit(0), and
                    // the WIFSIGNALED check below would fail.
                    raise(signalNumber);
                    return true;
                },
                reason);
            // _exit skips destructors and exit handlers, so the child does not run dir's
            // destructor or gtest's teardown.
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status)) << "signal " << signalNumber;
        // WTERMSIG is meaningful only when WIFSIGNALED holds.
        if (WIFSIGNALED(status)) {
            EXPECT_EQ(WTERMSIG(status), signalNumber);
        }
        EXPECT_EQ(readText(dir.file("kept.png")), "old");
        EXPECT_EQ(folderEntries(dir.path()), std::vector<std::string>{"kept.png"})
            << "signal " << signalNumber;
    }
}

}  // namespace
}  // namespace Orv::Testing
