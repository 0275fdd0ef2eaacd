/*
 * Decides from an element's type, masks and colour spaces whether LanguageLevel 3 is needed.
 * NeedsLevel3 settles shadings and sampled images from their own data first, then reads the
 * graphics state for stencil masks, paths and text and asks NeedsLevel3Space about the colours in
 * use.
 */
#include "GOVSelectPostScript3Objects.h"

#include "GODeviceNSpace.h"
#include "GOElement.h"
#include "GOGraphicsState.h"
#include "GOImage.h"
#include "GOImageInterface.h"
#include "GOIndexedSpace.h"
#include "GOPath.h"
#include "GOShading.h"
#include "GOShadingColorSpace.h"
#include "GOText.h"
#include "GOVRegistry.h"
#include "GStringTable.h"

GOVSelectPostScript3Objects::GOVSelectPostScript3Objects() { SetIdentityNumber(kIdentity); }

void GOVSelectPostScript3Objects::Register() { GOVRegistry::RegisterPrototype(new GOVSelectPostScript3Objects()); }

bool GOVSelectPostScript3Objects::IsDeviceN(GOColorSpaceResource* space) {
    // A null space or a null base fails the casts and gives false.
    if (GOIndexedSpace* indexed = dynamic_cast<GOIndexedSpace*>(space)) space = indexed->GetBaseSpace();
    return dynamic_cast<GODeviceNSpace*>(space) != nullptr;
}

bool GOVSelectPostScript3Objects::NeedsLevel3Space(GOColorSpaceResource* space) {
    return IsDeviceN(space) || dynamic_cast<GOShadingColorSpace*>(space) != nullptr;
}

bool GOVSelectPostScript3Objects::NeedsLevel3(GOElement* element) {
    if (!element) return false;
    if (dynamic_cast<GOShading*>(element)) return true;
    if (GOImageInterface* image = dynamic_cast<GOImageInterface*>(element)) {
        if (GOImage* xobject = dynamic_cast<GOImage*>(element))
            if (xobject->HasStencilMask() || xobject->HasColorKeyMask()) return true;
        // Sampled images end here with their own colour space; only stencil masks go on to the
        // fill colour.
        if (!image->IsImageMask()) return IsDeviceN(image->GetColorSpace());
    }
    GOGraphicsState state;
    element->GetGraphicsState(state);
    // A stencil mask paints in the fill colour.
    if (GOImageInterface* mask = dynamic_cast<GOImageInterface*>(element))
        return mask->IsImageMask() && NeedsLevel3Space(state.GetFillColor().GetColorSpace());
    if (GOPath* path = dynamic_cast<GOPath*>(element)) {
        // A colour counts only if the path paints with it: a path that is only stroked is not
        // selected for a DeviceN fill colour.
        return (path->IsFilled() && NeedsLevel3Space(state.GetFillColor().GetColorSpace())) ||
               (path->IsStroked() && NeedsLevel3Space(state.GetStrokeColor().GetColorSpace()));
    }
    if (GOText* text = dynamic_cast<GOText*>(element))
        return (text->IsFilled() && NeedsLevel3Space(state.GetFillColor().GetColorSpace())) ||
               (text->IsStroked() && NeedsLevel3Space(state.GetStrokeColor().GetColorSpace()));
    // Other elements, forms among them, are not judged by their colours.
    return false;
}

void GOVSelectPostScript3Objects::GetName(GString& out) const { GStringTable::GetString(472767, out); }
