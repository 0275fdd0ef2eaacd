/*
 * Reports pages whose dictionary has a "PresSteps" entry. LogPage is called per page and logs at
 * most one hit for it, while the document itself is ignored.
 */
#include "GOVCheckSubPageNavigation.h"

#include "GADict.h"
#include "GName.h"
#include "GOPage.h"
#include "GOTypeSet.h"
#include "GOVRegistry.h"
#include "GStringTable.h"

namespace {
constexpr int32_t kGOVSubPageNavName = 405017;
constexpr int32_t kGOVSubPageNavMessage = 4310205;
constexpr uint32_t kGOVSubPageNavCategory = 0xc01ffe0u;
}  // namespace

GOVCheckSubPageNavigation::GOVCheckSubPageNavigation() {
    GetStrategy().AddTypes(GOTypeSet(2));
    SetIdentityNumber(kIdentity);
    SetCertifyCategory(kGOVSubPageNavCategory);
}

void GOVCheckSubPageNavigation::Register() { GOVRegistry::RegisterPrototype(new GOVCheckSubPageNavigation()); }

GOVisitorBase* GOVCheckSubPageNavigation::Clone() const { return new GOVCheckSubPageNavigation(*this); }

void GOVCheckSubPageNavigation::GetName(GString& out) const { GStringTable::GetString(kGOVSubPageNavName, out); }

void GOVCheckSubPageNavigation::SetUpMessages() { SetMessage(kGOVSubPageNavMessage); }

void GOVCheckSubPageNavigation::LogPage(GOPage* object) {
    // The order of the tests matters: the page and then its dictionary are checked before the key
    // is looked up. An entry with any value counts, since the value is not read.
    if (!object || !object->GetDict().IsValid() || !object->GetDict().Has(GName("PresSteps"))) return;
    LogHit();
    SetFailed();
}
