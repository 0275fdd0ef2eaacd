#pragma once
// The engine's file and folder operations. Everything else in the engine
// that touches the file system goes through these (or through the file
// object of GFileBase).
//
// Every operation first demands an absolute path: one that begins with a
// single "/". Any other path, the empty one included, and the drive and
// server forms that stored documents may carry, raise 40068 "Invalid path":
// here those would name a place relative to the current folder. Failures of
// the operating system raise PWin32SystemException with the errno code; an
// operation runs with its path pushed as exception context.
//
// Shortcuts are symbolic links whose name has the extension "lnk" (exact
// case). Most operations look through them: a shortcut to a folder counts
// as a folder, one to a file as a file. Other symbolic links are simply
// followed, as the system does.
//
// Attributes: 1 read-only (the owner may not write: no write permission
// bit), 2 hidden (the name begins with "."; it cannot be changed without
// renaming the item), 16 folder.
#include <cstdint>

#include "GDate.h"
#include "GFileType.h"
#include "GPathName.h"
#include "GString.h"
#include "GTable.h"

class GFileTypeImp;

class GFileSystem {
public:
    static constexpr uint32_t kAttributeReadOnly = 1;
    static constexpr uint32_t kAttributeHidden = 2;
    static constexpr uint32_t kAttributeFolder = 16;

    // Volume types of GetVolumeType.
    static constexpr int32_t kVolumeUnknown = 0;
    static constexpr int32_t kVolumeFixed = 1;
    static constexpr int32_t kVolumeNetwork = 2;
    static constexpr int32_t kVolumeCDROM = 3;
    static constexpr int32_t kVolumeNoRootFolder = 4;
    static constexpr int32_t kVolumeRemovable = 5;
    static constexpr int32_t kVolumeRAMDisk = 6;

    // Lock states.
    static constexpr int32_t kUnlocked = 1;
    static constexpr int32_t kLocked = 2;

    // Trustees of access rights.
    static constexpr int32_t kTrusteeOwner = 1;
    static constexpr int32_t kTrusteeEveryone = 7;
    static constexpr int32_t kTrusteeCurrentUser = 8;

    // Shell folders of GetShellFolder.
    // The user's desktop (XDG_DESKTOP_DIR, else ~/Desktop).
    static constexpr int32_t kShellFolderDesktop = 16;
    // The user's settings ($XDG_CONFIG_HOME, else ~/.config).
    static constexpr int32_t kShellFolderApplicationData = 26;
    // Settings shared by all users (the first of $XDG_CONFIG_DIRS, else /etc/xdg).
    static constexpr int32_t kShellFolderCommonApplicationData = 35;
    // The operating system's own folder (/usr/lib).
    static constexpr int32_t kShellFolderWindows = 36;
    // The system's library folder of this architecture.
    static constexpr int32_t kShellFolderSystem = 37;

    // 40068 unless the path is absolute.
    static void CheckPath(const GPathName& path);

    // An existing folder, or a shortcut to one.
    static bool FolderExists(const GPathName& path);
    static bool FolderExistsNoThrow(const GPathName& path);
    // An existing item that is not a folder; a shortcut counts when its
    // target is not a folder, also when the target is gone.
    static bool FileExists(const GPathName& path);
    static bool FileExistsNoThrow(const GPathName& path);

    // Creates the folder and its missing parents; true when it created the
    // folder itself, false when something was there already.
    static bool CreateFolder(const GPathName& path);
    // Creates an empty file (and missing folders); false when something was there.
    static bool CreateEmptyFile(const GPathName& path);
    // As CreateEmptyFile, for the path with the type's extension when setExtension.
    static bool CreateFileOfType(const GPathName& path, const GFileType& type, bool setExtension);

