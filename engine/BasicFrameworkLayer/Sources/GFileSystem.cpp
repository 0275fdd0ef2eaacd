/*
 * Carries out file and folder operations on absolute paths through the ovplatform calls, whose
 * error numbers Check turns into exceptions. A typical public method runs CheckPath, opens a
 * GExceptionContextScope with the paths concerned and leaves the work to an Unchecked helper;
 * helpers call each other directly, so nested steps need no second check. Shortcuts are symbolic
 * links with the extension lnk, and many methods step to the target of one before they act. The
 * state shared by the process is two counters for unique names and the file type implementation,
 * all held in atomics.
 */
#include "GFileSystem.h"

#include <atomic>
#include <cerrno>
#include <ctime>
#include <string>
#include <vector>

#include "GException.h"
#include "GFileSystemIterator.h"
#include "GFileTypeImp.h"
#include "GUTF8Encoding.h"
#include "PWin32AccessRights.h"
#include "PWin32FileImp.h"
#include "PWin32SystemException.h"
#include "PWinFileTypeImp.h"
#include "platform/PlatformFiles.h"

namespace {

constexpr int32_t kDuplicateFileName = 40015;
constexpr int32_t kNotFound = 40010;
constexpr int32_t kNotAnApplication = 40053;
constexpr int32_t kUniqueNameFailed = 40063;
constexpr int32_t kDestinationExists = 40065;
constexpr int32_t kInvalidPath = 40068;
constexpr int32_t kShellError = 40072;
constexpr int32_t kMovingContext = 40075;
constexpr int32_t kCopyingContext = 40076;

// Permission bits.
constexpr uint32_t kOwnerRead = 0400, kOwnerWrite = 0200, kOwnerExecute = 0100;
// Making an item read-only clears the write bits of owner, group and others, while making it
// writable sets the owner's alone: 0666 becomes 0444, and then 0644.
constexpr uint32_t kAnyWrite = 0222;

std::string Text(const GPathName& path) { return PWin32FileImp::PlatformText(path); }

GPathName FromText(const std::string& text) {
    GPathName path;
    path.SetFromPlatform(GString(text, GUTF8Encoding::Instance()));
    return path;
}

// Callers wrap platform calls in this without testing the result first, so it relies on 0 passing
// through without an exception.
void Check(int error) { PWin32FileImp::ThrowIfError(error); }

// ENOTDIR arises when a part in the middle of the path is a file. Nothing can exist below a file,
// so it counts as missing just like ENOENT.
bool IsNotFound(int error) { return error == ENOENT || error == ENOTDIR; }

// File times are UTC seconds; they become the date's UTC fields as they are.
void DateFromFileTime(int64_t seconds, GDate& out) {
    const time_t t = time_t(seconds);
    struct tm fields;
    if (!gmtime_r(&t, &fields)) Check(EOVERFLOW);
    // struct tm counts months from 0 and years from 1900, so tm_mon 0 with tm_year 124 becomes
    // January 2024.
    out.Set(fields.tm_mday, fields.tm_mon + 1, fields.tm_year + 1900, fields.tm_hour, fields.tm_min, fields.tm_sec,
            true);
}

int64_t FileTimeFromDate(const GDate& date) {
    struct tm fields;
    date.ToTm(fields);
    fields.tm_isdst = 0;
    fields.tm_wday = -1;  // left alone by a failing call
    const time_t seconds = timegm(&fields);
    // timegm returns -1 for a failure and also for the valid second just before the start of 1970.
    // A successful call fills in tm_wday, so only a weekday still at the -1 set above marks a
    // failure.
    if (seconds == time_t(-1) && fields.tm_wday == -1) Check(EOVERFLOW);
    return int64_t(seconds);
}

// The system's side of the file types; deleted when replaced.
std::atomic<GFileTypeImp*> gFileTypeImp{nullptr};

bool HasShortcutExtension(const GPathName& path) { return path.GetExtension() == GString("lnk"); }

// The item's own entry; for a symbolic link that is not a shortcut, the
// entry of what it points to (when there is one), as the system sees it.
int ReadInfo(const GPathName& path, ovplatform::FileInfo& info) {
    const std::string text = Text(path);
    const int error = ovplatform::GetFileInfo(text, false, info);
    // A shortcut keeps its own entry here. HasAttributes and SetAttributes resolve it beforehand
    // when they are asked to.
    if (error != 0 || !info.isSymlink || HasShortcutExtension(path)) return error;
    ovplatform::FileInfo target;
    // When the target cannot be reached, info keeps the link's own entry and isSymlink stays true,
    // so the caller still gets an answer.
    if (ovplatform::GetFileInfo(text, true, target) == 0) info = target;
    return 0;
}

// Derives the attribute bits from the permissions and the name: read-only is a missing owner write
// bit, hidden a leaf name that starts with a dot. A folder named .cache with mode 0500 gets all
// three bits.
uint32_t AttributesOf(const GPathName& path, const ovplatform::FileInfo& info) {
    uint32_t attributes = 0;
    if (!info.isSymlink && !(info.mode & kOwnerWrite)) attributes |= GFileSystem::kAttributeReadOnly;
    const GString leaf = path.GetLeafName();
    if (leaf.ByteLength() > 0 && leaf.Bytes()[0] == '.') attributes |= GFileSystem::kAttributeHidden;
    if (info.isDirectory) attributes |= GFileSystem::kAttributeFolder;
    return attributes;
}

// Whether the item itself is read-only (a symbolic link never is).
bool IsReadOnlyItem(const GPathName& path, uint32_t& mode) {
    ovplatform::FileInfo info;
    // A false answer leaves mode untouched, so callers may use mode only after a true one.
    if (ovplatform::GetFileInfo(Text(path), false, info) != 0 || info.isSymlink) return false;
    mode = info.mode;
    return !(info.mode & kOwnerWrite);
}

void SetReadOnly(const GPathName& path, bool readOnly) {
    ovplatform::FileInfo info;
    Check(ovplatform::GetFileInfo(Text(path), true, info));
    const uint32_t mode = readOnly ? (info.mode & ~kAnyWrite) : (info.mode | kOwnerWrite);
    // The system is asked to change something only when the bits differ; making a file of mode
    // 0444 read-only again does nothing.
    if (mode != info.mode) Check(ovplatform::SetPermissions(Text(path), mode));
}

// Looks at the item itself first and follows a link in a second step, so that a link to nothing or
// a loop of links gives false instead of an error. Other failures, such as denied access, are
// raised and not taken for a missing folder.
bool FolderExistsUnchecked(const GPathName& path) {
    // The empty path counts as an existing folder, so a caller whose path has no parent text goes
    // on without trying to create one.
    if (path.GetString().IsEmpty()) return true;
    ovplatform::FileInfo info;
    const int error = ovplatform::GetFileInfo(Text(path), false, info);
    if (error != 0) {
        if (IsNotFound(error)) return false;
        Check(error);
    }
    if (info.isDirectory) return true;
    if (!info.isSymlink) return false;
    // A link (shortcut or not) to a folder; a broken or looping link is none.
    ovplatform::FileInfo target;
    const int targetError = ovplatform::GetFileInfo(Text(path), true, target);
    if (targetError != 0) {
        if (IsNotFound(targetError) || targetError == ELOOP) return false;
        Check(targetError);
    }
    return target.isDirectory;
}

// Everything that exists and is not a folder counts as a file. Links to folders are excluded,
// which is what keeps DeleteFileUnchecked from removing them, while a link that leads nowhere is a
// file and can be deleted.
bool FileExistsUnchecked(const GPathName& path) {
    ovplatform::FileInfo info;
    const int error = ovplatform::GetFileInfo(Text(path), false, info);
    if (error != 0) {
        if (IsNotFound(error)) return false;
        Check(error);
    }
    if (info.isDirectory) return false;
    if (!info.isSymlink) return true;
    // A link counts as a file unless it leads to a folder; one whose target
    // cannot be reached is still a file.
    ovplatform::FileInfo target;
    return !(ovplatform::GetFileInfo(Text(path), true, target) == 0 && target.isDirectory);
}

bool IsShortcutUnchecked(const GPathName& path) {
    ovplatform::FileInfo info;
    const int error = ovplatform::GetFileInfo(Text(path), false, info);
    if (error != 0) {
        // System files that cannot be read count as no shortcut.
        if (!IsNotFound(error) && path.GetExtension() != GString("sys")) Check(error);
        return false;
    }
    // Both the link and the extension are needed: a regular file with the extension lnk is no
    // shortcut, and neither is a symbolic link under another extension.
    return !info.isDirectory && info.isSymlink && HasShortcutExtension(path);
}

// The target text of a link, made absolute against the link's folder.
std::string LinkTarget(const GPathName& link) {
    const std::string text = Text(link);
    std::string target;
    Check(ovplatform::ReadSymlink(text, target));
    // Without this check an empty target would turn into the folder that holds the link.
    if (target.empty()) Check(ENOENT);
    // For the link /a/b.lnk with the target c/d, the slash is at index 2 and the result is /a/c/d;
    // for /b.lnk with the target c it is /c. An absolute target is returned as it was read.
    if (target[0] != '/') {
        const size_t slash = text.rfind('/');
        target = (slash == 0 ? std::string("/") : text.substr(0, slash + 1)) + target;
    }
    return target;
}

void ResolveShortcutUnchecked(const GPathName& path, GPathName& out) { out = FromText(LinkTarget(path)); }

// Takes one step only: a shortcut to a second shortcut gives that second one, and whether the
// target exists is not looked at. Anything that is no shortcut, a missing item included, comes
// back unchanged.
GPathName ResolveIfShortcutUnchecked(const GPathName& path) {
    if (!IsShortcutUnchecked(path)) return path;
    GPathName target;
    ResolveShortcutUnchecked(path, target);
    return target;
}

// Creates missing parents first by calling itself. For /a/b/c with only /a present, /a/b is made
// with mode 0777 and then c with the mode asked for. True means that this call made the last
// folder; false means that the name was already taken, perhaps by another thread or process since
// the checks.
bool CreateFolderUnchecked(const GPathName& path, unsigned mode) {
    GPathName parent = path.GetParent();
    if (parent.GetString().IsEmpty()) GFileSystem::GetCurrentFolder(parent);
    if (!FolderExistsUnchecked(parent)) {
        // A missing path that is its own parent would make the recursion endless, so it is
        // refused.
        if (parent == path) throw GSimpleException(kInvalidPath);
        CreateFolderUnchecked(parent, 0777);
    }
    // A path equal to its parent is known to exist by now, and there is nothing to create.
    if (path == parent) return false;
    const int error = ovplatform::MakeFolder(Text(path), mode);
    if (error == 0) return true;
    if (error == EEXIST) return false;
    Check(error);
    return false;
}

// An existing item is left untouched and gives false. MakeUniqueName relies on this to tell a name
// it has won from one that is taken.
bool CreateEmptyFileUnchecked(const GPathName& path, unsigned mode) {
    const GPathName parent = path.GetParent();
    if (!FolderExistsUnchecked(parent)) CreateFolderUnchecked(parent, 0777);
    const int error = ovplatform::CreateNewFile(Text(path), mode);
    if (error == 0) return true;
    if (error == EEXIST) return false;
    Check(error);
    return false;
}

bool DeleteFileUnchecked(const GPathName& path) {
    // Nothing, a folder, or a shortcut to a folder (only RemoveItem removes those).
    if (!FileExistsUnchecked(path)) return false;
    uint32_t mode = 0;
    const bool readOnly = IsReadOnlyItem(path, mode);
    const std::string text = Text(path);
    // The owner's write bit is set for the removal. If the removal fails, the old mode is put back
    // before the error is handled, so a failed deletion does not leave the file writable.
    if (readOnly) Check(ovplatform::SetPermissions(text, mode | kOwnerWrite));
    const int error = ovplatform::RemoveFile(text);
    if (error == 0) return true;
    if (readOnly) ovplatform::SetPermissions(text, mode);
    // The file existed at the check above, so someone else has removed it meanwhile and this call
    // has deleted nothing.
    if (error == ENOENT) return false;
    Check(error);
    return false;
}

// The new link gets the source's target in absolute form, so a link with a relative target still
// leads to the same place from another folder.
void CopyShortcutUnchecked(const GPathName& source, const GPathName& target) {
    Check(ovplatform::MakeSymlink(LinkTarget(source), Text(target)));
}

void GetAccessRightsUnchecked(const GPathName& path, int32_t trustee, bool& read, bool& write, bool& execute) {
    PWin32GetAccessRights(path, trustee, &read, &write, &execute);
}

void SetAccessRightsUnchecked(const GPathName& path, int32_t trustee, bool read, bool write, bool execute) {
    PWin32SetAccessRights(path, trustee, read, write, execute);
}

// Pads to at least the given width: 42 with 5 digits gives 00042. A longer number is not cut, so
// the caller has to keep the value within the width.
GString ZeroPadded(uint32_t value, int32_t digits) {
    std::string text = std::to_string(value);
    if (static_cast<int32_t>(text.size()) < digits) text.insert(0, static_cast<size_t>(digits) - text.size(), '0');
    return GString(text.c_str());
}

// One counter per kind (files, folders) for the process; unset until first use.
constexpr uint32_t kCounterUnset = 0xFFFFFFFFu;
std::atomic<uint32_t> gUniqueCounters[2] = {{kCounterUnset}, {kCounterUnset}};

// The counter value to try next, below limit; the stored counter steps on.
uint32_t TakeCounter(std::atomic<uint32_t>& counter, uint32_t limit) {
    uint32_t current = counter.load();
    for (;;) {
        // The first value is random, so processes that start at the same time tend to try
        // different names.
        uint32_t use = current == kCounterUnset ? ovplatform::RandomSeed() % limit : current;
        // Templates with different numbers of digits share a counter. A value of 4711 left by a
        // five-digit template is too large for a three-digit one with limit 1000, which goes on
        // from 0.
        if (use >= limit) use = 0;
        const uint32_t next = use + 1 >= limit ? 0 : use + 1;
        // A failed exchange loads the value another thread has stored into current, and the loop
        // works out a new step from it. A value is thus returned only to the thread that moved the
        // counter past it.
        if (counter.compare_exchange_weak(current, next)) return use;
    }
}

// Bits of the deletion masks (those of the folder iterator).
constexpr uint32_t kMaskFiles = GFileSystemIterator::kFiles;
constexpr uint32_t kMaskFolders = GFileSystemIterator::kFolders;
constexpr uint32_t kMaskShortcuts = GFileSystemIterator::kShortcuts;
constexpr uint32_t kMaskHidden = GFileSystemIterator::kHidden;

bool HasShortcutName(const std::string& name) {
    // At least one character must stand before the extension, so a link named just .lnk is treated
    // as an ordinary hidden link.
    return name.size() > 4 && name.compare(name.size() - 4, 4, ".lnk") == 0;
}

// An open folder, closed at the end of the scope.
struct OpenFolderScope {
    OpenFolderScope() = default;
    // A copy would close the same handle a second time.
    OpenFolderScope(const OpenFolderScope&) = delete;
    OpenFolderScope& operator=(const OpenFolderScope&) = delete;
    ~OpenFolderScope() { ovplatform::CloseFolder(handle); }
    ovplatform::FolderHandle handle = nullptr;
};

// The owner of a read-only folder may not remove its entries; the folder is
// made writable before the first removal and gets its permissions back at
// the end of the scope.
class WritableFolderScope {
public:
    explicit WritableFolderScope(ovplatform::FolderHandle folder) : fFolder(folder) {}
    WritableFolderScope(const WritableFolderScope&) = delete;
    WritableFolderScope& operator=(const WritableFolderScope&) = delete;
    ~WritableFolderScope() {
        if (fChanged) ovplatform::SetFolderPermissions(fFolder, fMode);
    }
    // Called before each removal but does its work only once. A folder in which nothing is to be
    // removed therefore keeps its permissions the whole time.
    void Prepare() {
        if (fChecked) return;
        fChecked = true;
        ovplatform::FileInfo info;
        // When the permissions cannot be read or already allow writing, fChanged stays false and
        // the destructor has nothing to restore.
        if (ovplatform::GetFolderInfo(fFolder, info) != 0 || (info.mode & kOwnerWrite)) return;
        // When this fails the removals fail with their own error.
        if (ovplatform::SetFolderPermissions(fFolder, info.mode | kOwnerWrite) == 0) {
            fChanged = true;
            fMode = info.mode;
        }
    }

private:
    // Borrowed, and still used by the destructor, so the folder must stay open until this scope
    // has ended. In ContentsDeleter the scope lives inside Delete, while the caller of Delete
    // closes the folder afterwards.
    ovplatform::FolderHandle fFolder;
    bool fChecked = false;
    bool fChanged = false;
    uint32_t fMode = 0;
};

// Deletes inside folders opened one from another, by their entries' names
// and never through a symbolic link, so that a folder swapped for a link
// while the deletion runs cannot lead it elsewhere.
class ContentsDeleter {
public:
    // The masks are independent: deleteMask names the kinds that may be removed, descendMask the
    // folders that are entered. For a link to a folder, descendMask decides whether the link may
    // go without a look at what its target holds.
    ContentsDeleter(uint32_t deleteMask, uint32_t descendMask) : fDelete(deleteMask), fDescend(descendMask) {}

