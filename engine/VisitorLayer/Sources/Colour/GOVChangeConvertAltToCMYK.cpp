/*
 * Gives Separation and DeviceN colour spaces a DeviceCMYK alternate by exchanging the space under
 * a colour and leaving its values alone. The Change methods hand an object's space to
 * ConvertAlternateToCMYK, which looks in the cache, works down through Indexed, shading pattern
 * and uncoloured tiling spaces, and lets NewSpaceWithCMYKAlternate build the replacement at the
 * bottom. Null coming back means "leave as it is" at every level. The cache serves one run and
 * FinishRun empties it. The setting is held in a field and mirrored in a published parameter, so
 * code that changes the field has to update the parameter too.
 */
#include "GOVChangeConvertAltToCMYK.h"

#include "GADoc.h"
#include "GOCloneStrategyDeepRes.h"
#include "GOColorConversion.h"
#include "GOColorSpaceResource.h"
#include "GOColorSpec.h"
#include "GOContext.h"
#include "GODeviceNSpace.h"
#include "GODocument.h"
#include "GOFunction.h"
#include "GOFunctionType0.h"
#include "GOImageInterface.h"
#include "GOIndexedSpace.h"
#include "GOObjectConversion.h"
#include "GOObjectFactory.h"
#include "GOPath.h"
#include "GOShading.h"
#include "GOShadingColorSpace.h"
#include "GOShadingConversion.h"
#include "GOShadingResource.h"
#include "GOSpecialColorSpace.h"
#include "GOText.h"
#include "GOTintSpaces.h"
#include "GOTypeSet.h"
#include "GOUncoloredTilingColorSpace.h"
#include "GOVDocumentSupport.h"
#include "GOVRegistry.h"
#include "GOValueDict.h"
#include "GString.h"
#include "GStringTable.h"
#include "GValue.h"
#include "XAReportRecordCursor.h"
#include "GOUniformColorSpace.h"

namespace {

constexpr int32_t kGOVAltToCMYKName = 492720;
constexpr int32_t kGOVAltToCMYKMessage = 4308495;
constexpr int32_t kGOVAltToCMYKReport = 308495;
constexpr uint32_t kGOVAltToCMYKCategory = 4096u;
// Key in the stored dictionary; the published parameter goes by the name below instead.
constexpr int32_t kGOVAltToCMYKKeyIgnoreGray = 1;
const char* const kGOVAltToCMYKParameter = "IgnoreGray";

// Null reads as 0, so callers can compare types without testing the pointer first.
int32_t GOVATCType(GOColorSpaceResource* space) { return space ? space->GetColorSpaceType() : 0; }

}  // namespace

GOVChangeConvertAltToCMYK::GOVChangeConvertAltToCMYK(bool ignoreGray) : fIgnoreGray(ignoreGray) {
    GetStrategy().AddTypes(GOTypeSet(GOTypeSet::kAnyContent));
    SetIdentityNumber(kIdentity);
    PublishParameters();
    SetCertifyCategory(kGOVAltToCMYKCategory);
}

// The clone takes over the cache entries, so it and its source hand out the same replacement for a
// space both meet. Each has its own map and its own references, and clearing one leaves the other
// intact.
GOVChangeConvertAltToCMYK::GOVChangeConvertAltToCMYK(const GOVChangeConvertAltToCMYK& other)
    : GOVDefaultChange(other), fIgnoreGray(other.fIgnoreGray), fCache(other.fCache) {}

GOVChangeConvertAltToCMYK::~GOVChangeConvertAltToCMYK() = default;

void GOVChangeConvertAltToCMYK::Register() { GOVRegistry::RegisterPrototype(new GOVChangeConvertAltToCMYK(false)); }

GOVisitorBase* GOVChangeConvertAltToCMYK::Clone() const {
    GOVChangeConvertAltToCMYK* clone = new GOVChangeConvertAltToCMYK(*this);
    clone->PublishParameters();
    return clone;
}

void GOVChangeConvertAltToCMYK::GetName(GString& out) const { GStringTable::GetString(kGOVAltToCMYKName, out); }

// The parameter has to follow the field: ApplyParameters copies the parameter back, and a stale
// one would undo this call.
void GOVChangeConvertAltToCMYK::SetIgnoreGray(bool ignore) {
    fIgnoreGray = ignore;
    UpdateParameters();
}

std::string GOVChangeConvertAltToCMYK::DescribeArguments() const { return fIgnoreGray ? "(1)" : "(0)"; }

// Version 1 knew no setting: an action without "IgnoreGray" reads as one.
void GOVChangeConvertAltToCMYK::SaveParameters(GOValueDict& stored) {
    // With the setting off, version 1 is written and the key is left out, so such an action looks
    // the same as one that never knew the setting.
    GTable<int32_t> versions;
    versions.Append(fIgnoreGray ? 2 : 1);
    stored.PutLongTable(kKeyVersions, versions);
    if (fIgnoreGray) stored.PutBool(kGOVAltToCMYKKeyIgnoreGray, true);
}

