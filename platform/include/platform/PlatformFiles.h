#pragma once
// Files, folders and the few shell services the engine uses, over POSIX.
//
// Every call answers 0 on success or the errno code of the failing system
// call; the engine turns a non-zero answer into its platform exception.
// Paths are the operating system's bytes (UTF-8 by convention). Offsets and
// sizes are 64-bit.
//
// Share modes are carried by advisory flock() locks on the open file: a file
// opened without letting others write is locked shared for reading and
// exclusively for writing, so two writers, or a writer and a reader, of one
// file exclude each other just as the engine expects; a file opened with
// write sharing takes no lock. The locks bind only programs that ask for
// them (every file object of this engine does).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace ovplatform {

using FileHandle = int;
constexpr FileHandle kInvalidFileHandle = -1;

// Access bits of OpenFile.
constexpr uint32_t kFileAccessRead = 1;
constexpr uint32_t kFileAccessWrite = 2;

enum class FileCreation {
    OpenExisting,  // the file must exist
    OpenAlways,    // opened, or created when missing
    CreateAlways,  // created, or truncated to 0 bytes when it exists
};

// What other openers of the file may do while it is open.
enum class FileSharing {
    None,       // nothing: an exclusive lock whatever the access
    Read,       // read only: shared lock for readers, exclusive for writers
    Write,      // read and write: no lock
    ReadWrite,  // read and write: no lock
};

struct FileOpenRequest {
    uint32_t access = kFileAccessRead;
    FileCreation creation = FileCreation::OpenExisting;
    FileSharing sharing = FileSharing::Read;
    bool writeThrough = false;
    // Permission bits of a file the call creates (the umask applies).
    unsigned createMode = 0666;
};

// Opens a regular file. A folder gives EISDIR; a file locked against this
// request gives EWOULDBLOCK. CreateAlways truncates only once the lock is held.
int OpenFile(const std::string& path, const FileOpenRequest& request, FileHandle& handle);
// Gives up the lock of an open handle (the handle stays open).
int UnlockFile(FileHandle handle);
// Takes the lock that `sharing` asks for again (after UnlockFile).
int RelockFile(FileHandle handle, uint32_t access, FileSharing sharing);
int CloseFile(FileHandle handle);
// Reads up to n bytes; fewer only at the end of the file. `done` counts the
// bytes transferred, also when an error ends the transfer.
int ReadFile(FileHandle handle, void* data, size_t n, size_t& done);
// Writes all n bytes.
int WriteFile(FileHandle handle, const void* data, size_t n, size_t& done);

// As ReadFile and WriteFile, at an absolute offset; the file position of the
// handle is neither used nor moved, so two threads may share the handle.
int ReadFileAt(FileHandle handle, int64_t offset, void* data, size_t n, size_t& done);
int WriteFileAt(FileHandle handle, int64_t offset, const void* data, size_t n, size_t& done);

enum class SeekOrigin { Begin, Current, End };
int SeekFile(FileHandle handle, int64_t offset, SeekOrigin origin, int64_t& position);
int GetFileSize(FileHandle handle, int64_t& size);
// Sets the end of the file at `size` bytes (the position stays).
int TruncateFile(FileHandle handle, int64_t size);

// What the file system says about a path.
struct FileInfo {
    bool isDirectory = false;
    bool isSymlink = false;
    bool isRegular = false;
    uint32_t mode = 0;  // permission bits
    uint32_t owner = 0;
    int64_t size = 0;
    int64_t modifiedSeconds = 0;  // UTC seconds since 1970
    int64_t modifiedNanoseconds = 0;
    // The birth time where the file system records it, else the
    // modification time.
    int64_t createdSeconds = 0;
    uint64_t device = 0;
    uint64_t inode = 0;
};

// follow: the target of a symbolic link (stat) or the link itself (lstat).
int GetFileInfo(const std::string& path, bool follow, FileInfo& info);
int ReadSymlink(const std::string& path, std::string& target);
int MakeSymlink(const std::string& target, const std::string& linkPath);
int MakeFolder(const std::string& path, unsigned mode);
// Creates a new empty file (O_EXCL); EEXIST when anything is there.
int CreateNewFile(const std::string& path, unsigned mode);
int RemoveFile(const std::string& path);
int RemoveFolder(const std::string& path);
// Sets the permission bits (through symbolic links).
int SetPermissions(const std::string& path, uint32_t mode);
// Sets the modification time (the access time is left alone).
int SetModificationTime(const std::string& path, int64_t seconds, int64_t nanoseconds);

