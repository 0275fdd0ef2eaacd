/*
 * Replaces device colour spaces with the defaults given for CMYK, RGB and gray. ReplaceDeviceSpace
 * follows alternates and bases from a space down to the first device space and records that one's
 * default with the strategy. The defaults are checked once, in the constructor, and one that
 * doesn't fit is kept as null, which leaves its device family as it was.
 */
#include "GOReplaceWithDefaultCS.h"

#include "GOCloneStrategyReplaceRes.h"
#include "GOColorSpaceResource.h"
#include "GOObjectFactory.h"
#include "GOSpecialColorSpace.h"
#include "GOTypeSet.h"
#include "GOUniformColorSpace.h"

namespace {

// Alternates and bases that lead back to a space end the search here.
constexpr int32_t kReplaceDefaultMaxSteps = 32;

// The space's default when it is given and has `count` components.
GOColorSpaceResource* ReplaceDefaultChecked(GOColorSpaceResource* space, int32_t count) {
    // The uniform test must come before the cast, as only those spaces are cast to the class that
    // counts components. A gray space offered for RGB has 1 component instead of 3 and gives null.
    if (!space || !space->IsUniform()) return nullptr;
    return static_cast<GOUniformColorSpace*>(space)->GetComponentCount() == count ? space : nullptr;
}

}  // namespace

GOReplaceWithDefaultCS::GOReplaceWithDefaultCS(GOColorSpaceResource* cmyk, GOColorSpaceResource* rgb,
                                               GOColorSpaceResource* gray, const GADoc& target)
    : GOReplaceColorSpaces(target),
      fCMYK(ReplaceDefaultChecked(cmyk, 4)),
      fRGB(ReplaceDefaultChecked(rgb, 3)),
      fGray(ReplaceDefaultChecked(gray, 1)) {}

// What is recorded is the device space found, not the space passed in. For a Separation space over
// DeviceCMYK the first step moves to the alternate and the second records fCMYK for it and returns
// true.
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
                // A missing default ends the search with nothing recorded.
                if (!replacement) return false;
                fStrategy.ReplaceResource(space, replacement, false);
                return true;
            }
            default:
                // Other kinds continue with their base space; a null base ends the loop.
                next = space->GetBaseSpace();
                break;
        }
        // A space that leads straight back to itself stops here, while a longer cycle runs until
        // the step limit.
        if (next == space) return false;
        space = next;
    }
    return false;
}
