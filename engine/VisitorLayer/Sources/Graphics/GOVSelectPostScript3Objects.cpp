#include "GOVSelectPostScript3Objects.h"

#include "GODeviceNSpace.h"
#include "GOElement.h"
#include "GOGraphicsState.h"
#include "GOImage.h"
#include "GOImageInterface.h"
#include "GOIndexedSpace.h"
#include "GOPath.h"
#include "GOShading.h"
#include "GOText.h"

bool GOVSelectPostScript3Objects::IsDeviceN(GOColorSpaceResource* space) {
    if (GOIndexedSpace* indexed = dynamic_cast<GOIndexedSpace*>(space)) space = indexed->GetBaseSpace();
    return dynamic_cast<GODeviceNSpace*>(space) != nullptr;
}

bool GOVSelectPostScript3Objects::NeedsLevel3(GOElement* element) {
    if (!element) return false;
    if (dynamic_cast<GOShading*>(element)) return true;
    if (GOImageInterface* image = dynamic_cast<GOImageInterface*>(element)) {
        if (GOImage* xobject = dynamic_cast<GOImage*>(element))
            if (xobject->HasStencilMask() || xobject->HasColorKeyMask()) return true;
        return !image->IsImageMask() && IsDeviceN(image->GetColorSpace());
    }
    GOGraphicsState state;
    element->GetGraphicsState(state);
    if (GOPath* path = dynamic_cast<GOPath*>(element)) {
        return (path->IsFilled() && IsDeviceN(state.GetFillColor().GetColorSpace())) ||
               (path->IsStroked() && IsDeviceN(state.GetStrokeColor().GetColorSpace()));
    }
    if (dynamic_cast<GOText*>(element))
        return IsDeviceN(state.GetFillColor().GetColorSpace()) || IsDeviceN(state.GetStrokeColor().GetColorSpace());
    return false;
}
