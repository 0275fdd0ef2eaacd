// FTP connections against pyftpdlib on the loopback interface.
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>

#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "GFileSystem.h"
#include "GNException.h"
#include "GNFactory.h"
#include "GNFtpConnectionImp.h"
#include "GNFtpItem.h"
#include "GNIPWorksFTPConnectionImp.h"
#include "GProgressor.h"
#include "GSpecialFolder.h"
#include "GUTF8Encoding.h"
#include "NetworkTestServers.h"

using nettest::B;
using nettest::S;
using nettest::P;

namespace {


// The temporary stream closes at the end of the statement, so the bytes are written out before the
// next call looks at the file. An existing file is replaced.
void WriteFile(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// Keeps the connection's log lines in order, so that a test can tell which commands went to the
// server. Has compares whole lines, not parts of them.
struct Lines : GNFtpConnectionLog {
    std::vector<std::string> lines;
    void LogLine(const GBuffer& line) override { lines.push_back(S(line)); }
    bool Has(const std::string& text) const {
        for (const std::string& l : lines)
            if (l == text) return true;
        return false;
    }
};

// Gives the id of the GNException that `f` throws, or 0 when it returns normally, so 0 stands for
// success in the tests. Another type of exception passes through and fails the test.
int32_t CodeOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const GNException& e) {
        return e.GetID();
    }
    return 0;
}

// The "PalvenneTmp" folders in the engine's private temporary folder.
std::set<std::string> ProxyFolders() {
    std::set<std::string> names;
    const std::string temp = GPathName(kSpecialFolderTemporary).GetPlatformPath().ToStdString(GUTF8Encoding::Instance());
    // A temporary folder that cannot be opened gives the empty set.
    if (DIR* d = opendir(temp.c_str())) {
        // With position 0, rfind can match only at the very start, so this is a prefix test.
        while (dirent* e = readdir(d))
            if (std::string(e->d_name).rfind("PalvenneTmp", 0) == 0) names.insert(temp + "/" + e->d_name);
        closedir(d);
    }
    return names;
}

// Notes the proxy folders seen while a transfer runs.
// Notes the proxy folders seen while a transfer runs, and their modes.
struct ProxyWatch : GProgressor {
    std::set<std::string> seen;
    std::set<unsigned> modes;
    // Called from within a transfer, which is the time when a proxy folder can be seen; the sets
    // gather what turns up over all calls.
    void OnPositionChanged() override {
        for (const std::string& f : ProxyFolders()) {
            seen.insert(f);
            struct stat info;
            // The mask drops the file type bits: a folder with mode 040700 is noted as 0700. A
            // folder that is gone by now adds no mode.
            if (stat(f.c_str(), &info) == 0) modes.insert(info.st_mode & 0777);
        }
    }
};

// The server whose listings of "hostile" folders name entries outside them.
struct HostileFtpServer {
    ovtest::ScratchDir home;
    // Declared after the folder because it is started with the folder's path; it is also destroyed
    // first, before the folder it serves.
    ovtest::LocalPythonServer server{{nettest::HelperScript("HostileFtp.py"), home.Path()}};
};

// Gives each test a logged-on connection whose current folder is the test's own. Home and Port are
// virtual, so a derived fixture can run the same SetUp against another server.
class GNFtpConnectionTest : public nettest::NetworkServiceTest {
protected:
    virtual const std::string& Home() const { return nettest::SharedFtp().home.Path(); }
    virtual int Port() const { return nettest::SharedFtp().server.Port(); }
    void SetUp() override {
        NetworkServiceTest::SetUp();
        // Skipping leaves `ftp` null. The test body does not run then, but TearDown does, and
        // resetting a null pointer does nothing.
        if (Port() == 0) GTEST_SKIP() << "no FTP server (python3-pyftpdlib)";
        home = Home();
        // Each test works in a folder of its own.
        root = std::string("/") + ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // `home` is the server's root on the local disk, so a test named X works in home/X, which
        // the connection sees as /X.
        mkdir((home + root).c_str(), 0755);
        ftp.reset(GNNetworkModule::GetFactory()->CreateFtpConnection());
        ftp->SetPassiveMode(true);
        ftp->AddConnectionLog(&log);
        GNFtpServerSettings settings;
        settings.serverName = B("127.0.0.1");
        settings.userName = B("user");
        settings.password = B("secret");
        settings.timeout = 20;
        settings.port = static_cast<uint16_t>(Port());
        ftp->Connect(settings);
        ftp->ChangeFolder(B(root));
    }
    void TearDown() override {
        // The connection goes before the base fixture's TearDown, in the reverse order of SetUp.
        ftp.reset();
        NetworkServiceTest::TearDown();
    }
    // Turns a path inside the test's folder into the one on the server's disk, so files can be
    // prepared and checked without FTP.
    std::string Local(const std::string& rel) const { return home + root + "/" + rel; }

