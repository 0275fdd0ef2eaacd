/*
 * Walks small real folder trees with GFileSystemIterator and compares the reported paths with what
 * was put on disk. Two independent bit masks steer a walk: one picks the entries to report, the
 * other the folders and shortcuts to enter. Most tests go through List, which runs an iterator
 * from construction to End and shortens the paths. Entries of one folder have no fixed order, so
 * results are compared as sets unless the tree allows only one order. The later tests cover links
 * that form loops, very deep nesting and folders that change during the walk.
 */
#include "GFileSystemIterator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "GException.h"
#include "GPathName.h"
#include "GUTF8Encoding.h"
#include "FileTestSupport.h"
#include "OvTestSupport.h"
#include "StringTestSupport.h"

namespace {

using strtest::PathOf;
using strtest::TextOf;

using filetest::MakeChain;
using filetest::RemoveChain;
using filetest::Touch;

namespace fs = std::filesystem;
using It = GFileSystemIterator;

// A scratch tree:
//   a.txt  .hidden.txt  sub/  sub/b.txt  sub/deeper/  sub/deeper/c.txt
//   .secret/  .secret/d.txt  empty/
class GFileSystemIteratorTest : public ::testing::Test {
protected:
    // The names starting with a dot serve as the hidden entries. Both a hidden file and a hidden
    // folder exist, since reporting and entering are controlled separately.
    void SetUp() override {
        Touch(F("a.txt"));
        Touch(F(".hidden.txt"));
        fs::create_directories(F("sub/deeper"));
        Touch(F("sub/b.txt"));
        Touch(F("sub/deeper/c.txt"));
        fs::create_directory(F(".secret"));
        Touch(F(".secret/d.txt"));
        fs::create_directory(F("empty"));
    }
    std::string F(const std::string& name) const { return fDir.File(name); }
    GPathName P(const std::string& name) const { return PathOf(F(name)); }

    // The reported paths relative to the scratch folder ("" for a path outside it), in order.
    std::vector<std::string> List(const GPathName& folder, uint32_t report, uint32_t descend) const {
        std::vector<std::string> out;
        // A new iterator already stands on its first match, so Current is read before the first
        // Advance.
        for (It it(folder, report, descend); it != It::End(); it.Advance()) {
            const std::string text = TextOf(*it.Current());
            // The trailing slash keeps a sibling folder whose name merely begins the same from
            // matching.
            const std::string base = fDir.Path() + "/";
            // A path below the scratch folder loses that prefix; any other path is kept whole,
            // which is how shortcut targets in a second scratch folder appear.
            out.push_back(text.compare(0, base.size(), base) == 0 ? text.substr(base.size()) : text);
        }
        return out;
    }
    std::vector<std::string> ListHere(uint32_t report, uint32_t descend) const {
        return List(PathOf(fDir.Path()), report, descend);
    }

