/*
 * Reports content elements chosen by a GOVSelectExtGState selection, which is created in the
 * constructor and holds the halftone rule. LogElement tests nothing itself and fails the check for
 * each element it receives. The parameter methods pass their calls on to the selection, because
 * the check has no settings of its own.
 */
#include "GOVCheckPDFXHalftone.h"

#include "GOTypeSet.h"
#include "GOVNonPDFXHalftones.h"
#include "GOVRegistry.h"
#include "GStringTable.h"

// The mode goes straight to the selection and is not kept here, so later changes have to go
// through the selection's parameters.
GOVCheckPDFXHalftone::GOVCheckPDFXHalftone(int32_t mode) {
    GetStrategy().AddTypes(GOTypeSet(GOTypeSet::kAnyContent));
    SetIdentityNumber(kIdentity);
    SetCertifyCategory(0x1f000u);
    SetSelection(new GOVSelectExtGState(mode));
}

GOVCheckPDFXHalftone::GOVCheckPDFXHalftone(const GOVCheckPDFXHalftone& other)
    : GOVDefaultCheck(other), GOPDFXSupport::GOPartialPDFXCheck(other) {}

void GOVCheckPDFXHalftone::Register() { GOVRegistry::RegisterPrototype(new GOVCheckPDFXHalftone()); }

GOVisitorBase* GOVCheckPDFXHalftone::Clone() const { return new GOVCheckPDFXHalftone(*this); }

void GOVCheckPDFXHalftone::GetName(GString& out) const { GStringTable::GetString(4305141, out); }

// The selection holds whatever is stored and published.
void GOVCheckPDFXHalftone::SaveParameters(GOValueDict& stored) {
    // Without a selection nothing is stored, and the four methods below likewise do nothing.
    if (GetSelection()) GetSelection()->SaveParameters(stored);
}
void GOVCheckPDFXHalftone::LoadParameters(const GOValueDict& stored) {
    if (GetSelection()) GetSelection()->LoadParameters(stored);
}
void GOVCheckPDFXHalftone::PublishParameters() {
    if (GetSelection()) GetSelection()->PublishParameters();
}
void GOVCheckPDFXHalftone::UpdateParameters() {
    if (GetSelection()) GetSelection()->UpdateParameters();
}
void GOVCheckPDFXHalftone::ApplyParameters() {
    if (GetSelection()) GetSelection()->ApplyParameters();
}

void GOVCheckPDFXHalftone::SetUpMessages() { SetMessage(4305142); }

// The element is ignored because the choice has to be made by the selection beforehand.
void GOVCheckPDFXHalftone::LogElement(GOElement*) {
    LogHit();
    SetFailed();
}
