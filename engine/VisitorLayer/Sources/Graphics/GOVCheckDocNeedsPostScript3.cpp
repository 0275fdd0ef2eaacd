#include "GOVCheckDocNeedsPostScript3.h"

#include "GOElement.h"
#include "GOTypeSet.h"
#include "GOVRegistry.h"
#include "GOVSelectPostScript3Objects.h"
#include "GStringTable.h"

GOVCheckDocNeedsPostScript3::GOVCheckDocNeedsPostScript3() {
    GetStrategy().AddTypes(GOTypeSet(47));
    GetStrategy().AddTypes(GOTypeSet(85));
    SetIdentityNumber(kIdentity);
    SetCertifyCategory(0x1f000u);
    SetSelection(new GOVSelectPostScript3Objects());
}

void GOVCheckDocNeedsPostScript3::Register() { GOVRegistry::RegisterPrototype(new GOVCheckDocNeedsPostScript3()); }

GOVisitorBase* GOVCheckDocNeedsPostScript3::Clone() const { return new GOVCheckDocNeedsPostScript3(*this); }

void GOVCheckDocNeedsPostScript3::GetName(GString& out) const { GStringTable::GetString(492775, out); }

void GOVCheckDocNeedsPostScript3::SetUpMessages() { SetMessage(4308501); }

void GOVCheckDocNeedsPostScript3::LogElement(GOElement* object) {
    // The check's visits report selected elements only, with logging on and a
    // current database; the selection's verdict is ANDed in, as for the
    // document.
    GOVSelect* selection = dynamic_cast<GOVSelect*>(GetSelection());
    if (!object || !selection || !selection->SelectElement(object)) return;
    LogHit();
}
