#include "GOVSelectObjectsWithOPI.h"

#include "GOContext.h"
#include "GOForm.h"
#include "GOImage.h"
#include "GOVOPIInformation.h"
#include "GOVRegistry.h"
#include "GOXObject.h"
#include "GStringTable.h"

namespace {
constexpr int32_t kGOVSelOPIName = 494548;
constexpr uint32_t kGOVSelOPICategory = 3825074176u;
}  // namespace

GOVSelectObjectsWithOPI::GOVSelectObjectsWithOPI() {
    SetIdentityNumber(kIdentity);
    SetCertifyCategory(kGOVSelOPICategory);
    SetGroupingClass(kGroupAnywhere);
}

void GOVSelectObjectsWithOPI::Register() { GOVRegistry::RegisterPrototype(new GOVSelectObjectsWithOPI()); }

void GOVSelectObjectsWithOPI::GetName(GString& out) const { GStringTable::GetString(kGOVSelOPIName, out); }
void GOVSelectObjectsWithOPI::GetDescription(GString& out) const { GStringTable::GetString(kGOVSelOPIName, out); }

GADict GOVSelectObjectsWithOPI::ApplyingOPIDict(GOXObject* object) {
    if (!object || !(dynamic_cast<GOImage*>(object) || dynamic_cast<GOForm*>(object))) return GADict();
    const GADict own = GOVOPIDict(object);
    if (own.IsValid()) return own;
    // The forms around the object, innermost first (a form's start finds
    // itself on top; its own dictionary was asked above).
    const GTable<GOForm*>& forms = GOContext::FormStack();
    for (int32_t i = forms.Count() - 1; i >= 0; --i) {
        if (forms[i] == object) continue;
        const GADict enclosing = GOVOPIDict(forms[i]);
        if (enclosing.IsValid()) return enclosing;
    }
    return GADict();
}

bool GOVSelectObjectsWithOPI::SelectXObject(GOXObject* object) { return ApplyingOPIDict(object).IsValid(); }
