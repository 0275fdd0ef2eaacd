/*
 * Supplies three checks that differ only in their purpose number, 0 to 2. The tables and the
 * selection factory are bundled into one family, which the constructor passes with the purpose to
 * GOVPurposeCheck.
 */
#include "GOVCheckBlackGeneration.h"

#include "GOVRegistry.h"
#include "GOVSelectBlackGeneration.h"

namespace {

const int32_t kGOVBGIdentities[] = {1174, 1175, 1176};
const int32_t kGOVBGNames[] = {400190, 400190, 400190};
const int32_t kGOVBGMessages[] = {4301136, 4301106, 4301106};
const int32_t kGOVBGLines[] = {301136, 301106, 301107};

GOVPurposeSelect* GOVBGMakeSelection(int32_t purpose) { return new GOVSelectBlackGeneration(purpose); }

const GOVPurposeCheck::Family kGOVBGFamily = {3,           kGOVBGIdentities,  kGOVBGNames, kGOVBGMessages,
                                              kGOVBGLines, GOVBGMakeSelection};

}  // namespace

GOVCheckBlackGeneration::GOVCheckBlackGeneration(int32_t purpose) : GOVPurposeCheck(kGOVBGFamily, purpose) {}

void GOVCheckBlackGeneration::Register() {
    for (int32_t purpose = 0; purpose <= 2; ++purpose)
        GOVRegistry::RegisterPrototype(new GOVCheckBlackGeneration(purpose));
}

GOVisitorBase* GOVCheckBlackGeneration::Clone() const { return new GOVCheckBlackGeneration(*this); }

int32_t GOVCheckBlackGeneration::IdentityOf(int32_t purpose) {
    // The range is tested before the table is read; any other purpose gives -1.
    return purpose >= 0 && purpose <= 2 ? kGOVBGIdentities[purpose] : -1;
}
