/*
 * Maps default colour spaces back to device spaces. The constructor pairs the resource manager's
 * default with a newly made device space for each requested family. ReplaceDefaultSpace then walks
 * from a space through its alternates or bases and records the first match with fStrategy. A
 * family that was not requested keeps null members, which the walk skips.
 */
#include "GOReplaceWithDeviceCS.h"

#include "GAName.h"
#include "GOColorSpaceResource.h"
#include "GOObjectFactory.h"
#include "GOResourceManager.h"
#include "GOSpecialColorSpace.h"
#include "GOTypeSet.h"

namespace {

// Alternates and bases that lead back to a space end the search here.
constexpr int32_t kReplaceDeviceMaxSteps = 32;

// Gives null when there is no object factory; the pair then has no target and the walk ignores it.
GOColorSpaceResource* ReplaceDeviceSpaceNamed(const GADoc& doc, const char* family) {
    GOObjectFactory* factory = GOObjectFactory::GetInstance();
    return factory ? factory->CreateColorSpace(GAName(doc, GBuffer(family), kGADirect), false) : nullptr;
}

}  // namespace

GOReplaceWithDeviceCS::GOReplaceWithDeviceCS(GOResourceManager& resources, bool replaceCMYK, bool replaceRGB,
                                             bool replaceGray)
    : GOReplaceColorSpaces(resources.GetDocument()) {
    if (replaceCMYK) {
        fDefaultCMYK = resources.GetDefaultCMYK();
        fDeviceCMYK = ReplaceDeviceSpaceNamed(fTarget, "DeviceCMYK");
    }
    if (replaceRGB) {
        fDefaultRGB = resources.GetDefaultRGB();
        fDeviceRGB = ReplaceDeviceSpaceNamed(fTarget, "DeviceRGB");
    }
    if (replaceGray) {
        fDefaultGray = resources.GetDefaultGray();
        fDeviceGray = ReplaceDeviceSpaceNamed(fTarget, "DeviceGray");
    }
}

bool GOReplaceWithDeviceCS::ReplaceDefaultSpace(GOColorSpaceResource* space) {
    const struct {
        GOColorSpaceResource* from;
        GOColorSpaceResource* to;
    } pairs[] = {{fDefaultCMYK.Get(), fDeviceCMYK.Get()},
                 {fDefaultRGB.Get(), fDeviceRGB.Get()},
                 {fDefaultGray.Get(), fDeviceGray.Get()}};
    for (int32_t step = 0; space && step < kReplaceDeviceMaxSteps; ++step) {
        for (const auto& pair : pairs) {
            // Both halves must exist, so a family without a default or without a device space is
            // left alone.
            if (pair.from && pair.to && space->IsEqual(pair.from)) {
                // Records the space reached, not the one the walk began with: for a Separation
                // over a default RGB space, step 0 finds no match, step 1 matches the alternate,
                // and only that alternate is replaced.
                fStrategy.ReplaceResource(space, pair.to, false);
                return true;
            }
        }
        GOColorSpaceResource* next = nullptr;
        const int32_t type = space->GetColorSpaceType();
        if (type == GOColorSpaceResource::kSeparation || type == GOColorSpaceResource::kDeviceN)
            next = static_cast<GOSpecialColorSpace*>(space)->GetAlternateSpace();
        else
            next = space->GetBaseSpace();
        // A space that names itself as its base can lead nowhere new; longer loops run into the
        // step limit.
        if (next == space) return false;
        space = next;
    }
    return false;
}
