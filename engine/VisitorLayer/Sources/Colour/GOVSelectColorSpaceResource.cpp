/*
 * Selects colour space resources by kind and, if asked, by number of components, leaving the
 * comparison itself to GOVSelectByColorSpace. MatchesColorSpace first turns away the kinds and
 * space types that must not reach that comparison, and IsValidComponentCount lets IsReady check
 * the wanted count beforehand. The three fields are the working settings; Load and Apply fill them
 * from stored keys or named parameters, and Load then renews the parameters.
 */
#include "GOVSelectColorSpaceResource.h"

#include "GOColorSpaceResource.h"
#include "GOVDocumentSupport.h"
#include "GOVRegistry.h"
#include "GOVSelectByColorSpace.h"
#include "GOValueDict.h"
#include "GString.h"
#include "GStringTable.h"
#include "GValue.h"

namespace {
constexpr int32_t kGOVSelCSRName = 433285;
}  // namespace

GOVSelectColorSpaceResource::GOVSelectColorSpaceResource(int32_t kind, bool checkCount, int32_t count)
    : fColorSpace(kind), fCheckNrOfColorComponents(checkCount), fNrOfColorComponents(count) {
    SetIdentityNumber(kIdentity);
    SetGroupingClass(kGroupAnywhere);
    SetCertifyCategory(0x1000u);
    PublishParameters();
}

void GOVSelectColorSpaceResource::Register() {
    GOVRegistry::RegisterPrototype(new GOVSelectColorSpaceResource(0, false, 1));
}

// The defaulted copy constructor does not call PublishParameters, so the clone has its parameters
// published here from its own fields.
GOVisitorBase* GOVSelectColorSpaceResource::Clone() const {
    auto* clone = new GOVSelectColorSpaceResource(*this);
    clone->PublishParameters();
    return clone;
}

void GOVSelectColorSpaceResource::GetName(GString& out) const { GStringTable::GetString(kGOVSelCSRName, out); }

void GOVSelectColorSpaceResource::GetDescription(GString& out) const { GetName(out); }

// The count is validated only when it is going to be checked; otherwise the selection is ready
// whatever number it holds.
bool GOVSelectColorSpaceResource::IsReady(GString& message) {
    return !fCheckNrOfColorComponents || IsValidComponentCount(fColorSpace, fNrOfColorComponents, message);
}

bool GOVSelectColorSpaceResource::IsValidComponentCount(int32_t kind, int32_t count, GString& message) {
    // Kinds 10 and 11 belong to painted colours only: no resource has them.
    if (kind > 9 || kind < 0) return true;
    // MatchesColorSpace passes -1 on for a count that is not to be checked; a wanted count of -1
    // goes to the validation as 0.
    return GOVSelectByColorSpace::IsValidComponentCount(true, kind, count == -1 ? 0 : count, message);
}

void GOVSelectColorSpaceResource::SaveParameters(GOValueDict& stored) {
    stored.PutLong(1, fColorSpace);
    stored.PutBool(2, fCheckNrOfColorComponents);
    stored.PutLong(3, fNrOfColorComponents);
}

void GOVSelectColorSpaceResource::LoadParameters(const GOValueDict& stored) {
    GOVDocumentSupport::TakeLong(stored, 1, fColorSpace);
    GOVDocumentSupport::TakeBool(stored, 2, fCheckNrOfColorComponents);
    GOVDocumentSupport::TakeLong(stored, 3, fNrOfColorComponents);
    UpdateParameters();
}

void GOVSelectColorSpaceResource::PublishParameters() {
    SetParameter(GBuffer("ColorSpace"), GValue(fColorSpace));
    SetParameter(GBuffer("CheckNrOfColorComponents"), GValue(fCheckNrOfColorComponents));
    SetParameter(GBuffer("NrOfColorComponents"), GValue(fNrOfColorComponents));
}

void GOVSelectColorSpaceResource::UpdateParameters() {
    ReplaceParameter(GBuffer("ColorSpace"), GValue(fColorSpace));
    ReplaceParameter(GBuffer("CheckNrOfColorComponents"), GValue(fCheckNrOfColorComponents));
    ReplaceParameter(GBuffer("NrOfColorComponents"), GValue(fNrOfColorComponents));
}

void GOVSelectColorSpaceResource::ApplyParameters() {
    GOVDocumentSupport::ReadParameter(*this, "ColorSpace", fColorSpace);
    GOVDocumentSupport::ReadParameter(*this, "CheckNrOfColorComponents", fCheckNrOfColorComponents);
    GOVDocumentSupport::ReadParameter(*this, "NrOfColorComponents", fNrOfColorComponents);
}

bool GOVSelectColorSpaceResource::MatchesColorSpace(GOColorSpaceResource* resource, int32_t kind, bool checkCount,
                                                    int32_t count) {
    // A kind outside 0 to 9 passes IsValidComponentCount but selects nothing here.
    if (!resource || kind < 0 || kind > 9) return false;
    // The resource is judged as it is: no base space is followed, so the
    // selection by colour space answers for the resource's own kind when
    // the resource is its own base.
    const int32_t type = resource->GetColorSpaceType();
    // Without this an Indexed resource over DeviceRGB could be answered for by its base. The plain
    // tiling pattern type is not in the list and goes on to the comparison.
    if (type == GOColorSpaceResource::kIndexed || type == GOColorSpaceResource::kShadingPattern ||
        type == GOColorSpaceResource::kUncoloredTilingPattern || type == GOColorSpaceResource::kPatternWithBase)
        return false;
    // The count applies to kinds 6, 7 and 9 only: kind 6 with count 2 passes 2 on, while kind 3
    // with count 2 passes -1 and the count plays no part.
    const bool counted = checkCount && (kind == 6 || kind == 7 || kind == 9);
    return GOVSelectByColorSpace::MatchesColorSpace(resource, kind, counted ? count : -1);
}

bool GOVSelectColorSpaceResource::SelectColorSpaceResource(GOColorSpaceResource* object) {
    return MatchesColorSpace(object, fColorSpace, fCheckNrOfColorComponents, fNrOfColorComponents);
}
