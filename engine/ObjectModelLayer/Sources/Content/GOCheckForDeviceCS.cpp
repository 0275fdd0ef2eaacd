/*
 * Walks a content and records which device families it paints in itself and which are met inside
 * placed forms. Colour spaces reach VisitColorSpaceResource by accepting the checker, and the form
 * depth at that moment decides whether a device space closes its family or marks the default as
 * needed. The Open flags start true for supplied defaults and can only turn false, so the answers,
 * GetEffectiveType's included, are final only once the walk is over.
 */
#include "GOCheckForDeviceCS.h"

#include "GOColorSpaceResource.h"
#include "GOColorSpec.h"
#include "GOContent.h"
#include "GOForm.h"
#include "GOFormContent.h"
#include "GOGraphicsState.h"
#include "GOImage.h"
#include "GOInlineImage.h"
#include "GOPageContent.h"
#include "GOPath.h"
#include "GOShading.h"
#include "GOSpecialColorSpace.h"
#include "GOText.h"
#include "GOTransparencyGroup.h"
#include "GOTypeSet.h"
#include "GOUniformColorSpace.h"

namespace {

// Alternates that lead back to their space end the check here.
constexpr int32_t kCheckDeviceMaxAlternates = 32;

GOColorSpaceResource* CheckDeviceKept(GOColorSpaceResource* space, int32_t deviceType) {
    return space && space->GetColorSpaceType() != deviceType ? space : nullptr;
}

}  // namespace

void GODropDeviceTypedDefaults(GSharedObject<GOColorSpaceResource>& cmyk, GSharedObject<GOColorSpaceResource>& rgb,
                               GSharedObject<GOColorSpaceResource>& gray) {
    cmyk = CheckDeviceKept(cmyk.Get(), GOColorSpaceResource::kDeviceCMYK);
    rgb = CheckDeviceKept(rgb.Get(), GOColorSpaceResource::kDeviceRGB);
    gray = CheckDeviceKept(gray.Get(), GOColorSpaceResource::kDeviceGray);
}

// The Supplied and Open flags come from the arguments as passed, the kept defaults from the
// filtered ones. A DeviceCMYK space passed as `cmyk` thus leaves fCMYKOpen true and fCMYK empty:
// the family is still tracked, but GetEffectiveType has nothing to match against.
GOCheckForDeviceCS::GOCheckForDeviceCS(GOColorSpaceResource* cmyk, GOColorSpaceResource* rgb,
                                       GOColorSpaceResource* gray)
    : fCMYKSupplied(cmyk != nullptr),
      fRGBSupplied(rgb != nullptr),
      fGraySupplied(gray != nullptr),
      fCMYKOpen(cmyk != nullptr),
      fRGBOpen(rgb != nullptr),
      fGrayOpen(gray != nullptr),
      fCMYK(CheckDeviceKept(cmyk, GOColorSpaceResource::kDeviceCMYK)),
      fRGB(CheckDeviceKept(rgb, GOColorSpaceResource::kDeviceRGB)),
      fGray(CheckDeviceKept(gray, GOColorSpaceResource::kDeviceGray)) {
    fStrategy.AddTypes(GOTypeSet(55));  // the content of marked containers
    fStrategy.AddTypes(GOTypeSet(GOFormContent::kKind));
}

void GOCheckForDeviceCS::VisitColorSpaceResource(GOColorSpaceResource* space) {
    if (!space) return;
    switch (space->GetColorSpaceType()) {
        case GOColorSpaceResource::kSeparation:
        case GOColorSpaceResource::kDeviceN: {
            if (fAlternateDepth >= kCheckDeviceMaxAlternates) return;
            GOColorSpaceResource* alternate = static_cast<GOSpecialColorSpace*>(space)->GetAlternateSpace();
            // A space that is its own alternate stops here at once; a longer ring of alternates
            // runs on until the depth limit ends it.
            if (!alternate || alternate == space) return;
            ++fAlternateDepth;
            try {
                alternate->Accept(*this);
            } catch (...) {
                // The count has to fall on an exception too: if the walk went on with it raised,
                // later alternates would reach the limit early and go unchecked.
                --fAlternateDepth;
                throw;
            }
            --fAlternateDepth;
            break;
        }
        case GOColorSpaceResource::kDeviceCMYK:
            // Inside a form the Open flag is left alone. DeviceCMYK met at depth 0, directly or as
            // a Separation's alternate, clears fCMYKOpen; met at depth 1 it sets fCMYKNeeded
            // instead. That flag is set even when no default was supplied, which
            // IsDefaultCMYKNeeded filters out.
            if (fFormDepth > 0)
                fCMYKNeeded = true;
            else if (fCMYKSupplied)
                fCMYKOpen = false;
            break;
        case GOColorSpaceResource::kDeviceRGB:
            if (fFormDepth > 0)
                fRGBNeeded = true;
            else if (fRGBSupplied)
                fRGBOpen = false;
            break;
        case GOColorSpaceResource::kDeviceGray:
            if (fFormDepth > 0)
                fGrayNeeded = true;
            else if (fGraySupplied)
                fGrayOpen = false;
            break;
        default:
            break;
    }
}

