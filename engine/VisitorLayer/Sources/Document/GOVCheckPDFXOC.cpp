/*
 * Leaves its work to another check: AppendExpansion builds a GOVCheckOptionalContent, hands it
 * this check's settings and adds it to the steps of the run.
 */
#include "GOVCheckPDFXOC.h"

#include "GOTypeSet.h"
#include "GOVCheckOptionalContent.h"
#include "GOVRegistry.h"
#include "GStringTable.h"

GOVCheckPDFXOC::GOVCheckPDFXOC() {
    GetStrategy().AddTypes(GOTypeSet(2));
    SetIdentityNumber(kIdentity);
    SetCertifyCategory(0x10000000u);
}

GOVCheckPDFXOC::GOVCheckPDFXOC(const GOVCheckPDFXOC& other)
    : GOVDefaultCheck(other), GOPDFXSupport::GOPartialPDFXCheck(other) {}

void GOVCheckPDFXOC::Register() { GOVRegistry::RegisterPrototype(new GOVCheckPDFXOC()); }

GOVisitorBase* GOVCheckPDFXOC::Clone() const { return new GOVCheckPDFXOC(*this); }

void GOVCheckPDFXOC::GetName(GString& out) const { GStringTable::GetString(4305148, out); }

void GOVCheckPDFXOC::AppendExpansion(GTable<GOVisitorBase*>& out) const {
    GOVCheckOptionalContent* inner = new GOVCheckOptionalContent(kRules);
    // The level and sign-off setting are passed on as they stand at expansion, so they must be set
    // on this check before that.
    inner->SetLevel(GetLevel());
    inner->SetAllowSignOff(GetAllowSignOff());
    inner->Link(*this);
    // The layer check runs in place of this one.
    AppendStep(out, inner);
}
