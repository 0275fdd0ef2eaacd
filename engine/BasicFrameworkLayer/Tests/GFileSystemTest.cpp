/*
 * Checks the engine's file system calls against a real scratch folder. Each test starts from the
 * same five entries, acts through GFileSystem with engine paths, and then looks at the disk with
 * std::filesystem, stat or plain reads, so a wrong answer from the engine cannot confirm itself.
 * Failures come in two kinds: errno values gathered by SystemCode and the engine's own numbers
 * gathered by EngineID. Many tests are sequences in which later lines depend on what earlier ones
 * left on disk, so the order of statements matters. Tests that depend on what the machine offers
 * skip themselves when it is not there.
 */
#include "GFileSystem.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "GFileBase.h"
#include "GFileType.h"
#include "GPathName.h"
#include "GUTF8Encoding.h"
#include "FileTestSupport.h"
#include "OvTestSupport.h"
#include "PWin32FileImp.h"
#include "PWin32SystemException.h"
#include "StringTestSupport.h"

namespace {

using strtest::PathOf;
using strtest::TextOf;
using strtest::U8;

using filetest::EngineID;
using filetest::Exists;
using filetest::IsRoot;
using filetest::ModeOf;
using filetest::ReadText;
using filetest::SystemCode;
using filetest::WriteText;

namespace fs = std::filesystem;
using ovtest::ScopedEnv;

// A scratch folder with a file, a folder and shortcuts to both.
class GFileSystemTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture and runs this before each test, so tests may delete or
    // rename these entries freely. Exactly five entries are made here;
    // ReplaceWithFileCopiesAcrossFileSystems counts on that number, so a sixth entry would have to
    // be reflected there.
    void SetUp() override {
        WriteText(fDir.File("file.txt"), "contents");
        fs::create_directory(fDir.File("folder"));
        fs::create_symlink(fDir.File("file.txt"), fDir.File("tofile.lnk"));
        fs::create_symlink(fDir.File("folder"), fDir.File("tofolder.lnk"));
        // The target "gone" is not created. Making a symbolic link does not check its target, so
        // this gives a dangling shortcut.
        fs::create_symlink(fDir.File("gone"), fDir.File("broken.lnk"));
    }
    // P and F name the same item: P as an engine path for the calls under test, F as a plain
    // string for the independent checks.
    GPathName P(const std::string& name) const { return PathOf(fDir.File(name)); }
    std::string F(const std::string& name) const { return fDir.File(name); }

    ovtest::ScratchDir fDir;
};

TEST_F(GFileSystemTest, OnlyAbsolutePathsAreAccepted) {
    // Empty, relative, drive-letter, network and bare volume paths are all refused. Throwing calls
    // report 40068, while the NoThrow variants turn the same refusal into false.
    for (const char* text : {"", "a/b", "C:/x", "//srv/share/x", "Disk:"}) {
        SCOPED_TRACE(text);
        const GPathName path(text);
        EXPECT_EQ(EngineID([&] { GFileSystem::FileExists(path); }), 40068);
        EXPECT_EQ(EngineID([&] { GFileSystem::CreateFolder(path); }), 40068);
        EXPECT_FALSE(GFileSystem::FileExistsNoThrow(path));
        EXPECT_FALSE(GFileSystem::FolderExistsNoThrow(path));
    }
    // The root has no leaf name but is still absolute, so it must not end in 40068.
    EXPECT_EQ(EngineID([&] { GFileSystem::CheckPath(GPathName("/")); }), -1);
}

