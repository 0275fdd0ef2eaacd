#pragma once
// The process-wide stack of resource providers (the application's resources
// folder and the like): the first provider from the top whose folder exists
// answers. Any thread may ask; the stack is guarded.
#include <cstdint>
#include <string>
#include <vector>

#include "FileSpec.h"

namespace KvelSys {

class ResourceProvider {
public:
    virtual ~ResourceProvider();
    // Sets `folder` to the provider's folder (creating it when asked);
    // false when it has none.
    virtual bool GetFolder(FileSpec& folder, bool create) = 0;
};

class ResourceLocations {
public:
    // Not owned; a provider stays on the stack until it is popped.
    static void Push(ResourceProvider* provider);
    static void Pop(ResourceProvider* provider);
    // The folder of the first provider from the top whose folder exists;
    // unset when none has one.
    static void FindFolder(FileSpec& folder, bool create, ResourceProvider** provider = nullptr);
};

// The existing folders called `name` inside the providers' folders, from the
// top of the stack down. With mode 1 the search ends at the first provider
// that has a folder (no provider asks to be searched past). May be empty.
std::vector<FileSpec> FindFolders(const std::string& name, int32_t mode);

}  // namespace KvelSys