void GOVChangeConvertAltToCMYK::LoadParameters(const GOValueDict& stored) {
    // Reset first, so that loading a version 1 action into an object that had the setting on turns
    // it off.
    fIgnoreGray = false;
    if (GetStoredVersion(stored) > 1) GOVDocumentSupport::LoadBool(stored, kGOVAltToCMYKKeyIgnoreGray, fIgnoreGray);
    UpdateParameters();
}

void GOVChangeConvertAltToCMYK::PublishParameters() {
    SetParameter(GBuffer(kGOVAltToCMYKParameter), GValue(fIgnoreGray));
}

void GOVChangeConvertAltToCMYK::UpdateParameters() {
    ReplaceParameter(GBuffer(kGOVAltToCMYKParameter), GValue(fIgnoreGray));
}

// The opposite direction to UpdateParameters: the published value overwrites the field.
void GOVChangeConvertAltToCMYK::ApplyParameters() {
    GOVDocumentSupport::ReadParameter(*this, kGOVAltToCMYKParameter, fIgnoreGray);
}

void GOVChangeConvertAltToCMYK::SetUpMessages() { SetMessage(kGOVAltToCMYKMessage); }

bool GOVChangeConvertAltToCMYK::WriteRecordReport(XAReportRecordCursor& record) {
    return WriteFixedRecord(record, kGOVAltToCMYKReport);
}

// Releases the originals as well as the converted spaces, as both are held by the cache entries.
void GOVChangeConvertAltToCMYK::FinishRun() {
    fCache.clear();
    GOVDefaultChange::FinishRun();
}

// Only supplies the target space; the sampling is done by MakeTintTransformInto. Null without an
// object factory, which the caller takes as a refusal.
GSharedObject<GOFunction> GOVChangeConvertAltToCMYK::MakeCMYKTintTransform(const GADoc& document,
                                                                          GOColorSpaceResource* space, bool fill,
                                                                          int32_t objectKind) {
    GOObjectFactory* factory = GOObjectFactory::GetInstance();
    if (!factory) return nullptr;
    return MakeTintTransformInto(document, space, factory->GetDeviceCMYKSpace(), fill, objectKind);
}

GSharedObject<GOColorSpaceResource> GOVChangeConvertAltToCMYK::NewSpaceWithCMYKAlternate(GOColorSpaceResource* space,
                                                                                         bool fill,
                                                                                         int32_t objectKind) {
    auto* special = dynamic_cast<GOSpecialColorSpace*>(space);
    if (!special) return nullptr;
    // Only DeviceGray counts as gray here. With the setting on, a CalGray alternate is still
    // converted.
    const int32_t alternate = GOVATCType(special->GetAlternateSpace());
    if (alternate == GOColorSpaceResource::kDeviceCMYK) return nullptr;
    if (fIgnoreGray && alternate == GOColorSpaceResource::kDeviceGray) return nullptr;
    // The transform is made from the space as found, before anything is
    // copied, so that a refusal leaves the document as it was.
    const GADoc document = GOVDocumentSupport::RunDocumentFor(space);
    GSharedObject<GOFunction> transform = MakeCMYKTintTransform(document, space, fill, objectKind);
    if (!transform) return nullptr;
    GSharedObject<GOColorSpaceResource> copy = GOVDocumentSupport::FreshSpaceCopy(space);
    auto* copied = dynamic_cast<GOSpecialColorSpace*>(copy.Get());
    if (!copied) return nullptr;
    // Alternate and transform are exchanged as a pair: the new function gives CMYK values, which
    // the old alternate would misread.
    copied->SetAlternateSpace(GOObjectFactory::GetInstance()->GetDeviceCMYKSpace());
    copied->SetTintTransform(transform.Get());
    if (auto* deviceN = dynamic_cast<GODeviceNSpace*>(copied)) deviceN->RemoveNChannelEntries();
    return copy;
}

