// File specifications on POSIX paths: parsing, the forms a specification
// takes, name checks, extensions, and what the file system answers.
#include <gtest/gtest.h>

#include <pthread.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "FileSpec.h"
#include "FileSpecURL.h"
#include "OvTestSupport.h"
#include "Uni16Conversions.h"

using KvelSys::FileSpec;
using KvelSys::Core::uni16string;

namespace {

// Paths in these tests are built as UTF-8 std::string, while FileSpec is constructed from UTF-16
// text, so every scratch path passes through here. The conversion fills an out parameter and its
// result is not checked.
uni16string U(const std::string& text) {
    uni16string out;
    KvelSys::Core::Utf8ToUni16String(text, out);
    return out;
}

std::string Path(const FileSpec& spec) {
    std::string path;
    spec.GetPath(path);
    return path;
}

// The temporary stream is destroyed at the end of the statement, which flushes and closes it, so
// the one-byte file is on disk when the call returns. A failure to open is not reported.
void Touch(const std::string& path) { std::ofstream(path) << "x"; }

}  // namespace

TEST(FileSpecTest, RootIsAFolderThatCannotMoveUp) {
    FileSpec root(uni16string(u"/"));
    EXPECT_TRUE(root.IsSet());
    EXPECT_TRUE(root.IsFolder());
    EXPECT_TRUE(root.IsRoot());
    EXPECT_EQ(Path(root), "/");
    EXPECT_EQ(uni16string(root.GetFullPath()), u"/");
    EXPECT_FALSE(root.MoveUp());
    EXPECT_FALSE(root.IsUNC());
}

// The path text alone does not decide between folder and file: an existing folder named without
// its final slash still parses as a folder and gains the slash. That is why the folder and file
// are made before the cases run.
TEST(FileSpecTest, PathsParseIntoFolderAndName) {
    ovtest::ScratchDir dir;
    mkdir(dir.File("sub").c_str(), 0700);
    Touch(dir.File("sub/file.txt"));
    struct Case {
        std::string path;
        bool folder;
        std::string full;
    };
    // The folder x in the fourth case is never made, yet "sub/./x/../file.txt" reduces to
    // "sub/file.txt". The fifth case drops the doubled slash and the quotes. The last one stays
    // set because only the file is missing, not its folder.
    const Case cases[] = {
        {dir.File("sub"), true, dir.File("sub/")},
        {dir.File("sub/"), true, dir.File("sub/")},
        {dir.File("sub/file.txt"), false, dir.File("sub/file.txt")},
        {dir.File("sub/./x/../file.txt"), false, dir.File("sub/file.txt")},
        {dir.File("sub//\"file.txt\""), false, dir.File("sub/file.txt")},
        {dir.File("sub/missing.pdf"), false, dir.File("sub/missing.pdf")},
    };
    for (const Case& c : cases) {
        FileSpec spec(U(c.path));
        EXPECT_TRUE(spec.IsSet()) << c.path;
        EXPECT_EQ(spec.IsFolder(), c.folder) << c.path;
        EXPECT_EQ(Path(spec), c.full) << c.path;
    }
    EXPECT_FALSE(FileSpec(uni16string()).IsSet());
    EXPECT_FALSE(FileSpec(U(dir.File("sub/x:AFP_Resource"))).IsSet());
}

// SetName only joins the name to the folder, so the path first reads "sub" without a slash
// although a folder of that name exists. The queries that follow change the specification itself:
// afterwards the path is "sub/", there is no file name left, and "sub" is returned as the folder
// name.
TEST(FileSpecTest, AFileNamingAFolderBecomesTheFolder) {
    ovtest::ScratchDir dir;
    mkdir(dir.File("sub").c_str(), 0700);
    FileSpec spec(U(dir.Path()));
    spec.SetName(uni16string(u"sub"));
    EXPECT_EQ(Path(spec), dir.File("sub"));
    EXPECT_TRUE(spec.Exists());
    EXPECT_TRUE(spec.IsFolder());
    EXPECT_EQ(Path(spec), dir.File("sub/"));
    uni16string name;
    EXPECT_FALSE(spec.GetName(name));
    EXPECT_TRUE(spec.GetFolderName(name));
    EXPECT_EQ(name, u"sub");
}

