/*
 * Supplies GOVPurposeCheck with the numbers and the selection maker for three halftone checks. The
 * arrays run in parallel with one entry for each purpose, so a new purpose needs an entry in all
 * four, a higher count in the family and wider limits in Register and IdentityOf.
 */
#include "GOVCheckHalftone.h"

#include "GOVRegistry.h"
#include "GOVSelectHalftone.h"

namespace {

const int32_t kGOVHTIdentities[] = {1171, 1172, 1173};
const int32_t kGOVHTNames[] = {410460, 410460, 410460};
const int32_t kGOVHTMessages[] = {4301134, 4301102, 4301102};
const int32_t kGOVHTLines[] = {301134, 301102, 301103};

GOVPurposeSelect* GOVHTMakeSelection(int32_t purpose) { return new GOVSelectHalftone(purpose); }

const GOVPurposeCheck::Family kGOVHTFamily = {3,           kGOVHTIdentities,  kGOVHTNames, kGOVHTMessages,
                                              kGOVHTLines, GOVHTMakeSelection};

}  // namespace

GOVCheckHalftone::GOVCheckHalftone(int32_t purpose) : GOVPurposeCheck(kGOVHTFamily, purpose) {}

void GOVCheckHalftone::Register() {
    for (int32_t purpose = 0; purpose <= 2; ++purpose) GOVRegistry::RegisterPrototype(new GOVCheckHalftone(purpose));
}

GOVisitorBase* GOVCheckHalftone::Clone() const { return new GOVCheckHalftone(*this); }

// The range is tested before indexing: 1 gives 1172, 3 gives -1.
int32_t GOVCheckHalftone::IdentityOf(int32_t purpose) {
    return purpose >= 0 && purpose <= 2 ? kGOVHTIdentities[purpose] : -1;
}
