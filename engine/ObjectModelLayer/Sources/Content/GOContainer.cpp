#include "GOContainer.h"

#include "GOCloneStrategy.h"
#include "GOColorSpaceResource.h"
#include "GOGraphicsState.h"
#include "GOResourceManager.h"

const GOTypeSet& GOContainer::ClassTypeSet() {
    static const GOTypeSet set(kKind);
    return set;
}

namespace {

GOColorSpaceResource* GOContainerCopySpace(GOColorSpaceResource* space, GOCloneStrategy& strategy) {
    if (!space) return nullptr;
    GOResource* copy = strategy.CloneResource(space);
    if (!copy || !copy->GetTypeSet().Intersects(GOTypeSet(GOColorSpaceResource::kKind))) return nullptr;
    return static_cast<GOColorSpaceResource*>(copy);
}

}  // namespace

GOContainer::GOContainer() = default;

GOContainer::GOContainer(const GOContainer& other, GOCloneStrategy& strategy)
    : fDefaultCMYK(GOContainerCopySpace(other.fDefaultCMYK.Get(), strategy)),
      fDefaultGray(GOContainerCopySpace(other.fDefaultGray.Get(), strategy)),
      fDefaultRGB(GOContainerCopySpace(other.fDefaultRGB.Get(), strategy)) {}

GOContainer::GOContainer(const GOContainer& other)
    : fDefaultCMYK(other.fDefaultCMYK), fDefaultGray(other.fDefaultGray), fDefaultRGB(other.fDefaultRGB) {}

GOContainer::~GOContainer() {
    fDefaultRGB = nullptr;
    fDefaultGray = nullptr;
    fDefaultCMYK = nullptr;
}

GOContent* GOContainer::GetContent() { return nullptr; }

GOResourceManager* GOContainer::GetResourceManager() { return nullptr; }

void GOContainer::GetInitialGraphicsState(GOGraphicsState& out) { out = GOGraphicsState::GetDefault(); }

void GOContainer::LoadDefaultColorSpaces() {
    GOResourceManager* manager = GetResourceManager();
    if (!manager) {
        fDefaultCMYK = nullptr;
        fDefaultGray = nullptr;
        fDefaultRGB = nullptr;
        return;
    }
    fDefaultCMYK = manager->GetDefaultCMYK();
    fDefaultGray = manager->GetDefaultGray();
    fDefaultRGB = manager->GetDefaultRGB();
}

void GOContainer::SetDefaultGray(GOColorSpaceResource* space) {
    fDefaultGray = space;
    if (GOResourceManager* manager = GetResourceManager()) manager->SetDefaultGray(space);
}

void GOContainer::SetDefaultRGB(GOColorSpaceResource* space) {
    fDefaultRGB = space;
    if (GOResourceManager* manager = GetResourceManager()) manager->SetDefaultRGB(space);
}

void GOContainer::SetDefaultCMYK(GOColorSpaceResource* space) {
    fDefaultCMYK = space;
    if (GOResourceManager* manager = GetResourceManager()) manager->SetDefaultCMYK(space);
}
