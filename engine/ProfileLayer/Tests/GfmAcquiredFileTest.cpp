// Stored files edited through working copies: the stored file stays
// byte-identical until Save, read-only targets are refused, saves beside an
// existing file take a new name, and no working copy outlives its holder.
// The read-only and display-name lists with their observers.
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "GFileSystem.h"
#include "GObserverT.h"
#include "GfmReadOnlyFiles.h"
#include "GfmRenamedFiles.h"
#include "GmAcquiredFile.h"
#include "GmActionList.h"
#include "GmActionListFile.h"
#include "GmProfile.h"
#include "GmProfileFile.h"
#include "OvTestSupport.h"
#include "ProfileTestSupport.h"

namespace {

using gmtest::PathOf;
using gmtest::Text;

// Keeps each notification as its hint and path in one string, such as "10 /db/Lists", so a test
// can check both how many came and what they said.
class AcquiredObserver : public GObserverT<GPathName> {
public:
    void Update(GSubjectT<GPathName>*, const GPathName& path, int32_t hint) override {
        seen.push_back(std::to_string(hint) + " " + Text(path.GetString()));
    }
    std::vector<std::string> seen;
};

class GfmAcquiredFileTest : public gmtest::TempFolderTest {
protected:
    // The stored files get a folder of their own, which has to exist before the first save and can
    // be marked read-only as a whole.
    void SetUp() override {
        gmtest::TempFolderTest::SetUp();
        GFileSystem::CreateFolder(PathOf(fScratch.File("db")));
    }
    std::string File(const std::string& name) const { return fScratch.File("db/" + name); }