TEST(FileSpecTest, SetFileNameChecksTheName) {
    ovtest::ScratchDir dir;
    const char16_t* refused[] = {u"a/b", u"a:b", u"con.txt", u"COM1", u"lpt9.doc", u"..", u"", u"a\tb"};
    // A refused name also leaves the specification unset, so each name needs a fresh one.
    for (const char16_t* name : refused) {
        FileSpec spec(U(dir.Path()));
        EXPECT_FALSE(spec.SetFileName(uni16string(name))) << KvelSys::Core::Uni16ToUtf8String(name);
        EXPECT_FALSE(spec.IsSet());
    }
    // These sit just beside the refused names. COM0 and COMA lack a digit from 1 to 9,
    // "console.txt" merely begins with "con", and the colon in "x:AFP_AfpInfo" passes although the
    // one in "a:b" does not.
    const char16_t* accepted[] = {u".profile", u"COMA", u"x:AFP_AfpInfo", u"COM0", u"console.txt"};
    for (const char16_t* name : accepted) {
        FileSpec spec(U(dir.Path()));
        EXPECT_TRUE(spec.SetFileName(uni16string(name))) << KvelSys::Core::Uni16ToUtf8String(name);
        EXPECT_EQ(Path(spec), dir.Path() + "/" + KvelSys::Core::Uni16ToUtf8String(name));
    }
}