    ovtest::ScratchDir fDir;
};

// Drops order and duplicates, so a test that must rule out repeated entries has to compare the
// list's size as well.
std::set<std::string> AsSet(const std::vector<std::string>& v) { return std::set<std::string>(v.begin(), v.end()); }

TEST_F(GFileSystemIteratorTest, NothingToListEqualsTheEndAtOnce) {
    const It ended;
    EXPECT_EQ(ended.Current(), nullptr);
    EXPECT_TRUE(ended == It::End());
    // An empty folder, a missing one and a plain file all give an ended iterator without an
    // exception.
    for (const std::string& name : {std::string("empty"), std::string("missing"), std::string("a.txt")}) {
        SCOPED_TRACE(name);
        It it(P(name), It::kAll, It::kAll);
        EXPECT_TRUE(it == It::End());
        EXPECT_EQ(it.Current(), nullptr);
        EXPECT_EQ(it.GetState(), It::kStateEnded);
        it.Advance();  // stays ended
        EXPECT_TRUE(it == It::End());
    }
}

TEST_F(GFileSystemIteratorTest, MasksChooseWhatIsReportedAndEntered) {
    struct Case {
        uint32_t report;
        // Entering does not depend on reporting: with report kFiles and descend kFolders, "sub"
        // itself is not listed but "sub/b.txt" is.
        uint32_t descend;
        std::set<std::string> expected;
    };
    // kHidden selects nothing by itself but widens the other bits to hidden entries. In the sixth
    // row ".secret" is entered and its "d.txt" reported, because that name is not hidden, while
    // ".hidden.txt" stays out. The last row walks the whole tree and reports nothing.
    const Case cases[] = {
        {It::kFiles, 0, {"a.txt"}},
        {It::kFolders, 0, {"sub", "empty"}},
        {It::kFiles | It::kHidden, 0, {"a.txt", ".hidden.txt"}},
        {It::kFolders | It::kHidden, 0, {"sub", "empty", ".secret"}},
        {It::kFiles, It::kFolders, {"a.txt", "sub/b.txt", "sub/deeper/c.txt"}},
        // A hidden sub-folder is entered only with the hidden descend bit.
        {It::kFiles, It::kFolders | It::kHidden, {"a.txt", "sub/b.txt", "sub/deeper/c.txt", ".secret/d.txt"}},
        {It::kFolders, It::kFolders, {"sub", "sub/deeper", "empty"}},
        {It::kAll, It::kAll,
         {"a.txt", ".hidden.txt", "sub", "sub/b.txt", "sub/deeper", "sub/deeper/c.txt", ".secret", ".secret/d.txt",
          "empty"}},
        {0, It::kAll, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "report " << c.report << " descend " << c.descend);
        const std::vector<std::string> listed = ListHere(c.report, c.descend);
        EXPECT_EQ(AsSet(listed), c.expected);
        EXPECT_EQ(listed.size(), c.expected.size());  // nothing twice
    }
}

TEST_F(GFileSystemIteratorTest, FoldersComeBeforeTheirContents) {
    const std::vector<std::string> listed = ListHere(It::kAll, It::kAll);
    // Gives the index of a name in the list, or the list's length if it is absent.
    auto at = [&](const std::string& name) {
        return std::find(listed.begin(), listed.end(), name) - listed.begin();
    };
    EXPECT_LT(at("sub"), at("sub/deeper"));
    EXPECT_LT(at("sub"), at("sub/b.txt"));
    EXPECT_LT(at("sub/deeper"), at("sub/deeper/c.txt"));
    EXPECT_LT(at(".secret"), at(".secret/d.txt"));
    // Reported paths are full paths: folder + entry name.
    It it(PathOf(fDir.Path()), It::kFiles, 0);
    // "a.txt" is the only visible file directly in the scratch folder, so it must come first
    // whatever the directory order.
    ASSERT_NE(it.Current(), nullptr);
    EXPECT_EQ(*it.Current(), P("a.txt"));
}

TEST_F(GFileSystemIteratorTest, ShortcutsAreReportedThenFollowed) {
    // The targets lie in a second scratch folder, so their paths come back whole and cannot be
    // confused with entries of the listed tree.
    ovtest::ScratchDir outside;
    fs::create_directory(outside.File("target"));
    Touch(outside.File("target/inner.txt"));
    Touch(outside.File("doc.pdf"));
    fs::create_directory(F("links"));
    // A symbolic link whose name ends in ".lnk" is treated as a shortcut.
    fs::create_symlink(outside.File("target"), F("links/tofolder.lnk"));

    const std::string target = outside.File("target");
    // Not followed without the shortcut descend bit.
    EXPECT_EQ(List(P("links"), It::kAll, It::kFolders), std::vector<std::string>({"links/tofolder.lnk"}));
    // A shortcut is no plain file.
    EXPECT_TRUE(List(P("links"), It::kFiles, 0).empty());
    // Followed: the shortcut, then the target folder, then its contents.
    EXPECT_EQ(List(P("links"), It::kAll, It::kAll),
              std::vector<std::string>({"links/tofolder.lnk", target, target + "/inner.txt"}));
    // The target's contents only when sub-folders are entered too.
    EXPECT_EQ(List(P("links"), It::kAll, It::kShortcuts), std::vector<std::string>({"links/tofolder.lnk", target}));
    // Each by its own report bit.
    EXPECT_EQ(List(P("links"), It::kFiles, It::kAll), std::vector<std::string>({target + "/inner.txt"}));

    // The old link goes first, so that "links" holds a single entry and the exact order of the
    // result can be compared.
    fs::remove(F("links/tofolder.lnk"));
    fs::create_symlink(outside.File("doc.pdf"), F("links/todoc.lnk"));
    EXPECT_EQ(List(P("links"), It::kAll, It::kAll),
              std::vector<std::string>({"links/todoc.lnk", outside.File("doc.pdf")}));
    // A shortcut whose target is gone is reported, and leads nowhere.
    fs::remove(F("links/todoc.lnk"));
    fs::create_symlink(outside.File("gone"), F("links/broken.lnk"));
    EXPECT_EQ(List(P("links"), It::kAll, It::kAll), std::vector<std::string>({"links/broken.lnk"}));
}

TEST_F(GFileSystemIteratorTest, ListingAShortcutListsItsTarget) {
    fs::create_symlink(F("sub"), F("tosub.lnk"));
    // The starting folder is resolved even with a descend mask of 0, and the paths are reported
    // under "sub", not under the shortcut's name.
    EXPECT_EQ(AsSet(List(P("tosub.lnk"), It::kAll, 0)), AsSet({"sub/b.txt", "sub/deeper"}));
    // Other symbolic links are looked through: one to a folder is a folder.
    fs::create_symlink(F("sub"), F("plainlink"));
    const std::set<std::string> listed = AsSet(ListHere(It::kAll, It::kFolders));
    EXPECT_TRUE(listed.count("plainlink"));
    // A plain link is entered with the folder bit alone, and unlike with a shortcut, the paths
    // below it keep the link's own name.
    EXPECT_TRUE(listed.count("plainlink/deeper/c.txt"));
}

TEST_F(GFileSystemIteratorTest, LinksBackIntoTheTreeEndTheListing) {
    // A plain link and a shortcut to the listed folder itself, and a ring of two shortcuts.
    fs::create_symlink(fDir.Path(), F("sub/up"));
    fs::create_symlink(fDir.Path(), F("sub/up.lnk"));
    // "ring2.lnk" does not exist yet at this point; a symbolic link may be created before its
    // target.
    fs::create_symlink(F("ring2.lnk"), F("ring1.lnk"));
    fs::create_symlink(F("ring1.lnk"), F("ring2.lnk"));
    const std::vector<std::string> listed = ListHere(It::kAll, It::kAll);
    std::map<std::string, int> counts;
    for (const std::string& name : listed) ++counts[name];
    // Reported, but not entered again.
    EXPECT_EQ(counts["sub/up"], 1);
    EXPECT_EQ(counts["sub/up.lnk"], 1);
    // The indexing operator yields 0 for a name that was never listed, so this shows that the link
    // was not entered although the mask allows it.
    EXPECT_EQ(counts["sub/up/a.txt"], 0);
    EXPECT_EQ(counts["sub/b.txt"], 1);
    // The ring is followed round once at most.
    EXPECT_LE(counts["ring1.lnk"], 3);
    EXPECT_LE(counts["ring2.lnk"], 3);
    // The tree has only 13 entries, links included. The loose bound leaves room for shortcut
    // targets reported again but fails if the walk keeps circling.
    EXPECT_LT(listed.size(), 40u);
}

TEST_F(GFileSystemIteratorTest, NestingStopsAtTheDepthLimit) {
    const int32_t levels = It::kMaxDepth + 5;
    MakeChain(F("deep"), levels);
    const std::vector<std::string> listed = List(P("deep"), It::kFolders, It::kFolders);
    // Folders deeper than the limit are reported but not entered.
    EXPECT_EQ(listed.size(), static_cast<size_t>(It::kMaxDepth) + 1);
    RemoveChain(F("deep"), levels);
}

TEST_F(GFileSystemIteratorTest, EqualityComparesPositions) {
    // With nothing entered, "sub" has exactly two entries, "b.txt" and "deeper", so the second
    // iterator is at the end after two calls of Advance.
    It first(P("sub"), It::kAll, 0);
    It second(P("sub"), It::kAll, 0);
    ASSERT_NE(first, It::End());
    EXPECT_TRUE(first == second);
    second.Advance();
    ASSERT_NE(second, It::End());
    EXPECT_FALSE(first == second);
    second.Advance();
    EXPECT_TRUE(second == It::End());
    EXPECT_FALSE(first == second);
}

TEST_F(GFileSystemIteratorTest, RelativeFolderIsRefused) {
    try {
        // The constructor refuses the path, with the same ID that GFileOutStream gives for a
        // relative one.
        It it(GPathName("relative/folder"), It::kAll, It::kAll);
        ADD_FAILURE() << "no exception";
    } catch (const GException& e) {
        EXPECT_EQ(e.GetID(), 40068);
    }
}

TEST_F(GFileSystemIteratorTest, AFolderChangingMeanwhileIsListedSafely) {
    fs::create_directory(F("busy"));
    const int32_t count = 3000;
    for (int32_t i = 0; i < count; ++i) Touch(F("busy/f" + std::to_string(i)));
    std::map<std::string, int> seen;
    // Files deleted before they were reported. The iterator may still deliver such a name or leave
    // it out, so they are exempt from the check that each remaining file was seen.
    std::set<std::string> removedUnseen;
    int32_t step = 0;
    for (It it(P("busy"), It::kAll, It::kAll); it != It::End(); it.Advance()) {
        const std::string leaf = TextOf(*it.Current()).substr(F("busy/").size());
        ++seen[leaf];
        // Remove what was reported; now and then add a file and remove one not seen yet.
        fs::remove(F("busy/" + leaf));
        if (++step % 10 == 0) {
            Touch(F("busy/new" + std::to_string(step)));
            // Searches from the highest number down for a file neither reported nor removed so
            // far, and deletes just that one.
            for (int32_t i = count - 1; i >= 0; --i) {
                const std::string name = "f" + std::to_string(i);
                if (!seen.count(name) && !removedUnseen.count(name)) {
                    fs::remove(F("busy/" + name));
                    removedUnseen.insert(name);
                    break;
                }
            }
        }
    }
    // Every file that stayed is reported once; nothing is reported twice.
    for (int32_t i = 0; i < count; ++i) {
        const std::string name = "f" + std::to_string(i);
        if (!removedUnseen.count(name)) {
            EXPECT_EQ(seen[name], 1) << name;
        }
    }
    // Covers the added "new" files and the names in removedUnseen too: they may be missing from
    // the result, but must not appear twice.
    for (const auto& entry : seen) EXPECT_EQ(entry.second, 1) << entry.first;

    // The listed folder itself disappears half-way.
    fs::create_directories(F("gone/inner"));
    for (int32_t i = 0; i < 50; ++i) Touch(F("gone/inner/x" + std::to_string(i)));
    int32_t reported = 0;
    for (It it(P("gone"), It::kAll, It::kAll); it != It::End(); it.Advance()) {
        // The second entry is the first file inside "inner", so the tree vanishes while that
        // folder is being listed.
        if (++reported == 2) fs::remove_all(F("gone"));
    }
    EXPECT_GE(reported, 2);
    // The upper limit is "inner" plus its 50 files. How many still come after the removal is left
    // open, because names may have been read ahead.
    EXPECT_LE(reported, 51);
}

}  // namespace
