#include "ResourceLocations.h"

#include <algorithm>
#include <mutex>
#include <shared_mutex>
#include <vector>

namespace KvelSys {

namespace {

struct ProviderStack {
    std::shared_mutex lock;
    std::vector<ResourceProvider*> providers;
};

ProviderStack& Stack() {
    static ProviderStack* stack = new ProviderStack;
    return *stack;
}

}  // namespace

ResourceProvider::~ResourceProvider() = default;

void ResourceLocations::Push(ResourceProvider* provider) {
    if (!provider) return;
    std::unique_lock<std::shared_mutex> guard(Stack().lock);
    Stack().providers.push_back(provider);
}

void ResourceLocations::Pop(ResourceProvider* provider) {
    std::unique_lock<std::shared_mutex> guard(Stack().lock);
    auto& providers = Stack().providers;
    auto found = std::find(providers.rbegin(), providers.rend(), provider);
    if (found != providers.rend()) providers.erase(std::next(found).base());
}

void ResourceLocations::FindFolder(FileSpec& folder, bool create, ResourceProvider** provider) {
    if (provider) *provider = nullptr;
    folder.Clear();
    std::shared_lock<std::shared_mutex> guard(Stack().lock);
    const auto& providers = Stack().providers;
    for (auto it = providers.rbegin(); it != providers.rend(); ++it) {
        FileSpec candidate;
        if ((*it)->GetFolder(candidate, create) && candidate.Exists() && candidate.IsFolder()) {
            folder = candidate;
            if (provider) *provider = *it;
            return;
        }
    }
}

std::vector<FileSpec> FindFolders(const std::string& name, int32_t mode) {
    std::vector<FileSpec> found;
    std::shared_lock<std::shared_mutex> guard(Stack().lock);
    const auto& providers = Stack().providers;
    for (auto it = providers.rbegin(); it != providers.rend(); ++it) {
        FileSpec location;
        if (!(*it)->GetFolder(location, false) || !location.Exists() || !location.IsFolder()) continue;
        FileSpec candidate(location);
        if (candidate.MoveDown(name, false) && candidate.Exists() && candidate.IsFolder()) found.push_back(candidate);
        if (mode == 1) break;
    }
    return found;
}

}  // namespace KvelSys
