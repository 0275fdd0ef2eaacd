/*
 * Selects a document when the colour kind reported for its output intent equals the one
 * configured. The kind is a single number that travels between the member, the "OutputIntentCS"
 * parameter and stored key 1. SelectDocument asks for the document's kind afresh on each call and
 * remembers nothing.
 */
#include "GOVSelectByOutputIntentCS.h"

#include "GODocument.h"
#include "GOPDFXSupport.h"
#include "GOVDocumentSupport.h"
#include "GOVRegistry.h"
#include "GOValueDict.h"
#include "GString.h"
#include "GStringTable.h"
#include "GValue.h"

namespace {
constexpr int32_t kGOVOutputIntentCSName = 473262;
constexpr int32_t kGOVOutputIntentCSDescription = 473263;
}  // namespace

GOVSelectByOutputIntentCS::GOVSelectByOutputIntentCS(int32_t colorModel) : fOutputIntentCS(colorModel) {
    SetIdentityNumber(kIdentity);
    SetGroupingClass(kGroupAnywhere);
    SetCertifyCategory(0xe3fe1000u);
    PublishParameters();
}

void GOVSelectByOutputIntentCS::Register() { GOVRegistry::RegisterPrototype(new GOVSelectByOutputIntentCS(4)); }

GOVisitorBase* GOVSelectByOutputIntentCS::Clone() const {
    auto* clone = new GOVSelectByOutputIntentCS(*this);
    clone->PublishParameters();
    return clone;
}

void GOVSelectByOutputIntentCS::GetName(GString& out) const { GStringTable::GetString(kGOVOutputIntentCSName, out); }

void GOVSelectByOutputIntentCS::GetDescription(GString& out) const {
    // Stays empty for kind 2 and for values outside 1 to 5, in which case the description is still
    // formatted, with an empty word in place of the colour.
    GString kind;
    switch (fOutputIntentCS) {
        case 4: kind = GString("CMYK"); break;
        case 5: kind = GString("RGB"); break;
        case 3: kind = GString("gray"); break;
        case 1: kind = GString("unknown"); break;
        default: break;
    }
    out = GOVDocumentSupport::FormatText(kGOVOutputIntentCSDescription, kind);
}

void GOVSelectByOutputIntentCS::SaveParameters(GOValueDict& stored) { stored.PutLong(1, fOutputIntentCS); }

void GOVSelectByOutputIntentCS::LoadParameters(const GOValueDict& stored) {
    GOVDocumentSupport::TakeLong(stored, 1, fOutputIntentCS);
    // The parameter has to follow the member, or a later ApplyParameters would read the old value
    // back over the loaded one.
    UpdateParameters();
}

void GOVSelectByOutputIntentCS::PublishParameters() {
    SetParameter(GBuffer("OutputIntentCS"), GValue(fOutputIntentCS));
}

void GOVSelectByOutputIntentCS::UpdateParameters() {
    ReplaceParameter(GBuffer("OutputIntentCS"), GValue(fOutputIntentCS));
}

void GOVSelectByOutputIntentCS::ApplyParameters() {
    GOVDocumentSupport::ReadParameter(*this, "OutputIntentCS", fOutputIntentCS);
}

bool GOVSelectByOutputIntentCS::SelectDocument(GODocument* object) {
    // A plain equality: a document without a usable intent has kind 2, so it matches a setting of
    // 2 and none of the colour settings.
    return object && GOPDFXSupport::GetOutputIntentKind(*object, 0) == fOutputIntentCS;
}