TEST_F(GFileSystemTest, ExistenceLooksThroughShortcuts) {
    struct Case {
        const char* name;
        bool file;
        bool folder;
        bool shortcut;
    };
    // Columns are file, folder, shortcut. A shortcut reports the kind of its target as well as
    // being a shortcut. The dangling one counts as a file, which is what lets DeleteFile remove it
    // later. A path below a plain file is simply absent, not an error.
    const Case cases[] = {
        {"file.txt", true, false, false},     {"folder", false, true, false},
        {"missing", false, false, false},     {"tofile.lnk", true, false, true},
        {"tofolder.lnk", false, true, true},  {"broken.lnk", true, false, true},
        {"file.txt/below", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(GFileSystem::FileExists(P(c.name)), c.file);
        EXPECT_EQ(GFileSystem::FolderExists(P(c.name)), c.folder);
        EXPECT_EQ(GFileSystem::IsShortcut(P(c.name)), c.shortcut);
    }
    // A link without the shortcut extension is followed, but is no shortcut.
    fs::create_symlink(F("folder"), F("plainlink"));
    EXPECT_TRUE(GFileSystem::FolderExists(P("plainlink")));
    // Being a shortcut takes both the link and the ".lnk" extension; following a link needs just
    // the link.
    EXPECT_FALSE(GFileSystem::IsShortcut(P("plainlink")));
}

TEST_F(GFileSystemTest, ShortcutsResolveAgainstTheirFolder) {
    // The link text is the bare word "folder". It has to be joined to the folder holding the link,
    // not to the current folder of the process, or the result would depend on where the test runs.
    fs::create_symlink("folder", F("relative.lnk"));
    GPathName target;
    GFileSystem::ResolveShortcut(P("relative.lnk"), target);
    EXPECT_EQ(target, P("folder"));
    EXPECT_EQ(GFileSystem::ResolveIfShortcut(P("tofile.lnk")), P("file.txt"));
    EXPECT_EQ(GFileSystem::ResolveIfShortcut(P("file.txt")), P("file.txt"));
    // ResolveShortcut insists on a shortcut and fails with EINVAL otherwise, while
    // ResolveIfShortcut hands an ordinary path back unchanged.
    EXPECT_EQ(SystemCode([&] { GFileSystem::ResolveShortcut(P("file.txt"), target); }), EINVAL);
}

TEST_F(GFileSystemTest, CreateFolderAndEmptyFile) {
    // The result says whether something was made: true when a, b and c are created together, false
    // on the second call. An existing folder, the root included, is no error.
    EXPECT_TRUE(GFileSystem::CreateFolder(P("a/b/c")));
    EXPECT_TRUE(fs::is_directory(F("a/b/c")));
    EXPECT_FALSE(GFileSystem::CreateFolder(P("a/b/c")));
    EXPECT_FALSE(GFileSystem::CreateFolder(P("/")));
    // A file standing where a parent folder is needed cannot be passed over as "already there", so
    // this throws instead of returning false.
    EXPECT_EQ(SystemCode([&] { GFileSystem::CreateFolder(P("file.txt/sub")); }), ENOTDIR);

    EXPECT_TRUE(GFileSystem::CreateEmptyFile(P("x/y/empty")));
    EXPECT_EQ(fs::file_size(F("x/y/empty")), 0u);
    EXPECT_FALSE(GFileSystem::CreateEmptyFile(P("x/y/empty")));
    // The name being taken is enough for false, even when a folder holds it.
    EXPECT_FALSE(GFileSystem::CreateEmptyFile(P("folder")));

    const GFileType& pdf = *GFileType::FindByKind(kFileTypePDF);
    // The last argument decides whether the type's extension replaces the one given: true turns
    // doc.txt into doc.pdf, false keeps doc.txt. The second call succeeds because doc.txt itself
    // has not been made yet.
    EXPECT_TRUE(GFileSystem::CreateFileOfType(P("doc.txt"), pdf, true));
    EXPECT_TRUE(Exists(F("doc.pdf")));
    EXPECT_TRUE(GFileSystem::CreateFileOfType(P("doc.txt"), pdf, false));
    EXPECT_TRUE(Exists(F("doc.txt")));
}

TEST_F(GFileSystemTest, DeleteFileRemovesFilesAndShortcutsOnly) {
    EXPECT_FALSE(GFileSystem::DeleteFile(P("missing")));
    // Folders and shortcuts to folders are left to RemoveItem; here they give false and stay in
    // place.
    EXPECT_FALSE(GFileSystem::DeleteFile(P("folder")));
    EXPECT_FALSE(GFileSystem::DeleteFile(P("tofolder.lnk")));
    EXPECT_TRUE(Exists(F("tofolder.lnk")));
    // The link itself is deleted, without being resolved first.
    EXPECT_TRUE(GFileSystem::DeleteFile(P("tofile.lnk")));
    EXPECT_FALSE(Exists(F("tofile.lnk")));
    EXPECT_TRUE(Exists(F("file.txt")));  // the target stays
    EXPECT_TRUE(GFileSystem::DeleteFile(P("broken.lnk")));

    ::chmod(F("file.txt").c_str(), 0444);
    // Read-only mode on the file does not prevent deletion. On POSIX systems, unlinking needs
    // write permission on the containing folder, not on the file.
    EXPECT_TRUE(GFileSystem::DeleteFile(P("file.txt")));
    EXPECT_FALSE(Exists(F("file.txt")));
    EXPECT_FALSE(GFileSystem::DeleteNoThrow(P("file.txt")));
    // A relative path, which throws 40068 elsewhere, becomes false here.
    EXPECT_FALSE(GFileSystem::DeleteNoThrow(GPathName("relative")));
}

// Makes a folder refuse deletions inside it: by its permissions for a
// normal user, by the append-only flag for the administrator.
class UndeletableFolder {
public:
    // Two methods are needed because root is not held back by permission bits. Any step that fails
    // leaves fActive false, so the caller must ask IsActive before relying on the refusal.
    explicit UndeletableFolder(const std::string& path) : fPath(path) {
        if (!IsRoot()) {
            // Without the write bit on the folder, a normal user can neither add nor unlink
            // entries in it.
            fActive = ::chmod(path.c_str(), 0555) == 0;
            return;
        }
        const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY);
        if (fd < 0) return;
        int flags = 0;
        // The flags are read first and written back with one bit added, so other flags on the
        // folder survive. Setting append-only needs support from the file system and the matching
        // privilege; without either, the ioctl fails and the object stays inactive.
        if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
            flags |= FS_APPEND_FL;
            fActive = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        ::close(fd);
    }
    // Undoes the lock. As a local object in a test it is destroyed before the fixture's fDir, so
    // the folder accepts deletions again by the time the scratch folder goes away.
    ~UndeletableFolder() {
        if (!fActive) return;
        if (!IsRoot()) {
            ::chmod(fPath.c_str(), 0755);
            return;
        }
        const int fd = ::open(fPath.c_str(), O_RDONLY | O_DIRECTORY);
        int flags = 0;
        if (fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
            // Clears just the bit that the constructor added; FS_IOC_SETFLAGS replaces the whole
            // set, so it needs the freshly read value.
            flags &= ~FS_APPEND_FL;
            ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
        }
        if (fd >= 0) ::close(fd);
    }
    bool IsActive() const { return fActive; }

private:
    std::string fPath;
    bool fActive = false;
};

TEST_F(GFileSystemTest, FailedDeletionKeepsTheFileReadOnly) {
    fs::create_directory(F("locked"));
    WriteText(F("locked/f"), "x");
    ::chmod(F("locked/f").c_str(), 0444);
    // The file has to exist before this point: once the folder is locked, a normal user could not
    // create it.
    UndeletableFolder locked(F("locked"));
    if (!locked.IsActive()) GTEST_SKIP() << "cannot make a folder refuse deletions here";
    const int32_t code = SystemCode([&] { GFileSystem::DeleteFile(P("locked/f")); });
    // The code depends on the method used: EACCES from missing write permission, EPERM from the
    // append-only flag.
    EXPECT_TRUE(code == EACCES || code == EPERM) << code;
    // If deletion lifts the read-only state beforehand, a failure has to put it back. 0444 here
    // means the failed attempt left no trace.
    EXPECT_EQ(ModeOf(F("locked/f")), 0444u);
    EXPECT_TRUE(Exists(F("locked/f")));
}

TEST_F(GFileSystemTest, RemoveItemRemovesEmptyFoldersAndShortcutsToFolders) {
    // The counterpart of DeleteFile: files and shortcuts to files give false, and a shortcut to a
    // folder is removed while its target stays.
    EXPECT_FALSE(GFileSystem::RemoveItem(P("file.txt")));
    EXPECT_FALSE(GFileSystem::RemoveItem(P("tofile.lnk")));
    EXPECT_TRUE(GFileSystem::RemoveItem(P("tofolder.lnk")));
    EXPECT_FALSE(Exists(F("tofolder.lnk")));
    EXPECT_TRUE(fs::is_directory(F("folder")));
    WriteText(F("folder/inside"), "x");
    // Contents are not deleted along with the folder; a folder with an entry in it throws
    // ENOTEMPTY rather than returning false.
    EXPECT_EQ(SystemCode([&] { GFileSystem::RemoveItem(P("folder")); }), ENOTEMPTY);
    fs::remove(F("folder/inside"));
    ::chmod(F("folder").c_str(), 0555);
    // Mode 0555 on the folder itself does not matter, because removing an empty folder needs write
    // permission on its parent.
    EXPECT_TRUE(GFileSystem::RemoveItem(P("folder")));
    EXPECT_FALSE(Exists(F("folder")));
    EXPECT_FALSE(GFileSystem::RemoveItem(P("folder")));
}

TEST_F(GFileSystemTest, MoveFileKeepsReadOnlyAndCreationDate) {
    ::chmod(F("file.txt").c_str(), 0444);
    // Read before the move, since the old path has nothing to ask afterwards.
    GDate created;
    GFileSystem::GetCreationDate(P("file.txt"), created);
    GPathName moved;
    GFileSystem::MoveFile(P("file.txt"), P("new/place"), false, moved);
    // The second argument is the folder to move into. It is created with its parents when absent,
    // and the out path receives folder plus leaf name.
    EXPECT_EQ(moved, P("new/place/file.txt"));
    EXPECT_FALSE(Exists(F("file.txt")));
    EXPECT_EQ(ReadText(F("new/place/file.txt")), "contents");
    EXPECT_EQ(GFileSystem::GetLockState(moved), GFileSystem::kLocked);
    GDate after;
    GFileSystem::GetCreationDate(moved, after);
    EXPECT_EQ(after, created);
    // The source has already moved away, so the same call now fails on it.
    EXPECT_EQ(SystemCode([&] { GFileSystem::MoveFile(P("file.txt"), P("new"), false); }), ENOENT);
}