    std::string home, root;
    // Declared before `ftp`, so it is destroyed after the connection that was given its address.
    Lines log;
    std::unique_ptr<GNFtpConnectionImp> ftp;
};

// Runs the fixture against the server with the odd listings. That server starts on first use and
// is shared by the tests of this class until the program ends.
class GNFtpHostileListingTest : public GNFtpConnectionTest {
protected:
    static HostileFtpServer& Hostile() {
        static HostileFtpServer hostile;
        return hostile;
    }
    const std::string& Home() const override { return Hostile().home.Path(); }
    int Port() const override { return Hostile().server.Port(); }
};

}  // namespace

// The argument is resolved as text: from /home/u, "../x/./y" drops u, adds x, ignores the dot and
// gives /home/x/y. Four parents from a folder two levels deep stop at "/", and an empty argument
// keeps the current folder.
TEST_F(GNFtpConnectionTest, PathsResolveAgainstTheCurrentFolder) {
    const struct {
        const char* current;
        const char* argument;
        const char* resolved;
    } cases[] = {
        {"/home/u", "../x/./y", "/home/x/y"}, {"/home/u", "/a//b/", "/a/b"}, {"/home/u", "", "/home/u"},
        {"/home/u", "../../../..", "/"},      {"/", "a", "/a"},             {"/home/u/", "v", "/home/u/v"},
    };
    for (const auto& c : cases) {
        ftp->ChangeFolder(B(c.current));
        ftp->ChangeFolder(B(c.argument));
        EXPECT_EQ(S(ftp->GetCurrentFolder()), c.resolved) << c.current << " + " << c.argument;
    }
}

TEST_F(GNFtpConnectionTest, LogsOnWithThePasswordHidden) {
    EXPECT_TRUE(ftp->IsConnected());
    EXPECT_TRUE(log.Has("PASS ********"));
    // This is the password that SetUp logs on with. The whole log is searched, not just the PASS
    // line, because another line could repeat it.
    for (const std::string& line : log.lines) EXPECT_EQ(line.find("secret"), std::string::npos) << line;
    // pyftpdlib's greeting names none of the servers told apart.
    EXPECT_EQ(ftp->GetServerType(), -1);
    ftp->Disconnect();
    EXPECT_FALSE(ftp->IsConnected());
    EXPECT_EQ(ftp->GetServerType(), -1);
}