    // True when nothing of what the folder held remains.
    bool Delete(ovplatform::FolderHandle folder, const GPathName& path, int32_t depth) {
        WritableFolderScope writable(folder);
        bool allRemoved = true;
        ovplatform::FolderEntry entry;
        for (;;) {
            bool found = false;
            const int error = ovplatform::ReadFolder(folder, entry, found);
            if (error != 0) {
                // A read error ends the whole deletion with this folder as its context; entries
                // removed before it stay removed.
                GExceptionContextScope context(path);
                Check(error);
            }
            if (!found) break;
            const std::string& name = entry.name;
            GPathName child = path;
            child.AppendText(GString(name, GUTF8Encoding::Instance()));
            const bool link = entry.kind == ovplatform::EntryKind::Link;
            const bool shortcut = link && HasShortcutName(name);
            const bool hidden = name[0] == '.';
            const bool include = !hidden || (fDelete & kMaskHidden);
            bool isFolder = entry.kind == ovplatform::EntryKind::Folder;
            if (link) {
                ovplatform::FileInfo target;
                // A link whose target cannot be looked up counts as a link to a file, so the file
                // or shortcut bit decides whether it goes.
                isFolder = ovplatform::GetEntryInfo(folder, name, true, target) == 0 && target.isDirectory;
            }

            bool removed = false;
            if (!isFolder) {
                // Files, and links to files or to nothing.
                const uint32_t kind = shortcut ? kMaskShortcuts : kMaskFiles;
                // A .DS_Store file, which the macOS Finder leaves in folders, goes whatever the
                // masks say. Otherwise this hidden file alone could keep a folder from being
                // removed.
                if (name == ".DS_Store" || ((fDelete & kind) && include)) {
                    removed = RemoveFileEntry(writable, folder, name, child);
                }
            } else if (link) {
                // A link to a folder: the link may go, what it leads to stays.
                const uint32_t kind = shortcut ? kMaskShortcuts : kMaskFolders;
                // If links of this kind are descended into, the link goes without a look at its
                // target. If not, it goes only when the target folder is empty, the same condition
                // that applies to a real folder that is not entered.
                if (fDescend & kind) {
                    if ((!hidden || (fDescend & kMaskHidden)) && (fDelete & kind) && include) {
                        removed = RemoveFileEntry(writable, folder, name, child);
                    }
                } else if ((fDelete & kind) && include && LinkedFolderIsEmpty(folder, name)) {
                    removed = RemoveFileEntry(writable, folder, name, child);
                }
            } else if (fDescend & kMaskFolders) {
                if (!hidden || (fDescend & kMaskHidden)) {
                    // The subfolder is emptied even when the mask does not allow folders
                    // themselves to be deleted; it then stays, and the answer for this folder
                    // becomes false.
                    const bool emptied = DeleteSubfolder(folder, name, child, depth);
                    if (emptied && (fDelete & kMaskFolders) && include) {
                        removed = RemoveFolderEntry(writable, folder, name, child);
                    }
                }
            } else if ((fDelete & kMaskFolders) && include) {
                // Not descended into: it goes only when it is empty.
                removed = RemoveFolderEntry(writable, folder, name, child);
            }
            // One entry that stays makes the answer false, but the loop goes on and removes what
            // it can. DeleteFolder and the level above use the answer to decide whether the folder
            // itself may go.
            if (!removed) allRemoved = false;
        }
        return allRemoved;
    }

private:
    bool DeleteSubfolder(ovplatform::FolderHandle folder, const std::string& name, const GPathName& path,
                         int32_t depth) {
        GExceptionContextScope context(path);
        // Each level holds an open folder and a stack frame, so the depth is limited. The top
        // folder has depth 0, and folders at depth kMaxDepth are still entered.
        if (depth + 1 > PWin32FileSystemIteratorImp::kMaxDepth) Check(ENAMETOOLONG);
        OpenFolderScope sub;
        const int error = ovplatform::OpenFolderAt(folder, name, false, sub.handle);
        // A folder that has vanished counts as emptied; RemoveFolderEntry then accepts ENOENT as
        // well.
        if (error == ENOENT) return true;
        // Swapped for a link or a file meanwhile: left alone.
        if (error == ELOOP || error == ENOTDIR) return false;
        Check(error);
        return Delete(sub.handle, path, depth + 1);
    }

