/*
 * Stores managers in insertion order, so a manager's number is its vector index, and compares
 * folders purely as text, without consulting the file system.
 */
#include "GFFontCatalogue.h"

#include <algorithm>

namespace {

// "/fonts//" becomes "/fonts"; the size test keeps the root "/" from becoming empty.
std::string FcWithoutTrailingSlash(std::string folder) {
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder;
}

}  // namespace

GFFontInfoManager::GFFontInfoManager(const std::string& file) : fFile(file) {}

std::string GFFontInfoManager::GetOwnFolder() const {
    const size_t slash = fFile.rfind('/');
    if (slash == std::string::npos) return std::string();
    // For "/a.xml" the substring would be empty, so the root is returned explicitly.
    return slash == 0 ? std::string("/") : fFile.substr(0, slash);
}

bool GFFontInfoManager::AddFolder(const std::string& folder) {
    const std::string normal = FcWithoutTrailingSlash(folder);
    if (normal.empty() || normal == GetOwnFolder()) return false;
    if (std::find(fFolders.begin(), fFolders.end(), normal) != fFolders.end()) return false;
    fFolders.push_back(normal);
    return true;
}

GFFontCatalogue& GFFontCatalogue::Instance() {
    static GFFontCatalogue catalogue;
    return catalogue;
}

void GFFontCatalogue::AddManager(std::unique_ptr<GFFontInfoManager> manager) {
    // A null manager takes no number, so later ones move up.
    if (manager) fManagers.push_back(std::move(manager));
}

GFFontInfoManager* GFFontCatalogue::GetManager(int32_t number) const {
    if (number < 0 || number >= GetManagerCount()) return nullptr;
    // The catalogue keeps ownership; the pointer dangles after ReleaseInfoManagers.
    return fManagers[static_cast<size_t>(number)].get();
}
