#include "FileSpecFunctions.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>

#include "Uni16Conversions.h"
#include "platform/PlatformFiles.h"

namespace KvelSys {

namespace {

constexpr int32_t kMissingItem = 2;
constexpr int32_t kBadName = 123;
constexpr int32_t kItemExists = 183;
constexpr int32_t kIsFolder = 267;
constexpr int32_t kNoSpecification = 1616;

std::string PathOf(const FileSpec& spec) { return spec.GetFullPathUtf8(); }

// The full path without the trailing "/" of a folder specification.
std::string FolderPathOf(const FileSpec& folder) {
    std::string path = PathOf(folder);
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

bool ItemThere(const std::string& path) {
    ovplatform::FileInfo info;
    return !path.empty() && ovplatform::GetFileInfo(path, false, info) == 0;
}

// Gives the owner read and write (execute when it had it) of the file at
// `path` itself: a symbolic link put there is never followed.
int MakeOwnerWritable(const std::string& path) {
    const int fd = ::open(path.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return errno;
    struct stat item;
    int error = ::fstat(fd, &item) != 0 ? errno : 0;
    if (error == 0 && !S_ISREG(item.st_mode)) error = EPERM;
    if (error == 0) {
        // A descriptor opened for the path alone changes the mode only
        // through its /proc entry.
        const std::string self = "/proc/self/fd/" + std::to_string(fd);
        const mode_t mode = (item.st_mode & 07777) | S_IRUSR | S_IWUSR;
        if (::chmod(self.c_str(), mode) != 0) error = errno;
    }
    ::close(fd);
    return error;
}

bool IsRemovalRefused(int error) { return error == EACCES || error == EPERM; }

// Removes what the open folder holds; links are removed as links. False when
// anything stayed; `error` keeps the last failure.
bool DeleteContents(ovplatform::FolderHandle folder, const std::string& path, bool toTrash, int& error) {
    bool all = true;
    for (;;) {
        ovplatform::FolderEntry entry;
        bool found = false;
        const int readError = ovplatform::ReadFolder(folder, entry, found);
        if (readError != 0) {
            error = readError;
            return false;
        }
        if (!found) return all;
        const std::string itemPath = path + "/" + entry.name;
        int itemError = 0;
        if (entry.kind == ovplatform::EntryKind::Folder) {
            ovplatform::FolderHandle sub = nullptr;
            itemError = ovplatform::OpenFolderAt(folder, entry.name, false, sub);
            if (itemError == 0) {
                const bool subAll = DeleteContents(sub, itemPath, toTrash, itemError);
                ovplatform::CloseFolder(sub);
                if (subAll) itemError = ovplatform::RemoveEntry(folder, entry.name, true);
                else if (itemError == 0) itemError = ENOTEMPTY;
            }
        } else if (toTrash) {
            itemError = ovplatform::MoveToTrash(itemPath);
        } else {
            itemError = ovplatform::RemoveEntry(folder, entry.name, false);
            if (IsRemovalRefused(itemError) && entry.kind == ovplatform::EntryKind::File &&
                MakeOwnerWritable(itemPath) == 0) {
                itemError = ovplatform::RemoveEntry(folder, entry.name, false);
            }
        }
        if (itemError != 0) {
            error = itemError;
            all = false;
        }
    }
}

}  // namespace

FileSpecFunctionsBase::~FileSpecFunctionsBase() = default;

FileSpecFunctions::FileSpecFunctions() : fLastError(0) {}

FileSpecFunctions::~FileSpecFunctions() = default;

bool FileSpecFunctions::Fail(int32_t code) {
    fLastError = code;
    return false;
}

bool FileSpecFunctions::Store(int error, const std::string& path) {
    fLastError = Core::PlatformErrorCode(error, path);
    return error == 0;
}

bool FileSpecFunctions::CreateEmptyFile(FileSpec& file) {
    if (!file.IsSet()) return Fail(kNoSpecification);
    if (file.Exists()) return Fail(kItemExists);
    const std::string path = PathOf(file);
    return Store(ovplatform::CreateNewFile(path, 0666), path);
}

bool FileSpecFunctions::CreateFileWithType(FileSpec& file, uint32_t type) {
    if (!CreateEmptyFile(file)) return false;
    if (type != 0) SetTypeAndCreator(file, type, 0);
    return true;
}

bool FileSpecFunctions::CreateFileWithTypeAndCreator(FileSpec& file, uint32_t creator, uint32_t type) {
    if (!CreateEmptyFile(file)) return false;
    if (type != 0 || creator != 0) SetTypeAndCreator(file, type, creator);
    return true;
}

bool FileSpecFunctions::CreateFileOfType(FileSpec& file, const FileType*) { return CreateEmptyFile(file); }

bool FileSpecFunctions::SetTypeAndCreator(FileSpec& file, uint32_t, uint32_t) { return file.Exists(); }

bool FileSpecFunctions::GetTypeAndCreator(FileSpec&, uint32_t& type, uint32_t& creator) {
    type = 0;
    creator = 0;
    return false;
}

int64_t FileSpecFunctions::GetFileSize(FileSpec& file) {
    if (!file.IsSet()) return 0;
    ovplatform::FileOpenRequest request;
    request.access = ovplatform::kFileAccessRead;
    request.creation = ovplatform::FileCreation::OpenExisting;
    request.sharing = ovplatform::FileSharing::None;
    ovplatform::FileHandle handle = ovplatform::kInvalidFileHandle;
    if (ovplatform::OpenFile(PathOf(file), request, handle) != 0) return 0;
    int64_t size = 0;
    if (ovplatform::GetFileSize(handle, size) != 0) size = 0;
    ovplatform::CloseFile(handle);
    return size;
}

bool FileSpecFunctions::ClearReadOnly(FileSpec& file) {
    const std::string path = PathOf(file);
    ovplatform::FileInfo info;
    int error = file.IsSet() ? ovplatform::GetFileInfo(path, true, info) : ENOENT;
    if (error == 0) error = ovplatform::SetPermissions(path, info.mode | S_IWUSR);
    return Store(error, path);
}

int64_t FileSpecFunctions::GetModificationTime(FileSpec& file) {
    if (!file.Exists()) return -1;
    const std::string path = PathOf(file);
    ovplatform::FileInfo info;
    if (!Store(ovplatform::GetFileInfo(path, true, info), path)) return -1;
    return info.modifiedSeconds;
}

std::tm FileSpecFunctions::GetModificationTimeLocal(FileSpec& file) {
    std::tm local;
    std::memset(&local, 0, sizeof local);
    const int64_t seconds = GetModificationTime(file);
    if (seconds == -1) return local;
    const time_t when = static_cast<time_t>(seconds);
    if (!::localtime_r(&when, &local)) std::memset(&local, 0, sizeof local);
    return local;
}

uint32_t FileSpecFunctions::GetPermissions(FileSpec& file) {
    ovplatform::FileInfo info;
    if (!file.IsSet() || ovplatform::GetFileInfo(PathOf(file), true, info) != 0) return 0;
    return info.mode;
}

bool FileSpecFunctions::AddPermissions(FileSpec& file, uint32_t bits) {
    const std::string path = PathOf(file);
    ovplatform::FileInfo info;
    int error = file.IsSet() ? ovplatform::GetFileInfo(path, true, info) : ENOENT;
    if (error == 0) error = ovplatform::SetPermissions(path, info.mode | ((bits & 7u) << 6));
    return Store(error, path);
}

bool FileSpecFunctions::Delete(FileSpec& file, bool toTrash) {
    if (file.IsFolder()) return Fail(kIsFolder);
    const std::string path = PathOf(file);
    // A symbolic link is an item of its own, also when it leads nowhere.
    if (!file.IsSet() || !ItemThere(path)) return Fail(kMissingItem);
    if (toTrash) return Store(ovplatform::MoveToTrash(path), path);
    int error = ovplatform::RemoveFile(path);
    if (IsRemovalRefused(error) && MakeOwnerWritable(path) == 0) error = ovplatform::RemoveFile(path);
    return Store(error, path);
}

bool FileSpecFunctions::DeleteFolder(FileSpec& folder, bool toTrash, bool keepFolder) {
    if (!folder.IsFolder() || !folder.Exists()) return false;
    const std::string path = FolderPathOf(folder);
    ovplatform::FolderHandle handle = nullptr;
    // The folder itself must not be a link either: its contents would be
    // those of wherever it leads.
    int error = ovplatform::OpenFolder(path, false, handle);
    if (error != 0) return Store(error, path);
    const bool all = DeleteContents(handle, path, toTrash, error);
    ovplatform::CloseFolder(handle);
    if (keepFolder) {
        Store(error, path);
        return all;
    }
    const bool removed = Store(ovplatform::RemoveFolder(path), path);
    folder.Clear();
    return removed;
}

bool FileSpecFunctions::Rename(FileSpec& file, const uni16string& newName, int32_t mode) {
    if (!file.Exists() || file.IsFolder()) return Fail(kMissingItem);
    FileSpec target(file);
    if (!target.SetFileName(newName)) return Fail(kBadName);
    const std::string from = PathOf(file);
    const std::string to = PathOf(target);
    bool replace = false;
    if (ItemThere(to)) {
        switch (mode) {
            case 1:
                // One rename(2): the old target stays when the move fails.
                replace = true;
                break;
            case 2:
                if (!Delete(target, true)) return false;
                break;
            default:
                return Fail(kItemExists);
        }
    }
    return Store(ovplatform::MoveItem(from, to, replace), to);
}

bool FileSpecFunctions::RenameTo(FileSpec& file, const FileSpec& other, int32_t mode) {
    uni16string name;
    other.GetName(name);
    return Rename(file, name, mode);
}

bool FileSpecFunctions::RenameFolder(FileSpec& folder, const uni16string& newName, int32_t mode) {
    if (!folder.IsFolder() || !folder.Exists()) return Fail(kMissingItem);
    // A name, not a path: nothing may move the folder elsewhere.
    if (ValidateFileName(newName) != 0) return Fail(kBadName);
    const std::string from = FolderPathOf(folder);
    FileSpec parent(folder);
    uni16string parentPath, last;
    if (!SplitPath(folder.FolderPath(), parentPath, last)) return Fail(kMissingItem);
    parent.SetPath(parentPath);
    if (parent.HasSubfolder(newName)) {
        if (mode == 0) return Fail(kItemExists);
        if (mode == 2) {
            FileSpec existing(MakeLongPath(parentPath, newName));
            if (!DeleteFolder(existing, true, false)) return false;
        }
    }
    const std::string to = Core::Uni16ToUtf8String(MakeLongPath(parentPath, newName));
    if (!Store(ovplatform::MoveItem(from, to, false), to)) return false;
    folder.Clear();
    return true;
}

bool FileSpecFunctions::RenameFolder(FileSpec& folder, const std::string& newName, int32_t mode) {
    return RenameFolder(folder, AnsiStringToUni16(newName), mode);
}

bool FileSpecFunctions::Copy(FileSpec& file, const FileSpec& given, int32_t mode) {
    if (!file.Exists() || file.IsFolder()) return Fail(kMissingItem);
    FileSpec target(given);
    if (target.IsFolder()) {
        if (!target.Exists()) return Fail(kMissingItem);
        uni16string name;
        file.GetName(name);
        target.SetFileName(name);
    }
    const std::string from = PathOf(file);
    const std::string to = PathOf(target);
    if (!target.IsSet() || from == to) return false;
    if (ItemThere(to)) {
        if (mode == 0) return Fail(kItemExists);
        if (mode == 2 && !Delete(target, true)) return false;
    }
    return Store(ovplatform::CopyFile(from, to, true), to);
}

void FileSpecFunctions::MakeUniqueName(const FileSpec& folder, uni16string& name, bool isFile, bool randomStart,
                                       bool skipFirstTest) {
    const uni16string folderPath = folder.FolderPath();
    const auto taken = [&folderPath](const uni16string& candidate) {
        return ItemThere(Core::Uni16ToUtf8String(MakeLongPath(folderPath, candidate)));
    };
    uni16string stem, extension;
    if (!name.empty()) {
        if (!skipFirstTest && !taken(name)) return;
        const std::size_t dot = isFile ? name.rfind(u'.') : uni16string::npos;
        stem = dot == uni16string::npos ? name : name.substr(0, dot);
        if (dot != uni16string::npos) extension = name.substr(dot);
        if (!stem.empty()) stem += u' ';
    }
    int32_t counter = 1;
    if (randomStart) {
        static std::once_flag seeded;
        std::call_once(seeded, [] { std::srand(static_cast<unsigned>(std::time(nullptr))); });
        counter = 1 + static_cast<int32_t>((std::rand() % 32768) / 3.2767);
    }
    uni16string candidate = stem + Core::IntToUni16(counter) + extension;
    while (taken(candidate)) candidate = stem + Core::IntToUni16(++counter) + extension;
    name = candidate;
}

bool FileSpecFunctions::IsAlias(FileSpec& file) { return file.IsSet() && file.IsAlias(); }

bool FileSpecFunctions::ResolveAlias(FileSpec& file) {
    if (!IsAlias(file)) return file.IsSet();
    std::string path = FolderPathOf(file);
    // The kernel's own bound on the links of one lookup.
    constexpr int kMaximumLinks = 40;
    for (int hop = 0;; ++hop) {
        ovplatform::FileInfo info;
        if (ovplatform::GetFileInfo(path, false, info) != 0) return Fail(kMissingItem);
        if (!info.isSymlink) break;
        if (hop == kMaximumLinks) return Fail(kBadName);
        std::string target;
        const int error = ovplatform::ReadSymlink(path, target);
        if (error != 0) return Store(error, path);
        if (target.empty()) return Fail(kMissingItem);
        // A relative target lies beside the link.
        if (target[0] != '/') target = path.substr(0, path.rfind('/')) + "/" + target;
        path = target;
    }
    uni16string text;
    if (!Core::Utf8ToUni16String(path, text)) return Fail(kBadName);
    FileSpec resolved;
    if (!resolved.SetPath(text) || !resolved.Exists()) return Fail(kMissingItem);
    file = resolved;
    return true;
}

}  // namespace KvelSys
