#pragma once
// The assembled resource folder as the tests' resource location, and the
// default profiles in it.
#include <memory>
#include <string>

#include "FileSpec.h"
#include "ResourceLocations.h"

namespace kvelcolortest {

class FolderProvider : public KvelSys::ResourceProvider {
public:
    explicit FolderProvider(const std::string& folder) : fFolder(folder) {}
    bool GetFolder(KvelSys::FileSpec& folder, bool) override {
        folder = KvelSys::FileSpec(fFolder);
        folder.SetToFolder();
        return true;
    }

private:
    std::string fFolder;
};

// Pushed for the whole test program; a test may take it off for a while.
inline FolderProvider& Resources() {
    static FolderProvider* provider = [] {
        auto* made = new FolderProvider(OV_RESOURCES_DIR);
        KvelSys::ResourceLocations::Push(made);
        return made;
    }();
    return *provider;
}

inline std::string ProfileFile(const std::string& name) {
    return std::string(OV_RESOURCES_DIR) + "/Default_Colorprofiles/" + name;
}

// Takes the resource location off the stack for its lifetime.
class WithoutResources {
public:
    WithoutResources() { KvelSys::ResourceLocations::Pop(&Resources()); }
    ~WithoutResources() { KvelSys::ResourceLocations::Push(&Resources()); }
};

}  // namespace kvelcolortest
