/*
 * Rewrites DeviceCMYK and DeviceGray colours as DeviceN or Separation colours while a walk visits
 * paths, text, images and shadings. Each hook classifies the object's space, lets fOption choose
 * between the black Separation and the converter fProcess, and returns 3 after a change or 0 when
 * nothing was touched. The option travels as the parameter "Option" and under key 0 of the stored
 * dictionary, and both routes end in fOption. The black Separation is shared by the hooks and is
 * tied to one document at a time.
 */
#include "GOVChangeProcessToSpot.h"

#include "GDict.h"
#include "GOColorSpaceResource.h"
#include "GOColorSpec.h"
#include "GOContext.h"
#include "GODocument.h"
#include "GOElement.h"
#include "GOImageInterface.h"
#include "GOObjectFactory.h"
#include "GOPath.h"
#include "GOShading.h"
#include "GOShadingResource.h"
#include "GOText.h"
#include "GOTypeSet.h"
#include "GOVDocumentSupport.h"
#include "GOVRegistry.h"
#include "GString.h"
#include "GStringTable.h"
#include "GValue.h"

namespace {
constexpr int32_t kGOVProcessToSpotName = 410688;
constexpr int32_t kGOVProcessToSpotMessage = 4310730;
constexpr uint32_t kGOVProcessToSpotCategory = 4096u;
constexpr int32_t kGOVProcessToSpotEveryContent = 85;

// The space a colour of `space` is judged by: an Indexed space's base.
GOColorSpaceResource* GOVPTSBase(GOColorSpaceResource* space) {
    // An image with a palette over DeviceCMYK is thus judged as DeviceCMYK. One step is enough,
    // because PDF does not allow an Indexed space as the base of another.
    if (space && space->GetColorSpaceType() == GOColorSpaceResource::kIndexed) return space->GetBaseSpace();
    return space;
}

int32_t GOVPTSType(GOColorSpaceResource* space) { return space ? space->GetColorSpaceType() : 0; }

GADoc GOVPTSCurrentDoc() {
    GODocument* document = GOContext::CurrentDocument();
    return document ? document->GetGADoc() : GADoc();
}

}  // namespace

// fOption is set before the body runs, because PublishParameters reads it to fill "Option".
GOVChangeProcessToSpot::GOVChangeProcessToSpot(int32_t option) : fOption(option) {
    GetStrategy().AddTypes(GOTypeSet(kGOVProcessToSpotEveryContent));
    SetIdentityNumber(kIdentity);
    PublishParameters();
    SetCertifyCategory(kGOVProcessToSpotCategory);
}

void GOVChangeProcessToSpot::Register() { GOVRegistry::RegisterPrototype(new GOVChangeProcessToSpot(0)); }

GOVisitorBase* GOVChangeProcessToSpot::Clone() const {
    GOVChangeProcessToSpot* clone = new GOVChangeProcessToSpot(*this);
    clone->PublishParameters();
    return clone;
}

void GOVChangeProcessToSpot::GetName(GString& out) const { GStringTable::GetString(kGOVProcessToSpotName, out); }
void GOVChangeProcessToSpot::GetDescription(GString& out) const { GetName(out); }

void GOVChangeProcessToSpot::SaveParameters(GOValueDict& stored) { stored.PutLong(0, fOption); }

void GOVChangeProcessToSpot::LoadParameters(const GOValueDict& stored) {
    int32_t value = 0;
    // A dictionary without key 0 leaves the option as it was; the parameter is refreshed either
    // way.
    if (stored.GetLong(0, value)) fOption = value;
    UpdateParameters();
}

void GOVChangeProcessToSpot::PublishParameters() { SetParameter(GBuffer("Option"), GValue(fOption)); }
void GOVChangeProcessToSpot::UpdateParameters() { ReplaceParameter(GBuffer("Option"), GValue(fOption)); }

// Unlike LoadParameters, a missing "Option" or one that is not a 32-bit integer sets the option
// back to 0 instead of keeping the earlier value.
void GOVChangeProcessToSpot::ApplyParameters() {
    const GValue* value = FindParameter(GBuffer("Option"));
    int32_t option = 0;
    if (value && value->GetType() == GValueTypeOf<int32_t>::kType) value->GetValue(option);
    fOption = option;
}

void GOVChangeProcessToSpot::SetUpMessages() { SetMessage(kGOVProcessToSpotMessage); }

GOColorSpaceResource* GOVChangeProcessToSpot::GetBlackSeparation() {
    const GADoc document = GOVPTSCurrentDoc();
    // PDF objects belong to one document, so the cached space is dropped when the current document
    // is another one. A failed creation leaves fBlack empty, and the next call tries again.
    if (!fBlack || !GDictTraits<GADoc>::Equal(fBlackDocument, document)) {
        GOObjectFactory* factory = GOObjectFactory::GetInstance();
        if (!factory) return nullptr;
        fBlack = factory->CreateCMYKSeparationSpace(document, GString("Black"), 0, 0, 0, 1);
        fBlackDocument = document;
    }
    return fBlack.Get();
}