// The component count picks the one default worth comparing. A uniform space with 4 components
// that equals fCMYK gives kDeviceCMYK while fCMYKOpen holds, and its own type once a plain
// DeviceCMYK space has closed the family.
int32_t GOCheckForDeviceCS::GetEffectiveType(GOColorSpaceResource* space) {
    if (!space) return 0;
    const int32_t own = space->GetColorSpaceType();
    if (!space->IsUniform()) return own;
    switch (static_cast<GOUniformColorSpace*>(space)->GetComponentCount()) {
        case 1:
            if (fGrayOpen && fGray && space->IsEqual(fGray.Get())) return GOColorSpaceResource::kDeviceGray;
            break;
        case 3:
            if (fRGBOpen && fRGB && space->IsEqual(fRGB.Get())) return GOColorSpaceResource::kDeviceRGB;
            break;
        case 4:
            if (fCMYKOpen && fCMYK && space->IsEqual(fCMYK.Get())) return GOColorSpaceResource::kDeviceCMYK;
            break;
        default:
            break;
    }
    return own;
}

void GOCheckForDeviceCS::Check(GOColorSpaceResource* space) {
    if (space) space->Accept(*this);
}

void GOCheckForDeviceCS::VisitPath(GOPath* path) {
    if (Looking()) Check(path->GetFillColor().GetColorSpace());
    // Asked again because the fill may have closed the last open family: with only a gray default
    // supplied, a DeviceGray fill outside forms makes the stroke's check needless.
    if (Looking()) Check(path->GetStrokeColor().GetColorSpace());
    GOVDefault::VisitPath(path);
}

void GOCheckForDeviceCS::VisitText(GOText* text) {
    if (Looking()) Check(text->GetFillColor().GetColorSpace());
    if (Looking()) Check(text->GetStrokeColor().GetColorSpace());
    GOVDefault::VisitText(text);
}

void GOCheckForDeviceCS::CheckImage(GOImageInterface& image) {
    if (!Looking()) return;
    Check(image.IsImageMask() ? image.GetMaskColor().GetColorSpace() : image.GetColorSpace());
}

void GOCheckForDeviceCS::VisitImage(GOImage* image) {
    CheckImage(*image);
    GOVDefault::VisitImage(image);
}

void GOCheckForDeviceCS::VisitInlineImage(GOInlineImage* image) {
    CheckImage(*image);
    GOVDefault::VisitInlineImage(image);
}

void GOCheckForDeviceCS::VisitShading(GOShading* shading) {
    if (Looking()) Check(shading->GetColorSpace());
    GOVDefault::VisitShading(shading);
}

void GOCheckForDeviceCS::BeginForm(GOForm* form) {
    GOGraphicsState state;
    form->GetInitialGraphicsState(state);
    // These three checks must come before the depth rises. For a form placed outside other forms,
    // a device space found here closes its family as the placing content's own use; after the
    // increase it would merely mark the default as needed.
    Check(state.GetFillColor().GetColorSpace());
    Check(state.GetStrokeColor().GetColorSpace());
    Check(form->GetGroupColorSpace());
    ++fFormDepth;
    GOVDefault::BeginForm(form);
}

void GOCheckForDeviceCS::EndForm(GOForm* form) {
    // A content that could not be read may paint in any family.
    GOContent* content = form->GetContent();
    // All three families are marked, so that whichever defaults were supplied are reported as
    // needed.
    if (!content || !content->IsLoaded()) {
        fCMYKNeeded = true;
        fRGBNeeded = true;
        fGrayNeeded = true;
    }
    // The test keeps the depth from going negative, which would make later forms count as depth 0.
    if (fFormDepth > 0) --fFormDepth;
    GOVDefault::EndForm(form);
}

void GOCheckForDeviceCS::BeginPageContent(GOPageContent* content) {
    // The cast gives null both for no owner and for an owner that is not a transparency group;
    // nothing is checked then.
    if (GOTransparencyGroup* group = dynamic_cast<GOTransparencyGroup*>(content->GetOwner()))
        Check(group->GetGroupColorSpace());
    GOVDefault::BeginPageContent(content);
}