    static bool LinkedFolderIsEmpty(ovplatform::FolderHandle folder, const std::string& name) {
        OpenFolderScope target;
        if (ovplatform::OpenFolderAt(folder, name, true, target.handle) != 0) return false;
        ovplatform::FolderEntry entry;
        // Starting with true, together with answering false on every failure, makes a folder that
        // cannot be opened or read count as not empty, so that its link stays.
        bool found = true;
        return ovplatform::ReadFolder(target.handle, entry, found) == 0 && !found;
    }

    // A file or a link; false when it stays.
    static bool RemoveFileEntry(WritableFolderScope& writable, ovplatform::FolderHandle folder,
                                const std::string& name, const GPathName& path) {
        writable.Prepare();
        const int error = ovplatform::RemoveEntry(folder, name, false);
        // An entry that is already gone counts as removed, because the answer tells whether
        // something remains and not who removed it.
        if (error == 0 || error == ENOENT) return true;
        if (error == EISDIR) return false;  // became a folder meanwhile
        GExceptionContextScope context(path);
        Check(error);
        return false;
    }

    // An empty folder; false when it stays (it is not empty).
    static bool RemoveFolderEntry(WritableFolderScope& writable, ovplatform::FolderHandle folder,
                                  const std::string& name, const GPathName& path) {
        writable.Prepare();
        const int error = ovplatform::RemoveEntry(folder, name, true);
        if (error == 0 || error == ENOENT) return true;
        // Systems may report a folder that still has entries as ENOTEMPTY or as EEXIST. ENOTDIR
        // means that something else has taken the folder's place, and that is left alone.
        if (error == ENOTEMPTY || error == EEXIST || error == ENOTDIR) return false;
        GExceptionContextScope context(path);
        Check(error);
        return false;
    }

