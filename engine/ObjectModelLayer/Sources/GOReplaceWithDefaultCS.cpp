#include "GOReplaceWithDefaultCS.h"

#include "GAShallowCloneReplaceStrategy.h"
#include "GOCloneStrategy.h"
#include "GOColorSpaceResource.h"
#include "GOObjectFactory.h"
#include "GOSpecialColorSpace.h"
#include "GOTilingPatternContent.h"
#include "GOTypeSet.h"
#include "GOUniformColorSpace.h"

namespace {

// Alternates and bases that lead back to a space end the search here.
constexpr int32_t kReplaceDefaultMaxSteps = 32;

// Copies resources with the recorded replacements swapped in: a replaced
// resource gives its replacement, any other a copy of itself that is
// recorded, so that every later use gets the same copy.
class ReplaceDefaultCloneStrategy : public GOCloneStrategy {
public:
    ReplaceDefaultCloneStrategy(GAObjectMap& replacements, const GADoc& target)
        : GOCloneStrategy(target, new GAShallowCloneReplaceStrategy(replacements)), fReplacements(replacements) {}

    GOClippingObject* CloneClip(GOClippingObject* clip) override { return clip; }
    GOResource* CloneResource(GOResource* resource) override {
        if (!resource) return nullptr;
        GOObjectFactory* factory = GOObjectFactory::GetInstance();
        GAObject replacement;
        if (fReplacements.Get(resource->GetObject(), replacement) && replacement.IsValid() && factory) {
            GOResource* made = factory->FindCachedResource(replacement);
            if (!made) made = factory->CreateResource(replacement);
            if (made) return made;
        }
        GOResource* copy = static_cast<GOResource*>(resource->Clone(*this));
        if (copy) fReplacements.Set(resource->GetObject(), copy->GetObject());
        return copy;
    }

private:
    GAObjectMap& fReplacements;
};

// The space's default when it is given and has `count` components.
GOColorSpaceResource* ReplaceDefaultChecked(GOColorSpaceResource* space, int32_t count) {
    if (!space || !space->IsUniform()) return nullptr;
    return static_cast<GOUniformColorSpace*>(space)->GetComponentCount() == count ? space : nullptr;
}

}  // namespace

GOColorSpaceResource* GOMakeReplacedColorSpace(GOColorSpaceResource* space, GAObjectMap& replacements,
                                               const GADoc& target) {
    ReplaceDefaultCloneStrategy strategy(replacements, target);
    GOResource* made = strategy.CloneResource(space);
    if (!made || !made->GetTypeSet().Intersects(GOTypeSet(GOColorSpaceResource::kKind))) return nullptr;
    return static_cast<GOColorSpaceResource*>(made);
}

GOReplaceWithDefaultCS::GOReplaceWithDefaultCS(GOColorSpaceResource* cmyk, GOColorSpaceResource* rgb,
                                               GOColorSpaceResource* gray, const GADoc& target)
    : fCMYK(ReplaceDefaultChecked(cmyk, 4)),
      fRGB(ReplaceDefaultChecked(rgb, 3)),
      fGray(ReplaceDefaultChecked(gray, 1)),
      fTarget(target) {
    GOTypeSet cells(GOTilingPatternContent::kKind);
    cells |= GOTypeSet(55);  // the content of marked containers
    fStrategy.AddTypes(cells);
}

bool GOReplaceWithDefaultCS::ReplaceDeviceSpace(GOColorSpaceResource* space) {
    for (int32_t step = 0; space && step < kReplaceDefaultMaxSteps; ++step) {
        GOColorSpaceResource* next = nullptr;
        switch (space->GetColorSpaceType()) {
            case GOColorSpaceResource::kSeparation:
            case GOColorSpaceResource::kDeviceN:
                next = static_cast<GOSpecialColorSpace*>(space)->GetAlternateSpace();
                break;
            case GOColorSpaceResource::kDeviceRGB:
            case GOColorSpaceResource::kDeviceCMYK:
            case GOColorSpaceResource::kDeviceGray: {
                const int32_t type = space->GetColorSpaceType();
                GOColorSpaceResource* replacement = type == GOColorSpaceResource::kDeviceRGB    ? fRGB.Get()
                                                    : type == GOColorSpaceResource::kDeviceCMYK ? fCMYK.Get()
                                                                                                : fGray.Get();
                if (!replacement) return false;
                fStrategy.ReplaceResource(space, replacement, false);
                return true;
            }
            default:
                next = space->GetBaseSpace();
                break;
        }
        if (next == space) return false;
        space = next;
    }
    return false;
}

void GOReplaceWithDefaultCS::VisitColorSpaceResource(GOColorSpaceResource* space) {
    if (!space || !ReplaceDeviceSpace(space)) return;
    GOColorSpaceResource* replacement = GOMakeReplacedColorSpace(space, fStrategy.GetReplacements(), fTarget);
    if (replacement) fStrategy.ReplaceResource(space, replacement, false);
}