TEST_F(GNFtpConnectionTest, ItemsFoldersAndCompanionEntries) {
    // Names starting with "._" are the companion entries. "only" holds nothing but a companion, so
    // it has to count as empty below.
    mkdir(Local("only").c_str(), 0755);
    WriteFile(Local("only/._x.pdf"), "1234");
    mkdir(Local("sub").c_str(), 0755);
    WriteFile(Local("a.pdf"), std::string(100, 'a'));
    WriteFile(Local("._a.pdf"), "1234");
    WriteFile(Local("sub/b.pdf"), std::string(50, 'b'));
    WriteFile(Local("sub/._b.pdf"), "12");
    // The empty path stands for the current folder.
    EXPECT_TRUE(ftp->IsFolder(B("")));
    EXPECT_TRUE(ftp->IsFolder(B("/")));
    EXPECT_FALSE(ftp->IsFile(B("/")));
    EXPECT_TRUE(ftp->IsFile(B("a.pdf")));
    EXPECT_FALSE(ftp->IsFolder(B("a.pdf")));
    EXPECT_TRUE(ftp->IsFolder(B("sub")));
    EXPECT_TRUE(ftp->IsFolder(B(root + "/sub/")));
    EXPECT_FALSE(ftp->IsFile(B("missing.pdf")));
    // A path below a missing folder answers false instead of throwing.
    EXPECT_FALSE(ftp->IsFolder(B("missing/deeper")));
    EXPECT_TRUE(ftp->IsEmptyFolder(B("only")));
    EXPECT_FALSE(ftp->IsEmptyFolder(B("sub")));
    // A file is no folder, so it is not an empty one either.
    EXPECT_FALSE(ftp->IsEmptyFolder(B("a.pdf")));
    // The 150 bytes are 100 of a.pdf and 50 of sub/b.pdf; the three companions, 10 bytes together,
    // are left out.
    EXPECT_EQ(ftp->GetSize(B("")), 150u);
    // The companion is hidden from listings but found by Exists.
    GNFtpItemTable items;
    ftp->ListFolder(B(""), items);
    std::set<std::string> names;
    for (int32_t i = 0; i < items.Count(); ++i) names.insert(S(items[i].name));
    EXPECT_EQ(names, (std::set<std::string>{"a.pdf", "only", "sub"}));
    EXPECT_TRUE(ftp->Exists(B("._a.pdf")));
    EXPECT_FALSE(ftp->Exists(B("._missing.pdf")));
    EXPECT_FALSE(ftp->IsFile(B("._a.pdf"))) << "exclusion is back on after Exists";
    // An empty folder's listing ends without the names listing.
    mkdir(Local("void").c_str(), 0755);
    // SetUp and the calls above have logged commands too, so the log is emptied before the one
    // listing that is examined.
    log.lines.clear();
    GNFtpItemTable none;
    ftp->ListFolder(B("void"), none);
    EXPECT_EQ(none.Count(), 0);
    EXPECT_TRUE(log.Has("LIST"));
    EXPECT_FALSE(log.Has("NLST"));
}

TEST_F(GNFtpConnectionTest, NoProxyFromTheEnvironment) {
    // Nothing listens on this port, so a connection that followed the variables would fail.
    const std::string proxy = "http://127.0.0.1:" + std::to_string(ovtest::ClosedLoopbackPort());
    ovtest::ScopedEnv a("ftp_proxy", proxy), b("ALL_PROXY", proxy), c("all_proxy", proxy);
    // SetUp connected before the variables were set; only a new logon shows whether they are
    // ignored.
    ftp->Disconnect();
    GNFtpServerSettings settings;
    settings.serverName = B("127.0.0.1");
    settings.userName = B("user");
    settings.password = B("secret");
    settings.timeout = 20;
    settings.port = static_cast<uint16_t>(Port());
    ftp->Connect(settings);
    EXPECT_TRUE(ftp->IsFolder(B(root)));
    // The download below uses a relative name, which has to resolve to the test's folder on the
    // new connection.
    ftp->ChangeFolder(B(root));
    // Active transfers too.
    ftp->SetPassiveMode(false);
    WriteFile(Local("active.pdf"), "active");
    ovtest::ScratchDir local;
    ASSERT_EQ(CodeOf([&] { ftp->Download(B("active.pdf"), P(local.File("active.pdf")), false); }), 0) << log.lines.back();
    EXPECT_EQ(ovtest::ReadFileBytes(local.File("active.pdf")), "active");
}

