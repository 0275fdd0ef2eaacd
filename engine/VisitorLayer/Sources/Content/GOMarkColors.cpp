/*
 * Decides whether a colour is one that printers' marks are drawn in. IsMarkColor tries the enabled
 * tests in turn and accepts on the first hit; its helpers check the type of colour space and then
 * compare exact component values.
 */
#include "GOMarkColors.h"

#include "GBuffer.h"
#include "GOColorSpaceResource.h"
#include "GOColorValue.h"
#include "GOSpecialColorSpace.h"
#include "GTable.h"

namespace {

// Gives -1 when the value is absent or has another number of components; the callers compare with
// 0 or 1, so that never matches.
double GOMarkComponent(const GOColorSpec& color, int32_t index, int32_t count) {
    const GOColorValue* value = color.GetValue();
    if (!value || value->GetComponentCount() != count) return -1;
    GTable<double> components;
    value->AppendComponents(components);
    return index < components.Count() ? components[index] : -1;
}

// Whether every colorant of a separation is `name`, at tint 1.
bool GOMarkSeparationOf(const GOColorSpec& color, const char* name) {
    auto* space = dynamic_cast<GOSpecialColorSpace*>(color.GetColorSpace());
    if (!space || color.GetColorSpace()->GetColorSpaceType() != GOColorSpaceResource::kSeparation) return false;
    GTable<GBuffer> names;
    space->GetColorantNames(names);
    // Without names the loop below would find nothing to object to and accept the colour.
    if (names.Count() == 0) return false;
    for (int32_t i = 0; i < names.Count(); ++i)
        if (!(names[i] == GBuffer(name))) return false;
    return GOMarkComponent(color, 0, 1) == 1.0;
}

bool GOMarkCMYK(const GOColorSpec& color, double c, double m, double y, double k) {
    if (color.GetColorSpace()->GetColorSpaceType() != GOColorSpaceResource::kDeviceCMYK) return false;
    return GOMarkComponent(color, 0, 4) == c && GOMarkComponent(color, 1, 4) == m &&
           GOMarkComponent(color, 2, 4) == y && GOMarkComponent(color, 3, 4) == k;
}

}  // namespace

bool GOMarkColors::IsMarkColor(const GOColorSpec& color) const {
    // Has to come first, since GOMarkCMYK and the gray test use the colour space without testing
    // it.
    if (!color.HasColorSpace()) return false;
    if (fDetectCMYK400 && GOMarkCMYK(color, 1, 1, 1, 1)) return true;
    if (fDetectSeparationAll && GOMarkSeparationOf(color, "All")) return true;
    if (fDetect100PercentBlack) {
        if (GOMarkSeparationOf(color, "Black") || GOMarkCMYK(color, 0, 0, 0, 1)) return true;
        if (color.GetColorSpace()->GetColorSpaceType() == GOColorSpaceResource::kDeviceGray &&
            GOMarkComponent(color, 0, 1) == 0.0)
            return true;
    }
    return fDetectCustom && fCustomColor.HasColorSpace() && color == fCustomColor;
}