    uint32_t fDelete;
    uint32_t fDescend;
};

}  // namespace

// Tests the form of the path and not whether anything exists there: /a/b passes, while an empty
// path, a/b and //server/a raise error 40068.
void GFileSystem::CheckPath(const GPathName& path) {
    // Only a path that begins with a single "/" names one place here; drive
    // and server forms would be read from the current folder.
    const std::string text = Text(path);
    if (text.empty() || text[0] != '/' || (text.size() > 1 && text[1] == '/')) throw GSimpleException(kInvalidPath);
}

bool GFileSystem::FolderExists(const GPathName& path) {
    CheckPath(path);
    GExceptionContextScope context(path);
    return FolderExistsUnchecked(path);
}

// False stands for a missing folder as well as for a failed check or a path that CheckPath
// refuses. Where the difference matters, FolderExists has to be used.
bool GFileSystem::FolderExistsNoThrow(const GPathName& path) {
    try {
        return FolderExists(path);
    } catch (const GException&) {
        return false;
    }
}

bool GFileSystem::FileExists(const GPathName& path) {
    CheckPath(path);
    GExceptionContextScope context(path);
    return FileExistsUnchecked(path);
}

bool GFileSystem::FileExistsNoThrow(const GPathName& path) {
    // CheckPath would refuse the empty path too; answering here spares the exception.
    if (path.GetString().IsEmpty()) return false;
    try {
        return FileExists(path);
    } catch (const GException&) {
        return false;
    }
}

bool GFileSystem::CreateFolder(const GPathName& path) {
    CheckPath(path);
    GExceptionContextScope context(path);
    return CreateFolderUnchecked(path, 0777);
}

bool GFileSystem::CreateEmptyFile(const GPathName& path) {
    CheckPath(path);
    GExceptionContextScope context(path);
    return CreateEmptyFileUnchecked(path, 0666);
}

bool GFileSystem::CreateFileOfType(const GPathName& path, const GFileType& type, bool setExtension) {
    CheckPath(path);
    GPathName target = path;
    if (setExtension) target.SetExtension(type.GetExtension());
    // The context takes the name with its new extension, so an error refers to the file that was
    // really tried. The caller's path is not changed and may differ from the file created.
    GExceptionContextScope context(target);
    return CreateEmptyFileUnchecked(target, 0666);
}

bool GFileSystem::DeleteFile(const GPathName& path) {
    CheckPath(path);
    GExceptionContextScope context(path);
    return DeleteFileUnchecked(path);
}

// False can mean that there was nothing to delete or that the deletion failed.
bool GFileSystem::DeleteNoThrow(const GPathName& path) {
    try {
        return DeleteFile(path);
    } catch (const GException&) {
        return false;
    }
}

// Removes a folder without emptying it first, or a link that leads to a folder. Plain files are
// turned away by the first check, just as DeleteFile turns folders away.
bool GFileSystem::RemoveItem(const GPathName& path) {
    CheckPath(path);
    GExceptionContextScope context(path);
    if (!FolderExistsUnchecked(path)) return false;
    const std::string text = Text(path);
    ovplatform::FileInfo info;
    Check(ovplatform::GetFileInfo(text, false, info));
    // info describes the item itself, so for a link isDirectory is false and no permissions are
    // changed on the way to the folder behind it.
    const bool readOnly = info.isDirectory && !(info.mode & kOwnerWrite);
    if (readOnly) Check(ovplatform::SetPermissions(text, info.mode | kOwnerWrite));
    int error = ovplatform::RemoveFolder(text);
    if (error == 0) return true;
    if (error == ENOTDIR && info.isSymlink) {
        // A link to a folder: the link goes, the folder stays.
        error = ovplatform::RemoveFile(text);
        if (error == 0) return true;
    }
    // A folder that was read-only gets its old mode back and the failure is answered with false;
    // for any other item the error is raised unless the item has vanished.
    if (readOnly) {
        ovplatform::SetPermissions(text, info.mode);
        return false;
    }
    if (error != ENOENT) Check(error);
    return false;
}

bool GFileSystem::DeleteFolderContents(const GPathName& folder, uint32_t deleteMask, uint32_t descendMask) {
    CheckPath(folder);
    GExceptionContextScope context(folder);
    OpenFolderScope top;
    const int error = ovplatform::OpenFolder(Text(folder), false, top.handle);
    if (error != 0) {
        // The folder is itself a link: what it leads to is not deleted.
        ovplatform::FileInfo info;
        if (ovplatform::GetFileInfo(Text(folder), false, info) == 0 && info.isSymlink) return false;
        // A folder that is not there holds nothing, so its contents count as removed.
        // DeleteFolder, in contrast, answers false for a missing folder.
        if (IsNotFound(error)) return true;
        Check(error);
    }
    return ContentsDeleter(deleteMask, descendMask).Delete(top.handle, folder, 0);
}

// Works relative to an open parent folder: the last name is looked up, opened and finally removed
// through that one handle. A rename higher up in the path during the deletion therefore cannot
// send the later steps to another place.
bool GFileSystem::DeleteFolder(const GPathName& folder, uint32_t deleteMask, uint32_t descendMask) {
    CheckPath(folder);
    GExceptionContextScope context(folder);
    if (!FolderExistsUnchecked(folder)) return false;
    const std::string text = Text(folder);
    const size_t slash = text.rfind('/');
    // For /a/b the last slash is at index 2, which gives the leaf b and the parent /a. For the
    // root the leaf is empty.
    const std::string leaf = text.substr(slash + 1);
    if (leaf.empty()) {
        // The root: its contents may go, the root itself stays.
        DeleteFolderContents(folder, deleteMask, descendMask);
        return false;
    }
    OpenFolderScope parent;
    // The parent may be reached through a link. Only the last name must not be followed, and it is
    // examined on its own below.
    int error = ovplatform::OpenFolder(slash == 0 ? std::string("/") : text.substr(0, slash), true, parent.handle);
    if (IsNotFound(error)) return false;
    Check(error);
    ovplatform::FileInfo info;
    error = ovplatform::GetEntryInfo(parent.handle, leaf, false, info);
    if (IsNotFound(error)) return false;
    Check(error);
    if (info.isSymlink) {
        // A link to a folder: the link goes, what it leads to stays.
        error = ovplatform::RemoveEntry(parent.handle, leaf, false);
        if (error == ENOENT) return false;
        Check(error);
        return true;
    }
    if (!info.isDirectory) return false;
    bool allRemoved = false;
    {
        // The inner block closes the folder, after Delete has put back its permissions, before the
        // entry is removed from the parent.
        OpenFolderScope self;
        error = ovplatform::OpenFolderAt(parent.handle, leaf, false, self.handle);
        if (IsNotFound(error) || error == ELOOP) return false;
        Check(error);
        allRemoved = ContentsDeleter(deleteMask, descendMask).Delete(self.handle, folder, 0);
    }
    // Something that the masks spare, or that could not be removed, is still inside, so the folder
    // has to stay.
    if (!allRemoved) return false;
    error = ovplatform::RemoveEntry(parent.handle, leaf, true);
    if (error == 0 || error == ENOENT) return true;
    // Filled again meanwhile, or no folder any more.
    if (error == ENOTEMPTY || error == EEXIST || error == ENOTDIR) return false;
    Check(error);
    return false;
}