TEST_F(GNFtpConnectionTest, DeletesWithCompanionsAndRetriesWithTheFullPath) {
    WriteFile(Local("a.pdf"), "a");
    WriteFile(Local("._a.pdf"), "b");
    WriteFile(Local("c.pdf"), "c");
    // The second argument asks for the companion to be deleted as well.
    ftp->DeleteFile(B("a.pdf"), true);
    EXPECT_FALSE(ovtest::HaveTool(Local("a.pdf")));
    struct stat info;
    EXPECT_NE(stat(Local("a.pdf").c_str(), &info), 0);
    EXPECT_NE(stat(Local("._a.pdf").c_str(), &info), 0);
    ftp->DeleteFile(B("c.pdf"), true);  // no companion: no failure
    EXPECT_NE(stat(Local("c.pdf").c_str(), &info), 0);
    // A name the server refuses is tried again with the full path.
    log.lines.clear();
    // The relative name is sent first, then the full path; when both are refused the caller gets
    // 10111027, the remote file being unavailable.
    EXPECT_EQ(CodeOf([&] { ftp->DeleteFile(B("gone.pdf"), false); }), 10111027);
    EXPECT_TRUE(log.Has("DELE gone.pdf"));
    EXPECT_TRUE(log.Has("DELE " + root + "/gone.pdf"));
    // A name cannot carry a second command.
    WriteFile(Local("kept.pdf"), "k");
    // FTP ends a command at a line break, so this name sent unchanged would be two commands. The
    // call has to fail, and kept.pdf has to stay.
    EXPECT_NE(CodeOf([&] { ftp->DeleteFile(B("gone.pdf\r\nDELE kept.pdf"), false); }), 0);
    EXPECT_EQ(stat(Local("kept.pdf").c_str(), &info), 0);
    // The kit's own failures among these stop at once, as does an abort.
    for (int32_t code : {118, 142, 144, 145, 302})
        EXPECT_FALSE(GNIPWorksFTPConnectionImp::RetriesWithFullPath(code, false)) << code;
    // 141 is the code that comes with a server's refusal, where another form of the path may help;
    // after an abort it is not tried again.
    EXPECT_TRUE(GNIPWorksFTPConnectionImp::RetriesWithFullPath(141, false));
    EXPECT_FALSE(GNIPWorksFTPConnectionImp::RetriesWithFullPath(141, true));
}

TEST_F(GNFtpConnectionTest, MakesRenamesAndDeletesFolderTrees) {
    ftp->MakeFolder(B("tree"));
    ftp->MakeFolder(B("tree"));  // there already: nothing
    ftp->MakeFolder(B("tree/inner"));
    WriteFile(Local("tree/inner/x.pdf"), "x");
    WriteFile(Local("tree/inner/._x.pdf"), "y");
    WriteFile(Local("tree/y.pdf"), "y");
    // The second argument is a bare name and the file stays in its folder: tree/y.pdf becomes
    // tree/z.pdf.
    ftp->Rename(B("tree/y.pdf"), B("z.pdf"));
    struct stat info;
    EXPECT_EQ(stat(Local("tree/z.pdf").c_str(), &info), 0);
    // One byte each from inner/x.pdf and z.pdf; the companion of x.pdf is not counted.
    EXPECT_EQ(ftp->GetSize(B("tree")), 2u);
    ftp->Delete(B("tree"), true);
    EXPECT_NE(stat(Local("tree").c_str(), &info), 0);
    // A tree deeper than the bound is neither counted nor deleted.
    std::string deep = Local("deep");
    // Makes the bound plus two folders: "deep" itself and the bound plus one nested below it. Each
    // is made before its name is extended, since mkdir needs the parent.
    for (int i = 0; i <= GNIPWorksFTPConnectionImp::kMaxTreeDepth + 1; ++i) {
        mkdir(deep.c_str(), 0755);
        deep += "/d";
    }
    EXPECT_EQ(CodeOf([&] { ftp->GetSize(B("deep")); }), 10111098);
    EXPECT_EQ(CodeOf([&] { ftp->DeleteFolderTree(B("deep"), false); }), 10111098);
    EXPECT_EQ(stat(Local("deep").c_str(), &info), 0);
}