TEST_F(GFileSystemTest, MoveFileOntoAnExistingFile) {
    fs::create_directory(F("target"));
    WriteText(F("target/file.txt"), "old");
    ::chmod(F("target/file.txt").c_str(), 0444);
    // Without replace the old file stays, read-only as before.
    EXPECT_EQ(SystemCode([&] { GFileSystem::MoveFile(P("file.txt"), P("target"), false); }), EEXIST);
    EXPECT_EQ(ReadText(F("target/file.txt")), "old");
    EXPECT_EQ(ModeOf(F("target/file.txt")), 0444u);
    // With replace the moved file takes the place, and its read-only state.
    GFileSystem::MoveFile(P("file.txt"), P("target"), true);
    EXPECT_EQ(ReadText(F("target/file.txt")), "contents");
    // file.txt was not read-only before the move. Contents come from the moved file but the lock
    // comes from the one it replaced, unlike CopyFile and ReplaceWithFile, which carry over the
    // source's mode.
    EXPECT_EQ(GFileSystem::GetLockState(P("target/file.txt")), GFileSystem::kLocked);
    // Into a shortcut to a folder: into the folder.
    GPathName moved;
    // The file is locked at this point, which does not stop it from being moved again.
    GFileSystem::MoveFile(P("target/file.txt"), P("tofolder.lnk"), false, moved);
    EXPECT_EQ(moved, P("folder/file.txt"));
    EXPECT_TRUE(Exists(F("folder/file.txt")));
}

TEST_F(GFileSystemTest, MoveFolder) {
    WriteText(F("folder/a"), "a");
    GPathName moved;
    // The out path comes before the replace flag here, the reverse of MoveFile.
    GFileSystem::MoveFolder(P("folder"), P("dest"), moved, false);
    EXPECT_EQ(moved, P("dest/folder"));
    EXPECT_EQ(ReadText(F("dest/folder/a")), "a");

    fs::create_directory(F("other"));
    WriteText(F("other/b"), "b");
    fs::create_directory(F("dest2"));
    fs::create_directory(F("dest2/other"));
    WriteText(F("dest2/other/old"), "old");
    // A folder in the way is reported by the engine's own number, whereas MoveFile gives EEXIST
    // for a file.
    EXPECT_EQ(EngineID([&] { GFileSystem::MoveFolder(P("other"), P("dest2"), moved, false); }), 40015);
    GFileSystem::MoveFolder(P("other"), P("dest2"), moved, true);
    // Replacing is not merging: the earlier contents of the target folder are gone, and just the
    // moved folder's entries remain.
    EXPECT_FALSE(Exists(F("dest2/other/old")));
    EXPECT_EQ(ReadText(F("dest2/other/b")), "b");

    EXPECT_EQ(SystemCode([&] { GFileSystem::MoveFolder(P("missing"), P("dest"), moved, false); }), ENOENT);
}

TEST_F(GFileSystemTest, MoveFolderNeverDeletesItself) {
    WriteText(F("folder/a"), "a");
    GPathName moved;
    // Onto itself: nothing happens.
    GFileSystem::MoveFolder(P("folder"), PathOf(fDir.Path()), moved, true);
    // Moving into its present parent makes target and source the same path. With replace set,
    // clearing the target first would delete the very folder to be moved.
    EXPECT_EQ(moved, P("folder"));
    EXPECT_EQ(ReadText(F("folder/a")), "a");
    // Into itself, where an item of the same name is in the way: refused
    // before anything is deleted.
    fs::create_directories(F("folder/sub/folder"));
    // This file is the witness: folder/sub/folder is the would-be target and replace is true, so
    // deleting the target before checking for nesting would lose it.
    WriteText(F("folder/sub/folder/keep"), "k");
    EXPECT_EQ(SystemCode([&] { GFileSystem::MoveFolder(P("folder"), P("folder/sub"), moved, true); }), EINVAL);
    EXPECT_EQ(moved, P("folder"));
    EXPECT_EQ(ReadText(F("folder/sub/folder/keep")), "k");
}

TEST_F(GFileSystemTest, RenameFileAndFolder) {
    GPathName path = P("file.txt");
    // The new name is a leaf, and the path argument is both input and output: on success it holds
    // the new location.
    GFileSystem::RenameFile(path, U8("renamed.txt"), nullptr, false);
    EXPECT_EQ(path, P("renamed.txt"));
    EXPECT_EQ(ReadText(F("renamed.txt")), "contents");

    const GFileType& pdf = *GFileType::FindByKind(kFileTypePDF);
    GFileSystem::RenameFile(path, U8("typed.txt"), &pdf, true);
    // With the type given and the flag set, "typed.txt" ends as typed.pdf.
    EXPECT_EQ(path, P("typed.pdf"));

    WriteText(F("taken"), "t");
    EXPECT_EQ(SystemCode([&] { GFileSystem::RenameFile(path, U8("taken"), nullptr, false); }), EEXIST);
    // After a failure the path still names the file where it really is, so the caller can go on
    // using it.
    EXPECT_EQ(path, P("typed.pdf"));
    GPathName missing = P("missing");
    EXPECT_EQ(SystemCode([&] { GFileSystem::RenameFile(missing, U8("x"), nullptr, false); }), ENOENT);
    // A drive path is not a leaf name. The engine refuses it with its own number, so a rename
    // cannot turn into a move.
    EXPECT_EQ(EngineID([&] { GFileSystem::RenameFile(path, U8("C:/x"), nullptr, false); }), 40066);

    // Shortcuts keep their extension.
    GPathName shortcut = P("tofile.lnk");
    GFileSystem::RenameFile(shortcut, U8("report"), nullptr, false);
    EXPECT_EQ(shortcut, P("report.lnk"));
    // An extension that is already there is not added twice: "other.lnk" stays as it is, while
    // "report" became report.lnk.
    GFileSystem::RenameFile(shortcut, U8("other.lnk"), nullptr, false);
    EXPECT_EQ(shortcut, P("other.lnk"));
    EXPECT_TRUE(GFileSystem::IsShortcut(shortcut));

    GPathName folder = P("folder");
    GFileSystem::RenameFolder(folder, U8("renamedfolder"));
    EXPECT_EQ(folder, P("renamedfolder"));
    EXPECT_TRUE(fs::is_directory(F("renamedfolder")));
    GPathName gone = P("folder");
    EXPECT_EQ(SystemCode([&] { GFileSystem::RenameFolder(gone, U8("x")); }), ENOENT);
}

