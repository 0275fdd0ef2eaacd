/*
 * Finds resources in package folders, searching from the package added last to the first. The
 * registry owns its packages and guards the list with one mutex; its single instance also
 * registers itself as a resource provider, answering through GetFolder. A package's look-further
 * flag decides whether the search goes on past it.
 */
#include "Packages.h"

#include "ApplicationFolders.h"
#include "Localization.h"
#include "Uni16Conversions.h"

namespace KvelSys {

PackageImpl::~PackageImpl() = default;

void PackageImpl::SetFolder(const FileSpec&) {}

namespace Packages {

// Look-further starts off, so a newly added package hides the earlier ones until the flag is set.
Package::Package() : fImpl(new PackageImplWin), fLookFurther(false) {}

Package::~Package() = default;

void Package::SetFolder(const FileSpec& folder) {
    fFolder = folder;
    fImpl->SetFolder(fFolder);
}

FileSpec& Package::GetResourcesFolder(FileSpec& out, bool create) {
    out = fFolder;
    // When the package folder is missing, the result is that folder itself, not a resources
    // folder, so callers test Exists on what they get.
    if (out.IsSet() && out.Exists()) {
        out.MoveDown(std::string("Contents"), create);
        out.MoveDown(std::string("Resources"), create);
    }
    return out;
}

PackageRegistry& PackageRegistry::Instance() {
    // Never destroyed: lookups from other objects' destructors at exit
    // still find it.
    static PackageRegistry* registry = [] {
        auto* made = new PackageRegistry;
        ResourceLocations::Push(made);
        return made;
    }();
    return *registry;
}

// Outside an application bundle, or when the application cannot be located, the registry starts
// empty.
PackageRegistry::PackageRegistry() {
    if (!IsApplicationBundle()) return;
    FileSpec folder;
    if (!GetApplicationItem(folder)) return;
    auto* package = new Package;
    package->SetFolder(folder);
    // No tables have been read yet, so there is nothing to read again.
    fPackages.emplace_back(package);
}

PackageRegistry::~PackageRegistry() = default;

void PackageRegistry::AddPackage(Package* package) {
    // Ownership is taken before anything can throw, so a failing push_back does not leak the
    // package.
    std::unique_ptr<Package> owned(package);
    if (!owned) return;
    {
        std::lock_guard<std::mutex> guard(fLock);
        fPackages.push_back(std::move(owned));
    }
    // Runs after the guard's scope has ended: fLock is not recursive, and a lookup in this
    // registry during the reload would otherwise block on itself.
    Localization::ReloadPreferredLanguage();
}

FileSpec PackageRegistry::GetResourcesFolder(bool create, Package** package) {
    std::lock_guard<std::mutex> guard(fLock);
    for (auto it = fPackages.rbegin(); it != fPackages.rend(); ++it) {
        FileSpec folder;
        (*it)->GetResourcesFolder(folder, create);
        if (folder.IsSet() && folder.Exists()) {
            // The pointer remains owned by the registry, and the caller's variable is left
            // untouched when no folder is found.
            if (package) *package = it->get();
            return folder;
        }
        // This also applies to a package whose folder is missing: without look-further it ends the
        // search with nothing found.
        if (!(*it)->GetLookFurther()) break;
    }
    return FileSpec();
}

bool PackageRegistry::GetFolder(FileSpec& folder, bool create) {
    folder = GetResourcesFolder(create);
    return folder.IsSet();
}

std::set<FileSpec> PackageRegistry::CollectResources(const uni16string& name, int32_t mode) {
    // The set orders by FileSpec, so the order in which the packages were searched is lost.
    std::set<FileSpec> found;
    std::lock_guard<std::mutex> guard(fLock);
    for (auto it = fPackages.rbegin(); it != fPackages.rend(); ++it) {
        FileSpec folder;
        (*it)->GetResourcesFolder(folder, false);
        if (folder.IsSet() && folder.Exists()) {
            FileSpec candidate(folder);
            // A name that is a subfolder is entered; any other is taken as an item name within the
            // resources folder.
            if (candidate.HasSubfolder(name)) {
                candidate.MoveDown(name, false);
            } else {
                candidate.SetName(name);
            }
            if (candidate.Exists()) found.insert(candidate);
        }
        // CollectFirst stops after the newest package even if that holds no match; CollectAll
        // passes both tests and ignores the flags.
        if (mode == CollectFirst) break;
        if (mode == CollectUntilLast && !(*it)->GetLookFurther()) break;
    }
    return found;
}

std::set<FileSpec> PackageRegistry::CollectResources(const std::string& name, int32_t mode) {
    return CollectResources(AnsiStringToUni16(name), mode);
}

}  // namespace Packages
}  // namespace KvelSys
