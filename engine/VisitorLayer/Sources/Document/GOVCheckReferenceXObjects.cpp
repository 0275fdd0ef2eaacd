/*
 * Reports forms whose stream dictionary has a "Ref" entry. The strategy takes in forms and the
 * contents that draw them, and LogForm goes from the drawn form to its resource and on to the
 * dictionary of the underlying stream. A hit also marks the check failed.
 */
#include "GOVCheckReferenceXObjects.h"

#include "GADict.h"
#include "GAStream.h"
#include "GName.h"
#include "GOForm.h"
#include "GOFormResource.h"
#include "GOTypeSet.h"
#include "GOVDocumentSupport.h"
#include "GOVRegistry.h"
#include "GStringTable.h"
#include "XAReportRecordCursor.h"

namespace {
constexpr int32_t kGOVCheckRefXName = 405112;
constexpr int32_t kGOVCheckRefXMessage = 4310208;
constexpr uint32_t kGOVCheckRefXCategory = 201453696u;
}  // namespace

GOVCheckReferenceXObjects::GOVCheckReferenceXObjects() {
    // The walk reaches forms only through the contents that draw them.
    GetStrategy().AddTypes(GOTypeSet(GOForm::kKind));
    GetStrategy().AddTypes(GOTypeSet(GOTypeSet::kAnyContent));
    SetIdentityNumber(kIdentity);
    SetCertifyCategory(kGOVCheckRefXCategory);
}

void GOVCheckReferenceXObjects::Register() { GOVRegistry::RegisterPrototype(new GOVCheckReferenceXObjects()); }

GOVisitorBase* GOVCheckReferenceXObjects::Clone() const { return new GOVCheckReferenceXObjects(*this); }

void GOVCheckReferenceXObjects::GetName(GString& out) const { GStringTable::GetString(kGOVCheckRefXName, out); }

void GOVCheckReferenceXObjects::SetUpMessages() { SetMessage(kGOVCheckRefXMessage); }

bool GOVCheckReferenceXObjects::WriteRecordReport(XAReportRecordCursor& record) {
    return GOVDocumentSupport::WriteCheckObjectLine(record, kGOVCheckRefXMessage);
}

void GOVCheckReferenceXObjects::LogForm(GOForm* object) {
    GOFormResource* resource = object ? object->GetFormResource() : nullptr;
    // A null form, a form without a resource and a resource that is not a stream are passed over.
    // The type test has to come before the object is wrapped as a GAStream below.
    if (!resource || resource->GetObject().GetType() != kGAStream) return;
    GADict dict;
    GAStream(resource->GetObject()).GetDict(dict);
    // Only the presence of the key counts; its value is neither read nor followed.
    if (!dict.IsValid() || !dict.Has(GName("Ref"))) return;
    LogHit();
    SetFailed();
}