bool GFileSystem::DeleteFolderContentsNoThrow(const GPathName& folder, uint32_t deleteMask, uint32_t descendMask) {
    try {
        return DeleteFolderContents(folder, deleteMask, descendMask);
    } catch (const GException&) {
        return false;
    }
}

bool GFileSystem::DeleteFolderNoThrow(const GPathName& folder, uint32_t deleteMask, uint32_t descendMask) {
    try {
        return DeleteFolder(folder, deleteMask, descendMask);
    } catch (const GException&) {
        return false;
    }
}

void GFileSystem::MoveToTrash(const GPathName& path) {
    CheckPath(path);
    GExceptionContextScope context(path);
    // The system's error number is dropped: every failure of the move itself reaches the caller as
    // error 40072.
    if (ovplatform::MoveToTrash(Text(path)) != 0) throw GSimpleException(kShellError);
}

void GFileSystem::MoveFile(const GPathName& file, const GPathName& folder, bool replace) {
    GPathName newPath;
    MoveFile(file, folder, replace, newPath);
}

void GFileSystem::MoveFile(const GPathName& file, const GPathName& folder, bool replace, GPathName& newPath) {
    CheckPath(file);
    CheckPath(folder);
    GExceptionContextScope context(kMovingContext, file, folder);
    const GPathName targetFolder = ResolveIfShortcutUnchecked(folder);
    GPathName target = targetFolder;
    target.AppendText(file.GetLeafName());
    // Set before the source is looked for, so the caller has the intended place even when the move
    // then fails.
    newPath = target;
    if (!FileExistsUnchecked(file)) Check(ENOENT);

    uint32_t targetMode = 0;
    bool targetReadOnly = false;
    if (FileExistsUnchecked(target)) {
        targetReadOnly = IsReadOnlyItem(target, targetMode);
        // A read-only file in the way is made writable for the move. Its old mode is put back if
        // the move fails, and the new file is made read-only if it succeeds.
        if (targetReadOnly) Check(ovplatform::SetPermissions(Text(target), targetMode | kOwnerWrite));
    } else {
        // Where a target file exists its folder does too, so folders need creating only in this
        // branch.
        CreateFolderUnchecked(targetFolder, 0777);
    }
    // A rename keeps the file's creation date and permissions; a move to
    // another file system copies the permissions.
    const int error = ovplatform::MoveItem(Text(file), Text(target), replace);
    if (error != 0) {
        if (targetReadOnly) ovplatform::SetPermissions(Text(target), targetMode);
        Check(error);
    }
    // The place of a read-only file stays read-only.
    if (targetReadOnly) SetReadOnly(target, true);
}

void GFileSystem::MoveFolder(const GPathName& folder, const GPathName& targetFolder, GPathName& newPath,
                             bool replace) {
    CheckPath(folder);
    CheckPath(targetFolder);
    GExceptionContextScope context(kMovingContext, folder, targetFolder);
    const GPathName resolvedTarget = ResolveIfShortcutUnchecked(targetFolder);
    newPath = resolvedTarget;
    newPath.AppendText(folder.GetLeafName());
    if (!FolderExistsUnchecked(folder)) Check(ENOENT);
    // Deleting what is in the way must never delete the folder itself or
    // part of it.
    if (newPath == folder) return;
    // Moving /a into /a/b would give /a/b/a, a place inside the folder being moved. newPath is set
    // back to the source before the error is raised.
    if (newPath.IsWithin(folder)) {
        newPath = folder;
        Check(EINVAL);
    }
    ovplatform::FileInfo existing;
    const int probe = ovplatform::GetFileInfo(Text(newPath), false, existing);
    // An item that cannot be examined may still exist, so only a clear "not found" is taken as a
    // free place.
    if (probe != 0 && !IsNotFound(probe)) Check(probe);
    if (probe != 0) {
        CreateFolderUnchecked(resolvedTarget, 0777);
    } else if (replace) {
        // Everything goes, hidden entries too. Shortcuts to folders go as
        // well: deletion removes links and never what they lead to.
        DeleteFolder(newPath, GFileSystemIterator::kAll, kMaskFolders | kMaskShortcuts | kMaskHidden);
    } else {
        GExceptionContextScope inner(newPath);
        throw GSimpleException(kDuplicateFileName);
    }
    const int error = ovplatform::MoveItem(Text(folder), Text(newPath), replace);
    if (error != 0) {
        // The folder has not moved, so newPath names the place where it still is.
        newPath = folder;
        Check(error);
    }
}

void GFileSystem::RenameFile(GPathName& path, const GString& leafName, const GFileType* type, bool setExtension) {
    CheckPath(path);
    GPathName newPath(path.GetParent(), GPathName(leafName));
    if (setExtension && type) newPath.SetExtension(type->GetExtension());
    if (IsShortcutUnchecked(path)) {
        const GPathName leaf(leafName);
        const std::string leafText = Text(leaf);
        // A shortcut has to keep its extension, or IsShortcutUnchecked would no longer recognise
        // it: renaming one to note gives note.lnk.
        if (leafText.size() < 4 || leafText.compare(leafText.size() - 4, 4, ".lnk") != 0) {
            newPath.SetLeafName(newPath.GetLeafName() + GString(".lnk"));
        }
    }
    GExceptionContextScope context(kMovingContext, path, newPath);
    if (!FileExistsUnchecked(path)) Check(ENOENT);
    Check(ovplatform::MoveItem(Text(path), Text(newPath), false));
    // path changes only after the move has succeeded; after an exception it still names the old
    // file.
    path = newPath;
}

void GFileSystem::RenameFolder(GPathName& path, const GString& leafName) {
    CheckPath(path);
    const GPathName newPath(path.GetParent(), GPathName(leafName));
    GExceptionContextScope context(kMovingContext, path, newPath);
    if (!FolderExistsUnchecked(path)) Check(ENOENT);
    Check(ovplatform::MoveItem(Text(path), Text(newPath), false));
    path = newPath;
}

namespace {

// CopyFile's rules for both forms; `move` renames a plain file into place
// where CopyFile would copy it.
void CopyOrMoveFile(const GPathName& source, const GPathName& target, bool replace, bool resolveShortcuts,
                    bool move) {
    GFileSystem::CheckPath(source);
    GFileSystem::CheckPath(target);
    GExceptionContextScope context(kCopyingContext, source, target);
    GPathName from = source;
    GPathName to = target;
    // A shortcut as source gives way to the file it leads to. An existing shortcut to a file as
    // target does so too, so the file behind it is written and the shortcut stays. A target
    // shortcut to a folder is not followed, because FileExistsUnchecked answers false for it.
    if (resolveShortcuts) {
        from = ResolveIfShortcutUnchecked(from);
        if (FileExistsUnchecked(to)) to = ResolveIfShortcutUnchecked(to);
    }
    const GPathName parent = to.GetParent();
    if (!FolderExistsUnchecked(parent)) CreateFolderUnchecked(parent, 0777);
    // The source is still a shortcut here when resolving was not wanted or when one shortcut led
    // to another. It is then copied as a link, even for a call that asks for a move.
    if (IsShortcutUnchecked(from)) {
        if (!HasShortcutExtension(to)) to.SetLeafName(to.GetLeafName() + GString(".lnk"));
        if (FileExistsUnchecked(to)) {
            if (!replace) throw GSimpleException(kDuplicateFileName);
            // The link is created anew and not written over an existing item, so the old one has
            // to go first, even if it is read-only.
            DeleteFileUnchecked(to);
        }
        CopyShortcutUnchecked(from, to);
        return;
    }
    // ReplaceWithFile is the one caller that asks for a move, and it always sets replace as well;
    // CopyFile goes to the other branch.
    if (move && replace) {
        Check(ovplatform::ReplaceWithFile(Text(from), Text(to)));
    } else {
        Check(ovplatform::CopyFile(Text(from), Text(to), replace));
    }
}

}  // namespace