    // Deletes a file (or a shortcut, not its target); false when there was
    // no file. A read-only file is deleted too.
    static bool DeleteFile(const GPathName& path);
    // DeleteFile, answering false on any engine exception.
    static bool DeleteNoThrow(const GPathName& path);
    // Removes an empty folder or a shortcut to a folder; false when there was none.
    static bool RemoveItem(const GPathName& path);
    // Deletes what a folder holds, chosen by two masks of the bits of
    // GFileSystemIterator: deleteMask names the kinds of entries that go
    // (kFiles, kFolders, kShortcuts; hidden ones only with kHidden), and
    // descendMask the folders whose contents are deleted in turn (kFolders,
    // with kHidden also hidden ones). A folder that is not descended into
    // goes only when it is empty; a ".DS_Store" file goes whatever the masks.
    // Deletion never leaves the folder: a symbolic link (shortcut or not)
    // inside is removed as a link, never followed, and a folder that is
    // itself a link has nothing deleted. Read-only files and folders are
    // deleted too. True when nothing that was there remains; a missing
    // folder has nothing to delete.
    static bool DeleteFolderContents(const GPathName& folder, uint32_t deleteMask, uint32_t descendMask);
    // Deletes the contents as above, then the folder itself when nothing
    // remained; a folder that is itself a link loses only the link. False
    // when there is no such folder or something remained (the folder then stays).
    static bool DeleteFolder(const GPathName& folder, uint32_t deleteMask, uint32_t descendMask);
    // The same, answering false on any engine exception.
    static bool DeleteFolderContentsNoThrow(const GPathName& folder, uint32_t deleteMask, uint32_t descendMask);
    static bool DeleteFolderNoThrow(const GPathName& folder, uint32_t deleteMask, uint32_t descendMask);
    // Moves a file or folder to the user's trash; 40072 on failure.
    static void MoveToTrash(const GPathName& path);

    // Moves a file into a folder (made when missing) under its leaf name.
    static void MoveFile(const GPathName& file, const GPathName& folder, bool replace);
    static void MoveFile(const GPathName& file, const GPathName& folder, bool replace, GPathName& newPath);
    // Moves a folder into another; with replace an item at the new path is
    // deleted first, without it 40015. On failure newPath is the old path.
    static void MoveFolder(const GPathName& folder, const GPathName& targetFolder, GPathName& newPath, bool replace);
    // Renames in place and updates the path. type may be null.
    static void RenameFile(GPathName& path, const GString& leafName, const GFileType* type, bool setExtension);
    static void RenameFolder(GPathName& path, const GString& leafName);

    // Copies a file, or a shortcut as a shortcut. An existing target is
    // replaced whole or left as it was.
    static void CopyFile(const GPathName& source, const GPathName& target, bool replace, bool resolveShortcuts);
    // Puts a file in place of target as CopyFile with replace and
    // resolveShortcuts would copy it, but moves it when both lie on one file
    // system (the source is then gone). The target is replaced whole or left
    // as it was.
    static void ReplaceWithFile(const GPathName& source, const GPathName& target);
    // A new shortcut at target with the target of the shortcut source.
    static void CopyShortcut(const GPathName& source, const GPathName& target);
    // Copies under the source's leaf name (a shortcut without its ".lnk").
    static void CopyFileIntoFolder(const GPathName& source, const GPathName& folder, GPathName& newPath, bool replace);
    // Copies a folder tree into targetFolder; 40065 when the copy exists
    // already and replace is not set.
    static void CopyFolder(const GPathName& folder, const GPathName& targetFolder, GPathName& newPath, bool replace);

    // Creates a new file (mode 0600) or folder (mode 0700) whose name is the
    // template's with a decimal counter in place of its run of "X" (the one
    // after "_X", else the first; five are added when there is none). 40063
    // when every counter value is taken. type may be null.
    static void MakeUniqueFileName(const GPathName& templ, GPathName& out, const GFileType* type, bool setExtension);
    static void MakeUniqueFolderName(const GPathName& templ, GPathName& out);

    // Through shortcuts. File times are UTC and pass to and from the UTC
    // fields of the date unchanged; the date's recorded zone is neither
    // used nor changed. The creation date is the birth time where the file
    // system records one, else the modification time; it cannot be set
    // here. Times written get 777 milliseconds.
    static void GetCreationDate(const GPathName& path, GDate& out);
    static void GetModificationDate(const GPathName& path, GDate& out);
    static void SetCreationDate(const GPathName& path, const GDate& date);
    static void SetModificationDate(const GPathName& path, const GDate& date);