GSharedObject<GOColorSpaceResource> GOVChangeConvertAltToCMYK::ConvertAlternateToCMYK(GOColorSpaceResource* space,
                                                                                      bool fill, int32_t objectKind,
                                                                                      int32_t depth) {
    // The depth starts at 0 and grows by one per nested space, which ends the recursion for a
    // space that leads back to itself.
    if (!space || depth > GOUniformColorSpace::kMaxResolveSteps) return nullptr;
    // For an image in an Indexed space over a Separation space, the Indexed key misses, the
    // recursion converts the Separation space and caches it under (base, true, 3), then the
    // Indexed copy gets an entry of its own. A second Indexed space over the same base finds the
    // first entry and shares the converted base.
    const std::tuple<GOColorSpaceResource*, bool, int32_t> key(space, fill, objectKind);
    const auto found = fCache.find(key);
    if (found != fCache.end()) return found->second.converted;
    GSharedObject<GOColorSpaceResource> result;
    switch (space->GetColorSpaceType()) {
        case GOColorSpaceResource::kSeparation:
        case GOColorSpaceResource::kDeviceN:
            result = NewSpaceWithCMYKAlternate(space, fill, objectKind);
            break;
        case GOColorSpaceResource::kIndexed: {
            GSharedObject<GOColorSpaceResource> base = ConvertAlternateToCMYK(space->GetBaseSpace(), fill, objectKind, depth + 1);
            if (!base) break;
            result = GOVDocumentSupport::FreshSpaceCopy(space);
            auto* indexed = dynamic_cast<GOIndexedSpace*>(result.Get());
            if (!indexed) return nullptr;
            // Only the base is exchanged. The table's entries are colorant values of the base, and
            // the converted base has the same colorants, so they stay valid.
            indexed->SetBaseSpace(base.Get());
            break;
        }
        case GOColorSpaceResource::kShadingPattern: {
            GOShadingResource* shading = static_cast<GOShadingColorSpace*>(space)->GetShading();
            if (!shading) break;
            // Kind 6 whatever object is painted with the pattern, since the colours are those of a
            // shading. On the fill side this shares its cache entry with ChangeShading.
            GSharedObject<GOColorSpaceResource> converted = ConvertAlternateToCMYK(shading->GetColorSpace(), fill, 6, depth + 1);
            if (!converted) break;
            result = GOVDocumentSupport::FreshSpaceCopy(space);
            auto* pattern = dynamic_cast<GOShadingColorSpace*>(result.Get());
            // The shading is fetched again from the copy, as `shading` was got from the original
            // space.
            GOShadingResource* copied = pattern ? pattern->GetShading() : nullptr;
            if (!copied) return nullptr;
            copied->SetColorSpace(converted.Get());
            break;
        }
        case GOColorSpaceResource::kUncoloredTilingPattern: {
            GSharedObject<GOColorSpaceResource> base =
                ConvertAlternateToCMYK(UncoloredPatternBase(space), fill, objectKind, depth + 1);
            if (base) result = UncoloredPatternOver(space, base.Get());
            break;
        }
        default:
            break;
    }
    // Only successes are cached. A space that stays as it is gets examined again at its next use.
    if (result) fCache[key] = Converted{space, result};
    return result;
}

// Fill and stroke are looked up separately, so a space used for both sides gets one replacement
// for each. An object with both sides changed still logs one hit. The result is 3 after a change
// and 0 otherwise.
template <class Element>
int32_t GOVChangeConvertAltToCMYK::ChangeColors(Element* element, int32_t objectKind) {
    if (!element) return 0;
    bool changed = false;
    if (element->IsFilled()) {
        GSharedObject<GOColorSpaceResource> space =
            ConvertAlternateToCMYK(element->GetFillColor().GetColorSpace(), true, objectKind);
        if (space) {
            GOColorSpec color(element->GetFillColor());
            color.SetColorSpace(space.Get());
            element->SetFillColor(color);
            changed = true;
        }
    }
    if (element->IsStroked()) {
        GSharedObject<GOColorSpaceResource> space =
            ConvertAlternateToCMYK(element->GetStrokeColor().GetColorSpace(), false, objectKind);
        if (space) {
            GOColorSpec color(element->GetStrokeColor());
            color.SetColorSpace(space.Get());
            element->SetStrokeColor(color);
            changed = true;
        }
    }
    if (!changed) return 0;
    LogHit();
    return 3;
}

int32_t GOVChangeConvertAltToCMYK::ChangeText(GOText* object) { return ChangeColors(object, 2); }
int32_t GOVChangeConvertAltToCMYK::ChangePath(GOPath* object) { return ChangeColors(object, 1); }

// An image has no stroke, so its space is treated as the fill side. Kind 3 keeps its cache entries
// apart from those of paths, text and shadings.
int32_t GOVChangeConvertAltToCMYK::ChangeImageInterface(GOImageInterface* object) {
    if (!object) return 0;
    GSharedObject<GOColorSpaceResource> space = ConvertAlternateToCMYK(object->GetColorSpace(), true, 3);
    if (!space) return 0;
    object->SetColorSpace(space.Get());
    LogHit();
    return 3;
}

int32_t GOVChangeConvertAltToCMYK::ChangeShading(GOShading* object) {
    if (!object || !object->GetShadingResource()) return 0;
    GSharedObject<GOColorSpaceResource> space = ConvertAlternateToCMYK(object->GetColorSpace(), true, 6);
    // A replacement that is not uniform is refused and the shading keeps its space, although the
    // cache already holds the converted one by then.
    if (!space || !space->IsUniform()) return 0;
    object->SetColorSpace(space.Get());
    LogHit();
    return 3;
}