TEST_F(GNFtpConnectionTest, TwentyMegabytesUpAndDownWithProgress) {
    ovtest::ScratchDir local;
    std::string bytes(20 * 1024 * 1024, 0);
    // The bytes vary with their position, so that lost, repeated or swapped blocks show up in the
    // comparison.
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>((i * 2654435761u) >> 13);
    WriteFile(local.File("big.bin"), bytes);
    GProgressor up;
    // The test never makes the folder "in", so the upload has to. The path of the URL is taken
    // below the current folder, which is why the file is looked for under Local.
    ASSERT_EQ(CodeOf([&] { ftp->UploadToURL(B("ftp://127.0.0.1/in/big.bin"), P(local.File("big.bin")), &up); }), 0);
    // This progressor was given no range and ends up with the largest int32_t.
    EXPECT_EQ(up.GetRange(), 2147483647);
    EXPECT_EQ(up.GetPosition(), up.GetRange());
    EXPECT_EQ(ovtest::RunTool({"cmp", local.File("big.bin"), Local("in/big.bin")}), 0);
    GProgressor down;
    // A range set beforehand is kept and the position is scaled to it: the file's 20971520 bytes
    // end at position 100000000.
    down.SetRange(100000000);
    ftp->DownloadWithProgress(B("in/big.bin"), P(local.File("back.bin")), &down);
    EXPECT_EQ(down.GetPosition(), 100000000);
    EXPECT_EQ(ovtest::RunTool({"cmp", local.File("big.bin"), local.File("back.bin")}), 0);
    // An abort from a progress notification ends the transfer it comes from.
    struct Aborting : GProgressor {
        GNFtpConnectionImp* ftp = nullptr;
        void OnPositionChanged() override {
            // The position is in units of the progressor's range, not in bytes. The call comes
            // from inside the download that it ends.
            if (ftp != nullptr && GetPosition() > 1000000) ftp->Abort();
        }
    } aborting;
    aborting.ftp = ftp.get();
    EXPECT_EQ(CodeOf([&] { ftp->DownloadWithProgress(B("in/big.bin"), P(local.File("cut.bin")), &aborting); }),
              10111172);
    struct stat info;
    EXPECT_NE(stat(local.File("cut.bin").c_str(), &info), 0) << "no partial file stays";
}

TEST_F(GNFtpConnectionTest, LocalPathsOutsideAsciiGoThroughAPrivateTemporaryFile) {
    ovtest::ScratchDir local;
    // The letters Ü and é put this local path outside ASCII.
    const std::string name = local.File("Übersicht é.pdf");
    WriteFile(name, "%PDF-1.4 through the proxy");
    // Proxy folders that were there before the test are noted, so that only changes count in the
    // comparisons below.
    const std::set<std::string> before = ProxyFolders();
    ProxyWatch watch;
    // Upload takes no progressor of its own, so the watch is set on the connection.
    ftp->SetProgressor(&watch);
    ftp->Upload(B("up.pdf"), P(name));
    ftp->EndProgress();
    EXPECT_EQ(ovtest::ReadFileBytes(Local("up.pdf")), "%PDF-1.4 through the proxy");
    ASSERT_EQ(watch.seen.size(), 1u) << "one proxy folder during the transfer";
    // Mode 0700 lets only the owner list or enter the folder that holds the copy.
    EXPECT_EQ(watch.modes, std::set<unsigned>{0700});
    const std::string folder = *watch.seen.begin();
    EXPECT_EQ(before.count(folder), 0u);
    EXPECT_EQ(ProxyFolders(), before) << "the proxy folder goes after success";
    // Failures: an upload into a missing folder, a download of a missing file.
    EXPECT_NE(CodeOf([&] { ftp->Upload(B("missing/up.pdf"), P(name)); }), 0);
    EXPECT_NE(CodeOf([&] { ftp->Download(B("missing.pdf"), P(local.File("ñ.pdf")), true); }), 0);
    EXPECT_EQ(ProxyFolders(), before) << "and after failures";
    struct stat info;
    // The failed download leaves no file under the requested name, although overwriting was
    // allowed.
    EXPECT_NE(stat(local.File("ñ.pdf").c_str(), &info), 0);
    // Down again by a path outside ASCII.
    ftp->Download(B("up.pdf"), P(local.File("zurück.pdf")), false);
    EXPECT_EQ(ovtest::ReadFileBytes(local.File("zurück.pdf")), "%PDF-1.4 through the proxy");
    // Without overwrite onto an existing file: the same failure for both kinds of path.
    WriteFile(local.File("plain.pdf"), "old");
    // plain.pdf is pure ASCII, while zurück.pdf exists from the download above and goes through
    // the proxy file. The caller must not be able to tell the two ways apart by the error.
    const int32_t plain = CodeOf([&] { ftp->Download(B("up.pdf"), P(local.File("plain.pdf")), false); });
    const int32_t other = CodeOf([&] { ftp->Download(B("up.pdf"), P(local.File("zurück.pdf")), false); });
    EXPECT_NE(plain, 0);
    EXPECT_EQ(plain, other);
    EXPECT_EQ(ovtest::ReadFileBytes(local.File("plain.pdf")), "old");
    EXPECT_EQ(ProxyFolders(), before);
}

