/*
 * Works out where the program lives and where its settings, logs, caches and temporary items
 * belong. The functions in Core derive names and folders from a program path they are given, and
 * the public ones apply them to the running program. FindApplicationFile turns a file code into a
 * folder code and a suffix and calls FindFolder, which starts from a folder set by
 * SetToSpecialFolder and steps down by name. The application names are worked out once and kept,
 * and the temporary items folder is shared between threads behind a lock.
 */
#include "ApplicationFolders.h"

#include <cerrno>
#include <mutex>

#include "ResourceLocations.h"
#include "Uni16Conversions.h"
#include "platform/PlatformFiles.h"

namespace KvelSys {

namespace {

using Core::FourCharCode;

const char16_t kMakerFolder[] = u"NorvaneTelmar";

// Returns an unset FileSpec when the program's path cannot be found or is not valid UTF-8.
FileSpec ProgramFile() {
    std::string path;
    uni16string text;
    if (ovplatform::ExecutableFile(path) != 0 || !Core::Utf8ToUni16String(path, text)) return FileSpec();
    return FileSpec(text);
}

// The names must match exactly, upper and lower case included.
bool FolderNamed(const FileSpec& folder, const char16_t* name) {
    uni16string found;
    return folder.GetFolderName(found) && found == name;
}

struct TemporaryItems {
    std::mutex lock;
    FileSpec folder;
};

// Allocated on first use and never deleted, so the lock and the folder still work for code that
// runs while static objects are destroyed at exit.
TemporaryItems& Temporary() {
    static TemporaryItems* items = new TemporaryItems;
    return *items;
}

}  // namespace

namespace Core {

// Takes the part after the last slash, or the whole text without one, and drops a lower-case
// ".exe": "/apps/Foo.exe" gives "Foo". The length test keeps the subtraction from wrapping on
// short names.
uni16string ApplicationNameOfProgram(const uni16string& programPath) {
    const std::size_t slash = programPath.rfind(u'/');
    uni16string name = slash == uni16string::npos ? programPath : programPath.substr(slash + 1);
    if (name.size() >= 4 && name.compare(name.size() - 4, 4, u".exe") == 0) name.resize(name.size() - 4);
    return name;
}

// True when the program lies directly in a folder "Windows" within a folder "Contents". It moves
// through a copy, so the caller's path stays as it is.
bool IsBundleProgram(const FileSpec& program) {
    FileSpec folder(program);
    if (!folder.SetToFolder() || !FolderNamed(folder, u"Windows")) return false;
    return folder.MoveUp() && FolderNamed(folder, u"Contents");
}

// In a bundle the item is the bundle's folder, otherwise the program file. From
// "/Apps/Foo/Contents/Windows/Foo.exe" the steps give ".../Windows", ".../Contents" and then
// "/Apps/Foo".
bool ApplicationItemOf(const FileSpec& program, FileSpec& item) {
    item = program;
    if (!IsBundleProgram(program)) return item.IsSet();
    return item.SetToFolder() && item.MoveUp() && item.MoveUp();
}

// Goes one step further up than ApplicationItemOf, to the folder that holds the bundle: "/Apps"
// for "/Apps/Foo/Contents/Windows/Foo.exe". Outside a bundle it is the program's own folder.
bool ApplicationParentFolderOf(const FileSpec& program, FileSpec& folder) {
    folder = program;
    if (!folder.SetToFolder()) return false;
    if (!IsBundleProgram(program)) return true;
    return folder.MoveUp() && folder.MoveUp() && folder.MoveUp();
}

}  // namespace Core

const char* GetVersionString() { return "12.0"; }
const char* GetBuildCode() { return "9KW48"; }
const char* GetProductName() { return "Ostrix Vudurudiz"; }

const uni16string& GetApplicationName() {
    // The static is initialised once, even when several threads call first at the same time, and
    // later calls return the same string.
    static const uni16string name = [] {
        uni16string path;
        ProgramFile().GetPath(path);
        return Core::ApplicationNameOfProgram(path);
    }();
    return name;
}

const std::string& GetApplicationNameAnsi() {
    static const std::string name = [] {
        std::string text = Uni16ToAnsi(GetApplicationName());
        // Keeps at most 127 bytes.
        if (text.size() > 127) text.resize(127);
        return text;
    }();
    return name;
}

bool IsApplicationBundle() { return Core::IsBundleProgram(ProgramFile()); }

bool GetApplicationItem(FileSpec& item) { return Core::ApplicationItemOf(ProgramFile(), item); }

bool GetApplicationParentFolder(FileSpec& folder) { return Core::ApplicationParentFolderOf(ProgramFile(), folder); }

// Returns 0 or an errno value: the platform's own error, EINVAL for an unknown folder code, EILSEQ
// for a path that is not UTF-8 and ENOENT for one that FileSpec refuses.
int32_t SetToSpecialFolder(int32_t folder, bool create, FileSpec& spec) {
    // Cleared first, so that a failure in the lookup cannot leave the caller's earlier path in
    // place.
    spec.Clear();
    std::string path;
    int error = 0;
    switch (folder) {
        case kSpecialFolderUserApplicationData:
            error = ovplatform::GetShellFolder(ovplatform::ShellFolder::UserData, create, path);
            break;
        case kSpecialFolderCommonApplicationData:
            error = ovplatform::GetShellFolder(ovplatform::ShellFolder::CommonData, create, path);
            break;
        case kSpecialFolderTemporary:
            error = ovplatform::TemporaryFolder(path);
            break;
        case kSpecialFolderDesktop:
            error = ovplatform::GetShellFolder(ovplatform::ShellFolder::Desktop, create, path);
            break;
        case kSpecialFolderDocuments:
            error = ovplatform::GetShellFolder(ovplatform::ShellFolder::Documents, create, path);
            break;
        case kSpecialFolderDownloads:
            error = ovplatform::GetShellFolder(ovplatform::ShellFolder::Downloads, create, path);
            break;
        default:
            error = EINVAL;
            break;
    }
    if (error != 0) return error;
    uni16string text;
    if (!Core::Utf8ToUni16String(path, text)) return EILSEQ;
    // A path ending in "/" names a folder even before it exists.
    if (!spec.SetPath(text + u"/")) return ENOENT;
    return 0;
}

bool FindFolder(FileSpec& spec, uint32_t type, bool create) {
    // Both helpers work on spec itself: special sets the base and down steps on from there. The &&
    // chains below keep that order and stop at the first failure, which may leave spec partway
    // down.
    const auto special = [&](int32_t folder) { return SetToSpecialFolder(folder, create, spec) == 0; };
    const auto down = [&](const uni16string& name) { return spec.MoveDown(name, create); };
    const uni16string maker(kMakerFolder);
    switch (type) {
        case FourCharCode("pref"):
            return special(kSpecialFolderUserApplicationData) && down(maker) && down(u"Preferences");
        case FourCharCode("alog"):
        case FourCharCode("glog"):
            return special(kSpecialFolderUserApplicationData) && down(maker) && down(u"Logs");
        case FourCharCode("cach"):
            return special(kSpecialFolderUserApplicationData) && down(maker) && down(u"Cache");
        case FourCharCode("apca"):
            // One level below the shared cache folder, so programs with different names keep their
            // caches apart.
            return special(kSpecialFolderUserApplicationData) && down(maker) && down(u"Cache") &&
                   down(GetApplicationName());
        case FourCharCode("UsAp"):
            return special(kSpecialFolderUserApplicationData);
        case FourCharCode("conf"):
            return special(kSpecialFolderCommonApplicationData) && down(maker) && down(u"Preferences");
        case FourCharCode("asup"):
        case FourCharCode("appd"):
            return special(kSpecialFolderCommonApplicationData);
        case FourCharCode("tapd"):
            return special(kSpecialFolderCommonApplicationData) && down(maker) && down(GetApplicationName());
        case FourCharCode("appl"):
            return GetApplicationParentFolder(spec);
        case FourCharCode("docs"):
            return special(kSpecialFolderDocuments);
        case FourCharCode("down"):
            return special(kSpecialFolderDownloads);
        case FourCharCode("desk"):
            return special(kSpecialFolderDesktop);
        case FourCharCode("temp"):
        case FourCharCode("flnt"): {
            FileSpec items = GetTemporaryItemsFolder();
            // The folder is tested on each call, because SetTemporaryItemsFolder stores it even
            // when it does not exist, and it may vanish later. Otherwise the system's temporary
            // folder is used.
            if (items.IsSet() && items.Exists() && items.IsFolder()) {
                spec = items;
            } else {
                special(kSpecialFolderTemporary);
            }
            return true;
        }
        default:
            return false;
    }
}

bool FindApplicationFolder(FileSpec& spec, uint32_t type, bool create) {
    // Starts from the folder of the program file, which is already the answer for "bina" and the
    // base for the fallback below.
    spec = ProgramFile();
    spec.SetToFolder();
    switch (type) {
        case FourCharCode("bina"):
            return spec.IsSet();
        case FourCharCode("data"):
        case FourCharCode("rsrc"): {
            FileSpec found;
            // A folder known to ResourceLocations comes first. Failing that, a bundle has no
            // answer, while a plain program uses "Resources" beside itself.
            ResourceLocations::FindFolder(found, create);
            if (found.IsSet()) {
                spec = found;
                return true;
            }
            if (IsApplicationBundle()) return false;
            return spec.MoveDown(uni16string(u"Resources"), create);
        }
        default:
            return false;
    }
}

// Joins a folder, the application's name and a suffix: for a program Foo, "prff" gives "Foo Prefs"
// in the preferences folder and "logf" gives "Foo.log" in the logs folder.
bool FindApplicationFile(FileSpec& spec, uint32_t type, bool create) {
    uint32_t folder = 0;
    uni16string suffix;
    switch (type) {
        case FourCharCode("prff"):
            folder = FourCharCode("pref");
            suffix = u" Prefs";
            break;
        case FourCharCode("logf"):
            folder = FourCharCode("alog");
            suffix = u".log";
            break;
        case FourCharCode("cnff"):
            folder = FourCharCode("conf");
            suffix = u" Prefs";
            break;
        default:
            return false;
    }
    // The create flag concerns the folders only; the file itself is named below but not made.
    if (!FindFolder(spec, folder, create)) return false;
    spec.SetFileName(GetApplicationName() + suffix);
    return spec.IsSet();
}

// The folder is stored whatever the result, which only tells whether it is an existing folder now.
bool SetTemporaryItemsFolder(const FileSpec& folder) {
    FileSpec copy(folder);
    {
        std::lock_guard<std::mutex> guard(Temporary().lock);
        Temporary().folder = folder;
    }
    // Asks the file system through the copy, after the lock is released, so a slow volume does not
    // hold up other threads.
    return copy.IsSet() && copy.Exists() && copy.IsFolder();
}

// Returns a copy made while the lock is held, so a later change by another thread does not reach
// the caller.
FileSpec GetTemporaryItemsFolder() {
    std::lock_guard<std::mutex> guard(Temporary().lock);
    return Temporary().folder;
}

// A null name or description becomes an empty text.
DebugSwitch::DebugSwitch(const char* shortName, const char* description, DebugSwitch* parent)
    : fShortName(shortName ? shortName : ""), fDescription(description ? description : ""), fParent(parent) {}

// Made on first use and never deleted, so the reference stays valid until the process ends.
DebugSwitch& GetRootSwitch() {
    static DebugSwitch* root = new DebugSwitch("Root", "Root of all evil");
    return *root;
}

}  // namespace KvelSys
