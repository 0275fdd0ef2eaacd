/*
 * Decides whether a shading needs converting and builds the new objects for shadings with a
 * function. The decision reduces the shading's space to its base, then compares that with the
 * target, by equality for a Separation and otherwise by engine model and profile. Both rebuild
 * functions deep-copy the shading within its own document and pass the copy's dictionary to one
 * shared editing step, so the original is never edited.
 */
#include "GOShadingConversionSupport.h"

#include <memory>

#include "GAArray.h"
#include "GADeepCloneStrategy.h"
#include "GADict.h"
#include "GADoc.h"
#include "GANumber.h"
#include "GAStream.h"
#include "GCColorManipulation.h"
#include "GCColorSpace.h"
#include "GName.h"
#include "GOColorConvertorFunction.h"
#include "GOColorSpaceResource.h"
#include "GOEngineColorSpaces.h"
#include "GOFunctionType0.h"
#include "GOObjectFactory.h"
#include "GOShadingResource.h"
#include "GSampledFunction.h"

namespace {

constexpr int32_t kGOSCSShadings = 6;

const GName& GOSCSKeyBackground() {
    static const GName key("Background");
    return key;
}
const GName& GOSCSKeyColorSpace() {
    static const GName key("ColorSpace");
    return key;
}
const GName& GOSCSKeyFunction() {
    static const GName key("Function");
    return key;
}

// Indexed, shading and uncoloured pattern spaces lead to the space under
// them; the walk ends at a space of another kind (or a space that names
// itself).
GOColorSpaceResource* GOSCSBaseSpace(GOColorSpaceResource* space) {
    // An uncoloured pattern over an Indexed space over DeviceRGB takes two steps to reach
    // DeviceRGB. The limit of 16 ends the walk when several spaces refer to each other in a ring,
    // which the check for a space naming itself would not notice. A missing base gives null.
    for (int32_t depth = 0; space && depth < 16; ++depth) {
        const int32_t type = space->GetColorSpaceType();
        if (type != GOColorSpaceResource::kIndexed && type != GOColorSpaceResource::kShadingPattern &&
            type != GOColorSpaceResource::kUncoloredTilingPattern)
            return space;
        GOColorSpaceResource* next = space->GetBaseSpace();
        if (next == space) return space;
        space = next;
    }
    return space;
}

GAObject GOSCSDeepCopy(const GAObject& object, const GADoc& doc) {
    GAObject copy(object);
    GADeepCloneStrategy deep;
    copy.Clone(deep, doc);
    return copy;
}

// `always` forces ColorSpace and Function in even where the copy has none; otherwise only entries
// already present are replaced. Background is replaced only where it exists, in both cases.
void GOSCSEditEntries(const GADict& dict, const GADoc& doc, GOColorSpaceResource* space,
                      const GSampledFunction& function, const GTable<double>& background, bool always) {
    if (dict.Has(GOSCSKeyBackground())) {
        GAArray values(doc, kGADirect);
        for (int32_t i = 0; i < background.Count(); ++i) values.Append(GANumber(doc, background[i], kGADirect));
        dict.Put(GOSCSKeyBackground(), values);
    }
    // The target space may belong to another document, so a deep copy made for `doc` goes into the
    // dictionary.
    if (always || dict.Has(GOSCSKeyColorSpace())) dict.Put(GOSCSKeyColorSpace(), GOSCSDeepCopy(space->GetObject(), doc));
    if (always || dict.Has(GOSCSKeyFunction())) {
        GOFunctionType0* made = GOObjectFactory::GetInstance()->CreateSampledFunction(doc, function);
        dict.Put(GOSCSKeyFunction(), made->GetObject());
    }
}

}  // namespace

bool NeedsShadingConversion(GOShadingResource& shading, GOColorSpaceResource* target) {
    if (!target) return false;
    GOColorSpaceResource* base = GOSCSBaseSpace(shading.GetColorSpace());
    // Separations are compared as whole spaces, not by engine model. A shading space without a
    // base counts as different and is converted.
    if (target->GetColorSpaceType() == GOColorSpaceResource::kSeparation)
        return !(base && base->IsEqual(target));
    std::unique_ptr<GCColorSpace> targetEngine(MakeEngineColorSpace(target));
    if (!targetEngine) return false;
    std::unique_ptr<GCColorSpace> baseEngine(base ? MakeEngineColorSpace(base) : nullptr);
    if (!baseEngine) return true;
    if (baseEngine->GetModel() != targetEngine->GetModel()) return true;
    // Without colour management, an equal model is enough to leave the shading alone; profiles
    // count only when it is on.
    if (!GCColorManipulation::Instance().IsColorManaged(kGOSCSShadings)) return false;
    GICCProfileReader* sourceProfile = SelectProfile(baseEngine.get(), kGOSCSShadings, true, nullptr);
    GICCProfileReader* targetProfile = SelectProfile(targetEngine.get(), kGOSCSShadings, false, nullptr);
    // The readers are compared by address, not by content. Two null results count as the same
    // profile.
    return sourceProfile != targetProfile;
}

GAObject RebuildShadingDictionary(GOShadingResource& shading, GOColorSpaceResource* space,
                                  const GSampledFunction& function, const GTable<double>& background) {
    const GAObject& object = shading.GetObject();
    const GADoc doc = object.GetDoc();
    const GAObject copy = GOSCSDeepCopy(object, doc);
    // Passing false leaves out a ColorSpace or Function entry that the dictionary did not have.
    GOSCSEditEntries(GADict(copy), doc, space, function, background, false);
    return copy;
}

GAObject RebuildMeshShadingStream(GOShadingResource& shading, GOColorSpaceResource* space,
                                  const GSampledFunction& function, const GTable<double>& background) {
    const GAObject& object = shading.GetObject();
    const GADoc doc = object.GetDoc();
    const GAObject copy = GOSCSDeepCopy(object, doc);
    GADict dict;
    GAStream(copy).GetDict(dict);
    // The samples in the stream are inputs of the function, so they and their Decode entry still
    // hold once the function has been replaced.
    GOSCSEditEntries(dict, doc, space, function, background, true);
    return copy;
}
