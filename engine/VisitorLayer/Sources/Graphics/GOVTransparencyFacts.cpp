/*
 * Answers whether elements, images, annotations and pages use transparency, and whether an element
 * paints in spot colours. IsTransparentElement looks first at the object's own mask or group, then
 * at the alphas, soft mask and blend mode it is painted with; PaintedParts tells it which of fill
 * and stroke matter. Properties holds the checked choices, tests an element against them in
 * Matches, and moves them to and from stored dictionaries and named parameters.
 */
#include "GOVTransparencyFacts.h"

#include "GAName.h"
#include "GANumber.h"
#include "GADict.h"
#include "GName.h"
#include "GOAnnotation.h"
#include "GOColorSpaceResource.h"
#include "GOColorSpec.h"
#include "GODeviceNSpace.h"
#include "GOElement.h"
#include "GOForm.h"
#include "GOGraphicsState.h"
#include "GOImage.h"
#include "GOImageInterface.h"
#include "GOIndexedSpace.h"
#include "GOPage.h"
#include "GOPath.h"
#include "GOSeparationSpace.h"
#include "GOShading.h"
#include "GOText.h"
#include "GOVBlendModeNames.h"
#include "GOVDocumentSupport.h"
#include "GOValueDict.h"

namespace {

const GBuffer& GOVTransNormal() {
    static const GBuffer normal("Normal");
    return normal;
}

}  // namespace

bool GOVTransparencyFacts::IsStandardBlendMode(const GBuffer& name) { return GOVBlendModeNames::IsBlendModeName(name); }

// The first recognised name wins, as PDF asks of a blend mode array; an empty list or one of
// unknown names gives Normal.
GBuffer GOVTransparencyFacts::EffectiveBlendMode(const GTable<GBuffer>& modes) {
    for (int32_t i = 0; i < modes.Count(); ++i)
        if (IsStandardBlendMode(modes[i])) return modes[i];
    return GOVTransNormal();
}

GBuffer GOVTransparencyFacts::FirstNonStandardBlendMode(const GTable<GBuffer>& modes) {
    for (int32_t i = 0; i < modes.Count(); ++i)
        if (!IsStandardBlendMode(modes[i])) return modes[i];
    return GBuffer();
}

void GOVTransparencyFacts::PaintedParts(GOElement* element, bool& fill, bool& stroke) {
    fill = stroke = false;
    if (!element) return;
    // A path or text that neither fills nor strokes leaves both false, which IsTransparentElement
    // takes as painting nothing.
    if (auto* path = dynamic_cast<GOPath*>(element)) {
        fill = path->IsFilled();
        stroke = path->IsStroked();
    } else if (auto* text = dynamic_cast<GOText*>(element)) {
        fill = text->IsFilled();
        stroke = text->IsStroked();
    } else if (dynamic_cast<GOForm*>(element)) {
        // A form counts as both, since its content may do either.
        fill = stroke = true;
    } else {
        // Images, shadings and the other painting elements paint as a fill.
        fill = true;
    }
}

bool GOVTransparencyFacts::IsTransparentImage(GOImageInterface* image) {
    if (!image) return false;
    // A GetSoftMaskInData value above 0 means that the soft mask is encoded in the image data
    // itself.
    if (auto* xobject = dynamic_cast<GOImage*>(image))
        return xobject->HasSoftMask() || xobject->GetSoftMaskInData() > 0;
    return false;
}

bool GOVTransparencyFacts::IsTransparentElement(GOElement* element) {
    if (!element) return false;
    if (auto* image = dynamic_cast<GOImageInterface*>(element))
        if (IsTransparentImage(image)) return true;
    if (auto* form = dynamic_cast<GOForm*>(element))
        if (form->IsTransparencyGroup()) return true;
    bool fill = false, stroke = false;
    PaintedParts(element, fill, stroke);
    // An object that paints nothing cannot show its alpha, soft mask or blend mode.
    if (!fill && !stroke) return false;
    // Each alpha counts only with its own part: a stroke alpha of 0.5 on a path that is only
    // filled is ignored.
    if ((fill && element->GetFillAlpha() < 1) || (stroke && element->GetStrokeAlpha() < 1)) return true;
    if (element->GetSoftMask()) return true;
    GTable<GBuffer> modes;
    element->GetBlendModes(modes);
    const GBuffer mode = EffectiveBlendMode(modes);
    // PDF treats Compatible as equal to Normal, so neither makes an object transparent.
    return !(mode == GOVTransNormal() || mode == GBuffer("Compatible"));
}