// The sign of the result tells the kind of answer: 0 accepts the name, a positive value is the
// code of the offending character, and a negative value stands for a rule about the whole name.
TEST(FileSpecTest, ValidateFileNameGivesTheReason) {
    struct Case {
        uni16string name;
        int32_t code;
    };
    // The numbered devices run in sequence: COMn gives -(6 + n), so COM9 is -15, and LPTn gives
    // -(15 + n), so LPT9 is -24. The part before the dot is what counts, in either case, hence
    // ".con" is accepted. The name with an embedded null is built with an explicit length of 3, as
    // the literal would otherwise end after "a".
    const Case cases[] = {
        {u"", -1},           {uni16string(256, u'a'), -1}, {uni16string(255, u'a'), 0},
        {u"a/b", u'/'},      {u"a:b", u':'},               {u"a?", u'?'},
        {u"a\x1f", 0x1f},    {u"...", 46},                 {u"clock$.x", -2},
        {u"aux", -3},        {u"Con.txt", -4},             {u"nul", -5},
        {u"PRN", -6},        {u"COM1", -7},                {u"com9.a", -15},
        {u"LPT1", -16},      {u"lpt9.doc", -24},           {u".con", 0},
        {u"name.pdf", 0},    {uni16string(u"a\0b", 3), -1}, {uni16string(1, u'\0'), -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(KvelSys::ValidateFileName(c.name), c.code) << KvelSys::Core::Uni16ToUtf8String(c.name);
    }
}

TEST(FileSpecTest, AddExtensionKeepsTheLengthLimit) {
    ovtest::ScratchDir dir;
    const uni16string longName(258, u'n');
    struct Case {
        int32_t mode;
        bool result;
        size_t length;
        uni16string ending;
    };
    // The limit is 260 units, and 258 + 1 + 3 = 262 exceeds it. Mode 0 refuses and leaves the name
    // alone. Mode 1 shortens the base to 256 so that ".pdf" fits whole. Mode 2 keeps the base and
    // cuts the extension to ".p". Both shortening modes still return false.
    const Case cases[] = {
        {0, false, 258, u"nnn"},
        {1, false, 260, u"n.pdf"},
        {2, false, 260, u"n.p"},
    };
    for (const Case& c : cases) {
        FileSpec spec(U(dir.Path()));
        ASSERT_TRUE(spec.SetFileName(uni16string(u"x")));
        // SetName takes 258 units although ValidateFileName stops at 255, which is what lets the
        // test come this close to the limit.
        spec.SetName(longName);
        EXPECT_EQ(spec.AddExtension(uni16string(u"pdf"), c.mode), c.result) << c.mode;
        uni16string name;
        ASSERT_TRUE(spec.GetName(name));
        EXPECT_EQ(name.size(), c.length) << c.mode;
        EXPECT_EQ(name.substr(name.size() - c.ending.size()), c.ending) << c.mode;
    }
    FileSpec spec(U(dir.File("report")));
    EXPECT_TRUE(spec.AddExtension(std::string("pdf"), 0));
    EXPECT_EQ(Path(spec), dir.File("report.pdf"));
    // SetExtension replaces an extension that is there. With the same arguments it fails for
    // "README", which has none to replace.
    EXPECT_TRUE(spec.SetExtension(std::string("txt"), false, 0));
    EXPECT_FALSE(FileSpec(U(dir.File("README"))).SetExtension(std::string("txt"), false, 0));
    // The text goes in before the extension, so "report.txt" becomes "report-1.txt".
    spec.AppendToBaseName(std::string("-1"));
    EXPECT_EQ(Path(spec), dir.File("report-1.txt"));
    spec.RemoveExtension();
    EXPECT_EQ(Path(spec), dir.File("report-1"));
}

TEST(FileSpecTest, SplitNameCutsAtTheLastDot) {
    ovtest::ScratchDir dir;
    char16_t extension[32];
    char16_t base[32];
    EXPECT_TRUE(FileSpec(U(dir.File("archive.tar.gz"))).SplitName(extension, base, 32));
    EXPECT_EQ(uni16string(base), u"archive.tar");
    EXPECT_EQ(uni16string(extension), u"gz");
    EXPECT_TRUE(FileSpec(U(dir.File("README"))).SplitName(extension, base, 32));
    EXPECT_EQ(uni16string(base), u"README");
    EXPECT_EQ(uni16string(extension), u"");
    // The capacity holds for both buffers and counts the terminator: "gz" would fit in 5 units,
    // but "archive.tar" needs 12.
    EXPECT_FALSE(FileSpec(U(dir.File("archive.tar.gz"))).SplitName(extension, base, 5));
    EXPECT_FALSE(FileSpec(U(dir.Path())).SplitName(extension, base, 32));
}

// The folder part loses its trailing slash except when it is the root itself, so "/home" gives "/"
// and not an empty folder. When there is nothing to split, the whole input is returned as the
// folder and the last part is empty.
TEST(FileSpecTest, SplitPathKeepsTheRoot) {
    struct Case {
        uni16string path;
        bool split;
        uni16string folder;
        uni16string last;
    };
    const Case cases[] = {
        {u"/", false, u"/", u""},
        {u"/home", true, u"/", u"home"},
        {u"/a/b", true, u"/a", u"b"},
        {u"/a/b/", true, u"/a", u"b"},
        {u"name", false, u"name", u""},
    };
    for (const Case& c : cases) {
        uni16string folder, last;
        EXPECT_EQ(KvelSys::SplitPath(c.path, folder, last), c.split) << KvelSys::Core::Uni16ToUtf8String(c.path);
        EXPECT_EQ(folder, c.folder);
        EXPECT_EQ(last, c.last);
    }
}

// A missing folder gives error 3 and unsets the specification, whereas a missing file gives error
// 2 and keeps it set, so that the file can still be created under that path.
TEST(FileSpecTest, ExistsTellsAMissingFolderFromAMissingFile) {
    ovtest::ScratchDir dir;
    FileSpec inMissingFolder(U(dir.File("missing/file.txt")));
    EXPECT_FALSE(inMissingFolder.IsSet());
    EXPECT_EQ(inMissingFolder.GetLastError(), 3);

    FileSpec spec(U(dir.Path()));
    ASSERT_TRUE(spec.MoveDown(uni16string(u"gone"), true));
    ASSERT_TRUE(spec.SetFileName(uni16string(u"file.txt")));
    // Parsing already refuses a path whose folder is missing, so the folder is made first and
    // removed behind the specification's back. Only then can Exists be the call that discovers the
    // loss.
    ASSERT_EQ(rmdir(dir.File("gone").c_str()), 0);
    EXPECT_FALSE(spec.Exists());
    EXPECT_EQ(spec.GetLastError(), 3);
    EXPECT_FALSE(spec.IsSet());

    FileSpec missingFile(U(dir.File("file.txt")));
    EXPECT_FALSE(missingFile.Exists());
    EXPECT_EQ(missingFile.GetLastError(), 2);
    EXPECT_TRUE(missingFile.IsSet());
    Touch(dir.File("file.txt"));
    // The same object asks the file system again and finds the new file, and success resets the
    // error to 0.
    EXPECT_TRUE(missingFile.Exists());
    EXPECT_EQ(missingFile.GetLastError(), 0);
    // A file on the way is a missing folder.
    EXPECT_FALSE(FileSpec(U(dir.File("file.txt/below"))).IsSet());
}

// The flag given to MoveDown and MoveToSibling makes a missing folder. Without it the move fails
// and the specification is unset, instead of staying at the old folder.
TEST(FileSpecTest, MoveDownAndUpWalkFolders) {
    ovtest::ScratchDir dir;
    FileSpec spec(U(dir.Path()));
    EXPECT_TRUE(spec.MoveDown(std::string("a"), true));
    EXPECT_TRUE(spec.MoveDown(std::string("b"), true));
    EXPECT_TRUE(spec.IsFolder());
    EXPECT_EQ(Path(spec), dir.File("a/b/"));
    EXPECT_TRUE(spec.MoveUp());
    EXPECT_EQ(Path(spec), dir.File("a/"));
    EXPECT_TRUE(spec.HasSubfolder(std::string("b")));
    EXPECT_TRUE(spec.MoveToSibling(std::string("c"), true));
    EXPECT_EQ(Path(spec), dir.File("c/"));
    EXPECT_FALSE(spec.MoveDown(std::string("none"), false));
    EXPECT_FALSE(spec.IsSet());
}

TEST(FileSpecTest, MoveDownSharesAFolderThatAnotherProcessMakesMeanwhile) {
    // Runs of one user make their folders at the same time: each round the
    // processes meet and all make the same new folder.
    ovtest::ScratchDir dir;
    constexpr int kProcesses = 4;
    constexpr int kRounds = 200;
    // The barrier has to lie in a shared mapping made before the forks. In ordinary memory each
    // child would get a private copy and wait for partners that never arrive.
    void* shared = mmap(nullptr, sizeof(pthread_barrier_t), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(shared, MAP_FAILED);
    pthread_barrier_t* meeting = static_cast<pthread_barrier_t*>(shared);
    pthread_barrierattr_t attributes;
    pthread_barrierattr_init(&attributes);
    // Barriers are private to one process by default, so sharing must be requested before the init
    // call.
    pthread_barrierattr_setpshared(&attributes, PTHREAD_PROCESS_SHARED);
    // The count covers the children only; the parent never waits at the barrier.
    ASSERT_EQ(pthread_barrier_init(meeting, &attributes, kProcesses), 0);
    std::vector<pid_t> children;
    for (int p = 0; p < kProcesses; ++p) {
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            int failures = 0;
            for (int round = 0; round < kRounds; ++round) {
                pthread_barrier_wait(meeting);
                FileSpec spec(U(dir.Path()));
                // Failures are counted rather than ending the loop, because a child that left
                // early would keep the others waiting at the next barrier.
                if (!spec.MoveDown("made" + std::to_string(round), true) ||
                    Path(spec) != dir.File("made" + std::to_string(round) + "/"))
                    ++failures;
            }
            // _exit leaves without running destructors or exit handlers, so the child does not
            // destroy its copy of dir or finish the test run a second time. An exit status keeps
            // only eight bits, in which 256 would read as 0; the cap keeps the count well inside
            // that range.
            _exit(std::min(failures, 100));
        }
        children.push_back(pid);
    }
    for (const pid_t pid : children) {
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << "rounds whose folder was refused";
    }
    // The barrier may go only now, when all children have been waited for and none can still be
    // using it.
    pthread_barrier_destroy(meeting);
    munmap(shared, sizeof(pthread_barrier_t));
}

TEST(FileSpecTest, NamesAndPathsIntoBuffers) {
    ovtest::ScratchDir dir;
    FileSpec spec(U(dir.File("name.pdf")));
    char16_t units[9];
    // "name.pdf" has 8 units and needs a ninth for the terminator. A buffer that is too small
    // receives an empty string, not a shortened name.
    EXPECT_FALSE(spec.GetName(units, 8));
    EXPECT_EQ(units[0], 0);
    EXPECT_TRUE(spec.GetName(units, 9));
    EXPECT_EQ(uni16string(units), u"name.pdf");
    EXPECT_FALSE(spec.GetPath(units, 9));
    EXPECT_EQ(units[0], 0);
    char bytes[512];
    EXPECT_TRUE(spec.GetPath(bytes, 512));
    EXPECT_EQ(std::string(bytes), dir.File("name.pdf"));
    const std::string full = dir.File("name.pdf");
    // The path's own length is one byte short, since the terminator needs room too.
    EXPECT_FALSE(spec.GetPath(bytes, static_cast<int32_t>(full.size())));
    EXPECT_EQ(bytes[0], 0);
    EXPECT_STREQ(spec.GetFullPathUtf8(), full.c_str());
}

TEST(FileSpecTest, VisibilityAndCopies) {
    ovtest::ScratchDir dir;
    Touch(dir.File(".hidden"));
    Touch(dir.File("shown"));
    EXPECT_FALSE(FileSpec(U(dir.File(".hidden"))).IsVisible());
    EXPECT_TRUE(FileSpec(U(dir.File("shown"))).IsVisible());
    // A leading dot hides only a file that exists; a missing one counts as visible.
    EXPECT_TRUE(FileSpec(U(dir.File(".missing"))).IsVisible());

    FileSpec a(U(dir.File("shown")));
    FileSpec b(a);
    EXPECT_TRUE(a == b);
    b.SetName(std::string("Shown"));
    EXPECT_TRUE(a != b);
    // Comparison respects case, and "S" (0x53) sorts before "s" (0x73).
    EXPECT_TRUE(b < a);
}

TEST(FileSpecTest, SharesDoNotExistHere) {
    FileSpec spec(uni16string(u"/"));
    EXPECT_FALSE(spec.SetToLocalShare(std::string("D:")));
    EXPECT_FALSE(spec.IsSet());
    // The failed call has unset the specification, so it is made anew; otherwise the next check
    // could pass merely because it was unset already.
    spec = FileSpec(uni16string(u"/"));
    EXPECT_FALSE(spec.SetToNetworkShare(u"Jobs", u"", KvelSys::FileSpecURL("smb://server/Jobs")));
    EXPECT_FALSE(spec.IsSet());
    uni16string root;
    EXPECT_FALSE(FileSpec(uni16string(u"/")).GetShareRoot(root));
    EXPECT_TRUE(KvelSys::UNCToLocalPath(u"\\\\host\\share").empty());
    char buffer[64];
    EXPECT_EQ(LocalPathOfUNC("\\\\host\\share\\x", buffer, 64, nullptr), 1);
    // Only the bare host remains, without the user before "@" and the port after ":".
    EXPECT_EQ(KvelSys::FileSpecURL("http://user@server:8080/a/b").GetHost(), u"server");
    EXPECT_EQ(KvelSys::FileSpecURL("/a/b").GetHost(), u"");
    EXPECT_TRUE(KvelSys::HostHasAddress("127.0.0.1", "127.0.0.1"));
    EXPECT_FALSE(KvelSys::HostHasAddress("127.0.0.1", "10.0.0.1"));
    EXPECT_FALSE(KvelSys::GetHostName().empty());
}