TEST_F(GNFtpConnectionTest, DownloadToFolderStaysInsideTheFolderAndHonoursAbort) {
    ovtest::ScratchDir local;
    WriteFile(Local("a.pdf"), "aaa");
    GPathName got;
    // The third argument receives the path of the local file; its parent has to be the folder
    // asked for.
    ftp->DownloadToFolder(B("a.pdf"), P(local.Path()), got);
    EXPECT_TRUE(got.GetParent() == P(local.Path()));
    EXPECT_EQ(ovtest::ReadFileBytes(got.GetPlatformPath().ToStdString(GUTF8Encoding::Instance())), "aaa");
    // None of these ends in a name that a file inside the folder could have: they are empty, only
    // a slash, or end in "..". Each gives 10111037.
    for (const char* hostile : {"", "..", "sub/..", "/", "x/../.."})
        EXPECT_EQ(CodeOf([&] { ftp->DownloadToFolder(B(hostile), P(local.Path()), got); }), 10111037) << hostile;
    // An abort outside a transfer is remembered. A download does not clear it, so both of the
    // following calls fail with 10111172, until IsFolder resets the flag and the same download
    // succeeds.
    ftp->Abort();
    EXPECT_EQ(CodeOf([&] { ftp->DownloadToFolder(B("a.pdf"), P(local.Path()), got); }), 10111172);
    EXPECT_EQ(CodeOf([&] { ftp->DownloadToFolder(B("a.pdf"), P(local.Path()), got); }), 10111172);
    EXPECT_TRUE(ftp->IsFolder(B("")));  // clears the abort flag
    EXPECT_EQ(CodeOf([&] { ftp->DownloadToFolder(B("a.pdf"), P(local.Path()), got); }), 0);
}

TEST_F(GNFtpConnectionTest, MadeOnlyWhileTheServicesRun) {
    // Ends the fixture's start, so that the constructor finds the services unavailable and throws
    // 10111147.
    GNStopNetwork();
    EXPECT_EQ(CodeOf([] { GNIPWorksFTPConnectionImp connection; }), 10111147);
    // Starts the module again, so the fixture finds it running when it cleans up; port 0 means no
    // listener.
    ASSERT_TRUE(GNStartNetwork(0));
}

TEST_F(GNFtpHostileListingTest, EntriesNamingPlacesOutsideTheTreeAreNeverFollowed) {
    // Each listing of a "hostile" folder adds "..", "." and "../victim.pdf".
    mkdir(Local("tree").c_str(), 0755);
    mkdir(Local("tree/hostile").c_str(), 0755);
    WriteFile(Local("tree/hostile/real.pdf"), "12");
    WriteFile(Local("tree/victim.pdf"), "victim");
    WriteFile(Local("victim.pdf"), "victim");
    // Only real.pdf counts, with 2 bytes. Following "../victim.pdf" would add another 6.
    EXPECT_EQ(ftp->GetSize(B("tree/hostile")), 2u);
    ftp->DeleteFolderTree(B("tree/hostile"), true);
    struct stat info;
    EXPECT_NE(stat(Local("tree/hostile").c_str(), &info), 0);
    // This is the file that "../victim.pdf" names as seen from the deleted folder; the one checked
    // next lies a level higher.
    EXPECT_EQ(ovtest::ReadFileBytes(Local("tree/victim.pdf")), "victim");
    EXPECT_EQ(ovtest::ReadFileBytes(Local("victim.pdf")), "victim");
}