void GFileSystem::CopyFile(const GPathName& source, const GPathName& target, bool replace, bool resolveShortcuts) {
    CopyOrMoveFile(source, target, replace, resolveShortcuts, false);
}

// Shortcuts are resolved, so when target is a shortcut to a file, that file is replaced and not
// the shortcut. Unlike after CopyFile, a plain source file is no longer at its old place
// afterwards.
void GFileSystem::ReplaceWithFile(const GPathName& source, const GPathName& target) {
    CopyOrMoveFile(source, target, true, true, true);
}

void GFileSystem::CopyShortcut(const GPathName& source, const GPathName& target) {
    CheckPath(source);
    CheckPath(target);
    GExceptionContextScope context(kCopyingContext, source, target);
    CopyShortcutUnchecked(source, target);
}

void GFileSystem::CopyFileIntoFolder(const GPathName& source, const GPathName& folder, GPathName& newPath,
                                     bool replace) {
    CheckPath(source);
    CheckPath(folder);
    GPathName target;
    GString leaf;
    {
        // This context ends before CopyFile is called, which opens its own with the full target
        // path in place of the folder.
        GExceptionContextScope context(kCopyingContext, source, folder);
        target = ResolveIfShortcutUnchecked(folder);
        // A copy of a shortcut's target takes the target's name.
        leaf = IsShortcutUnchecked(source) ? source.GetBaseName() : source.GetLeafName();
    }
    target.AppendText(leaf);
    newPath = target;
    CopyFile(source, target, replace, true);
}

// Copies one level and calls itself for each subfolder, then gives the copy the access rights,
// lock state and modification date of the original. An exception part way through leaves behind
// what has been copied so far.
void GFileSystem::CopyFolder(const GPathName& folder, const GPathName& targetFolder, GPathName& newPath,
                             bool replace) {
    CheckPath(folder);
    CheckPath(targetFolder);
    GPathName target = targetFolder;
    target.AppendText(folder.GetLeafName());
    newPath = target;
    // Copying /a into /a/b would give the target /a/b/a and is refused. A target equal to the
    // folder passes this test and is dealt with by ontoItself below.
    if (target != folder && target.IsWithin(folder)) {
        // A copy inside the original would be listed and copied again, level
        // after level, until the names grew too long.
        GExceptionContextScope context(kCopyingContext, folder, target);
        Check(EINVAL);
    }
    // CreateFolder answers false when the name is already taken. With replace the copy is merged
    // into the existing folder, where entries that the original lacks stay.
    if (!CreateFolder(target) && !replace) throw GSimpleException(kDestinationExists);
    bool ontoItself = false;
    {
        GExceptionContextScope context(kCopyingContext, folder, target);
        // A folder that cannot be read must not give an empty copy.
        OpenFolderScope source;
        Check(ovplatform::OpenFolder(Text(folder), true, source.handle));
        // Device and inode number identify a folder whatever path led to it, so copying onto
        // itself is also noticed when a link is involved.
        ovplatform::FileInfo sourceInfo, targetInfo;
        Check(ovplatform::GetFolderInfo(source.handle, sourceInfo));
        Check(ovplatform::GetFileInfo(Text(target), true, targetInfo));
        // Copied onto itself, every entry is in place already; copying while
        // listing would list the fresh copies again.
        ontoItself = sourceInfo.device == targetInfo.device && sourceInfo.inode == targetInfo.inode;
    }
    if (!ontoItself) {
        for (GFileSystemIterator it(folder, GFileSystemIterator::kAll, 0); it != GFileSystemIterator::End();
             it.Advance()) {
            const GPathName child = *it.Current();
            GPathName copied;
            if (FileExists(child)) {
                CopyFileIntoFolder(child, target, copied, replace);
            } else {
                CopyFolder(child, target, copied, replace);
            }
        }
    }
    // These steps wait until the folder is filled: a read-only folder would refuse new entries,
    // and each entry added would change the modification date. The date is therefore written last
    // of all.
    GDate modified;
    GetModificationDate(folder, modified);
    CopyAccessRights(folder, target);
    SetLocked(target, GetLockState(folder) == kLocked);
    SetModificationDate(target, modified);
}

void GFileSystem::MakeUniqueFileName(const GPathName& templ, GPathName& out, const GFileType* type,
                                     bool setExtension) {
    MakeUniqueName(templ, out, false, type, setExtension);
}

void GFileSystem::MakeUniqueFolderName(const GPathName& templ, GPathName& out) {
    MakeUniqueName(templ, out, true, nullptr, false);
}

// Puts a number in place of a run of X in the leaf name and creates the item at once, which is
// what reserves the name. With the counter at 7, the template /tmp/doc_XXX.txt gives
// /tmp/doc_007.txt. The caller receives an existing empty file or folder, not just a free name.
void GFileSystem::MakeUniqueName(const GPathName& templ, GPathName& out, bool folder, const GFileType* type,
                                 bool setExtension) {
    CheckPath(templ);
    GExceptionContextScope context(templ);
    const GPathName parent = templ.GetParent();
    if (!FolderExistsUnchecked(parent)) CreateFolderUnchecked(parent, 0777);

    GString leaf = templ.GetLeafName();
    leaf.ConvertToUnicode();
    // An X after an underscore is preferred to one in the ordinary name: in BoX_XX the number
    // starts at index 4, not at index 2.
    int32_t start = leaf.Find(GString("_X"));
    if (start >= 0) {
        ++start;
    } else {
        start = leaf.FindChar(u'X');
    }
    if (start < 0) {
        // Without an X in the name, five are inserted, at the end for a folder and after the base
        // name for a file: report.txt becomes reportXXXXX.txt.
        start = folder ? leaf.UnitLength() : [&] {
            GString base = templ.GetBaseName();
            base.ConvertToUnicode();
            return base.UnitLength();
        }();
        leaf.Insert(start, GString("XXXXX"));
    }
    int32_t digits = 0;
    while (start + digits < leaf.UnitLength() && leaf.UnitAt(start + digits) == u'X') ++digits;
    uint32_t limit = 1;
    // Two X allow 100 values. The limit stops at nine digits because ten to the power of ten does
    // not fit into 32 bits; a longer run is filled up with zeros on the left.
    for (int32_t i = 0; i < digits && i < 9; ++i) limit *= 10;

    std::atomic<uint32_t>& counter = gUniqueCounters[folder ? 1 : 0];
    // The number of tries equals the number of values the digits allow; after that, out is emptied
    // and error 40063 is raised.
    for (uint32_t attempt = 0; attempt < limit; ++attempt) {
        GString candidateLeaf = leaf;
        candidateLeaf.Remove(start, digits);
        candidateLeaf.Insert(start, ZeroPadded(TakeCounter(counter, limit), digits));
        GPathName candidate = templ;
        candidate.SetLeafName(candidateLeaf);
        if (!folder && setExtension && type) candidate.SetExtension(type->GetExtension());
        // Made with O_EXCL, so a name that another thread or process takes
        // meanwhile is simply skipped.
        const bool created = folder ? CreateFolderUnchecked(candidate, 0700) : CreateEmptyFileUnchecked(candidate, 0600);
        if (created) {
            out = candidate;
            return;
        }
    }
    out = GPathName();
    throw GSimpleException(kUniqueNameFailed);
}

void GFileSystem::GetCreationDate(const GPathName& path, GDate& out) {
    CheckPath(path);
    GExceptionContextScope context(path);
    ovplatform::FileInfo info;
    // One shortcut is resolved by hand and the lookup then follows any further links, so the date
    // is that of the item at the end.
    Check(ovplatform::GetFileInfo(Text(ResolveIfShortcutUnchecked(path)), true, info));
    DateFromFileTime(info.createdSeconds, out);
}

