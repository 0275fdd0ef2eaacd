#include "GSpecialFolder.h"

#include <string>

#include "GDict.h"
#include "GFileSystem.h"
#include "GPathName.h"
#include "GUTF8Encoding.h"
#include "PWin32FileImp.h"
#include "platform/PlatformFiles.h"
#include "platform/PlatformSync.h"

const GPathVariable kPathVariables[kPathVariableCount] = {
    {"%PalvenneGlobalPreferences%", kSpecialFolderCommonApplicationData},
    {"%PalvenneUserPreferences%", kSpecialFolderUserApplicationData},
    {"%SystemGlobalTemp%", kSpecialFolderTemporary},
    {"%PalvenneResourceFolder%", kSpecialFolderResources},
};

namespace {

using SpecialFolderTable = GDict<int32_t, GPathName>;

// The table is made on first use and lives until the process ends; the
// lock lets any thread ask (a default may ask the table for another one
// meanwhile, so the lock is recursive).
ovplatform::CriticalSection& FolderTableLock() {
    static ovplatform::CriticalSection* lock = new ovplatform::CriticalSection;
    return *lock;
}

SpecialFolderTable& Table() {
    static SpecialFolderTable* table = new SpecialFolderTable;
    return *table;
}

GPathName ShellFolder(int32_t id) {
    GPathName folder;
    GFileSystem::GetShellFolder(id, folder);
    return folder;
}

// The engine is linked into the program, so its module is the program's file.
GPathName ExecutableFile() {
    std::string text;
    PWin32FileImp::ThrowIfError(ovplatform::ExecutableFile(text));
    GPathName file;
    file.SetFromPlatform(GString(text, GUTF8Encoding::Instance()));
    return file;
}

GPathName Under(GPathName folder, const char* name) {
    folder.AppendText(GString(name));
    return folder;
}

GPathName ResourceFolder() { return GPathName(kSpecialFolderResources); }

// Caches can be rebuilt, so they go where the desktop keeps such files
// rather than beside the settings.
GPathName UserCacheFolder() {
    std::string text;
    if (ovplatform::GetShellFolder(ovplatform::ShellFolder::UserCache, false, text) != 0) return GPathName();
    GPathName folder;
    folder.SetFromPlatform(GString(text, GUTF8Encoding::Instance()));
    folder.AppendText(GString("Palvenne"));
    return folder;
}

GPathName DefaultOf(int32_t id) {
    switch (id) {
        case kSpecialFolderApplicationData:
        case kSpecialFolderUserApplicationData:
            return ShellFolder(GFileSystem::kShellFolderApplicationData);
        case kSpecialFolderSystem:
            return ShellFolder(GFileSystem::kShellFolderSystem);
        case kSpecialFolderEngineModule:
        case kSpecialFolderExecutable:
            return ExecutableFile();
        case kSpecialFolderCommonApplicationData:
            return ShellFolder(GFileSystem::kShellFolderCommonApplicationData);
        case kSpecialFolderTemporary: {
            GPathName folder;
            GFileSystem::GetTemporaryFolder(folder);
            return folder;
        }
        case kSpecialFolderWindows:
            return ShellFolder(GFileSystem::kShellFolderWindows);
        case kSpecialFolderCMap:
            return Under(ResourceFolder(), "CMap");
        case kSpecialFolderResources:
            return Under(GPathName(kSpecialFolderEngineModule).GetParent(), "Resources");
        case kSpecialFolderFontMetrics:
            return Under(ResourceFolder(), "FontMetrics");
        case kSpecialFolderStringFiles:
            return Under(ResourceFolder(), "lng");
        case kSpecialFolderICC:
            return Under(ResourceFolder(), "ICC");
        case kSpecialFolderGlobalPreferences:
            return Under(ShellFolder(GFileSystem::kShellFolderCommonApplicationData), "Palvenne Prefs Folder");
        case kSpecialFolderUserPreferences:
            return Under(ShellFolder(GFileSystem::kShellFolderApplicationData), "Palvenne Prefs Folder");
        case kSpecialFolderXML:
            return Under(ResourceFolder(), "xml");
        case kSpecialFolderUserCaches:
            return UserCacheFolder();
        case kSpecialFolderPalvenne:
            return Under(GPathName(kSpecialFolderApplicationData), "Palvenne");
        case kSpecialFolderTelmar:
            return Under(ResourceFolder(), "Telmar");
        default:
            return GPathName();
    }
}

}  // namespace

GPathName::GPathName(GSpecialFolder id) {
    ovplatform::CriticalSectionGuard guard(FolderTableLock());
    const GPathName* stored = Table().Lookup(id);
    if (!stored) {
        ComputeDefaultSpecialFolder(id);
        stored = Table().Lookup(id);
    }
    if (stored) *this = *stored;
}

void SetSpecialFolder(GSpecialFolder id, const GPathName& path) {
    ovplatform::CriticalSectionGuard guard(FolderTableLock());
    Table().Set(id, path);
}

void ComputeDefaultSpecialFolder(GSpecialFolder id) {
    ovplatform::CriticalSectionGuard guard(FolderTableLock());
    // Computed in full before anything is stored, so that a failure leaves
    // the number without an entry and the next request tries again.
    const GPathName path = DefaultOf(id);
    Table().Set(id, path);
}

void ResetSpecialFolders() {
    ovplatform::CriticalSectionGuard guard(FolderTableLock());
    Table().RemoveAll();
}
