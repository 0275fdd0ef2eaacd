#include "KvelUIProgramResources.h"

#include "ApplicationFolders.h"
#include "Localization.h"

namespace KvelUI {

KvelUIFolderResources::KvelUIFolderResources(const KvelSys::FileSpec& folder) : fResources(folder) {
    if (fResources.IsSet()) fResources.MoveDown(std::string("Resources"), false);
}

bool KvelUIFolderResources::GetFolder(KvelSys::FileSpec& folder, bool) {
    // Never made on request: a program that ships nothing has nothing here.
    if (!fResources.IsSet() || !fResources.Exists() || !fResources.IsFolder()) return false;
    folder = fResources;
    return true;
}

void InstallProgramResources() {
    static const bool installed = [] {
        KvelSys::FileSpec programFolder;
        if (!KvelSys::FindApplicationFolder(programFolder, KvelSys::Core::FourCharCode("bina"), false)) return false;
        // Lives as long as the process: lookups from destructors at exit
        // still reach it.
        auto* provider = new KvelUIFolderResources(programFolder);
        KvelSys::FileSpec found;
        if (!provider->GetFolder(found, false)) {
            delete provider;
            return false;
        }
        KvelSys::ResourceLocations::Push(provider);
        KvelSys::Localization::ReloadPreferredLanguage();
        return true;
    }();
    (void)installed;
}

}  // namespace KvelUI