TEST_F(GFileSystemTest, CopyFileCopiesContentsModeAndTime) {
    ::chmod(F("file.txt").c_str(), 0640);
    // The arguments run day, month, year, hour, minute, second, then whether they are UTC. A
    // moment far in the past is used so that a copy stamped with the current time cannot match by
    // chance.
    GFileSystem::SetModificationDate(P("file.txt"), GDate(9, 9, 2001, 1, 46, 40, true));
    // The third argument allows replacing an existing target, the fourth resolves a shortcut at
    // the source. The folder "copies" is made on the way.
    GFileSystem::CopyFile(P("file.txt"), P("copies/copy.txt"), false, false);
    EXPECT_EQ(ReadText(F("copies/copy.txt")), "contents");
    EXPECT_EQ(ModeOf(F("copies/copy.txt")), 0640u);
    GDate modified;
    GFileSystem::GetModificationDate(P("copies/copy.txt"), modified);
    EXPECT_EQ(modified, GDate(9, 9, 2001, 1, 46, 40, true));

    // Without replace an existing target stays as it was.
    WriteText(F("copies/copy.txt"), "different");
    EXPECT_EQ(SystemCode([&] { GFileSystem::CopyFile(P("file.txt"), P("copies/copy.txt"), false, false); }), EEXIST);
    EXPECT_EQ(ReadText(F("copies/copy.txt")), "different");
    GFileSystem::CopyFile(P("file.txt"), P("copies/copy.txt"), true, false);
    EXPECT_EQ(ReadText(F("copies/copy.txt")), "contents");
    // Onto itself.
    GFileSystem::CopyFile(P("file.txt"), P("file.txt"), true, false);
    // A copy that opened its target for truncation before reading the source would leave this file
    // empty.
    EXPECT_EQ(ReadText(F("file.txt")), "contents");
    // No stray temporary files are left beside the target.
    EXPECT_EQ(std::distance(fs::directory_iterator(F("copies")), fs::directory_iterator()), 1);

    EXPECT_EQ(SystemCode([&] { GFileSystem::CopyFile(P("missing"), P("c"), false, false); }), ENOENT);
}

TEST_F(GFileSystemTest, ReplaceWithFileMovesTheFileInPlace) {
    WriteText(F("new.txt"), "new contents");
    ::chmod(F("new.txt").c_str(), 0600);
    GFileSystem::SetModificationDate(P("new.txt"), GDate(9, 9, 2001, 1, 46, 40, true));
    WriteText(F("old.txt"), "old");
    // Source first, target second. The source is used up and the target takes its contents, mode
    // and time.
    GFileSystem::ReplaceWithFile(P("new.txt"), P("old.txt"));
    EXPECT_EQ(ReadText(F("old.txt")), "new contents");
    EXPECT_FALSE(Exists(F("new.txt")));
    // What a copy would give: the source's mode and time.
    EXPECT_EQ(ModeOf(F("old.txt")), 0600u);
    GDate modified;
    GFileSystem::GetModificationDate(P("old.txt"), modified);
    EXPECT_EQ(modified, GDate(9, 9, 2001, 1, 46, 40, true));

    // A shortcut at the target is resolved: the file it names is replaced.
    WriteText(F("new.txt"), "through the shortcut");
    GFileSystem::ReplaceWithFile(P("new.txt"), P("tofile.lnk"));
    // The link must survive. Renaming straight over tofile.lnk would have replaced the link and
    // left file.txt with its old contents.
    EXPECT_TRUE(GFileSystem::IsShortcut(P("tofile.lnk")));
    EXPECT_EQ(ReadText(F("file.txt")), "through the shortcut");
    // A missing folder of the target is made.
    WriteText(F("new.txt"), "made");
    GFileSystem::ReplaceWithFile(P("new.txt"), P("made/here.txt"));
    EXPECT_EQ(ReadText(F("made/here.txt")), "made");
    // The one entry is here.txt; a second would be a leftover from an intermediate step.
    EXPECT_EQ(std::distance(fs::directory_iterator(F("made")), fs::directory_iterator()), 1);

    // A missing source leaves the target as it was.
    EXPECT_EQ(SystemCode([&] { GFileSystem::ReplaceWithFile(P("missing"), P("old.txt")); }), ENOENT);
    // The target must not be given up before the source is known to exist.
    EXPECT_EQ(ReadText(F("old.txt")), "new contents");
    // A folder is no file to put in place.
    EXPECT_NE(SystemCode([&] { GFileSystem::ReplaceWithFile(P("folder"), P("old.txt")); }), 0);
    EXPECT_EQ(ReadText(F("old.txt")), "new contents");
}

TEST_F(GFileSystemTest, ReplaceWithFileCopiesAcrossFileSystems) {
    // Memory-backed folders lie on a file system of their own.
    struct stat here {};
    struct stat shm {};
    // Different st_dev values mean different file systems, between which rename fails with EXDEV,
    // so the contents have to be copied. The test skips when both are the same, or when the second
    // cannot be examined or written.
    if (::stat(F("").c_str(), &here) != 0 || ::stat("/dev/shm", &shm) != 0 || here.st_dev == shm.st_dev ||
        ::access("/dev/shm", W_OK) != 0) {
        GTEST_SKIP() << "no second file system to write";
    }
    // The process id keeps two test runs at the same time from using one file in this shared
    // folder.
    const std::string source = "/dev/shm/ov-replace-" + std::to_string(::getpid()) + ".txt";
    WriteText(source, "from elsewhere");
    WriteText(F("old.txt"), "old");
    GFileSystem::ReplaceWithFile(PathOf(source), P("old.txt"));
    EXPECT_EQ(ReadText(F("old.txt")), "from elsewhere");
    // Even when copying was needed, the call behaves like a move and the source is gone.
    EXPECT_FALSE(Exists(source));
    // Tidies up when the check above has failed; otherwise there is nothing to remove and the
    // ignored result does no harm.
    std::remove(source.c_str());
    // Five entries from SetUp plus old.txt make 6. A temporary file left behind by the copy would
    // make it 7.
    EXPECT_EQ(std::distance(fs::directory_iterator(F("")), fs::directory_iterator()), 6);
}

