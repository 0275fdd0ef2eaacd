// Creating, deleting, renaming and copying files through their
// specifications, and the unique names of new items.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "FileSpecFunctions.h"
#include "OvTestSupport.h"
#include "Uni16Conversions.h"

using KvelSys::FileSpec;
using KvelSys::FileSpecFunctions;
using KvelSys::Core::uni16string;

namespace {

// Builds the FileSpec from a UTF-8 path by way of UTF-16. Several tests make a new one for the
// same path after a call, since some calls change or clear the spec they are given.
FileSpec FileAt(const std::string& path) {
    uni16string text;
    KvelSys::Core::Utf8ToUni16String(path, text);
    return FileSpec(text);
}

void WriteText(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

// Uses lstat, so a symbolic link counts as an item itself, even when its target is gone. With stat
// a leftover link to a missing file would look deleted.
bool ItemAt(const std::string& path) {
    struct stat item;
    return ::lstat(path.c_str(), &item) == 0;
}

}  // namespace

TEST(FileSpecFunctionsTest, CreateEmptyFile) {
    ovtest::ScratchDir dir;
    FileSpecFunctions functions;
    FileSpec file = FileAt(dir.File("new.txt"));
    EXPECT_TRUE(functions.CreateFileWithType(file, 0x54455854));
    EXPECT_TRUE(ItemAt(dir.File("new.txt")));
    // The file from the call above is still there, so creating it again fails. It doesn't empty or
    // replace the existing one, and the error differs from that of a spec that was never set.
    EXPECT_FALSE(functions.CreateEmptyFile(file));
    EXPECT_EQ(functions.GetLastError(), 183);
    FileSpec unset;
    EXPECT_FALSE(functions.CreateEmptyFile(unset));
    EXPECT_EQ(functions.GetLastError(), 1616);
    // Both values start at 1 so that the zeros below can only come from the call: it answers false
    // and still sets its outputs.
    uint32_t type = 1, creator = 1;
    EXPECT_FALSE(functions.GetTypeAndCreator(file, type, creator));
    EXPECT_EQ(type, 0u);
    EXPECT_EQ(creator, 0u);
}

TEST(FileSpecFunctionsTest, MakeUniqueName) {
    ovtest::ScratchDir dir;
    WriteText(dir.File("report.pdf"), "");
    WriteText(dir.File("report 1.pdf"), "");
    ASSERT_EQ(::mkdir(dir.File("New").c_str(), 0755), 0);
    FileSpecFunctions functions;
    const FileSpec folder = FileAt(dir.Path());
    uni16string name = u"report.pdf";
    // "report.pdf" and "report 1.pdf" are taken, so the counter goes on to 2. It is put before the
    // extension, and the name is changed in place.
    functions.MakeUniqueName(folder, name, true, false, false);
    EXPECT_EQ(name, u"report 2.pdf");
    name = u"New";
    // The item in the way is a folder here, and the first flag is false. A taken name is a taken
    // name whatever kind of item holds it.
    functions.MakeUniqueName(folder, name, false, false, false);
    EXPECT_EQ(name, u"New 1");
    name = u"free.pdf";
    functions.MakeUniqueName(folder, name, true, false, false);
    EXPECT_EQ(name, u"free.pdf");
    name = u"free.pdf";
    // The last flag asks for a number even though "free.pdf" is not taken, so counting starts at 1
    // instead of returning the name as it is.
    functions.MakeUniqueName(folder, name, true, false, true);
    EXPECT_EQ(name, u"free 1.pdf");
    // With an empty name and the second flag set, the result is a number to be used as the name.
    // std::stoi would throw if it didn't start with digits, which also fails the test.
    name.clear();
    functions.MakeUniqueName(folder, name, true, true, false);
    const int32_t counter = std::stoi(KvelSys::Core::Uni16ToUtf8String(name));
    EXPECT_GE(counter, 1);
    EXPECT_LE(counter, 10001);
}

TEST(FileSpecFunctionsTest, DeleteReadOnlyFileAndNotFolder) {
    ovtest::ScratchDir dir;
    WriteText(dir.File("locked"), "x");
    // The file has no write permission for anyone, and Delete must remove it all the same, without
    // the caller clearing that first.
    ASSERT_EQ(::chmod(dir.File("locked").c_str(), 0444), 0);
    FileSpecFunctions functions;
    FileSpec file = FileAt(dir.File("locked"));
    EXPECT_TRUE(functions.Delete(file, false));
    EXPECT_FALSE(ItemAt(dir.File("locked")));
    FileSpec again = FileAt(dir.File("locked"));
    // A second delete of the same path reports an error rather than passing as done already.
    EXPECT_FALSE(functions.Delete(again, false));
    EXPECT_EQ(functions.GetLastError(), 2);
    ASSERT_EQ(::mkdir(dir.File("sub").c_str(), 0755), 0);
    FileSpec folder = FileAt(dir.File("sub"));
    // Delete is for files alone: a folder is refused with an error of its own and stays, even
    // though this one is empty. Removing folders is left to DeleteFolder.
    EXPECT_FALSE(functions.Delete(folder, false));
    EXPECT_EQ(functions.GetLastError(), 267);
    EXPECT_TRUE(ItemAt(dir.File("sub")));
}

TEST(FileSpecFunctionsTest, DeleteOfLinkRemovesTheLinkOnly) {
    ovtest::ScratchDir dir;
    WriteText(dir.File("target"), "keep");
    // The target is read-only because deleting such a file may involve making it writable, and
    // chmod follows links. Done through the link, that would change the mode of the target.
    ASSERT_EQ(::chmod(dir.File("target").c_str(), 0444), 0);
    ASSERT_EQ(::symlink(dir.File("target").c_str(), dir.File("link").c_str()), 0);
    FileSpecFunctions functions;
    FileSpec link = FileAt(dir.File("link"));
    EXPECT_TRUE(functions.Delete(link, false));
    EXPECT_FALSE(ItemAt(dir.File("link")));
    struct stat item;
    // Here stat is called on the target itself. Mode and content must both be as before, so the
    // delete has touched only the link.
    ASSERT_EQ(::stat(dir.File("target").c_str(), &item), 0);
    EXPECT_EQ(item.st_mode & 0777, 0444u);
    EXPECT_EQ(ovtest::ReadFileBytes(dir.File("target")), "keep");
}

TEST(FileSpecFunctionsTest, DeleteFolderNeverFollowsLinksOut) {
    // A second scratch folder stands for everything outside the one being deleted. Its files and
    // its inner folder must survive both calls below.
    ovtest::ScratchDir outside;
    WriteText(outside.File("precious"), "data");
    ASSERT_EQ(::mkdir(outside.File("inner").c_str(), 0755), 0);
    WriteText(outside.File("inner/also"), "data");
    ovtest::ScratchDir dir;
    const std::string doomed = dir.File("doomed");
    ASSERT_EQ(::mkdir(doomed.c_str(), 0755), 0);
    ASSERT_EQ(::mkdir((doomed + "/sub").c_str(), 0755), 0);
    WriteText(doomed + "/sub/.hidden", "x");
    WriteText(doomed + "/file", "x");
    // One link leads to a folder and sits at the top, the other leads to a file and sits one level
    // down. Following the first would empty the outside folder, so the walk has to take links as
    // items and not enter them.
    ASSERT_EQ(::symlink(outside.Path().c_str(), (doomed + "/home").c_str()), 0);
    ASSERT_EQ(::symlink(outside.File("precious").c_str(), (doomed + "/sub/file-link").c_str()), 0);

    FileSpecFunctions functions;
    FileSpec kept = FileAt(doomed);
    // With the last flag true the content goes but the folder itself stays. "sub" can only vanish
    // if its hidden file was removed too, as a folder has to be empty first.
    EXPECT_TRUE(functions.DeleteFolder(kept, false, true));
    EXPECT_TRUE(ItemAt(doomed));
    EXPECT_FALSE(ItemAt(doomed + "/home"));
    EXPECT_FALSE(ItemAt(doomed + "/sub"));
    EXPECT_EQ(ovtest::ReadFileBytes(outside.File("precious")), "data");
    EXPECT_EQ(ovtest::ReadFileBytes(outside.File("inner/also")), "data");

    // The link is set up again because the first call removed it. The second call also removes the
    // folder, and its spec is cleared since it no longer names anything.
    ASSERT_EQ(::symlink(outside.Path().c_str(), (doomed + "/home").c_str()), 0);
    FileSpec folder = FileAt(doomed);
    EXPECT_TRUE(functions.DeleteFolder(folder, false, false));
    EXPECT_FALSE(ItemAt(doomed));
    EXPECT_FALSE(folder.IsSet());
    EXPECT_EQ(ovtest::ReadFileBytes(outside.File("precious")), "data");
    EXPECT_EQ(ovtest::ReadFileBytes(outside.File("inner/also")), "data");
}

TEST(FileSpecFunctionsTest, RenameModes) {
    ovtest::ScratchDir dir;
    WriteText(dir.File("a"), "A");
    WriteText(dir.File("b"), "B");
    FileSpecFunctions functions;
    FileSpec a = FileAt(dir.File("a"));
    // Mode 0 never replaces: the name is taken, so the call fails and both files keep their
    // content.
    EXPECT_FALSE(functions.Rename(a, u"b", 0));
    EXPECT_EQ(ovtest::ReadFileBytes(dir.File("a")), "A");
    EXPECT_EQ(ovtest::ReadFileBytes(dir.File("b")), "B");
    // Mode 1 replaces the target. Its old "B" is gone, and the content of the renamed file now
    // stands under the new name.
    EXPECT_TRUE(functions.Rename(a, u"b", 1));
    EXPECT_FALSE(ItemAt(dir.File("a")));
    EXPECT_EQ(ovtest::ReadFileBytes(dir.File("b")), "A");
    FileSpec b = FileAt(dir.File("b"));
    // A new name must stay in the same folder. One that leads out through ".." is refused even in
    // the replacing mode, and the file keeps its old name.
    EXPECT_FALSE(functions.Rename(b, u"../escaped", 1));
    EXPECT_TRUE(ItemAt(dir.File("b")));
}

TEST(FileSpecFunctionsTest, RenameOverFolderKeepsTarget) {
    // A replacing move that cannot happen leaves the old target in place.
    ovtest::ScratchDir dir;
    WriteText(dir.File("a"), "A");
    ASSERT_EQ(::mkdir(dir.File("b").c_str(), 0755), 0);
    WriteText(dir.File("b/inside"), "kept");
    FileSpecFunctions functions;
    FileSpec a = FileAt(dir.File("a"));
    // A file can't take the place of a folder, so this fails even in mode 1. Removing the target
    // before the move would have lost its content by the time the failure showed.
    EXPECT_FALSE(functions.Rename(a, u"b", 1));
    EXPECT_NE(functions.GetLastError(), 0);
    EXPECT_EQ(ovtest::ReadFileBytes(dir.File("b/inside")), "kept");
    EXPECT_EQ(ovtest::ReadFileBytes(dir.File("a")), "A");
}

TEST(FileSpecFunctionsTest, RenameFolder) {
    ovtest::ScratchDir dir;
    ASSERT_EQ(::mkdir(dir.File("one").c_str(), 0755), 0);
    ASSERT_EQ(::mkdir(dir.File("two").c_str(), 0755), 0);
    FileSpecFunctions functions;
    FileSpec one = FileAt(dir.File("one"));
    EXPECT_FALSE(functions.RenameFolder(one, u"two", 0));
    // Mode 1 doesn't help for folders: an existing one is not replaced, although both are empty
    // here. The spec must still be usable after the two failures, as the next call needs it.
    EXPECT_FALSE(functions.RenameFolder(one, u"two", 1));
    // The new name is given as UTF-8 text this time. After success the spec is cleared instead of
    // following the folder to its new name.
    EXPECT_TRUE(functions.RenameFolder(one, std::string("three"), 0));
    EXPECT_FALSE(one.IsSet());
    EXPECT_TRUE(ItemAt(dir.File("three")));
    EXPECT_FALSE(ItemAt(dir.File("one")));
}

TEST(FileSpecFunctionsTest, CopyOntoFolderAndOntoItself) {
    ovtest::ScratchDir dir;
    WriteText(dir.File("doc.pdf"), "%PDF");
    ASSERT_EQ(::mkdir(dir.File("out").c_str(), 0755), 0);
    FileSpecFunctions functions;
    FileSpec file = FileAt(dir.File("doc.pdf"));
    // A target that is a folder means a copy inside it under the source's own name, so
    // "out/doc.pdf" appears. The same call a second time finds that file and fails in mode 0.
    EXPECT_TRUE(functions.Copy(file, FileAt(dir.File("out")), 0));
    EXPECT_EQ(ovtest::ReadFileBytes(dir.File("out/doc.pdf")), "%PDF");
    EXPECT_FALSE(functions.Copy(file, FileAt(dir.File("out")), 0));
    // Copying a file onto itself is refused even in the replacing mode. Opening it as the target
    // would empty it before a byte had been read.
    EXPECT_FALSE(functions.Copy(file, FileAt(dir.File("doc.pdf")), 1));
    WriteText(dir.File("other"), "old");
    EXPECT_TRUE(functions.Copy(file, FileAt(dir.File("other")), 1));
    EXPECT_EQ(ovtest::ReadFileBytes(dir.File("other")), "%PDF");
}

TEST(FileSpecFunctionsTest, TimesSizesAndPermissions) {
    ovtest::ScratchDir dir;
    WriteText(dir.File("f"), "12345");
    FileSpecFunctions functions;
    FileSpec file = FileAt(dir.File("f"));
    EXPECT_EQ(functions.GetFileSize(file), 5);
    EXPECT_GT(functions.GetModificationTime(file), 0);
    ASSERT_EQ(::chmod(dir.File("f").c_str(), 0444), 0);
    // Only the owner's write bit is added: 0444 becomes 0644, while group and others still can't
    // write.
    EXPECT_TRUE(functions.ClearReadOnly(file));
    EXPECT_EQ(functions.GetPermissions(file) & 0777, 0644u);
    // The 1 is applied to the owner's digit, so 0644 becomes 0744. Bits that are set already stay,
    // and the other two digits don't change.
    EXPECT_TRUE(functions.AddPermissions(file, 1));
    EXPECT_EQ(functions.GetPermissions(file) & 0777, 0744u);

    FileSpec missing = FileAt(dir.File("missing"));
    EXPECT_EQ(functions.GetModificationTime(missing), -1);
    // For a missing file all fields of the time are zero. The day of the month is among them,
    // which no real date has, as tm_mday starts at 1.
    const std::tm local = functions.GetModificationTimeLocal(missing);
    EXPECT_EQ(local.tm_year, 0);
    EXPECT_EQ(local.tm_mon, 0);
    EXPECT_EQ(local.tm_mday, 0);
    EXPECT_EQ(local.tm_hour, 0);
    EXPECT_EQ(local.tm_min, 0);
    EXPECT_EQ(local.tm_sec, 0);
    EXPECT_EQ(local.tm_wday, 0);
    EXPECT_EQ(local.tm_yday, 0);
    EXPECT_EQ(local.tm_isdst, 0);
    // Size and permissions of a missing file are 0, so a size of 0 alone doesn't tell an empty
    // file from one that isn't there.
    EXPECT_EQ(functions.GetFileSize(missing), 0);
    EXPECT_EQ(functions.GetPermissions(missing), 0u);
}

TEST(FileSpecFunctionsTest, DeleteToTrash) {
    ovtest::ScratchDir dir;
    // Both variables have to be set before the delete, as they decide where the trash lies. They
    // keep the test out of the real home folder.
    ovtest::ScopedEnv home("HOME", dir.File("home"));
    ovtest::ScopedEnv data("XDG_DATA_HOME", dir.File("data"));
    WriteText(dir.File("gone.txt"), "bye");
    FileSpecFunctions functions;
    FileSpec file = FileAt(dir.File("gone.txt"));
    ASSERT_TRUE(functions.Delete(file, true));
    EXPECT_FALSE(ItemAt(dir.File("gone.txt")));
    // The test never creates the trash folders, so the delete has to. XDG_DATA_HOME goes before
    // HOME, and the file is moved with its content next to a ".trashinfo" entry that records it.
    EXPECT_EQ(ovtest::ReadFileBytes(dir.File("data/Trash/files/gone.txt")), "bye");
    EXPECT_TRUE(ItemAt(dir.File("data/Trash/info/gone.txt.trashinfo")));
}

TEST(FileSpecFunctionsTest, RefusedDeleteNeverChangesWhatALinkLeadsTo) {
    // The superuser may remove entries from a folder without write permission, so the refusal this
    // test needs would not come.
    if (::geteuid() == 0) GTEST_SKIP() << "a folder without write permission binds no superuser";
    ovtest::ScratchDir outside;
    WriteText(outside.File("target"), "keep");
    ASSERT_EQ(::chmod(outside.File("target").c_str(), 0444), 0);
    ovtest::ScratchDir dir;
    const std::string locked = dir.File("locked");
    ASSERT_EQ(::mkdir(locked.c_str(), 0755), 0);
    ASSERT_EQ(::symlink(outside.File("target").c_str(), (locked + "/link").c_str()), 0);
    WriteText(locked + "/plain", "x");
    ASSERT_EQ(::chmod((locked + "/plain").c_str(), 0444), 0);
    // Removing an entry needs write permission on its folder, not on the file. Taking it away
    // last, after link and file are in place, makes both deletes fail whatever the mode of the
    // items.
    ASSERT_EQ(::chmod(locked.c_str(), 0555), 0);
    FileSpecFunctions functions;
    FileSpec link = FileAt(locked + "/link");
    EXPECT_FALSE(functions.Delete(link, false));
    EXPECT_EQ(functions.GetLastError(), 5);
    FileSpec plain = FileAt(locked + "/plain");
    EXPECT_FALSE(functions.Delete(plain, false));
    ::chmod(locked.c_str(), 0755);
    // The folder has its permission back by now, so it can be cleaned up. The target still has
    // mode 0444: a retry that made the item writable must not have gone through the link.
    struct stat item;
    ASSERT_EQ(::stat(outside.File("target").c_str(), &item), 0);
    EXPECT_EQ(item.st_mode & 0777, 0444u);
    EXPECT_TRUE(ItemAt(locked + "/link"));
}

TEST(FileSpecFunctionsTest, DeleteFolderToTrashMovesLinksNotTargets) {
    ovtest::ScratchDir outside;
    WriteText(outside.File("precious"), "data");
    ovtest::ScratchDir dir;
    ovtest::ScopedEnv home("HOME", dir.File("home"));
    ovtest::ScopedEnv data("XDG_DATA_HOME", dir.File("data"));
    const std::string doomed = dir.File("doomed");
    ASSERT_EQ(::mkdir(doomed.c_str(), 0755), 0);
    WriteText(doomed + "/file", "x");
    ASSERT_EQ(::symlink(outside.Path().c_str(), (doomed + "/away").c_str()), 0);
    FileSpecFunctions functions;
    FileSpec folder = FileAt(doomed);
    // The items of the folder go into the trash one by one and the folder itself is removed, so
    // the file is found at "files/file" and not below "files/doomed".
    EXPECT_TRUE(functions.DeleteFolder(folder, true, false));
    EXPECT_FALSE(ItemAt(doomed));
    EXPECT_EQ(ovtest::ReadFileBytes(dir.File("data/Trash/files/file")), "x");
    struct stat item;
    // lstat looks at the moved item without following it. It must still be a link, because a copy
    // of what it leads to would have taken the outside folder's content along.
    ASSERT_EQ(::lstat(dir.File("data/Trash/files/away").c_str(), &item), 0);
    EXPECT_TRUE(S_ISLNK(item.st_mode));
    EXPECT_EQ(ovtest::ReadFileBytes(outside.File("precious")), "data");
}

TEST(FileSpecFunctionsTest, AliasesAreSymbolicLinksResolvedThroughTheirChain) {
    ovtest::ScratchDir dir;
    WriteText(dir.File("target.pdf"), "%PDF-1.4");
    ASSERT_EQ(::mkdir(dir.File("folder").c_str(), 0755), 0);
    // The text of this link is a bare name, which counts from the folder of the link and not from
    // the working directory. "chained" leads to it, so resolving takes two steps, the second of
    // them relative.
    ASSERT_EQ(::symlink("target.pdf", dir.File("relative").c_str()), 0);
    ASSERT_EQ(::symlink(dir.File("relative").c_str(), dir.File("chained").c_str()), 0);
    ASSERT_EQ(::symlink("folder", dir.File("folder link").c_str()), 0);
    ASSERT_EQ(::symlink("gone.pdf", dir.File("broken").c_str()), 0);
    // The two links lead to each other, so following them has no end. Resolving must give up and
    // answer false.
    ASSERT_EQ(::symlink("loop b", dir.File("loop a").c_str()), 0);
    ASSERT_EQ(::symlink("loop a", dir.File("loop b").c_str()), 0);

    struct Case {
        const char* name;
        bool alias;
        bool resolves;
        std::string leadsTo;  // empty: the file spec stays as it is
    };
    // A plain file is no alias but resolves successfully, as there is nothing to follow. A broken
    // link and a loop are aliases that don't resolve, and for all three the spec must stay equal
    // to the copy taken before the call.
    const Case cases[] = {
        {"target.pdf", false, true, ""},
        {"relative", true, true, dir.File("target.pdf")},
        {"chained", true, true, dir.File("target.pdf")},
        {"folder link", true, true, dir.File("folder")},
        {"broken", true, false, ""},
        {"loop a", true, false, ""},
    };
    FileSpecFunctions functions;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FileSpec file = FileAt(dir.File(c.name));
        const FileSpec before = file;
        EXPECT_EQ(functions.IsAlias(file), c.alias);
        EXPECT_EQ(file.IsAlias(), c.alias);
        EXPECT_EQ(functions.ResolveAlias(file), c.resolves);
        if (c.leadsTo.empty()) {
            EXPECT_EQ(file, before);
        } else {
            // The full path of a folder may end in a slash, which the expected text doesn't have.
            // The ends are trimmed down to at least one character, so a bare "/" would be kept.
            std::string path = file.GetFullPathUtf8();
            while (path.size() > 1 && path.back() == '/') path.pop_back();
            EXPECT_EQ(path, c.leadsTo);
            EXPECT_FALSE(file.IsAlias());
        }
    }
    // A link to a folder seen as a folder spec is still an alias.
    FileSpec folderLink = FileAt(dir.File("folder link"));
    // IsFolder looks through the link while IsAlias looks at the link itself, so both are true for
    // the same spec. Code that tests for a folder first has to ask for the alias too.
    ASSERT_TRUE(folderLink.IsFolder());
    EXPECT_TRUE(folderLink.IsAlias());
    FileSpec unset;
    EXPECT_FALSE(functions.IsAlias(unset));
    EXPECT_FALSE(functions.ResolveAlias(unset));
}
