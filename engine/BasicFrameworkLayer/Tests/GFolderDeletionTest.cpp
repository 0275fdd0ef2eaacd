/*
 * Builds small folder trees in a scratch directory, deletes them through GFileSystem and then
 * checks on disk what is gone and what is left. Two masks steer a deletion: the first says which
 * kinds of entry may be deleted, the second which kinds of folder may be entered. The tests vary
 * one mask against the other, then turn to links, permissions, failures and very deep or large
 * trees. Link targets live in a second scratch directory, so a deletion that follows a link shows
 * up as a loss there. Moving and copying folders come last, along with the platform calls that
 * open folders by name.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>

#include "GException.h"
#include "GFileSystem.h"
#include "GFileSystemIterator.h"
#include "GPathName.h"
#include "GUTF8Encoding.h"
#include "FileTestSupport.h"
#include "OvTestSupport.h"
#include "PWin32SystemException.h"
#include "StringTestSupport.h"
#include "platform/PlatformFiles.h"

namespace {

using strtest::PathOf;

using filetest::Exists;
using filetest::IsRoot;
using filetest::MakeChain;
using filetest::ModeOf;
using filetest::RemoveChain;
using filetest::Touch;

namespace fs = std::filesystem;
using It = GFileSystemIterator;

// The engine message an action raised (-1 for none), and the system code of a platform error.
template <class Action>
int32_t EngineIDAndCode(Action action, int32_t* systemCode = nullptr) {
    // Handlers are tried in order, and the one for system errors stands first because only it can
    // fill in the code. With a plain GException the caller's variable stays as it was, which is
    // why the tests start it at 0.
    try {
        action();
    } catch (const PWin32SystemException& e) {
        if (systemCode) *systemCode = e.GetErrorCode();
        return e.GetID();
    } catch (const GException& e) {
        return e.GetID();
    }
    // Reached only when the action raised nothing.
    return -1;
}

// F gives a path as text, for building and checking the tree directly; P gives the same path as a
// GPathName for the engine calls under test.
class GFolderDeletionTest : public ::testing::Test {
protected:
    std::string F(const std::string& name) const { return fDir.File(name); }
    GPathName P(const std::string& name) const { return PathOf(F(name)); }

    ovtest::ScratchDir fDir;
    // Things that links point at: never to be touched by a deletion.
    ovtest::ScratchDir fOutside;
};

TEST_F(GFolderDeletionTest, FilesGoSubFoldersStay) {
    fs::create_directories(F("box/sub"));
    Touch(F("box/a.txt"));
    Touch(F("box/b.txt"));
    Touch(F("box/sub/c.txt"));
    // The result tells whether the folder is empty afterwards, not whether something was deleted.
    // Both files go, yet the answer is false because "sub" remains. With 0 as the second mask
    // "sub" is not entered, so c.txt survives.
    EXPECT_FALSE(GFileSystem::DeleteFolderContents(P("box"), It::kFiles, 0));
    EXPECT_FALSE(Exists(F("box/a.txt")));
    EXPECT_FALSE(Exists(F("box/b.txt")));
    EXPECT_TRUE(Exists(F("box/sub/c.txt")));
    // Without sub-folders nothing remains.
    fs::remove_all(F("box/sub"));
    // The same masks as before now give true, since no folder is left to hold the result back.
    Touch(F("box/d.txt"));
    EXPECT_TRUE(GFileSystem::DeleteFolderContents(P("box"), It::kFiles, 0));
    EXPECT_TRUE(fs::is_empty(F("box")));
}

TEST_F(GFolderDeletionTest, DSStoreGoesWhateverTheMasks) {
    fs::create_directory(F("box"));
    Touch(F("box/.DS_Store"));
    Touch(F("box/keep.txt"));
    // Both masks are 0, so nothing is asked for, and still .DS_Store goes. The answer is false
    // because of keep.txt.
    EXPECT_FALSE(GFileSystem::DeleteFolderContents(P("box"), 0, 0));
    EXPECT_FALSE(Exists(F("box/.DS_Store")));
    EXPECT_TRUE(Exists(F("box/keep.txt")));
}

TEST_F(GFolderDeletionTest, FoldersNotDescendedIntoGoOnlyWhenEmpty) {
    fs::create_directories(F("box/empty"));
    fs::create_directories(F("box/full"));
    Touch(F("box/full/x"));
    // Folders may be deleted but not entered. "empty" can go as it is; "full" would need its file
    // removed first and stays.
    EXPECT_FALSE(GFileSystem::DeleteFolderContents(P("box"), It::kFolders, 0));
    EXPECT_FALSE(Exists(F("box/empty")));
    EXPECT_TRUE(Exists(F("box/full/x")));
    // Descending, the contents go first and then the folder.
    EXPECT_TRUE(GFileSystem::DeleteFolderContents(P("box"), It::kFiles | It::kFolders, It::kFolders));
    EXPECT_TRUE(fs::is_empty(F("box")));
}

TEST_F(GFolderDeletionTest, DescendingWithoutDeletingFoldersEmptiesThem) {
    fs::create_directories(F("box/sub/deeper"));
    Touch(F("box/sub/deeper/x"));
    Touch(F("box/sub/y"));
    // The reverse case: folders are entered but may not be deleted. The files go at both depths
    // while "sub" and "deeper" stay, hence false.
    EXPECT_FALSE(GFileSystem::DeleteFolderContents(P("box"), It::kFiles, It::kFolders));
    EXPECT_TRUE(Exists(F("box/sub/deeper")));
    EXPECT_FALSE(Exists(F("box/sub/deeper/x")));
    EXPECT_FALSE(Exists(F("box/sub/y")));
}

TEST_F(GFolderDeletionTest, HiddenEntriesNeedTheHiddenBit) {
    fs::create_directories(F("box/.cache"));
    Touch(F("box/.cache/z"));
    Touch(F("box/.profile"));
    Touch(F("box/plain"));
    // Hidden files stay, the hidden folder is not entered.
    EXPECT_FALSE(GFileSystem::DeleteFolderContents(P("box"), It::kFiles | It::kFolders, It::kFolders));
    // Only the plain file matched, as names with a leading dot count as hidden.
    EXPECT_FALSE(Exists(F("box/plain")));
    EXPECT_TRUE(Exists(F("box/.profile")));
    EXPECT_TRUE(Exists(F("box/.cache/z")));
    // Entered with the hidden descend bit, but only emptied without the hidden delete bit.
    EXPECT_FALSE(GFileSystem::DeleteFolderContents(P("box"), It::kFiles | It::kFolders, It::kFolders | It::kHidden));
    // Entering and deleting are decided separately: z is a plain name inside and may go, while
    // .cache itself is hidden and may not.
    EXPECT_TRUE(Exists(F("box/.cache")));
    EXPECT_FALSE(Exists(F("box/.cache/z")));
    EXPECT_TRUE(Exists(F("box/.profile")));
    // kAll brings in the hidden delete bit, so .profile and the emptied .cache go as well.
    EXPECT_TRUE(GFileSystem::DeleteFolderContents(P("box"), It::kAll, It::kFolders | It::kHidden));
    EXPECT_TRUE(fs::is_empty(F("box")));
}

TEST_F(GFolderDeletionTest, ReadOnlyFilesAndFoldersAreDeleted) {
    fs::create_directories(F("box/locked/inner"));
    Touch(F("box/locked/inner/r.txt"));
    Touch(F("box/ro.txt"));
    ::chmod(F("box/ro.txt").c_str(), 0444);
    ::chmod(F("box/locked/inner/r.txt").c_str(), 0400);
    ::chmod(F("box/locked/inner").c_str(), 0555);
    ::chmod(F("box/locked").c_str(), 0500);
    // Removing an entry needs write permission on the folder that holds it, not on the file. The
    // modes 0555 and 0500 therefore block the contents until the deletion gives itself access. For
    // the administrator they do not bind, so there the test shows less.
    EXPECT_TRUE(GFileSystem::DeleteFolder(P("box"), It::kAll, It::kAll));
    EXPECT_FALSE(Exists(F("box")));
}

TEST_F(GFolderDeletionTest, AReadOnlyFolderThatStaysKeepsItsPermissions) {
    fs::create_directories(F("box/locked"));
    Touch(F("box/locked/gone.txt"));
    // Hidden, and the masks below leave out the hidden bit, so this file keeps "locked" from being
    // removed.
    Touch(F("box/locked/.stays"));
    ::chmod(F("box/locked").c_str(), 0550);
    EXPECT_FALSE(GFileSystem::DeleteFolderContents(P("box"), It::kFiles | It::kFolders, It::kFolders));
    EXPECT_FALSE(Exists(F("box/locked/gone.txt")));
    EXPECT_TRUE(Exists(F("box/locked/.stays")));
    // gone.txt could not be removed under 0550, so the mode had to be changed on the way; it must
    // be put back once the folder turns out to stay.
    EXPECT_EQ(ModeOf(F("box/locked")), 0550u);
    ::chmod(F("box/locked").c_str(), 0700);
}

TEST_F(GFolderDeletionTest, LinksInsideAreRemovedNeverFollowed) {
    fs::create_directories(fOutside.File("target/inner"));
    Touch(fOutside.File("target/inner/precious.txt"));
    Touch(fOutside.File("doc.pdf"));
    fs::create_directories(F("box/sub"));
    fs::create_symlink(fOutside.File("target"), F("box/plainlink"));
    fs::create_symlink(fOutside.File("target"), F("box/tofolder.lnk"));
    fs::create_symlink(fOutside.File("doc.pdf"), F("box/todoc.lnk"));
    fs::create_symlink(fOutside.File("doc.pdf"), F("box/sub/plainfile"));
    // The target was never made, so this link leads nowhere. It must go like the others, though
    // nothing can be learned from its target.
    fs::create_symlink(fOutside.File("gone"), F("box/broken.lnk"));

    // Both masks are full, the case in which following a link would do the most harm. All five
    // links go with the box, and the outside files checked below stay.
    EXPECT_TRUE(GFileSystem::DeleteFolder(P("box"), It::kAll, It::kAll));
    EXPECT_FALSE(Exists(F("box")));
    EXPECT_TRUE(Exists(fOutside.File("target/inner/precious.txt")));
    EXPECT_TRUE(Exists(fOutside.File("doc.pdf")));
}

TEST_F(GFolderDeletionTest, ShortcutsFollowTheirOwnMaskBits) {
    fs::create_directories(fOutside.File("full"));
    Touch(fOutside.File("full/x"));
    fs::create_directories(fOutside.File("empty"));
    Touch(fOutside.File("doc.pdf"));
    fs::create_directory(F("box"));
    // The names end in .lnk, which puts these links under the shortcut bits. The three cover a
    // file, a folder with content and an empty folder.
    fs::create_symlink(fOutside.File("doc.pdf"), F("box/todoc.lnk"));
    fs::create_symlink(fOutside.File("full"), F("box/tofull.lnk"));
    fs::create_symlink(fOutside.File("empty"), F("box/toempty.lnk"));

    // Without the shortcut delete bit every shortcut stays.
    EXPECT_FALSE(GFileSystem::DeleteFolderContents(P("box"), It::kFiles | It::kFolders, It::kAll));
    EXPECT_TRUE(Exists(F("box/todoc.lnk")));
    // Not descending through shortcuts, one to a folder goes only when that folder is empty.
    EXPECT_FALSE(GFileSystem::DeleteFolderContents(P("box"), It::kShortcuts, 0));
    // A shortcut to a file has no folder behind it to be entered, so the shortcut bit alone is
    // enough.
    EXPECT_FALSE(Exists(F("box/todoc.lnk")));
    EXPECT_FALSE(Exists(F("box/toempty.lnk")));
    // Same rule as for real folders that are not entered: what lies behind it is not empty, so it
    // stays and the call answers false.
    EXPECT_TRUE(Exists(F("box/tofull.lnk")));
    // Descending through shortcuts removes the shortcut, not what it leads to.
    EXPECT_TRUE(GFileSystem::DeleteFolderContents(P("box"), It::kShortcuts, It::kShortcuts));
    EXPECT_FALSE(Exists(F("box/tofull.lnk")));
    EXPECT_TRUE(Exists(fOutside.File("full/x")));
    // The shortcut to this folder went in the step before, and the folder itself is still there.
    EXPECT_TRUE(Exists(fOutside.File("empty")));
}

TEST_F(GFolderDeletionTest, AFolderThatIsALinkLosesOnlyTheLink) {
    fs::create_directories(fOutside.File("target"));
    Touch(fOutside.File("target/precious.txt"));
    for (const char* name : {"plainlink", "shortcut.lnk"}) {
        SCOPED_TRACE(name);
        fs::create_symlink(fOutside.File("target"), F(name));
        // Nothing behind the link is deleted.
        EXPECT_FALSE(GFileSystem::DeleteFolderContents(P(name), It::kAll, It::kAll));
        // DeleteFolderContents is given the link itself as its folder. It answers false because
        // the content behind the link remains.
        EXPECT_TRUE(Exists(fOutside.File("target/precious.txt")));
        for (uint32_t descend : {0u, static_cast<uint32_t>(It::kAll)}) {
            // The link is still there in the first round. DeleteFolder removes it then, so the
            // second round has to make it again.
            if (!Exists(F(name))) fs::create_symlink(fOutside.File("target"), F(name));
            EXPECT_TRUE(GFileSystem::DeleteFolder(P(name), It::kAll, descend));
            EXPECT_FALSE(Exists(F(name)));
            EXPECT_TRUE(Exists(fOutside.File("target/precious.txt")));
        }
    }
}

TEST_F(GFolderDeletionTest, WhatRemainsKeepsTheFolder) {
    fs::create_directories(F("box"));
    Touch(F("box/keep.txt"));
    // The delete mask lacks kFiles, so keep.txt stays and the box with it. That is a plain false,
    // not an exception.
    EXPECT_FALSE(GFileSystem::DeleteFolder(P("box"), It::kFolders, It::kAll));
    EXPECT_FALSE(GFileSystem::DeleteFolderNoThrow(P("box"), It::kFolders, 0));
    EXPECT_TRUE(Exists(F("box/keep.txt")));
    // The same call with full masks answers true, so the false above came from what remained and
    // not from the variant without exceptions.
    EXPECT_TRUE(GFileSystem::DeleteFolderNoThrow(P("box"), It::kAll, It::kAll));
    EXPECT_FALSE(Exists(F("box")));
}

TEST_F(GFolderDeletionTest, MissingFoldersFilesAndBadPaths) {
    Touch(F("file.txt"));
    // The two calls answer different questions. DeleteFolder says whether a folder was deleted, so
    // a missing path or a file gives false; DeleteFolderContents says whether nothing is left
    // inside, so the same paths give true.
    EXPECT_FALSE(GFileSystem::DeleteFolder(P("missing"), It::kAll, It::kAll));
    EXPECT_FALSE(GFileSystem::DeleteFolder(P("file.txt"), It::kAll, It::kAll));
    EXPECT_TRUE(Exists(F("file.txt")));
    // Nothing there, nothing left.
    EXPECT_TRUE(GFileSystem::DeleteFolderContents(P("missing"), It::kAll, It::kAll));
    EXPECT_TRUE(GFileSystem::DeleteFolderContents(P("file.txt"), It::kAll, It::kAll));
    EXPECT_TRUE(Exists(F("file.txt")));
    // An empty folder goes at once.
    fs::create_directory(F("empty"));
    EXPECT_TRUE(GFileSystem::DeleteFolderContents(P("empty"), 0, 0));
    // The folder named in the call does not depend on the masks: with both at 0 it still goes, as
    // long as it is empty.
    EXPECT_TRUE(GFileSystem::DeleteFolder(P("empty"), 0, 0));
    EXPECT_FALSE(Exists(F("empty")));
    for (const char* text : {"", "relative/box"}) {
        SCOPED_TRACE(text);
        // A path that is empty or relative is refused with a message of its own, unlike one that
        // is merely missing.
        EXPECT_EQ(EngineIDAndCode([&] { GFileSystem::DeleteFolder(GPathName(text), It::kAll, It::kAll); }), 40068);
        EXPECT_EQ(EngineIDAndCode([&] { GFileSystem::DeleteFolderContents(GPathName(text), It::kAll, It::kAll); }), 40068);
        EXPECT_FALSE(GFileSystem::DeleteFolderNoThrow(GPathName(text), It::kAll, It::kAll));
        // False here, although a missing folder gives true: a refused path must not look like an
        // emptied folder.
        EXPECT_FALSE(GFileSystem::DeleteFolderContentsNoThrow(GPathName(text), It::kAll, It::kAll));
    }
}

TEST_F(GFolderDeletionTest, FailuresNameTheEntryAndNoThrowAnswersFalse) {
    // The administrator can read a folder of mode 0, so the failure expected below would not come
    // about.
    if (IsRoot()) GTEST_SKIP() << "permissions do not bind the administrator";
    fs::create_directories(F("box/sealed"));
    Touch(F("box/sealed/x"));
    ::chmod(F("box/sealed").c_str(), 0);
    int32_t code = 0;
    // Read-only folders are opened up by the deletion, but one with no permissions at all is
    // reported as a system error. The second argument receives the error code behind it.
    EXPECT_EQ(EngineIDAndCode([&] { GFileSystem::DeleteFolder(P("box"), It::kAll, It::kAll); }, &code), 40073);
    EXPECT_EQ(code, EACCES);
    // The first attempt left "sealed" in place, so this call meets the same obstacle and turns the
    // exception into false.
    EXPECT_FALSE(GFileSystem::DeleteFolderNoThrow(P("box"), It::kAll, It::kAll));
    ::chmod(F("box/sealed").c_str(), 0700);
}

TEST_F(GFolderDeletionTest, TooDeepATreeIsRefused) {
    // Three levels beyond the limit, so the refusal does not hang on how the top folder is
    // counted.
    MakeChain(F("deep"), It::kMaxDepth + 3);
    int32_t code = 0;
    EXPECT_EQ(EngineIDAndCode([&] { GFileSystem::DeleteFolder(P("deep"), It::kAll, It::kAll); }, &code), 40073);
    EXPECT_EQ(code, ENAMETOOLONG);
    EXPECT_TRUE(Exists(F("deep")));
    RemoveChain(F("deep"), It::kMaxDepth + 3);
    // The second chain is built under the same name, so leftovers of the first would spoil it.
    ASSERT_FALSE(Exists(F("deep")));
    // Within the limit everything goes.
    MakeChain(F("deep"), It::kMaxDepth);
    EXPECT_TRUE(GFileSystem::DeleteFolder(P("deep"), It::kAll, It::kAll));
    EXPECT_FALSE(Exists(F("deep")));
    // Has something to do only if the deletion above failed; it keeps a deep chain from being left
    // behind.
    RemoveChain(F("deep"), It::kMaxDepth);
}

TEST_F(GFolderDeletionTest, HugeFolderIsDeleted) {
    fs::create_directory(F("huge"));
    // Entries vanish from the folder while it is being worked through. If any of the 20000 were
    // skipped, the folder would not be empty and could not be removed.
    for (int32_t i = 0; i < 20000; ++i) Touch(F("huge/file" + std::to_string(i)));
    EXPECT_TRUE(GFileSystem::DeleteFolder(P("huge"), It::kAll, It::kAll));
    EXPECT_FALSE(Exists(F("huge")));
}

// What keeps a swapped-in link from redirecting the deletion: folders are
// opened by name inside their parent and never through a link.
TEST_F(GFolderDeletionTest, OpeningByNameRefusesLinks) {
    fs::create_directories(F("parent/real"));
    fs::create_symlink(fOutside.Path(), F("parent/swapped"));
    ovplatform::FolderHandle parent = nullptr;
    ASSERT_EQ(ovplatform::OpenFolder(F("parent"), false, parent), 0);
    ovplatform::FolderHandle child = nullptr;
    // "swapped" leads to a real folder, so the refusal can only come from its being a link.
    const int error = ovplatform::OpenFolderAt(parent, "swapped", false, child);
    // Which of the two codes comes back depends on how the system reports a link where a folder
    // was asked for; either one means it was not opened.
    EXPECT_TRUE(error == ELOOP || error == ENOTDIR) << error;
    // After a failure there is no handle, so there is nothing to close.
    EXPECT_EQ(child, nullptr);
    ASSERT_EQ(ovplatform::OpenFolderAt(parent, "real", false, child), 0);
    ovplatform::CloseFolder(child);
    // Removing a link entry removes the link only.
    EXPECT_EQ(ovplatform::RemoveEntry(parent, "swapped", true), ENOTDIR);
    // With true the entry is removed as a folder, which a link is not, hence ENOTDIR above. With
    // false just the name goes.
    EXPECT_EQ(ovplatform::RemoveEntry(parent, "swapped", false), 0);
    EXPECT_TRUE(Exists(fOutside.Path()));
    ovplatform::CloseFolder(parent);
    EXPECT_EQ(ovplatform::OpenFolder(F("parent/real"), false, parent), 0);
    ovplatform::CloseFolder(parent);
    fs::create_symlink(F("parent/real"), F("link"));
    // The same refusal for a folder opened by its full path, when the last part of the path is a
    // link.
    const int linkError = ovplatform::OpenFolder(F("link"), false, parent);
    EXPECT_TRUE(linkError == ELOOP || linkError == ENOTDIR) << linkError;
}

TEST_F(GFolderDeletionTest, MovingOverAFolderKeepsWhatItsLinksLeadTo) {
    fs::create_directories(fOutside.File("target"));
    Touch(fOutside.File("target/precious.txt"));
    fs::create_directories(F("src/box"));
    Touch(F("src/box/new.txt"));
    fs::create_directories(F("dest/box/.hidden"));
    Touch(F("dest/box/old.txt"));
    fs::create_symlink(fOutside.File("target"), F("dest/box/link.lnk"));
    fs::create_symlink(fOutside.File("target"), F("dest/box/.hidden/link"));
    GPathName moved;
    // "dest" already has a "box", which the final true allows to be replaced. That removes the old
    // folder with its two links, one of them inside a hidden folder.
    GFileSystem::MoveFolder(P("src/box"), P("dest"), moved, true);
    EXPECT_TRUE(Exists(F("dest/box/new.txt")));
    // The old box was replaced, not merged with the new one.
    EXPECT_FALSE(Exists(F("dest/box/old.txt")));
    EXPECT_TRUE(Exists(fOutside.File("target/precious.txt")));
}

TEST_F(GFolderDeletionTest, CopyingAFolderOntoItselfLeavesItIntact) {
    fs::create_directories(F("box/sub"));
    for (int32_t i = 0; i < 200; ++i) Touch(F("box/f" + std::to_string(i)));
    Touch(F("box/sub/x"));
    GPathName copied;
    // The target folder is the one that holds the box, so source and destination are the same
    // path. Clearing the destination first would destroy the source.
    GFileSystem::CopyFolder(P("box"), PathOf(fDir.Path()), copied, true);
    EXPECT_EQ(copied, P("box"));
    int32_t count = 0;
    for (It it(P("box"), It::kAll, It::kAll); it != It::End(); it.Advance()) ++count;
    // 200 files, the folder "sub" and the file inside it make 202.
    EXPECT_EQ(count, 202);
}

TEST_F(GFolderDeletionTest, CopyingAnUnreadableFolderFails) {
    if (IsRoot()) GTEST_SKIP() << "permissions do not bind the administrator";
    fs::create_directories(F("box"));
    Touch(F("box/x"));
    ::chmod(F("box").c_str(), 0300);
    GPathName copied;
    int32_t code = 0;
    // Mode 0300 lets the owner enter and change the folder but not list it. The copy must report
    // that, as treating the box as empty would lose x without a word.
    EXPECT_EQ(EngineIDAndCode([&] { GFileSystem::CopyFolder(P("box"), P("dest"), copied, false); }, &code), 40073);
    EXPECT_EQ(code, EACCES);
    ::chmod(F("box").c_str(), 0700);
}

}  // namespace
