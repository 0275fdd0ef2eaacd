/*
 * Finds the colorants that a color, image or shading has in its color space but does not use, and
 * copies a color space with given colorants renamed to None. Each GetZeroColorants form checks
 * that the space has named plates, or hands over to the form that does, then lists the plates of
 * the space and those used and keeps the difference. Such a list has the form
 * MakeZeroColorantsNone takes as names. IsNeutral is a separate test for equal components.
 */
#include "GOZeroColorants.h"

#include <memory>

#include "GDict.h"
#include "GOCloneStrategyDeepRes.h"
#include "GOColorPlates.h"
#include "GOColorSpaceFunctions.h"
#include "GOColorSpaceResource.h"
#include "GOColorSpec.h"
#include "GOColorValue.h"
#include "GODeviceNSpace.h"
#include "GOImageInterface.h"
#include "GOShadingResource.h"
#include "GOSpecialColorSpace.h"

namespace {

// Whether the space's colorants can be told idle: a space that inks named
// plates by its components.
bool GOZCHasNamedPlates(GOColorSpaceResource* space) {
    if (!space) return false;
    const int32_t type = space->GetColorSpaceType();
    return type == GOColorSpaceResource::kSeparation || type == GOColorSpaceResource::kDeviceN ||
           type == GOColorSpaceResource::kDeviceCMYK || type == GOColorSpaceResource::kDeviceGray;
}

// Every plate of `all` that `used` lacks, in the order of `all`.
void GOZCIdle(const GTable<GBuffer>& all, const GTable<GBuffer>& used, GTable<GBuffer>& out) {
    out.RemoveAll();
    // Equal counts are taken as all plates used, which relies on `used` naming no plate outside
    // `all`. With Cyan, Magenta and Spot in `all` and only Magenta in `used`, Cyan and Spot come
    // out.
    if (all.Count() == used.Count()) return;
    for (int32_t i = 0; i < all.Count(); ++i)
        if (used.Find(all[i]) < 0) out.Append(all[i]);
}

}  // namespace

// An empty result means either that no colorant is idle or that the color could not be judged, for
// want of a space, a value or named plates.
void GetZeroColorants(const GOColorSpec& color, GTable<GBuffer>& out) {
    out.RemoveAll();
    if (!color.HasColorSpace() || !color.GetValue()) return;
    // The resolved color is owned here, and its space, not the one given, decides about named
    // plates.
    std::unique_ptr<GOColorSpec> resolved(color.ResolveBaseColor());
    if (!resolved || !resolved->GetValue() || !GOZCHasNamedPlates(resolved->GetColorSpace())) return;
    GTable<GBuffer> all, used;
    GOColorPlates::OfColorSpace(resolved->GetColorSpace(), all, false, true);
    GOColorPlates::OfColor(*resolved, used, false);
    GOZCIdle(all, used, out);
}

void GetZeroColorants(GOImageInterface* image, GTable<GBuffer>& out) {
    out.RemoveAll();
    if (!image) return;
    // An image mask has no colors of its own and is painted in the mask color, so that color is
    // judged instead.
    if (image->IsImageMask()) {
        GOColorSpec mask(image->GetMaskColor());
        if (!mask.GetValue() && image->GetMaskColorValue()) mask.SetValue(image->GetMaskColorValue()->Clone());
        GetZeroColorants(mask, out);
        return;
    }
    GOColorSpaceResource* space = image->GetColorSpace();
    if (!GOZCHasNamedPlates(space)) return;
    GTable<GBuffer> all, used;
    GOColorPlates::OfColorSpace(space, all, false, true);
    GOColorPlates::OfImage(image, used, false);
    GOZCIdle(all, used, out);
}

void GetZeroColorants(GOShadingResource* shading, bool paintedAlone, GTable<GBuffer>& out) {
    out.RemoveAll();
    // A shading that is not painted alone reports no idle colorants, even if its space has some.
    if (!shading || !paintedAlone || !GOZCHasNamedPlates(shading->GetColorSpace())) return;
    GTable<GBuffer> all, used;
    GOColorPlates::OfColorSpace(shading->GetColorSpace(), all, false, true);
    GOColorPlates::OfShading(shading, used, false, false, 0);
    GOZCIdle(all, used, out);
}

// Changes a deep copy, so the given space keeps its names. Null and spaces other than Separation
// and DeviceN give an empty handle; an empty name list still gives a copy, without NChannel
// attributes.
GSharedObject<GOColorSpaceResource> MakeZeroColorantsNone(GOColorSpaceResource* space, const GTable<GBuffer>& names) {
    if (!space) return {};
    const int32_t type = space->GetColorSpaceType();
    if (type != GOColorSpaceResource::kSeparation && type != GOColorSpaceResource::kDeviceN) return {};
    GOCloneStrategyDeepRes strategy(space->GetObject().GetDoc(), 1);
    GSharedObject<GOColorSpaceResource> copy(static_cast<GOColorSpaceResource*>(strategy.CloneResource(space)));
    auto* special = dynamic_cast<GOSpecialColorSpace*>(copy.Get());
    if (!special) return {};
    // The NChannel attributes describe the colorants by their old names.
    if (auto* deviceN = dynamic_cast<GODeviceNSpace*>(special)) {
        if (deviceN->IsNChannel()) {
            deviceN->RemoveNChannelAttributes();
            deviceN->MakeDeviceNSubtype();
        }
    }
    if (names.Count() > 0) {
        GDict<GBuffer, GBuffer> renames;
        // PDF reserves the colorant name None for a component that makes no marks.
        for (int32_t i = 0; i < names.Count(); ++i) renames.Set(names[i], GBuffer("None"));
        special->RenameColorants(renames);
    }
    return copy;
}

// Components are compared exactly with the first: 0.4, 0.4, 0.4 is neutral and 0.4, 0.4, 0.5 is
// not. A single component passes, as there is nothing to differ from.
bool IsNeutral(const GOColorSpec& color) {
    if (!color.GetValue()) return false;
    std::unique_ptr<GOColorSpec> resolved(color.ResolveBaseColor());
    // A color that cannot be resolved is judged by its own components.
    const GOColorSpec& look = resolved ? *resolved : color;
    if (!look.GetValue()) return false;
    GTable<double> components;
    look.GetValue()->AppendComponents(components);
    for (int32_t i = 1; i < components.Count(); ++i)
        if (components[i] != components[0]) return false;
    return true;
}