TEST_F(GNFtpHostileListingTest, DosStyleListingsGiveNamesFoldersAndSizes) {
    mkdir(Local("dos").c_str(), 0755);
    mkdir(Local("dos/Job Folder").c_str(), 0755);
    // The name holds spaces, so a reader that took only the last word of a listing line would
    // return "2.pdf".
    WriteFile(Local("dos/Final Proof 2.pdf"), std::string(1234, 'p'));
    WriteFile(Local("dos/._Final Proof 2.pdf"), "x");
    GNFtpItemTable items;
    ftp->ListFolder(B("dos"), items);
    std::map<std::string, std::pair<bool, uint64_t>> found;
    // Collected in a map, so the order in which the server lists the entries does not matter.
    for (int32_t i = 0; i < items.Count(); ++i) found[S(items[i].name)] = {items[i].folder, items[i].size};
    // The folder is reported with size 0, and the companion does not appear.
    EXPECT_EQ(found, (std::map<std::string, std::pair<bool, uint64_t>>{{"Final Proof 2.pdf", {false, 1234}},
                                                                        {"Job Folder", {true, 0}}}));
    EXPECT_TRUE(ftp->IsFile(B("dos/Final Proof 2.pdf")));
    EXPECT_TRUE(ftp->IsFolder(B("dos/Job Folder")));
    EXPECT_EQ(ftp->GetSize(B("dos")), 1234u);
}

