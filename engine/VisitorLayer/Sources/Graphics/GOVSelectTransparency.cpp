/*
 * Combines two tests from GOVTransparencyFacts: whether an object is transparent and whether it
 * has the checked properties. The choices live in fProperties; PublishParameters and
 * UpdateParameters bring them out as named parameters, ApplyParameters takes the parameters back
 * in, and SaveParameters and LoadParameters move the choices to and from a stored dictionary.
 */
#include "GOVSelectTransparency.h"

#include "GOAnnotation.h"
#include "GOElement.h"
#include "GOImageInterface.h"
#include "GOPage.h"
#include "GOVRegistry.h"
#include "GOValueDict.h"
#include "GString.h"
#include "GStringTable.h"
#include "GValue.h"

namespace {

constexpr int32_t kGOVSelectTransparencyName = 492382;
const char* const kGOVSelectTransparencyCombine = "CombineAction";

}  // namespace

GOVSelectTransparency::GOVSelectTransparency(int32_t checkFill, int32_t checkStroke, int32_t checkSpot)
    : fProperties(checkFill, checkStroke, checkSpot) {
    // The identity follows from the constructor arguments; LoadParameters and ApplyParameters do
    // not set it again when the choices change.
    SetIdentityNumber(fProperties.AnyChecked() ? kIdentityWithProperties : kIdentity);
    SetCertifyCategory(0x1f000u);
    PublishParameters();
}

void GOVSelectTransparency::Register() {
    // One prototype for each identity: 0, 0, 0 gives 3143 and 0, 0, 1 gives 4222.
    GOVRegistry::RegisterPrototype(new GOVSelectTransparency(0, 0, 0));
    GOVRegistry::RegisterPrototype(new GOVSelectTransparency(0, 0, 1));
}

GOVisitorBase* GOVSelectTransparency::Clone() const {
    GOVSelectTransparency* clone = new GOVSelectTransparency(*this);
    clone->PublishParameters();
    return clone;
}

void GOVSelectTransparency::GetName(GString& out) const { GStringTable::GetString(kGOVSelectTransparencyName, out); }

void GOVSelectTransparency::SaveParameters(GOValueDict& stored) { fProperties.Save(stored, true); }

void GOVSelectTransparency::LoadParameters(const GOValueDict& stored) {
    fProperties.Load(stored, true);
    // Without this the published parameters would still show the choices from before the load.
    UpdateParameters();
}

void GOVSelectTransparency::PublishParameters() {
    GOVImageFacts::PublishParameters(*this, fProperties.Named(), false);
    SetParameter(GBuffer(kGOVSelectTransparencyCombine), GValue(GetCombineAction()));
}

void GOVSelectTransparency::UpdateParameters() {
    GOVImageFacts::PublishParameters(*this, fProperties.Named(), true);
    ReplaceParameter(GBuffer(kGOVSelectTransparencyCombine), GValue(GetCombineAction()));
}

void GOVSelectTransparency::ApplyParameters() {
    GOVImageFacts::ApplyParameters(*this, fProperties.Named());
    const GValue* value = FindParameter(GBuffer(kGOVSelectTransparencyCombine));
    // A missing parameter or one of another type leaves the combination as it was; a value other
    // than kAtLeastOne becomes kAll.
    if (value && value->GetType() == GValueTypeOf<CombineAction>::kType) {
        CombineAction combine = kAll;
        value->GetValue(combine);
        fProperties.combine = combine == kAtLeastOne ? kAtLeastOne : kAll;
    }
}

bool GOVSelectTransparency::SelectElement(GOElement* object) {
    return GOVTransparencyFacts::IsTransparentElement(object) && fProperties.Matches(object);
}

bool GOVSelectTransparency::SelectImageBase(GOImageInterface* object) {
    return object && GOVTransparencyFacts::IsTransparentImage(object) && fProperties.Matches(object->GetElement());
}

bool GOVSelectTransparency::SelectAnnotation(GOAnnotation* object) {
    // The checked properties are tested on elements, so annotations and pages count only when no
    // restriction applies.
    return fProperties.Unrestricted() &&
           GOVTransparencyFacts::IsTransparentAnnotation(object);
}

bool GOVSelectTransparency::SelectBeginPage(GOPage* object) {
    return fProperties.Unrestricted() &&
           GOVTransparencyFacts::IsTransparentPage(object);
}