TEST_F(GFileSystemTest, CopyingShortcuts) {
    // As a shortcut: the copy gets the shortcut extension and the same target.
    GFileSystem::CopyFile(P("tofile.lnk"), P("copy"), false, false);
    EXPECT_TRUE(GFileSystem::IsShortcut(P("copy.lnk")));
    EXPECT_EQ(GFileSystem::ResolveIfShortcut(P("copy.lnk")), P("file.txt"));
    // The target is now taken by a shortcut, which gives 40015 instead of the EEXIST that ordinary
    // files give.
    EXPECT_EQ(EngineID([&] { GFileSystem::CopyFile(P("tofile.lnk"), P("copy.lnk"), false, false); }), 40015);
    GFileSystem::CopyFile(P("tofolder.lnk"), P("copy.lnk"), true, false);
    // Replacing acted on the link, not on what it pointed to: copy.lnk led to file.txt and now
    // leads to the folder.
    EXPECT_TRUE(GFileSystem::FolderExists(P("copy.lnk")));
    // Resolved: the target's contents.
    GFileSystem::CopyFile(P("tofile.lnk"), P("resolved.txt"), false, true);
    // With the last argument true, the result is an ordinary file that no longer depends on
    // tofile.lnk.
    EXPECT_FALSE(GFileSystem::IsShortcut(P("resolved.txt")));
    EXPECT_EQ(ReadText(F("resolved.txt")), "contents");
    // Into a folder: a shortcut's copy takes the name without ".lnk".
    GPathName copied;
    GFileSystem::CopyFileIntoFolder(P("tofile.lnk"), P("into"), copied, false);
    EXPECT_EQ(copied, P("into/tofile"));
    EXPECT_EQ(ReadText(F("into/tofile")), "contents");
    GFileSystem::CopyFileIntoFolder(P("file.txt"), P("tofolder.lnk"), copied, false);
    // A shortcut as destination is followed, so the file lands in "folder".
    EXPECT_EQ(copied, P("folder/file.txt"));
    EXPECT_TRUE(Exists(F("folder/file.txt")));
}

TEST_F(GFileSystemTest, CopyFolderCopiesTheTree) {
    fs::create_directories(F("folder/sub/deeper"));
    WriteText(F("folder/a"), "a");
    WriteText(F("folder/sub/deeper/b"), "b");
    ::chmod(F("folder/sub").c_str(), 0750);
    // Set after the tree is filled, because adding an entry to a folder changes its modification
    // time. The copy faces the same order: a subfolder's date has to be applied after its contents
    // are written.
    GFileSystem::SetModificationDate(P("folder/sub"), GDate(10, 1, 2008, 21, 20, 0, true));
    GPathName copied;
    GFileSystem::CopyFolder(P("folder"), P("backup"), copied, false);
    EXPECT_EQ(copied, P("backup/folder"));
    EXPECT_EQ(ReadText(F("backup/folder/a")), "a");
    EXPECT_EQ(ReadText(F("backup/folder/sub/deeper/b")), "b");
    EXPECT_EQ(ModeOf(F("backup/folder/sub")), 0750u);
    GDate modified;
    GFileSystem::GetModificationDate(P("backup/folder/sub"), modified);
    EXPECT_EQ(modified, GDate(10, 1, 2008, 21, 20, 0, true));

    // An existing target folder gives 40065 here, a different number from the 40015 of MoveFolder.
    EXPECT_EQ(EngineID([&] { GFileSystem::CopyFolder(P("folder"), P("backup"), copied, false); }), 40065);
    // Into itself: refused before anything is made.
    EXPECT_EQ(SystemCode([&] { GFileSystem::CopyFolder(P("folder"), P("folder/sub"), copied, false); }), EINVAL);
    // Copying a folder into its own subtree would keep finding its own output, so the check has to
    // come before the first folder is made.
    EXPECT_FALSE(Exists(F("folder/sub/folder")));
    // Onto itself: every file is copied over itself and stays intact.
    GFileSystem::CopyFolder(P("folder"), PathOf(fDir.Path()), copied, true);
    EXPECT_EQ(ReadText(F("folder/sub/deeper/b")), "b");
    WriteText(F("folder/a"), "new");
    GFileSystem::CopyFolder(P("folder"), P("backup"), copied, true);
    // backup/folder/a held "a" from the first copy, so "new" shows that the file really was
    // overwritten.
    EXPECT_EQ(ReadText(F("backup/folder/a")), "new");
}

// Whether a leaf is prefix, then exactly `digits` decimal digits, then suffix.
bool HasCounter(const GPathName& path, const std::string& prefix, size_t digits, const std::string& suffix) {
    const std::string leaf = path.GetLeafName().ToStdString(GUTF8Encoding::Instance());
    // The exact length comes first because it keeps the later comparisons and indexing within the
    // string. For "report_", 3 and ".pdf" the leaf must have 7 + 3 + 4 = 14 characters.
    if (leaf.size() != prefix.size() + digits + suffix.size()) return false;
    if (leaf.compare(0, prefix.size(), prefix) != 0 || leaf.compare(prefix.size() + digits, suffix.size(), suffix) != 0)
        return false;
    // Looks at the counter alone; for "report_" with 3 digits that is positions 7, 8 and 9.
    for (size_t i = prefix.size(); i < prefix.size() + digits; ++i) {
        if (leaf[i] < '0' || leaf[i] > '9') return false;
    }
    return true;
}

TEST_F(GFileSystemTest, UniqueNamesFollowTheTemplate) {
    std::set<std::string> seen;
    // Three X allow 1000 values, so 50 names fit easily while a repeated counter would still show
    // up.
    for (int i = 0; i < 50; ++i) {
        GPathName out;
        GFileSystem::MakeUniqueFileName(P("u/report_XXX.pdf"), out, nullptr, false);
        EXPECT_TRUE(HasCounter(out, "report_", 3, ".pdf")) << TextOf(out);
        // insert reports false in second when the name was already in the set.
        EXPECT_TRUE(seen.insert(TextOf(out)).second) << TextOf(out);
        // The call creates the file as well as naming it, readable and writable by its owner
        // alone. That claims the name, so the next call cannot get it again.
        EXPECT_EQ(ModeOf(TextOf(out)), 0600u);
    }
    GPathName out;
    GFileSystem::MakeUniqueFileName(P("u/plain.pdf"), out, nullptr, false);
    // Without an X in the template, five digits go between the stem and the extension.
    EXPECT_TRUE(HasCounter(out, "plain", 5, ".pdf")) << TextOf(out);
    const GFileType& pdf = *GFileType::FindByKind(kFileTypePDF);
    GFileSystem::MakeUniqueFileName(P("u/plain.txt"), out, &pdf, true);
    EXPECT_TRUE(HasCounter(out, "plain", 5, ".pdf")) << TextOf(out);
    EXPECT_TRUE(Exists(TextOf(out)));

    // Folders: the first run of "X", or the one after "_X"; five at the end without any.
    GFileSystem::MakeUniqueFolderName(P("u/dirXXXq"), out);
    // Three X give three digits, and the text after them is kept: dirXXXq becomes "dir", three
    // digits, "q".
    EXPECT_TRUE(HasCounter(out, "dir", 3, "q")) << TextOf(out);
    EXPECT_TRUE(fs::is_directory(TextOf(out)));
    EXPECT_EQ(ModeOf(TextOf(out)), 0700u);
    GFileSystem::MakeUniqueFolderName(P("u/dirX_XXq"), out);
    // Taking the first run would have replaced the X right after "dir". The run behind the
    // underscore wins, so that X stays as plain text.
    EXPECT_TRUE(HasCounter(out, "dirX_", 2, "q")) << TextOf(out);
    GFileSystem::MakeUniqueFolderName(P("u/name.d"), out);
    // A folder name is not split at the dot, so the digits follow ".d" instead of preceding it.
    EXPECT_TRUE(HasCounter(out, "name.d", 5, "")) << TextOf(out);
}