namespace {

// The logon that the fixture uses, for tests that make connections of their own to the shared
// server.
GNFtpServerSettings SharedFtpSettings() {
    GNFtpServerSettings settings;
    settings.serverName = B("127.0.0.1");
    settings.userName = B("user");
    settings.password = B("secret");
    settings.timeout = 20;
    settings.port = static_cast<uint16_t>(nettest::SharedFtp().server.Port());
    return settings;
}

size_t CountOf(const std::string& text, const std::string& part) {
    size_t n = 0;
    // The search goes on one character after each hit, so overlapping hits count too: "aa" is
    // found twice in "aaa".
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

}  // namespace

// The control and the data connections go through the proxy's tunnel with
// the proxy's credentials, which the connection log never shows; servers
// that no_proxy (or NO_PROXY) lists are reached directly.
TEST_F(GNFtpConnectionTest, ConnectsThroughTheProxyItIsGiven) {
    nettest::RecordingProxy proxy;
    ASSERT_TRUE(proxy.server.IsRunning());
    WriteFile(Local("through.pdf"), "%PDF-1.4 through the tunnel");
    // The request line the proxy is expected to record for the control connection, which goes to
    // the FTP server's own port.
    const std::string target = "CONNECT 127.0.0.1:" + std::to_string(Port()) + " HTTP/1.1 auth=Basic cHU6cHc=";
    {
        nettest::NoProxyEnvironment environment("no_proxy", "");
        std::unique_ptr<GNFtpConnectionImp> proxied(GNNetworkModule::GetFactory()->CreateFtpConnection());
        Lines lines;
        proxied->AddConnectionLog(&lines);
        proxied->SetPassiveMode(true);
        proxied->SetProxy(1, B("127.0.0.1"), B("pu"), B("pw"), proxy.Port());
        ASSERT_EQ(CodeOf([&] { proxied->Connect(SharedFtpSettings()); }), 0) << proxy.Seen();
        ovtest::ScratchDir local;
        // This connection has not changed into the test's folder, so the remote file is given by
        // its full path.
        ASSERT_EQ(CodeOf([&] { proxied->Download(B(root + "/through.pdf"), P(local.File("t.pdf")), false); }), 0);
        EXPECT_EQ(ovtest::ReadFileBytes(local.File("t.pdf")), "%PDF-1.4 through the tunnel");
        // `lines` is declared after the connection and goes away before it, so it is taken off
        // first.
        proxied->RemoveConnectionLog(&lines);
        const std::string seen = proxy.Seen();
        // The full target holds the FTP port and so counts the control connection alone. The data
        // connection uses another port, which is why the shorter text below is counted instead.
        EXPECT_EQ(CountOf(seen, target), 1u) << seen;
        // The data connection is a tunnel of its own.
        EXPECT_GE(CountOf(seen, "CONNECT 127.0.0.1:"), 2u) << seen;
        EXPECT_TRUE(lines.Has("Proxy-Authorization: ********"));
        for (const std::string& line : lines.lines) EXPECT_EQ(line.find("cHU6cHc"), std::string::npos) << line;
    }
    // The variable is tried in lower case, in upper case and with the server as the second entry
    // of a list.
    const struct {
        const char* name;
        const char* value;
    } direct[] = {{"no_proxy", "127.0.0.1"}, {"NO_PROXY", "127.0.0.1"}, {"no_proxy", "example.invalid,127.0.0.1"}};
    for (const auto& c : direct) {
        SCOPED_TRACE(std::string(c.name) + "=" + c.value);
        nettest::NoProxyEnvironment environment(c.name, c.value);
        // The proxy's record grows over the whole test, so it is compared with its state before
        // this case.
        const std::string before = proxy.Seen();
        std::unique_ptr<GNFtpConnectionImp> proxied(GNNetworkModule::GetFactory()->CreateFtpConnection());
        proxied->SetPassiveMode(true);
        // The proxy is still set on the connection; it is the variable that has to keep both
        // control and data connections away from it.
        proxied->SetProxy(1, B("127.0.0.1"), B("pu"), B("pw"), proxy.Port());
        ASSERT_EQ(CodeOf([&] { proxied->Connect(SharedFtpSettings()); }), 0);
        ovtest::ScratchDir local;
        ASSERT_EQ(CodeOf([&] { proxied->Download(B(root + "/through.pdf"), P(local.File("t.pdf")), false); }), 0);
        EXPECT_EQ(ovtest::ReadFileBytes(local.File("t.pdf")), "%PDF-1.4 through the tunnel");
        EXPECT_EQ(proxy.Seen(), before);
    }
}

// Each proxy value reaches the network library as one value: one that could
// name more than a host (a scheme, a port, credentials, another line), an
// unknown type or a proxy that cannot be reached end the logon with the
// firewall error, and nothing reaches the proxy.
TEST_F(GNFtpConnectionTest, RefusesProxySettingsThatCouldSayMore) {
    nettest::RecordingProxy proxy;
    ASSERT_TRUE(proxy.server.IsRunning());
    nettest::NoProxyEnvironment environment("no_proxy", "");
    // Pairs a proxy type with the proxy's values. The listed values are tried with type 1, which
    // the previous test connects with; the last case has a plain host and the unknown type 7.
    std::vector<std::pair<uint8_t, nettest::HostileProxy>> cases;
    for (const nettest::HostileProxy& hostile : nettest::HostileProxies(proxy.Port())) cases.push_back({1, hostile});
    cases.push_back({7, {"127.0.0.1", "", ""}});
    for (const auto& c : cases) {
        const nettest::HostileProxy& p = c.second;
        // Shown in hexadecimal, because the values can contain line breaks.
        SCOPED_TRACE(ovtest::HexText(p.host + "|" + p.user + "|" + p.password));
        std::unique_ptr<GNFtpConnectionImp> proxied(GNNetworkModule::GetFactory()->CreateFtpConnection());
        // The port is that of a running proxy, so a request that did get out would be recorded.
        proxied->SetProxy(c.first, B(p.host), B(p.user), B(p.password), proxy.Port());
        EXPECT_EQ(CodeOf([&] { proxied->Connect(SharedFtpSettings()); }), 10111105);
        EXPECT_FALSE(proxied->IsConnected());
    }
    // Checked once after the loop, since the record covers the requests of all cases.
    EXPECT_EQ(proxy.Seen(), "");
}
