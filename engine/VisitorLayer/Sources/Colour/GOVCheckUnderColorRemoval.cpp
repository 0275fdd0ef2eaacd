/*
 * Supplies the under-colour-removal check with its three purposes: parallel tables indexed by
 * purpose, and a factory for the matching selection, all handed to the base class as one family.
 * The purposes share one name and differ in identity and report line.
 */
#include "GOVCheckUnderColorRemoval.h"

#include "GOVRegistry.h"
#include "GOVSelectUnderColorRemoval.h"

namespace {

const int32_t kGOVUCRIdentities[] = {1177, 1178, 1179};
const int32_t kGOVUCRNames[] = {410465, 410465, 410465};
const int32_t kGOVUCRMessages[] = {4301138, 4301110, 4301110};
const int32_t kGOVUCRLines[] = {301138, 301110, 301111};

GOVPurposeSelect* GOVUCRMakeSelection(int32_t purpose) { return new GOVSelectUnderColorRemoval(purpose); }

const GOVPurposeCheck::Family kGOVUCRFamily = {
    3, kGOVUCRIdentities, kGOVUCRNames, kGOVUCRMessages, kGOVUCRLines, GOVUCRMakeSelection};

}  // namespace

GOVCheckUnderColorRemoval::GOVCheckUnderColorRemoval(int32_t purpose) : GOVPurposeCheck(kGOVUCRFamily, purpose) {}

void GOVCheckUnderColorRemoval::Register() {
    for (int32_t purpose = 0; purpose <= 2; ++purpose)
        GOVRegistry::RegisterPrototype(new GOVCheckUnderColorRemoval(purpose));
}

GOVisitorBase* GOVCheckUnderColorRemoval::Clone() const { return new GOVCheckUnderColorRemoval(*this); }

// Purpose doubles as the table index, so the range test guards the read: 2 gives 1179, while 3 or
// -1 gives -1.
int32_t GOVCheckUnderColorRemoval::IdentityOf(int32_t purpose) {
    return purpose >= 0 && purpose <= 2 ? kGOVUCRIdentities[purpose] : -1;
}