TEST_F(GFileSystemTest, UniqueNamesRunOutAfterEveryCounterValue) {
    fs::create_directory(F("full"));
    // One X allows ten values, 0 to 9, and this loop takes them all.
    for (int i = 0; i < 10; ++i) WriteText(F("full/n_" + std::to_string(i)), "");
    // Starts out non-empty so that the check below proves the failed call cleared it.
    GPathName out = P("something");
    EXPECT_EQ(EngineID([&] { GFileSystem::MakeUniqueFileName(P("full/n_X"), out, nullptr, false); }), 40063);
    EXPECT_TRUE(out.GetString().IsEmpty());
    // A folder in the way counts as taken too.
    fs::remove(F("full/n_4"));
    fs::create_directory(F("full/n_4"));
    EXPECT_EQ(EngineID([&] { GFileSystem::MakeUniqueFileName(P("full/n_X"), out, nullptr, false); }), 40063);
    fs::remove(F("full/n_7"));
    GFileSystem::MakeUniqueFileName(P("full/n_X"), out, nullptr, false);
    // With 7 as the single free value the result is certain, wherever the search starts: it must
    // go through the whole range before giving up.
    EXPECT_EQ(out, P("full/n_7"));
}

TEST_F(GFileSystemTest, UniqueNamesNeverCollideAcrossThreads) {
    // Two threads with 150 names each draw 300 of the 10000 values that four X allow, from one
    // shared template.
    constexpr int kPerThread = 150;
    std::vector<std::string> names[2];
    std::vector<std::thread> threads;
    for (int t = 0; t < 2; ++t) {
        // t is captured by value because the loop changes it while the threads run. Each thread
        // appends to its own vector, so names needs no lock.
        threads.emplace_back([&, t] {
            for (int i = 0; i < kPerThread; ++i) {
                GPathName out;
                GFileSystem::MakeUniqueFileName(P("shared/t_XXXX.tmp"), out, nullptr, false);
                names[t].push_back(TextOf(out));
            }
        });
    }
    // Both threads must have finished before their vectors are read.
    for (std::thread& thread : threads) thread.join();
    std::set<std::string> all(names[0].begin(), names[0].end());
    all.insert(names[1].begin(), names[1].end());
    // The set drops duplicates, so 300 distinct names remain only if no name was handed out twice.
    // The count of files on disk then confirms that each name was also created.
    EXPECT_EQ(all.size(), 2u * kPerThread);
    EXPECT_EQ(std::distance(fs::directory_iterator(F("shared")), fs::directory_iterator()), 2 * kPerThread);
}

TEST_F(GFileSystemTest, DatesAndTheirMilliseconds) {
    // File times are UTC: the date's UTC fields, whatever the machine's zone.
    GFileSystem::SetModificationDate(P("tofile.lnk"), GDate(13, 2, 2009, 23, 31, 30, true));
    GDate modified;
    // The date was set through the shortcut but is read from the file itself, which shows that the
    // link was followed.
    GFileSystem::GetModificationDate(P("file.txt"), modified);
    EXPECT_EQ(modified, GDate(13, 2, 2009, 23, 31, 30, true));
    struct stat st;
    // Stops the test on failure, since st would hold no meaningful values for the checks that
    // follow.
    ASSERT_EQ(::stat(F("file.txt").c_str(), &st), 0);
    EXPECT_EQ(st.st_mtim.tv_nsec, 777000000);
    // 1234567890 seconds after the epoch is 13 February 2009, 23:31:30 UTC. A date taken as local
    // time would be off by the zone's offset.
    EXPECT_EQ(st.st_mtim.tv_sec, 1234567890);
    GDate created;
    GFileSystem::GetCreationDate(P("folder"), created);
    EXPECT_GT(created.Compare(GDate()), 0);
    // Linux offers no call to set a file's creation time, so this reports ENOTSUP rather than
    // pretending success.
    EXPECT_EQ(SystemCode([&] { GFileSystem::SetCreationDate(P("file.txt"), GDate()); }), ENOTSUP);
    EXPECT_EQ(SystemCode([&] { GFileSystem::GetModificationDate(P("missing"), modified); }), ENOENT);
}

TEST_F(GFileSystemTest, Attributes) {
    EXPECT_FALSE(GFileSystem::HasAttributes(P("file.txt"), GFileSystem::kAttributeReadOnly, false));
    EXPECT_TRUE(GFileSystem::HasAttributes(P("folder"), GFileSystem::kAttributeFolder, false));
    // The last argument says whether to resolve a shortcut first: true asks about the folder
    // behind it, false about the link.
    EXPECT_TRUE(GFileSystem::HasAttributes(P("tofolder.lnk"), GFileSystem::kAttributeFolder, true));
    EXPECT_FALSE(GFileSystem::HasAttributes(P("tofolder.lnk"), GFileSystem::kAttributeFolder, false));

    GFileSystem::SetLocked(P("tofile.lnk"), true);
    // 0222 covers the write bits of owner, group and others; locking through the shortcut has to
    // clear all three on the target.
    EXPECT_EQ(ModeOf(F("file.txt")) & 0222, 0u);
    EXPECT_EQ(GFileSystem::GetLockState(P("file.txt")), GFileSystem::kLocked);
    // Expected for root as well, although access() would grant root writing to a file without
    // write bits.
    EXPECT_FALSE(GFileSystem::IsWritable(P("file.txt")));
    GFileSystem::SetLocked(P("file.txt"), false);
    EXPECT_EQ(GFileSystem::GetLockState(P("file.txt")), GFileSystem::kUnlocked);
    EXPECT_TRUE(GFileSystem::IsWritable(P("file.txt")));
    GFileSystem::SetWritable(P("file.txt"), false);
    EXPECT_FALSE(GFileSystem::IsWritable(P("file.txt")));
    GFileSystem::SetWritable(P("file.txt"), true);
    EXPECT_TRUE(GFileSystem::IsWritable(P("file.txt")));

    // Hidden means a leading dot; it cannot be changed in place.
    WriteText(F(".hidden"), "");
    EXPECT_TRUE(GFileSystem::IsHidden(P(".hidden")));
    EXPECT_FALSE(GFileSystem::IsHidden(P("file.txt")));
    // Asking for the state the file already has is accepted. A real change would mean a new name,
    // hence ENOTSUP on the next line.
    GFileSystem::SetHidden(P(".hidden"), true);
    EXPECT_EQ(SystemCode([&] { GFileSystem::SetHidden(P("file.txt"), true); }), ENOTSUP);
    // The name alone would answer the question, yet a missing item is an error and not false.
    EXPECT_EQ(SystemCode([&] { GFileSystem::IsHidden(P("missing")); }), ENOENT);
}