// Renames `from` to `to`. Without replace an existing `to` gives EEXIST and
// stays untouched. Across file systems a file is copied and the original
// removed; a folder then gives EXDEV.
int MoveItem(const std::string& from, const std::string& to, bool replace);
// Copies the bytes, permission bits and modification time of a file. The
// copy is written beside the target and renamed over it, so an existing
// target is either replaced whole or left as it was. Without replace an
// existing target gives EEXIST.
int CopyFile(const std::string& from, const std::string& to, bool replace);
// Puts the regular file `from` in place of `to`, which is replaced whole or
// left as it was: its bytes are flushed to the disk, then it is renamed over
// `to`. Across file systems it is copied as CopyFile copies it and then
// removed. Anything but a regular file answers as CopyFile does.
int ReplaceWithFile(const std::string& from, const std::string& to);

// A folder open for reading its entries one at a time, as the system hands
// them out: nothing is gathered, so a folder of any size costs one entry of
// memory. Entries added or removed meanwhile may or may not be seen.
struct FolderStream;
using FolderHandle = FolderStream*;

// The kind of an entry itself: a symbolic link is Link, whatever it leads
// to; File is anything that is neither a folder nor a link.
enum class EntryKind { File, Folder, Link };

struct FolderEntry {
    std::string name;
    EntryKind kind = EntryKind::File;
};

// Opens a folder by path. Without followLink a symbolic link as the last
// part of the path gives ELOOP or ENOTDIR (earlier parts are followed as
// always).
int OpenFolder(const std::string& path, bool followLink, FolderHandle& folder);
// Opens the entry `name` of an open folder as a folder; without followLink a
// symbolic link gives ELOOP or ENOTDIR, so that a link swapped in for a
// folder cannot lead elsewhere.
int OpenFolderAt(FolderHandle parent, const std::string& name, bool followLink, FolderHandle& folder);
// The next entry ("." and ".." are skipped); found is false at the end.
int ReadFolder(FolderHandle folder, FolderEntry& entry, bool& found);
void CloseFolder(FolderHandle folder);
// What the file system says about the open folder itself.
int GetFolderInfo(FolderHandle folder, FileInfo& info);
// What it says about the entry `name` of the open folder (follow: through a
// symbolic link).
int GetEntryInfo(FolderHandle folder, const std::string& name, bool follow, FileInfo& info);
// Removes the entry `name` of the open folder: a file or a symbolic link
// (never what it leads to), or with folderEntry an empty folder.
int RemoveEntry(FolderHandle folder, const std::string& name, bool folderEntry);
// Sets the permission bits of the open folder itself.
int SetFolderPermissions(FolderHandle folder, uint32_t mode);

// Moves a file or folder into the user's trash (the freedesktop.org trash:
// the home trash, or the ".Trash-<uid>" folder at the top of another file
// system), under a new name when the name is taken there.
int MoveToTrash(const std::string& path);

// Access tests for the calling user (effective ids): 4 read, 2 write, 1 execute.
bool HasAccess(const std::string& path, int rights);

// Volume kinds of GetVolumeKind.
enum class VolumeKind { Unknown = 0, Fixed = 1, Network = 2, OpticalDisc = 3, Missing = 4, Removable = 5, RamDisk = 6 };
// The kind of file system that holds the path (or its nearest existing folder).
VolumeKind GetVolumeKind(const std::string& path);

int CurrentFolder(std::string& path);
// The file of the running program.
int ExecutableFile(std::string& path);
// The engine's private temporary folder: "<$TMPDIR or /tmp>/Palvenne-<uid>",
// created with mode 0700 and accepted only when it is a real folder of this
// user that nobody else may enter.
int TemporaryFolder(std::string& path);

// The user's folders, following the XDG base and user-directory conventions.
enum class ShellFolder {
    Desktop,           // XDG_DESKTOP_DIR, else ~/Desktop
    Documents,         // XDG_DOCUMENTS_DIR, else ~/Documents
    Downloads,         // XDG_DOWNLOAD_DIR, else ~/Downloads
    UserData,          // $XDG_CONFIG_HOME, else ~/.config
    UserCache,         // $XDG_CACHE_HOME, else ~/.cache
    CommonData,        // the first folder of $XDG_CONFIG_DIRS, else /etc/xdg
    SystemLibraries,   // the system's library folder for this architecture
    OperatingSystem,   // /usr/lib
};
// The user's settings and caches go to the XDG folder that is set, else to
// the home folder; without a home where the user can write (none, a missing
// one, one the user may not write) they go to
// the private folder "<temporary folder>-home" (mode 0700), said once per
// process on the error stream.
// create: make the folder (mode 0700) when it is missing.
int GetShellFolder(ShellFolder folder, bool create, std::string& path);

// Starts a program with an argument vector (argv[0] is the program's path),
// never through a shell. With wait, returns once it has ended; otherwise the
// process is reaped in the background.
int StartProgram(const std::string& program, const std::vector<std::string>& arguments, bool wait);
// The same, waiting for the end: exitStatus is the program's exit status,
// -1 when it did not exit normally.
int RunProgramToEnd(const std::string& program, const std::vector<std::string>& arguments, int& exitStatus);

// 32 random bits from the kernel.
uint32_t RandomSeed();

}  // namespace ovplatform