void GFileSystem::GetModificationDate(const GPathName& path, GDate& out) {
    CheckPath(path);
    GExceptionContextScope context(path);
    ovplatform::FileInfo info;
    Check(ovplatform::GetFileInfo(Text(ResolveIfShortcutUnchecked(path)), true, info));
    DateFromFileTime(info.modifiedSeconds, out);
}

void GFileSystem::SetCreationDate(const GPathName& path, const GDate&) {
    CheckPath(path);
    GExceptionContextScope context(path);
    ovplatform::FileInfo info;
    // The lookup comes first so that a missing file is reported as missing and not as an
    // unsupported operation.
    Check(ovplatform::GetFileInfo(Text(ResolveIfShortcutUnchecked(path)), true, info));
    // The file systems here keep the birth time to themselves.
    Check(ENOTSUP);
}

void GFileSystem::SetModificationDate(const GPathName& path, const GDate& date) {
    CheckPath(path);
    GExceptionContextScope context(path);
    const int64_t seconds = FileTimeFromDate(date);
    // Times written to files carry 777 milliseconds.
    Check(ovplatform::SetModificationTime(Text(ResolveIfShortcutUnchecked(path)), seconds, 777000000));
}

bool GFileSystem::HasAttributes(const GPathName& path, uint32_t mask, bool resolve) {
    CheckPath(path);
    GExceptionContextScope context(path);
    const GPathName target = resolve ? ResolveIfShortcutUnchecked(path) : path;
    ovplatform::FileInfo info;
    Check(ReadInfo(target, info));
    // One matching bit is enough: a mask of read-only and hidden is answered with true when either
    // of them is set.
    return (AttributesOf(target, info) & mask) != 0;
}

void GFileSystem::SetAttributes(const GPathName& path, uint32_t mask, bool set, bool resolve) {
    CheckPath(path);
    GExceptionContextScope context(path);
    const GPathName target = resolve ? ResolveIfShortcutUnchecked(path) : path;
    ovplatform::FileInfo info;
    Check(ReadInfo(target, info));
    const uint32_t old = AttributesOf(target, info);
    // Only the read-only and hidden attributes are the item's to change.
    const uint32_t wanted = set ? (old | mask) : (old & ~mask);
    // The exclusive or leaves just the bits that would really change. Setting read-only and hidden
    // on an item that is already hidden leaves read-only alone, so the call goes through instead
    // of failing over the hidden bit.
    const uint32_t changed = (old ^ wanted) & (kAttributeReadOnly | kAttributeHidden);
    if (changed == 0) return;
    // Hiding means renaming here; a link has no permissions of its own.
    if ((changed & kAttributeHidden) || info.isSymlink) Check(ENOTSUP);
    const uint32_t mode = (wanted & kAttributeReadOnly) ? (info.mode & ~kAnyWrite) : (info.mode | kOwnerWrite);
    Check(ovplatform::SetPermissions(Text(target), mode));
}

// The shortcut itself is looked at and not its target, because being hidden depends on the item's
// own name.
bool GFileSystem::IsHidden(const GPathName& path) { return HasAttributes(path, kAttributeHidden, false); }

// Succeeds only when the item is already in the state asked for; any real change raises ENOTSUP in
// SetAttributes.
void GFileSystem::SetHidden(const GPathName& path, bool hidden) {
    SetAttributes(path, kAttributeHidden, hidden, false);
}

int32_t GFileSystem::GetLockState(const GPathName& path) {
    return HasAttributes(path, kAttributeReadOnly, true) ? kLocked : kUnlocked;
}

void GFileSystem::SetLocked(const GPathName& path, bool locked) {
    SetAttributes(path, kAttributeReadOnly, locked, true);
}

bool GFileSystem::IsWritable(const GPathName& path) {
    // The attribute reflects the owner's write bit alone. The current user need not be the owner,
    // so that user's own rights are asked for as well.
    if (HasAttributes(path, kAttributeReadOnly, true)) return false;
    bool read = false, write = false, execute = false;
    GetAccessRights(path, kTrusteeCurrentUser, read, write, execute);
    return write;
}

void GFileSystem::SetWritable(const GPathName& path, bool writable) {
    bool read = false, write = false, execute = false;
    GetAccessRights(path, kTrusteeCurrentUser, read, write, execute);
    const bool readOnly = HasAttributes(path, kAttributeReadOnly, true);
    // Equal values mean that the attribute is the opposite of what is wanted: read-only although
    // it should be writable, or the other way round.
    if (readOnly == writable) {
        if (!write) {
            SetAccessRights(path, kTrusteeCurrentUser, read, true, execute);
            write = true;
        }
        SetAttributes(path, kAttributeReadOnly, !writable, true);
    }
    // Changing the attribute changes permission bits, so the rights are read again, and they are
    // set only if they still differ from what is wanted.
    GetAccessRights(path, kTrusteeCurrentUser, read, write, execute);
    if (write != writable) SetAccessRights(path, kTrusteeCurrentUser, read, writable, execute);
}

void GFileSystem::GetAccessRights(const GPathName& path, int32_t trustee, bool& read, bool& write, bool& execute) {
    CheckPath(path);
    GExceptionContextScope context(path);
    GetAccessRightsUnchecked(ResolveIfShortcutUnchecked(path), trustee, read, write, execute);
}

void GFileSystem::SetAccessRights(const GPathName& path, int32_t trustee, bool read, bool write, bool execute) {
    CheckPath(path);
    GExceptionContextScope context(path);
    SetAccessRightsUnchecked(ResolveIfShortcutUnchecked(path), trustee, read, write, execute);
}

void GFileSystem::CopyAccessRights(const GPathName& source, const GPathName& target) {
    CheckPath(source);
    CheckPath(target);
    // Each path is resolved within a context of its own, so an error there refers to the path that
    // caused it.
    GPathName from, to;
    {
        GExceptionContextScope context(source);
        from = ResolveIfShortcutUnchecked(source);
    }
    {
        GExceptionContextScope context(target);
        to = ResolveIfShortcutUnchecked(target);
    }
    PWin32CopyAccessRights(from, to);
}

bool GFileSystem::IsShortcut(const GPathName& path) {
    CheckPath(path);
    GExceptionContextScope context(path);
    return IsShortcutUnchecked(path);
}

// Does not ask first whether path is a shortcut, but simply reads it as a link. For a path that
// may be either, ResolveIfShortcut is the one to call.
void GFileSystem::ResolveShortcut(const GPathName& path, GPathName& out) {
    CheckPath(path);
    GExceptionContextScope context(path);
    ResolveShortcutUnchecked(path, out);
}

GPathName GFileSystem::ResolveIfShortcut(const GPathName& path) {
    CheckPath(path);
    GExceptionContextScope context(path);
    return ResolveIfShortcutUnchecked(path);
}

bool GFileSystem::IsSameFile(const GPathName& a, const GPathName& b) {
    CheckPath(a);
    CheckPath(b);
    // Equal paths are the same file without a look at the disk, even when nothing exists there.
    if (a == b) return true;
    GExceptionContextScope context(a);
    ovplatform::FileInfo first, second;
    if (ovplatform::GetFileInfo(Text(ResolveIfShortcutUnchecked(a)), true, first) != 0) return false;
    if (ovplatform::GetFileInfo(Text(ResolveIfShortcutUnchecked(b)), true, second) != 0) return false;
    // Two hard links to one file match, since they share an inode. Size and time are compared too,
    // so a file that is written to between the two lookups can come out as different.
    return first.device == second.device && first.inode == second.inode && first.size == second.size &&
           first.modifiedSeconds == second.modifiedSeconds && first.modifiedNanoseconds == second.modifiedNanoseconds;
}