TEST_F(GFileSystemTest, AccessRightsOfOwnerAndEveryone) {
    ::chmod(F("file.txt").c_str(), 0754);
    bool r = false, w = false, x = false;
    // 0754 gives the owner 7, so all three rights; for everyone just the 4 of the last digit
    // counts, which is reading.
    GFileSystem::GetAccessRights(P("tofile.lnk"), GFileSystem::kTrusteeOwner, r, w, x);
    EXPECT_TRUE(r && w && x);
    GFileSystem::GetAccessRights(P("file.txt"), GFileSystem::kTrusteeEveryone, r, w, x);
    EXPECT_TRUE(r);
    EXPECT_FALSE(w || x);
    // Everyone includes the owner and the group.
    GFileSystem::SetAccessRights(P("file.txt"), GFileSystem::kTrusteeEveryone, false, false, false);
    EXPECT_EQ(ModeOf(F("file.txt")), 0u);
    GFileSystem::SetAccessRights(P("file.txt"), GFileSystem::kTrusteeEveryone, true, false, true);
    GFileSystem::SetAccessRights(P("file.txt"), GFileSystem::kTrusteeOwner, true, true, false);
    // Everyone with read and execute gives 0555; the owner's digit then becomes 6 for read and
    // write, which makes 0655. Setting the owner last matters, as setting everyone overwrites the
    // owner's digit too.
    EXPECT_EQ(ModeOf(F("file.txt")), 0655u);
    GFileSystem::CopyAccessRights(P("tofile.lnk"), P("tofolder.lnk"));
    // Shortcuts are resolved on both sides. 0655 leaves the owner without the execute bit needed
    // to reach entries inside a folder, so the mode is put back to 0755 straight afterwards.
    EXPECT_EQ(ModeOf(F("folder")), 0655u);
    ::chmod(F("folder").c_str(), 0755);
}

TEST_F(GFileSystemTest, SameFile) {
    fs::create_hard_link(F("file.txt"), F("hardlink"));
    // Same contents but a separate file: identity has to come from the file itself, not from
    // comparing bytes. The hard link is the opposite case, two names for one file.
    WriteText(F("twin.txt"), "contents");
    EXPECT_TRUE(GFileSystem::IsSameFile(P("file.txt"), P("file.txt")));
    EXPECT_TRUE(GFileSystem::IsSameFile(P("file.txt"), P("hardlink")));
    EXPECT_TRUE(GFileSystem::IsSameFile(P("tofile.lnk"), P("file.txt")));
    EXPECT_FALSE(GFileSystem::IsSameFile(P("file.txt"), P("twin.txt")));
    EXPECT_FALSE(GFileSystem::IsSameFile(P("file.txt"), P("missing")));
    // Names differing in case are different files here.
    EXPECT_FALSE(GFileSystem::IsSameFile(P("file.txt"), P("FILE.txt")));
}

TEST_F(GFileSystemTest, InUseMeansLockedByAnOpenFile) {
    EXPECT_FALSE(GFileSystem::IsInUse(P("file.txt")));
    // A file that cannot be opened because it is missing also counts as in use.
    EXPECT_TRUE(GFileSystem::IsInUse(P("missing")));
    {
        // The block limits the reader's life: once it goes out of scope the file is free again, as
        // the check after the block expects.
        GFileBase<PWin32FileImp> reader(P("file.txt"));
        // Opened without any share flags, even a reader keeps the file to itself.
        reader.OpenOnce(GCommonFileImp::kOpenRead);
        EXPECT_TRUE(GFileSystem::IsInUse(P("file.txt")));
        EXPECT_TRUE(GFileSystem::IsInUse(P("tofile.lnk")));
    }
    EXPECT_FALSE(GFileSystem::IsInUse(P("file.txt")));
    {
        // kShareByFlags is combined with the kind of sharing wanted. With reading shared, the file
        // does not count as in use, even though it is open for writing.
        const uint32_t shared = GCommonFileImp::kShareByFlags | GCommonFileImp::kShareRead;
        GFileBase<PWin32FileImp> sharing(P("file.txt"));
        sharing.OpenOnce(GCommonFileImp::kOpenRead | GCommonFileImp::kOpenWrite | shared);
        EXPECT_FALSE(GFileSystem::IsInUse(P("file.txt")));
    }
}

TEST_F(GFileSystemTest, VolumeTypeAndNetworkPaths) {
    const int32_t type = GFileSystem::GetVolumeType(P("file.txt"), true);
    // Several answers are accepted because the scratch folder lies wherever the machine keeps
    // temporary files.
    EXPECT_TRUE(type == GFileSystem::kVolumeFixed || type == GFileSystem::kVolumeRAMDisk ||
                type == GFileSystem::kVolumeNetwork)
        << type;
    // A missing item lies on the volume of its folder.
    EXPECT_EQ(GFileSystem::GetVolumeType(P("missing/deeper"), false), type);
    EXPECT_EQ(GFileSystem::GetVolumeType(GPathName("/proc/self"), false), GFileSystem::kVolumeFixed);

    GPathName out;
    EXPECT_TRUE(GFileSystem::ToNetworkPath(GPathName("//server/share/a"), out));
    EXPECT_EQ(out, GPathName("//server/share/a"));
    // A local path has no network form: the result is false and the out path receives the input
    // unchanged.
    EXPECT_FALSE(GFileSystem::ToNetworkPath(P("file.txt"), out));
    EXPECT_EQ(out, P("file.txt"));
}

TEST_F(GFileSystemTest, ApplicationsStartWithoutAShell) {
    EXPECT_TRUE(GFileSystem::IsApplication(GPathName("/bin/sh")));
    EXPECT_FALSE(GFileSystem::IsApplication(P("file.txt")));
    // A folder usually has execute bits too, so those bits alone do not make an application.
    EXPECT_FALSE(GFileSystem::IsApplication(P("folder")));
    EXPECT_FALSE(GFileSystem::IsApplication(P("missing")));
    EXPECT_EQ(EngineID([&] { GFileSystem::LaunchApplication(P("file.txt"), true, GString()); }), 40053);

    // The argument reaches the program as one word, shell characters and all.
    const std::string odd = F("a b; touch injected $(id) `id` 'q\" *");
    GFileSystem::LaunchApplication(GPathName("/usr/bin/touch"), true, GString(odd, GUTF8Encoding::Instance()));
    // Looked for right after the call, so with true as the second argument the call must not
    // return before the program has done its work.
    EXPECT_TRUE(Exists(odd));

    GTable<GString> arguments;
    arguments.Append(GString(F("one"), GUTF8Encoding::Instance()));
    arguments.Append(GString(F("two"), GUTF8Encoding::Instance()));
    // In this overload each table entry reaches the program as an argument of its own.
    GFileSystem::LaunchApplication(GPathName("/usr/bin/touch"), true, arguments);
    EXPECT_TRUE(Exists(F("one")) && Exists(F("two")));
}

TEST_F(GFileSystemTest, RevealInExplorerHasNothingToShow) {
    // With nothing to show, the answer is false for an existing file, a missing one and even a
    // relative path, which does not throw here.
    EXPECT_FALSE(GFileSystem::RevealInExplorer(P("file.txt")));
    EXPECT_FALSE(GFileSystem::RevealInExplorer(P("missing")));
    EXPECT_FALSE(GFileSystem::RevealInExplorer(GPathName("relative")));
}

