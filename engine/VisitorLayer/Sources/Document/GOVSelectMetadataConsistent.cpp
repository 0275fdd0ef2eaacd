/*
 * Leaves the work to fRules, which loads and publishes the parameters and decides at the document
 * visit whether the metadata has a problem.
 */
#include "GOVSelectMetadataConsistent.h"

#include "GODocument.h"
#include "GOVRegistry.h"
#include "GOValueDict.h"
#include "GStringTable.h"

GOVSelectMetadataConsistent::GOVSelectMetadataConsistent(bool checkStandardList, int32_t location,
                                                         bool allowMultipleAuthors)
    : fRules(checkStandardList, location, allowMultipleAuthors) {
    SetIdentityNumber(kIdentity);
    PublishParameters();
    SetCertifyCategory(0xe3fe0000u);
}

void GOVSelectMetadataConsistent::Register() {
    GOVRegistry::RegisterPrototype(new GOVSelectMetadataConsistent(true, 0, true));
}

GOVisitorBase* GOVSelectMetadataConsistent::Clone() const {
    GOVSelectMetadataConsistent* clone = new GOVSelectMetadataConsistent(*this);
    // Published again from the clone's own copy of the rules.
    clone->PublishParameters();
    return clone;
}

void GOVSelectMetadataConsistent::GetName(GString& out) const { GStringTable::GetString(494445, out); }

void GOVSelectMetadataConsistent::LoadParameters(const GOValueDict& stored) {
    fRules.Load(stored, GetStoredVersion(stored));
    // Must follow the loading, as it publishes what fRules holds at that moment.
    UpdateParameters();
}

bool GOVSelectMetadataConsistent::SelectDocument(GODocument* document) {
    // A null document is not selected and never reaches the rules.
    return document && fRules.HasProblem(*document);
}