// Tries to open the file for reading with sharing refused. Any failure counts as "in use", a
// missing file or a lack of read permission included, and the answer holds only for the moment of
// the test.
bool GFileSystem::IsInUse(const GPathName& path) {
    CheckPath(path);
    GExceptionContextScope context(path);
    ovplatform::FileOpenRequest request;
    request.access = ovplatform::kFileAccessRead;
    request.sharing = ovplatform::FileSharing::None;
    ovplatform::FileHandle handle = ovplatform::kInvalidFileHandle;
    if (ovplatform::OpenFile(Text(ResolveIfShortcutUnchecked(path)), request, handle) != 0) return true;
    ovplatform::CloseFile(handle);
    return false;
}

int32_t GFileSystem::GetVolumeType(const GPathName& path, bool resolve) {
    CheckPath(path);
    GExceptionContextScope context(path);
    const GPathName target = resolve ? ResolveIfShortcutUnchecked(path) : path;
    return static_cast<int32_t>(ovplatform::GetVolumeKind(Text(target)));
}

bool GFileSystem::ToNetworkPath(const GPathName& path, GPathName& out) {
    const std::string text = Text(path);
    // This form has to be recognised before CheckPath runs, because CheckPath refuses paths that
    // begin with two slashes.
    if (text.size() >= 2 && text[0] == '/' && text[1] == '/') {
        out = path;
        return true;
    }
    CheckPath(path);
    out = path;
    return false;
}

bool GFileSystem::IsApplication(const GPathName& path) {
    CheckPath(path);
    GExceptionContextScope context(path);
    const std::string text = Text(ResolveIfShortcutUnchecked(path));
    ovplatform::FileInfo info;
    // A missing item, a failed lookup and anything that is not a regular file, such as a folder,
    // give false without an exception.
    if (ovplatform::GetFileInfo(text, true, info) != 0 || !info.isRegular) return false;
    return ovplatform::HasAccess(text, 1);
}

void GFileSystem::LaunchApplication(const GPathName& application, bool wait, const GString& argument) {
    GTable<GString> arguments;
    // An empty argument means no arguments at all, not one empty text. Any other text becomes a
    // single entry and is not split at blanks.
    if (!argument.IsEmpty()) arguments.Append(argument);
    LaunchApplication(application, wait, arguments);
}

void GFileSystem::LaunchApplication(const GPathName& application, bool wait, const GTable<GString>& arguments) {
    // IsApplication also runs CheckPath, so the path has been checked before the context below is
    // opened.
    if (!IsApplication(application)) throw GSimpleException(kNotAnApplication);
    GExceptionContextScope context(application);
    std::vector<std::string> texts;
    for (int32_t i = 0; i < arguments.Count(); ++i) texts.push_back(arguments[i].ToStdString(GUTF8Encoding::Instance()));
    Check(ovplatform::StartProgram(Text(ResolveIfShortcutUnchecked(application)), texts, wait));
}

bool GFileSystem::RevealInExplorer(const GPathName& path) {
    try {
        if (!FileExists(path) && !FolderExists(path)) throw GSimpleException(kNotFound);
    } catch (const GException&) {
        return false;
    }
    return false;
}

// Goes by the extension alone, after resolving a shortcut; the file's contents are not read.
GFileType* GFileSystem::GetFileType(const GPathName& path) {
    CheckPath(path);
    GExceptionContextScope context(path);
    return GFileType::FindByExtension(ResolveIfShortcutUnchecked(path).GetExtension());
}

void GFileSystem::SetFileType(GPathName& path, const GFileType& type, bool rename) {
    CheckPath(path);
    {
        GExceptionContextScope context(path);
        // The caller's path is changed even when nothing is renamed: a shortcut is replaced by its
        // target, and it is the target that gets the new extension.
        path = ResolveIfShortcutUnchecked(path);
    }
    if (!rename || path.GetExtension() == type.GetExtension()) return;
    GPathName renamed = path;
    renamed.SetExtension(type.GetExtension());
    RenameFile(path, renamed.GetLeafName(), nullptr, false);
}

void GFileSystem::GetCurrentFolder(GPathName& out) {
    std::string text;
    Check(ovplatform::CurrentFolder(text));
    out = FromText(text);
}

// A failure gives an empty path and no exception, so callers have to test for it as GetDebugFolder
// does.
void GFileSystem::GetTemporaryFolder(GPathName& out) {
    std::string text;
    if (ovplatform::TemporaryFolder(text) != 0) {
        out = GPathName();
        return;
    }
    out = FromText(text);
}

void GFileSystem::GetShellFolder(int32_t id, GPathName& out) {
    ovplatform::ShellFolder folder;
    switch (id) {
        case kShellFolderDesktop:
            folder = ovplatform::ShellFolder::Desktop;
            break;
        case kShellFolderApplicationData:
            folder = ovplatform::ShellFolder::UserData;
            break;
        case kShellFolderCommonApplicationData:
            folder = ovplatform::ShellFolder::CommonData;
            break;
        case kShellFolderWindows:
            folder = ovplatform::ShellFolder::OperatingSystem;
            break;
        case kShellFolderSystem:
            folder = ovplatform::ShellFolder::SystemLibraries;
            break;
        default:
            // An unknown id raises the same error as a folder that the system cannot name, so
            // callers cannot tell the two apart.
            throw GSimpleException(kShellError);
    }
    std::string text;
    if (ovplatform::GetShellFolder(folder, true, text) != 0) throw GSimpleException(kShellError);
    out = FromText(text);
}

void GFileSystem::GetDesktopFolder(GPathName& out) { GetShellFolder(kShellFolderDesktop, out); }

void GFileSystem::GetCommonApplicationDataFolder(GPathName& out) {
    GetShellFolder(kShellFolderCommonApplicationData, out);
}

void GFileSystem::GetDebugFolder(GPathName& out) {
    GetTemporaryFolder(out);
    if (!out.GetString().IsEmpty()) out.AppendText(GString("PalvenneDebug"));
}

// Searches the given folder first, then the two system folders, and returns the first file found
// or an empty path. The 0 in the list stands for the given folder, so the ids beside it must
// differ from 0.
GPathName GFileSystem::FindLibrary(const GPathName& folder, const GString& name) {
    const int32_t places[] = {0, kShellFolderSystem, kShellFolderWindows};
    for (int32_t place : places) {
        GPathName candidate;
        if (place == 0) {
            candidate = folder;
        } else {
            try {
                GetShellFolder(place, candidate);
            } catch (const GException&) {
                // A system folder that cannot be determined is passed over, and the search goes on
                // with the next place.
                continue;
            }
        }
        candidate.AppendText(name);
        candidate.SetExtension(GString("so"));
        if (FileExistsNoThrow(candidate)) return candidate;
    }
    return GPathName();
}

GFileTypeImp* GFileSystem::GetFileTypeImp() {
    GFileTypeImp* imp = gFileTypeImp.load();
    if (imp) return imp;
    GFileTypeImp* made = new PWinFileTypeImp;
    // Two threads may both make an object on first use. The exchange lets one of them win; the
    // other deletes its own and returns imp, which the failed exchange has filled with the
    // winner's pointer.
    if (gFileTypeImp.compare_exchange_strong(imp, made)) return made;
    delete made;
    return imp;
}

// Takes ownership of imp and deletes the previous object at once, so a pointer obtained earlier
// from GetFileTypeImp must no longer be in use. After a null imp, the next GetFileTypeImp makes a
// new default object.
void GFileSystem::SetFileTypeImp(GFileTypeImp* imp) { delete gFileTypeImp.exchange(imp); }