TEST_F(GFileSystemTest, FileTypesByExtension) {
    WriteText(F("doc.txt"), "d");
    fs::create_symlink(F("doc.txt"), F("doc.lnk"));
    // The type comes from the target's ".txt"; the shortcut's own extension does not count.
    EXPECT_EQ(GFileSystem::GetFileType(P("doc.lnk")), GFileType::FindByKind(kFileTypeText));
    GPathName path = P("doc.lnk");
    GFileSystem::SetFileType(path, *GFileType::FindByExtension(U8("txt")), true);
    // The shortcut is resolved and the path now names its target, whose extension already fits, so
    // nothing is renamed.
    EXPECT_EQ(path, P("doc.txt"));
    // With false, the extension and therefore the name stay as they are.
    GFileSystem::SetFileType(path, *GFileType::FindByExtension(U8("pdf")), false);
    EXPECT_EQ(path, P("doc.txt"));
    // The lookup ignores case, and the file gets the type's own spelling: ".pdf", not ".PDF".
    GFileSystem::SetFileType(path, *GFileType::FindByExtension(U8("PDF")), true);
    EXPECT_EQ(path, P("doc.pdf"));
    EXPECT_TRUE(Exists(F("doc.pdf")));
}

TEST_F(GFileSystemTest, ProcessAndShellFolders) {
    GPathName current;
    GFileSystem::GetCurrentFolder(current);
    EXPECT_EQ(TextOf(current), fs::current_path().string());

    {
        ScopedEnv tmp("TMPDIR", fDir.Path());
        GPathName temporary;
        GFileSystem::GetTemporaryFolder(temporary);
        // The effective user id in the name gives each user a folder of their own below a shared
        // TMPDIR.
        EXPECT_EQ(temporary, P("Palvenne-" + std::to_string(::geteuid())));
        EXPECT_EQ(ModeOf(TextOf(temporary)), 0700u);
        GPathName debug;
        // Just the path is wanted here. The fs::remove that follows throws on a folder with
        // contents, so this call must not have created the debug folder.
        GFileSystem::GetDebugFolder(debug);
        EXPECT_EQ(debug, P("Palvenne-" + std::to_string(::geteuid()) + "/PalvenneDebug"));
        // Someone else's folder or a link in its place is never used.
        fs::remove(TextOf(temporary));
        fs::create_symlink(F("folder"), TextOf(temporary));
        GFileSystem::GetTemporaryFolder(temporary);
        // The refusal is an empty path and not an exception, so callers have to check for it.
        EXPECT_TRUE(temporary.GetString().IsEmpty());
    }
    {
        ScopedEnv home("HOME", F("home"));
        ScopedEnv config("XDG_CONFIG_HOME", F("home/config"));
        GPathName desktop;
        GFileSystem::GetDesktopFolder(desktop);
        // Without a user-dirs.dirs file, the desktop is "Desktop" below HOME, and it is created
        // when absent.
        EXPECT_EQ(desktop, P("home/Desktop"));
        EXPECT_TRUE(fs::is_directory(F("home/Desktop")));
        fs::create_directories(F("home/config"));
        // The comment line must be skipped and $HOME expanded. The next call has to notice this
        // file, so the earlier answer cannot be kept from one call to the next.
        WriteText(F("home/config/user-dirs.dirs"), "# comment\nXDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n");
        GFileSystem::GetDesktopFolder(desktop);
        EXPECT_EQ(desktop, P("home/Schreibtisch"));
        GPathName data;
        GFileSystem::GetShellFolder(GFileSystem::kShellFolderApplicationData, data);
        EXPECT_EQ(data, P("home/config"));
    }
    GPathName unknown;
    EXPECT_EQ(EngineID([&] { GFileSystem::GetShellFolder(999, unknown); }), 40072);
}

TEST_F(GFileSystemTest, FindLibrary) {
    WriteText(F("folder/libmine.so"), "");
    // The library is asked for without its extension; ".so" is added in the search.
    EXPECT_EQ(GFileSystem::FindLibrary(P("folder"), U8("libmine")), P("folder/libmine.so"));
    // Not finding a library gives an empty path instead of an error.
    EXPECT_TRUE(GFileSystem::FindLibrary(P("folder"), U8("libnothing-of-that-name")).GetString().IsEmpty());
}

TEST_F(GFileSystemTest, MoveToTrashKeepsARecordAndRenamesOnCollision) {
    // Points the trash into the scratch folder, so the test leaves the user's own trash alone.
    ScopedEnv data("XDG_DATA_HOME", F("data"));
    fs::create_directory(F("data"));
    WriteText(F("a b.txt"), "1");
    GFileSystem::MoveToTrash(P("a b.txt"));
    WriteText(F("a b.txt"), "2");
    GFileSystem::MoveToTrash(P("a b.txt"));
    EXPECT_FALSE(Exists(F("a b.txt")));
    EXPECT_EQ(ReadText(F("data/Trash/files/a b.txt")), "1");
    // On a collision the first file keeps its name and the newcomer gets ".2" after the whole
    // name, extension included.
    EXPECT_EQ(ReadText(F("data/Trash/files/a b.txt.2")), "2");
    const std::string info = ReadText(F("data/Trash/info/a b.txt.trashinfo"));
    // Searching backwards from position 0 can match at the start only, so this tests for a prefix.
    EXPECT_EQ(info.rfind("[Trash Info]\nPath=", 0), 0u) << info;
    // The record keeps the path percent-encoded, so the space in "a b.txt" reads %20.
    EXPECT_NE(info.find("a%20b.txt\nDeletionDate="), std::string::npos) << info;
    EXPECT_EQ(ModeOf(F("data/Trash")), 0700u);
    GFileSystem::MoveToTrash(P("folder"));
    EXPECT_TRUE(fs::is_directory(F("data/Trash/files/folder")));
    EXPECT_EQ(EngineID([&] { GFileSystem::MoveToTrash(P("missing")); }), 40072);
}

TEST_F(GFileSystemTest, ErrorsCarryTheCodeAndNameTheFiles) {
    // Caught by hand rather than through SystemCode, because the message text is needed as well as
    // the code.
    try {
        GFileSystem::CopyFile(P("missing.pdf"), P("copy.pdf"), false, false);
        FAIL() << "no exception";
    } catch (const PWin32SystemException& e) {
        EXPECT_EQ(e.GetErrorCode(), ENOENT);
        const std::string message = e.GetFullMessageText().ToStdString(GUTF8Encoding::Instance());
        EXPECT_NE(message.find("missing.pdf"), std::string::npos) << message;
        // The source alone is missing, yet the message must name the target too, so that the
        // reader can tell which copy failed.
        EXPECT_NE(message.find("copy.pdf"), std::string::npos) << message;
    }
}

}  // namespace
