// Shares of this machine from Samba's configuration, their URLs, the URL
// of a file on a mounted share, and the common parent of several files.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <string>
#include <vector>

#include "NetworkURLs.h"
#include "OvTestSupport.h"
#include "Uni16Conversions.h"

using KvelSys::FileSpec;
using KvelSys::FileSpecURL;
using KvelSys::Core::uni16string;

namespace {

// Checks how the shares of a Samba configuration become URLs and lead back to folders, how a file
// on a mounted share gets its network URL, and which folder several files have in common. The
// fixture writes a small share configuration and mount table into a scratch folder, points the
// library at them before each of its tests and sets the system paths afterwards. Paths enter as
// UTF-8 and become FileSpec values; results are compared as text. The common-parent test needs
// neither table and works on scratch folders and literal URLs.
FileSpec ShareSpec(const std::string& path) {
    uni16string text;
    KvelSys::Core::Utf8ToUni16String(path, text);
    return FileSpec(text);
}

std::string ShareURLText(const FileSpecURL& url) {
    std::string text;
    url.GetPath(text);
    return text;
}

// Points the share table and the mount table at fixtures for one test.
class NetworkURLsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(::mkdir(fDir.File("jobs").c_str(), 0700), 0);
        ASSERT_EQ(::mkdir(fDir.File("mnt").c_str(), 0700), 0);
        // Only [Jobs] may come out as a share: [global] has a path but is no share, names ending
        // in $ are hidden, and [nopath] has no folder. The capital P in "Path" checks that keys
        // match in either case. The temporary stream closes at the end of the statement, so the
        // text is on disk before the library reads it.
        std::ofstream(fDir.File("smb.conf"))
            << "# fixture\n[global]\n   workgroup = W\n   path = /should/not/count\n"
            << "[Jobs]\n   comment = jobs\n   Path = " << fDir.File("jobs") << "\n"
            << "[C$]\n   path = " << fDir.File("jobs") << "\n"
            << "[ADMIN$]\n   path = /\n"
            << "[nopath]\n   read only = no\n";
        // The second entry mounts //server/Share on the mnt folder as cifs; other scratch files
        // fall under the local root entry.
        std::ofstream(fDir.File("mountinfo"))
            << "22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
            << "40 22 0:50 / " << fDir.File("mnt") << " rw,relatime shared:9 - cifs //server/Share rw,vers=3.1.1\n";
        KvelSys::SetShareConfigurationPath(fDir.File("smb.conf"));
        KvelSys::SetMountTablePath(fDir.File("mountinfo"));
    }
    // The two paths are set through free functions and outlive the fixture, so a later test would
    // otherwise look for deleted files.
    void TearDown() override {
        KvelSys::SetShareConfigurationPath("/etc/samba/smb.conf");
        KvelSys::SetMountTablePath("/proc/self/mountinfo");
    }
    ovtest::ScratchDir fDir;
};

}  // namespace

TEST_F(NetworkURLsTest, ShareTableLeavesOutHiddenShares) {
    const KvelSys::ShareTable table = KvelSys::GetShareTable();
    ASSERT_EQ(table.size(), 1u);
    const KvelSys::ShareNames& jobs = table.begin()->second;
    EXPECT_EQ(std::string(jobs.folder.GetFullPathUtf8()), fDir.File("jobs") + "/");
    EXPECT_TRUE(jobs.GetShareName("SMB") == u"Jobs");
    // One share answers to both protocol names, and their case does not count; a protocol it is
    // not offered under gives an empty name.
    EXPECT_TRUE(jobs.GetShareName("cifs") == u"Jobs");
    EXPECT_TRUE(jobs.GetShareName("afp").empty());
    const std::vector<FileSpecURL> urls = KvelSys::GetShareURLs(jobs, u"HOST");
    ASSERT_EQ(urls.size(), 2u);
    EXPECT_EQ(ShareURLText(urls[0]), "cifs://HOST/Jobs/");
    EXPECT_EQ(ShareURLText(urls[1]), "smb://HOST/Jobs/");
    // The share of this machine leads back to its folder.
    FileSpec local;
    // The lower-case "jobs" finds [Jobs], and jobs/in/a.pdf does not exist, so the way back works
    // from the names alone.
    ASSERT_TRUE(FileSpecURL("smb://localhost/jobs/in/a.pdf").ToFileSpec(local, true));
    EXPECT_EQ(std::string(local.GetFullPathUtf8()), fDir.File("jobs/in/a.pdf"));
    EXPECT_FALSE(FileSpecURL("smb://localhost/C$/a.pdf").ToFileSpec(local, false));
}

TEST_F(NetworkURLsTest, UniversalURLOfAFileOnACifsMount) {
    std::ofstream(fDir.File("mnt/a b.pdf")) << "x";
    std::ofstream(fDir.File("jobs/local.pdf")) << "x";
    // The mount point is replaced by the server and share, the rest of the path is
    // percent-escaped, and the scheme is smb although the mount type is cifs.
    EXPECT_EQ(ShareURLText(KvelSys::GetUniversalURL(ShareSpec(fDir.File("mnt/a b.pdf")))),
              "smb://server/Share/a%20b.pdf");
    const std::string local = ShareURLText(KvelSys::GetUniversalURL(ShareSpec(fDir.File("jobs/local.pdf"))));
    EXPECT_EQ(local.compare(0, 8, "file:///"), 0) << local;
    EXPECT_FALSE(KvelSys::GetUniversalURL(ShareSpec(fDir.File("jobs/none.pdf"))).IsSet());
}

TEST(NetworkURLsCommonTest, CommonParents) {
    ovtest::ScratchDir dir;
    // mkdir makes one level at a time, so "a" has to come before "a/b" and "a/c".
    for (const char* folder : {"a", "a/b", "a/c", "p", "q"}) ASSERT_EQ(::mkdir(dir.File(folder).c_str(), 0700), 0);
    struct Case {
        std::vector<std::string> files;
        std::string parent;
    };
    const std::vector<Case> cases = {
        {{"a/b/x.pdf", "a/c/y.pdf"}, "a/"},
        {{"a/x.pdf"}, "a/"},
        {{"a/b/x.pdf", "a/b/y.pdf"}, "a/b/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.files[0]);
        std::vector<FileSpec> files;
        for (const std::string& file : c.files) files.push_back(ShareSpec(dir.File(file)));
        EXPECT_EQ(std::string(KvelSys::CommonParentFolder(files).GetFullPathUtf8()), dir.File(c.parent));
    }
    // Unrelated locations have no common parent.
    EXPECT_FALSE(KvelSys::CommonParentURL({FileSpecURL("file:///p/x.pdf"), FileSpecURL("file:///q/y.pdf")}).IsSet());
    // The root folder alone does not count as a common parent of local files.
    EXPECT_FALSE(KvelSys::CommonParentURL({FileSpecURL("file:///x.pdf"), FileSpecURL("file:///q/y.pdf")}).IsSet());
    EXPECT_FALSE(KvelSys::CommonParentURL({}).IsSet());
    EXPECT_FALSE(KvelSys::CommonParentFolder({FileSpec(), ShareSpec(dir.File("a/x.pdf"))}).IsSet());
    // Share names match without regard to case, and the result takes the spelling of the first
    // URL. Here the root of the share does count as a parent.
    EXPECT_EQ(ShareURLText(KvelSys::CommonParentURL({FileSpecURL("smb://s/Share/a/x.pdf"), FileSpecURL("smb://s/share/b/")})),
              "smb://s/Share/");
}
