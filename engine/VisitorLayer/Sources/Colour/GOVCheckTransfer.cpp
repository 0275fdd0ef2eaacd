/*
 * Ties the five purposes of the transfer-function check to parallel tables of identities, names,
 * messages and report lines. The tables go to the base class as one family, with a factory for the
 * matching selection, and the purpose is the index into each. Hits on elements set a flag that the
 * end-of-document handler reads before it reports the document.
 */
#include "GOVCheckTransfer.h"

#include "GODocument.h"
#include "GOTypeSet.h"
#include "GOVDocumentSupport.h"
#include "GOVRegistry.h"
#include "GOVSelectTransfer.h"
#include "GStringTable.h"

namespace {

const int32_t kGOVTRIdentities[] = {1168, 1169, 1170, 4329, 4415};
const int32_t kGOVTRNames[] = {410470, 410471, 410472, 410473, 410474};
const int32_t kGOVTRMessages[] = {4301132, 4301098, 4301098, 4309955, 4309956};
// The document purposes have no line of their own: they show their message.
const int32_t kGOVTRLines[] = {301132, 301098, 301099, 0, 0};

GOVPurposeSelect* GOVTRMakeSelection(int32_t purpose) { return new GOVSelectTransfer(purpose); }

// The leading 5 is the length of the four tables, so a further purpose needs an entry in each, and
// wider bounds in Register and IdentityOf.
const GOVPurposeCheck::Family kGOVTRFamily = {5,           kGOVTRIdentities,  kGOVTRNames, kGOVTRMessages,
                                              kGOVTRLines, GOVTRMakeSelection};

}  // namespace

GOVCheckTransfer::GOVCheckTransfer(int32_t purpose) : GOVPurposeCheck(kGOVTRFamily, purpose) {
    GetStrategy().AddTypes(GOTypeSet(GODocument::kKind));
    SetCertifyCategory(0x1000u);
}

void GOVCheckTransfer::Register() {
    for (int32_t purpose = 0; purpose <= 4; ++purpose) GOVRegistry::RegisterPrototype(new GOVCheckTransfer(purpose));
}

GOVisitorBase* GOVCheckTransfer::Clone() const { return new GOVCheckTransfer(*this); }

int32_t GOVCheckTransfer::IdentityOf(int32_t purpose) {
    return purpose >= 0 && purpose <= 4 ? kGOVTRIdentities[purpose] : -1;
}

void GOVCheckTransfer::Hit() {
    LogHit();
    SetFailed();
    fElementHitRecorded = true;
}

// Relies on Hit having run first for the elements: once one is recorded, the document gets no hit
// of its own.
void GOVCheckTransfer::LogDocumentEnd() {
    if (fElementHitRecorded) return;
    LogHit();
    SetFailed();
}

void GOVCheckTransfer::WriteOtherLine(int32_t word, int32_t purpose) {
    GOVDocumentSupport::WriteLine(word, GStringTable::GetString(kGOVTRMessages[purpose]));
}