    // Finds working copies by the start of their names; an empty result means that the holders
    // have deleted theirs.
    std::vector<std::string> WorkingCopies() const { return TempFiles("tmpAcquiredFile_"); }
};

TEST_F(GfmAcquiredFileTest, EditsReachTheStoredFileOnlyOnSave) {
    const std::string listPath = File("Checks.kxl");
    const std::string profilePath = File("Press.qvp");
    {
        GmAcquiredActionList list;
        ASSERT_TRUE(list.IsValid());
        list.GetActionList()->SetName(GString("Checks"));
        EXPECT_FALSE(list.Save());  // no target yet
        list.SetTarget(PathOf(listPath));
        ASSERT_TRUE(list.Save());
        GmAcquiredProfile profile;
        profile.GetProfile()->SetName(GString("Press"));
        profile.SetTarget(PathOf(profilePath));
        ASSERT_TRUE(profile.Save());
        struct stat info {};
        ASSERT_EQ(stat(Text(profile.GetWorkingCopy().GetString()).c_str(), &info), 0);
        // The mask drops the file type and keeps the permission bits: only the owner may read or
        // write the working copy.
        EXPECT_EQ(info.st_mode & 0777, 0600u);
    }
    EXPECT_TRUE(WorkingCopies().empty());
    for (const std::string& path : {listPath, profilePath}) {
        const std::string before = ovtest::ReadFileBytes(path);
        ASSERT_FALSE(before.empty());
        const bool isList = path == listPath;
        std::unique_ptr<GfmAcquiredFile> acquired;
        if (isList) {
            auto* list = new GmAcquiredActionList(PathOf(path));
            // Ownership is taken before the first ASSERT, which returns from the test when it
            // fails and would otherwise leak the object. The typed pointer stays in use for calls
            // the base class does not offer.
            acquired.reset(list);
            ASSERT_TRUE(list->IsValid());
            list->GetActionList()->SetDescription(GString("changed"));
            ASSERT_TRUE(list->GetActionListFile()->SaveIfModified());
        } else {
            auto* profile = new GmAcquiredProfile(PathOf(path));
            acquired.reset(profile);
            ASSERT_TRUE(profile->IsValid());
            profile->GetProfile()->SetSettingText(1000, GString("x"));
            ASSERT_TRUE(profile->GetProfileFile()->SaveIfModified());
        }
        // Saved into the working copy only.
        EXPECT_EQ(ovtest::ReadFileBytes(path), before) << path;
        // A read-only target (or folder) is refused.
        GfmReadOnlyFiles::Instance().SetReadOnly(PathOf(fScratch.File("db")), true);
        // Only the folder is on the list, so the refusal shows that an entry covers the files
        // below it.
        EXPECT_FALSE(acquired->Save());
        EXPECT_FALSE(acquired->SaveAsNew());
        EXPECT_EQ(ovtest::ReadFileBytes(path), before) << path;
        // The list is one object shared by the whole process. If the entry stayed, the Save below
        // and the next round of the loop would be refused.
        GfmReadOnlyFiles::Instance().SetReadOnly(PathOf(fScratch.File("db")), false);
        ASSERT_TRUE(acquired->Save());
        EXPECT_NE(ovtest::ReadFileBytes(path), before) << path;
        // After Save the stored file and the working copy hold the same bytes.
        EXPECT_TRUE(ovtest::SameFileBytes(path, Text(acquired->GetWorkingCopy().GetString())));
        // Beside an existing target: a new name with a counter.
        ASSERT_TRUE(acquired->SaveAsNew());
        // SaveAsNew also changes the target, so the holder now points at the new file and no
        // longer at the one it was opened from.
        const std::string moved = Text(acquired->GetTarget().GetString());
        EXPECT_NE(moved, path);
        // Both extensions, .kxl and .qvp, have four characters; without them the old name must be
        // the start of the new one. The counter adds five characters to the length.
        EXPECT_EQ(moved.substr(0, path.size() - 4), path.substr(0, path.size() - 4));
        EXPECT_EQ(moved.size(), path.size() + 5) << moved;
        EXPECT_EQ(ovtest::ReadFileBytes(moved), ovtest::ReadFileBytes(path));
        // The holder is destroyed inside the loop, so the search for leftover working copies is
        // made for each of the two files.
        acquired.reset();
        EXPECT_TRUE(WorkingCopies().empty());
    }
    // Nothing at the target: an invalid acquired file.
    GmAcquiredActionList missing(PathOf(File("none.kxl")));
    EXPECT_FALSE(missing.IsValid());
}

TEST_F(GfmAcquiredFileTest, ReadOnlyFoldersStopAtAFolderBoundary) {
    GfmReadOnlyFiles& list = GfmReadOnlyFiles::Instance();
    AcquiredObserver observer;
    list.Attach(&observer);
    list.SetReadOnly(PathOf("/db/Lists"), true);
    // Repeating an entry changes nothing, so the observer hears of it only once.
    list.SetReadOnly(PathOf("/db/Lists"), true);
    EXPECT_EQ(observer.seen.size(), 1u);
    EXPECT_TRUE(list.Contains(PathOf("/db/Lists")));
    EXPECT_TRUE(list.Contains(PathOf("/db/Lists/a.kxl")));
    // This path begins with the same characters as /db/Lists, so comparing prefixes alone would
    // match it. An entry covers a path only where the folder name ends.
    EXPECT_FALSE(list.Contains(PathOf("/db/ListsOld/a.kxl")));
    list.Remove(PathOf("/db/Lists/a.kxl"));  // only covered: nothing changes
    EXPECT_EQ(observer.seen.size(), 1u);
    list.SetReadOnly(PathOf("/db/Lists"), false);
    EXPECT_FALSE(list.Contains(PathOf("/db/Lists/a.kxl")));
    ASSERT_EQ(observer.seen.size(), 2u);
    EXPECT_EQ(observer.seen[1], "10 /db/Lists");
    // The list outlives the test and the observer is a local variable, so it has to be detached
    // before it goes out of scope.
    list.Detach(&observer);
}

TEST_F(GfmAcquiredFileTest, DisplayNamesAreResetByTheOwnNameOrNothing) {
    GfmRenamedFiles& names = GfmRenamedFiles::Instance();
    AcquiredObserver observer;
    names.Attach(&observer);
    GString shown;
    EXPECT_FALSE(names.GetDisplayName(PathOf("/db/Checks.kxl"), shown));
    // Even with a false result the output is filled, with the file's own name, so a caller can
    // show it without looking at the result.
    EXPECT_EQ(Text(shown), "Checks.kxl");
    // The own name is what would be shown anyway, so no entry is made and no observer is told.
    names.SetDisplayName(PathOf("/db/Checks.kxl"), GString("Checks.kxl"));
    EXPECT_TRUE(observer.seen.empty());
    names.SetDisplayName(PathOf("/db/Checks.kxl"), GString("Press checks"));
    names.SetDisplayName(PathOf("/db/Checks.kxl"), GString("Press checks"));
    EXPECT_EQ(observer.seen.size(), 1u);
    EXPECT_TRUE(names.GetDisplayName(PathOf("/db/Checks.kxl"), shown));
    EXPECT_EQ(Text(shown), "Press checks");
    // An empty name takes the entry away. That is a real change, hence the second notification,
    // and the own name applies again.
    names.SetDisplayName(PathOf("/db/Checks.kxl"), GString());
    EXPECT_EQ(observer.seen.size(), 2u);
    EXPECT_FALSE(names.GetDisplayName(PathOf("/db/Checks.kxl"), shown));
    names.Detach(&observer);
}

}  // namespace


// A file whose document cannot be made gives an invalid acquired file and
// nothing else: no working copy and nothing the leak check finds.
TEST_F(GfmAcquiredFileTest, AFileWhoseDocumentCannotBeMadeIsInvalid) {
    const std::string junk = File("junk.qvp");
    {
        std::FILE* out = std::fopen(junk.c_str(), "wb");
        ASSERT_NE(out, nullptr);
        std::fputs("not a PDF file\n", out);
        std::fclose(out);
    }
    {
        // Without a temporary folder no new document can be made.
        ovtest::ScopedEnv tmp("TMPDIR", fScratch.File("missing"));
        // A plain array is used because unique_ptr cannot be copied, which filling a vector from
        // such a list would need. The constructors must not throw here; the failure shows only
        // through IsValid.
        const std::unique_ptr<GfmAcquiredFile> made[] = {
            std::make_unique<GmAcquiredProfile>(), std::make_unique<GmAcquiredActionList>()};
        for (const auto& acquired : made) EXPECT_FALSE(acquired->IsValid());
    }
    // The changed TMPDIR ended with the block above, so this failure comes from the content of the
    // file and not from the temporary folder.
    GmAcquiredProfile unreadable(PathOf(junk));
    EXPECT_FALSE(unreadable.IsValid());
}
