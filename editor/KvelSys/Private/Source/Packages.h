#pragma once
// Package folders (a folder whose "Contents" folder holds a "Resources"
// folder) and the process-wide registry of them, which answers where the
// resources folder is and which packages hold a resource of a given name.
// The registry is the package provider of the resource-location stack, so
// one lookup serves both.
#include <cstdint>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "FileSpec.h"
#include "ResourceLocations.h"

namespace KvelSys {

class PackageImpl {
public:
    virtual ~PackageImpl();
    virtual void SetFolder(const FileSpec& folder);
};

class PackageImplWin : public PackageImpl {};

namespace Packages {

class Package {
public:
    Package();
    virtual ~Package();
    Package(const Package&) = delete;
    Package& operator=(const Package&) = delete;

    // The package folder, then "Contents" and "Resources" (made when
    // `create` is set) when the package folder exists.
    virtual FileSpec& GetResourcesFolder(FileSpec& out, bool create);

    FileSpec GetFolder() const { return fFolder; }
    void SetFolder(const FileSpec& folder);
    // Whether the registry goes on to earlier packages after this one.
    bool GetLookFurther() const { return fLookFurther; }
    void SetLookFurther(bool further) { fLookFurther = further; }

private:
    std::unique_ptr<PackageImpl> fImpl;
    FileSpec fFolder;
    bool fLookFurther;
};

class PackageRegistry : public ResourceProvider {
public:
    enum { CollectFirst = 0, CollectUntilLast = 1, CollectAll = 2 };

    static PackageRegistry& Instance();

    // Takes the package; the localisation tables are read again.
    void AddPackage(Package* package);
    // The resources folder of the last added package whose folder exists
    // (earlier ones only while look-further flags allow); unset for none.
    FileSpec GetResourcesFolder(bool create, Package** package = nullptr);
    std::set<FileSpec> CollectResources(const uni16string& name, int32_t mode);
    std::set<FileSpec> CollectResources(const std::string& name, int32_t mode);

    bool GetFolder(FileSpec& folder, bool create) override;

    PackageRegistry();
    ~PackageRegistry() override;

private:
    std::mutex fLock;
    std::vector<std::unique_ptr<Package>> fPackages;
};

}  // namespace Packages
}  // namespace KvelSys