// Converts the fill or the stroke colour of one element. The setters run only after a successful
// conversion, so a false result means that the element still has its old colour.
template <class Element>
bool GOVChangeProcessToSpot::ChangeSide(Element* element, bool stroke) {
    const GOColorSpec color(stroke ? element->GetStrokeColor() : element->GetFillColor());
    const int32_t type = GOVPTSType(GOVPTSBase(color.GetColorSpace()));
    GOColorSpec changed;
    // Gray takes this way only with option 0; with any other option it falls into the next branch,
    // where reduce stays false for it.
    if (type == GOColorSpaceResource::kDeviceGray && fOption == 0) {
        if (!ConvertColorCMMOff(element, color, GetBlackSeparation(), changed)) return false;
    } else if (type == GOColorSpaceResource::kDeviceCMYK || type == GOColorSpaceResource::kDeviceGray) {
        const bool overprints = stroke ? element->GetStrokeOverprint() : element->GetFillOverprint();
        // For a CMYK colour under option 1, overprint on with mode 1 gives true, while overprint
        // on with mode 0 gives false. Option 0 gives true without a look at the overprint state.
        const bool reduce = type == GOColorSpaceResource::kDeviceCMYK &&
                            (fOption == 0 || (overprints && element->GetOverprintMode() == 1));
        if (!fProcess.ColorToProcess(element, color, reduce, changed)) return false;
    } else {
        return false;
    }
    if (stroke)
        element->SetStrokeColor(changed);
    else
        element->SetFillColor(changed);
    return true;
}

int32_t GOVChangeProcessToSpot::ChangePath(GOPath* object) {
    if (!object) return 0;
    bool changed = false;
    // Both sides are tried, since |= does not short-circuit, and one hit is logged even when fill
    // and stroke both change.
    if (object->IsFilled()) changed |= ChangeSide(object, false);
    if (object->IsStroked()) changed |= ChangeSide(object, true);
    if (!changed) return 0;
    LogHit();
    return 3;
}

int32_t GOVChangeProcessToSpot::ChangeText(GOText* object) {
    if (!object) return 0;
    bool changed = false;
    if (object->IsFilled()) changed |= ChangeSide(object, false);
    if (object->IsStroked()) changed |= ChangeSide(object, true);
    if (!changed) return 0;
    LogHit();
    return 3;
}

int32_t GOVChangeProcessToSpot::ChangeImageInterface(GOImageInterface* image) {
    if (!image) return 0;
    GOElement* element = image->GetElement();
    const int32_t type = GOVPTSType(GOVPTSBase(image->GetColorSpace()));
    bool changed = false;
    if (type == GOColorSpaceResource::kDeviceGray && fOption == 0) {
        changed = ProcessDeviceNConversions::ImageToSeparation(image, GetBlackSeparation());
    } else if (type == GOColorSpaceResource::kDeviceCMYK || type == GOColorSpaceResource::kDeviceGray) {
        // A stencil mask is painted with the fill colour, so the fill's overprint state decides
        // here. Ordinary images are reduced only with option 0.
        const bool maskOverprints = image->IsImageMask() && element && element->GetFillOverprint() &&
                                    element->GetOverprintMode() == 1;
        const bool reduce = type == GOColorSpaceResource::kDeviceCMYK && (fOption == 0 || maskOverprints);
        changed = fProcess.ImageToProcess(image, reduce);
    }
    if (!changed) return 0;
    LogHit();
    return 3;
}

int32_t GOVChangeProcessToSpot::ChangeShadingResource(GOShadingResource* shading) {
    if (!shading) return 0;
    GOContentObject* current = GOContext::CurrentElement();
    // True when the element being walked is itself a shading object, false when the shading is
    // reached through another kind of object or no element is current.
    const bool paintedAlone = current && current->GetTypeSet() == GOShading::ClassTypeSet();
    const int32_t type = GOVPTSType(GOVPTSBase(shading->GetColorSpace()));
    GSharedObject<GOShadingResource> made;
    if (type == GOColorSpaceResource::kDeviceCMYK) {
        made = fProcess.ShadingToProcess(shading, fOption == 0, paintedAlone);
    } else if (type == GOColorSpaceResource::kDeviceGray) {
        // Any option besides 0 and 1 leaves made empty, and the gray shading is returned
        // unchanged.
        if (fOption == 0)
            made = ProcessDeviceNConversions::ShadingToSeparation(shading, GetBlackSeparation());
        else if (fOption == 1)
            made = fProcess.ShadingToProcess(shading, false, paintedAlone);
    }
    if (!made) return 0;
    GetWalkStrategy()->ReplaceResource(shading, made.Get(), false);
    LogHit();
    return 3;
}