    // resolve: the attributes of a shortcut's target instead of the shortcut's own.
    static bool HasAttributes(const GPathName& path, uint32_t mask, bool resolve);
    static void SetAttributes(const GPathName& path, uint32_t mask, bool set, bool resolve);
    static bool IsHidden(const GPathName& path);
    static void SetHidden(const GPathName& path, bool hidden);
    static int32_t GetLockState(const GPathName& path);
    static void SetLocked(const GPathName& path, bool locked);
    // Not read-only, and the current user may write.
    static bool IsWritable(const GPathName& path);
    static void SetWritable(const GPathName& path, bool writable);

    // Rights of the owner, of everyone, or of the current user, through
    // shortcuts. Setting reads the trustee as bits: 1 the owner, 8 the
    // current user, 1, 2 and 4 together all three (kTrusteeEveryone).
    // Copying copies permission bits and access-control lists exactly.
    static void GetAccessRights(const GPathName& path, int32_t trustee, bool& read, bool& write, bool& execute);
    static void SetAccessRights(const GPathName& path, int32_t trustee, bool read, bool write, bool execute);
    static void CopyAccessRights(const GPathName& source, const GPathName& target);

    static bool IsShortcut(const GPathName& path);
    // The target of a shortcut (a relative target is read from the
    // shortcut's folder).
    static void ResolveShortcut(const GPathName& path, GPathName& out);
    static GPathName ResolveIfShortcut(const GPathName& path);

    static bool IsSameFile(const GPathName& a, const GPathName& b);
    // Whether some user of the file holds it open against other users: it
    // cannot be opened exclusively (or cannot be opened at all).
    static bool IsInUse(const GPathName& path);
    static int32_t GetVolumeType(const GPathName& path, bool resolve);
    // out = path; true when it already is a network path ("//server/...").
    // There are no mapped drives here.
    static bool ToNetworkPath(const GPathName& path, GPathName& out);

    // An executable regular file.
    static bool IsApplication(const GPathName& path);
    // Starts the application (40053 when it is not one) with the arguments,
    // each handed over as it is (no shell). The text form passes one
    // argument, or none when empty.
    static void LaunchApplication(const GPathName& application, bool wait, const GString& argument);
    static void LaunchApplication(const GPathName& application, bool wait, const GTable<GString>& arguments);
    // There is no file manager to show items in: 40010 for a missing item
    // (answered as false), and false otherwise.
    static bool RevealInExplorer(const GPathName& path);

    // The registered type of the path's extension (through shortcuts);
    // never null.
    static GFileType* GetFileType(const GPathName& path);
    // The path becomes its shortcut target; with rename the file is renamed
    // to the type's extension when its own differs.
    static void SetFileType(GPathName& path, const GFileType& type, bool rename);
    // The system's side of the file types, made on first use when none was
    // installed. Installing one (owned from then on; null for none) deletes
    // the one installed before.
    static GFileTypeImp* GetFileTypeImp();
    static void SetFileTypeImp(GFileTypeImp* imp);

    static void GetCurrentFolder(GPathName& out);
    // The engine's private temporary folder (mode 0700); the empty path
    // when it cannot be had.
    static void GetTemporaryFolder(GPathName& out);
    // One of the kShellFolder... folders, created when missing; 40072 when
    // there is none.
    static void GetShellFolder(int32_t id, GPathName& out);
    static void GetDesktopFolder(GPathName& out);
    static void GetCommonApplicationDataFolder(GPathName& out);
    // "PalvenneDebug" in the temporary folder.
    static void GetDebugFolder(GPathName& out);

    // folder/name.so when it exists, else name.so in the system's library
    // folders; the empty path when there is none.
    static GPathName FindLibrary(const GPathName& folder, const GString& name);

private:
    static void MakeUniqueName(const GPathName& templ, GPathName& out, bool folder, const GFileType* type,
                               bool setExtension);
};
