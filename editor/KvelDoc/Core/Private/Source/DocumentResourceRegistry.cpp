#include "DocumentResourceRegistry.h"

#include <utility>
#include <vector>

#include "DocumentHooks.h"

namespace KvelDoc {

void DocumentResourceRegistry::Bind(GODocument* document) {
    if (document != fDocument) fBindings.clear();
    fDocument = document;
}

void DocumentResourceRegistry::Swap(DocumentResourceRegistry& other) {
    std::swap(fDocument, other.fDocument);
    std::swap(fSaves, other.fSaves);
    fBindings.swap(other.fBindings);
}

std::shared_ptr<void> DocumentResourceRegistry::Find(const void* engineResource) const {
    const auto found = fBindings.find(engineResource);
    return found != fBindings.end() ? found->second : nullptr;
}

void DocumentResourceRegistry::Register(const void* engineResource, const std::shared_ptr<void>& resource) {
    fBindings[engineResource] = resource;
}

namespace {

std::vector<PreOpenHook>& PreOpenHooks() {
    static std::vector<PreOpenHook> hooks;
    return hooks;
}

}  // namespace

void RegisterPreOpenHook(const PreOpenHook& hook) { PreOpenHooks().push_back(hook); }
void ClearPreOpenHooks() { PreOpenHooks().clear(); }

bool RunPreOpenHooks(const KvelSys::FileSpec& file, const OpenOptions& options) {
    bool changed = false;
    const std::vector<PreOpenHook> hooks = PreOpenHooks();
    for (const PreOpenHook& hook : hooks) changed = hook(file, options) || changed;
    return changed;
}

}  // namespace KvelDoc
