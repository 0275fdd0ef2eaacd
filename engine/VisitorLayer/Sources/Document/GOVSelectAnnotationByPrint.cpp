/*
 * Compares one flag bit of an annotation with a wanted state. That state lives in a field, which
 * the test and the description read, and in a published parameter that is written from the field
 * on construction, cloning and loading. ApplyParameters is the one path from the parameter back to
 * the field.
 */
#include "GOVSelectAnnotationByPrint.h"

#include "GOAnnotation.h"
#include "GOVDocumentSupport.h"
#include "GOVRegistry.h"
#include "GOValueDict.h"
#include "GStringTable.h"
#include "GValue.h"

namespace {
constexpr int32_t kGOVSelAnnotPrintName = 494542;
constexpr int32_t kGOVSelAnnotPrintDescription = 494543;
constexpr int32_t kGOVSelAnnotPrintSet = 494544;
constexpr int32_t kGOVSelAnnotPrintNotSet = 494545;
constexpr uint32_t kGOVSelAnnotPrintCategory = 3072u;
}  // namespace

GOVSelectAnnotationByPrint::GOVSelectAnnotationByPrint(bool print) : fPrint(print) {
    SetIdentityNumber(kIdentity);
    SetCertifyCategory(kGOVSelAnnotPrintCategory);
    SetGroupingClass(kGroupAnywhere);
    PublishParameters();
}

void GOVSelectAnnotationByPrint::Register() { GOVRegistry::RegisterPrototype(new GOVSelectAnnotationByPrint(true)); }

GOVisitorBase* GOVSelectAnnotationByPrint::Clone() const {
    GOVSelectAnnotationByPrint* clone = new GOVSelectAnnotationByPrint(*this);
    // The clone publishes its own parameter from the copied field.
    clone->PublishParameters();
    return clone;
}

void GOVSelectAnnotationByPrint::GetName(GString& out) const { GStringTable::GetString(kGOVSelAnnotPrintName, out); }

void GOVSelectAnnotationByPrint::GetDescription(GString& out) const {
    // The wanted state picks the text that is inserted into the description's format string.
    out = GOVDocumentSupport::FormatText(kGOVSelAnnotPrintDescription,
                                         GStringTable::GetString(fPrint ? kGOVSelAnnotPrintSet : kGOVSelAnnotPrintNotSet));
}

void GOVSelectAnnotationByPrint::SaveParameters(GOValueDict& stored) { stored.PutBool(1, fPrint); }

void GOVSelectAnnotationByPrint::LoadParameters(const GOValueDict& stored) {
    GOVDocumentSupport::TakeBool(stored, 1, fPrint);
    // Without this the parameter would still show the state from before loading.
    UpdateParameters();
}

void GOVSelectAnnotationByPrint::PublishParameters() { SetParameter(GBuffer("PrintSet"), GValue(fPrint)); }
void GOVSelectAnnotationByPrint::UpdateParameters() { ReplaceParameter(GBuffer("PrintSet"), GValue(fPrint)); }
void GOVSelectAnnotationByPrint::ApplyParameters() { GOVDocumentSupport::ReadParameter(*this, "PrintSet", fPrint); }

bool GOVSelectAnnotationByPrint::SelectAnnotation(GOAnnotation* object) {
    if (!object) return false;
    // The masked flag is turned into a bool before the comparison, since the raw value 4 would not
    // equal true. Flags 6 give 4, thus true, and are selected when the wanted state is true; flags
    // 2 give false and are selected when it is false.
    return ((object->GetAnnotFlags() & kPrintFlag) != 0) == fPrint;
}