bool GOVTransparencyFacts::IsTransparentAnnotation(GOAnnotation* annotation) {
    if (!annotation) return false;
    // CA counts on every annotation, not only on markup ones: the rules
    // that forbid transparency forbid it wherever it stands.
    GAObject opacity;
    annotation->GetDict().Get(opacity, GName("CA"));
    // A missing CA is not a number and so counts as opaque; 0.5 is transparent, 1 is not.
    return opacity.GetType() == kGANumber && GANumber(opacity).GetValue() < 1;
}

bool GOVTransparencyFacts::IsTransparentPage(GOPage* page) { return page && page->IsTransparencyGroup(); }

bool GOVTransparencyFacts::IsSpotSpace(GOColorSpaceResource* space) {
    // An Indexed space only lists colours of its base, so the base decides.
    if (auto* indexed = dynamic_cast<GOIndexedSpace*>(space)) space = indexed->GetBaseSpace();
    return dynamic_cast<GOSeparationSpace*>(space) != nullptr || dynamic_cast<GODeviceNSpace*>(space) != nullptr;
}

bool GOVTransparencyFacts::UsesSpotColor(GOElement* element) {
    if (!element) return false;
    if (auto* image = dynamic_cast<GOImageInterface*>(element))
        return !image->IsImageMask() ? IsSpotSpace(image->GetColorSpace()) : false;
    // A shading brings its own colour space, so the current fill colour is not looked at.
    if (auto* shading = dynamic_cast<GOShading*>(element)) return IsSpotSpace(shading->GetColorSpace());
    bool fill = false, stroke = false;
    PaintedParts(element, fill, stroke);
    GOGraphicsState state;
    // A form paints in the colours its placement hands to its content.
    if (auto* form = dynamic_cast<GOForm*>(element))
        form->GetInitialGraphicsState(state);
    else
        element->GetGraphicsState(state);
    return (fill && IsSpotSpace(state.GetFillColor().GetColorSpace())) ||
           (stroke && IsSpotSpace(state.GetStrokeColor().GetColorSpace()));
}

GOVTransparencyFacts::Properties::Properties(int32_t fill, int32_t stroke, int32_t spot)
    : checkFill(fill != 0), checkStroke(stroke != 0), checkSpot(spot != 0), all(0), combine(kAll) {
    // Runs after the three flags are set: 0, 0, 1 gives all as 0, and 0, 0, 0 gives all as 1.
    all = AnyChecked() ? 0 : 1;
}

bool GOVTransparencyFacts::Properties::Matches(GOElement* element) const {
    if (Unrestricted()) return true;
    if (!element) return false;
    const bool want[3] = {checkFill != 0, checkStroke != 0, checkSpot != 0};
    int32_t asked = 0, met = 0;
    for (int32_t i = 0; i < 3; ++i) {
        if (!want[i]) continue;
        ++asked;
        const bool has = i == 0 ? element->GetFillOverprint()
                         : i == 1 ? element->GetStrokeOverprint()
                                  : UsesSpotColor(element);
        met += has ? 1 : 0;
    }
    // With fill and spot colour checked and an object that has only fill overprint, asked is 2 and
    // met is 1: false under kAll, true under kAtLeastOne.
    return combine == kAtLeastOne ? met > 0 : met == asked;
}

void GOVTransparencyFacts::Properties::Save(GOValueDict& stored, bool withCombine) const {
    stored.PutLong(0, checkFill);
    stored.PutLong(1, checkStroke);
    stored.PutLong(2, checkSpot);
    stored.PutLong(3, all);
    if (withCombine) stored.PutLong(4, combine);
}

void GOVTransparencyFacts::Properties::Load(const GOValueDict& stored, bool withCombine) {
    int32_t* const flags[3] = {&checkFill, &checkStroke, &checkSpot};
    int32_t value = 0;
    // A key that cannot be loaded leaves its flag alone. These flags must be read before key 3,
    // whose fallback depends on them.
    for (int32_t key = 0; key < 3; ++key)
        if (GOVDocumentSupport::LoadLong(stored, key, value)) *flags[key] = value != 0;
    // A list stored before "RadioAll" was kept: all when no property is set.
    if (GOVDocumentSupport::LoadLong(stored, 3, value))
        all = value != 0;
    else
        all = AnyChecked() ? 0 : 1;
    if (withCombine && GOVDocumentSupport::LoadLong(stored, 4, value))
        combine = value == kAtLeastOne ? kAtLeastOne : kAll;
}

std::vector<GOVImageFacts::Parameter> GOVTransparencyFacts::Properties::Named() {
    using P = GOVImageFacts::Parameter;
    // The entries point at the fields themselves, so the list must not outlive this object.
    return {{"RadioAll", P::kSwitch, &all, nullptr},
            {"CheckFill", P::kSwitch, &checkFill, nullptr},
            {"CheckStroke", P::kSwitch, &checkStroke, nullptr},
            {"CheckSpotColor", P::kSwitch, &checkSpot, nullptr}};
}
