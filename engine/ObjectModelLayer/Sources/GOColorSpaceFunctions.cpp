/*
 * Classifies colorant names and colour spaces and names the families for display. The two
 * functions that look beneath a space step from base to base, with a limit on the steps because
 * the chain comes from the file and may loop.
 */
#include "GOColorSpaceFunctions.h"

#include "GOColorSpaceResource.h"
#include "GOColorStrings.h"
#include "GOUniformColorSpace.h"

namespace {

// Steps run from 0 to 32, so at most 33 spaces are examined. The limit ends longer loops, such as
// A on B on A, which the test for a space that is its own base does not catch.
constexpr int32_t kColorFunctionsMaxBaseSteps = 32;

}  // namespace

int32_t GOGetColorantKind(const GBuffer& name) {
    static const GBuffer kNone("None");
    static const GBuffer kAll("All");
    static const GBuffer kCyan("Cyan");
    static const GBuffer kMagenta("Magenta");
    static const GBuffer kYellow("Yellow");
    static const GBuffer kBlack("Black");
    if (name == kNone) return kGOColorantNone;
    if (name == kAll) return kGOColorantAll;
    if (name == kCyan || name == kMagenta || name == kYellow || name == kBlack) return kGOColorantProcess;
    return kGOColorantSpot;
}

// An Indexed space over DeviceRGB gives the DeviceRGB space. A kTilingPattern space is returned as
// it stands, and a null space or missing base gives null.
GOColorSpaceResource* GOGetUnderlyingSpace(GOColorSpaceResource* space) {
    for (int32_t step = 0; space && step <= kColorFunctionsMaxBaseSteps; ++step) {
        const int32_t type = space->GetColorSpaceType();
        if (type != GOColorSpaceResource::kIndexed && type != GOColorSpaceResource::kShadingPattern &&
            type != GOColorSpaceResource::kUncoloredTilingPattern)
            return space;
        GOColorSpaceResource* base = space->GetBaseSpace();
        if (base == space) return nullptr;
        space = base;
    }
    return nullptr;
}

// Judged by family: a Separation is not gray, even one named "Black", while an Indexed space over
// CalGray is.
bool GOIsGrayColorSpace(GOColorSpaceResource* space) {
    for (int32_t step = 0; space && step <= kColorFunctionsMaxBaseSteps; ++step) {
        switch (space->GetColorSpaceType()) {
            case GOColorSpaceResource::kDeviceGray:
            case GOColorSpaceResource::kCalGray:
                return true;
            case GOColorSpaceResource::kICCBased:
                // An ICC profile counts as gray by its single component alone.
                return static_cast<GOUniformColorSpace*>(space)->GetComponentCount() == 1;
            case GOColorSpaceResource::kIndexed:
            case GOColorSpaceResource::kShadingPattern:
            case GOColorSpaceResource::kUncoloredTilingPattern: {
                GOColorSpaceResource* base = space->GetBaseSpace();
                if (base == space) return false;
                space = base;
                // Leaves only the switch; the loop goes on with the base.
                break;
            }
            default:
                return false;
        }
    }
    return false;
}

GString GOGetColorSpaceTypeName(int32_t type) {
    // Stays in place for any type without a case below.
    int32_t id = 1130551;
    switch (type) {
        case GOColorSpaceResource::kDeviceGray: id = 1130552; break;
        case GOColorSpaceResource::kDeviceRGB: id = 1130553; break;
        case GOColorSpaceResource::kDeviceCMYK: id = 1130554; break;
        case GOColorSpaceResource::kCalGray: id = 1130555; break;
        case GOColorSpaceResource::kCalRGB: id = 1130556; break;
        case GOColorSpaceResource::kLab: id = 1130557; break;
        case GOColorSpaceResource::kICCBased: id = 1130558; break;
        case GOColorSpaceResource::kSeparation: id = 1130559; break;
        case GOColorSpaceResource::kDeviceN: id = 1130560; break;
        case GOColorSpaceResource::kIndexed: id = 1130561; break;
        // The three pattern types share one display name.
        case GOColorSpaceResource::kShadingPattern:
        case GOColorSpaceResource::kTilingPattern:
        case GOColorSpaceResource::kUncoloredTilingPattern: id = 1130562; break;
        default: break;
    }
    return GOGetColorString(id);
}
