/*
 * Selects a document by having fSettings judge it and turning the outcome into yes or no. The
 * constructor fills fSettings and publishes its values as parameters, and the prototype made by
 * Register starts with every check off. Loading goes through fSettings as well, then updates the
 * parameters already published.
 */
#include "GOVSelectPDFXOutputIntent.h"

#include "GODocument.h"
#include "GOVDocumentSupport.h"
#include "GOVRegistry.h"
#include "GOValueDict.h"
#include "GStringTable.h"

GOVSelectPDFXOutputIntent::GOVSelectPDFXOutputIntent(int32_t code, bool checkRegistration, bool checkProfile,
                                                     const GString& identifier, const GString& registryName,
                                                     const GString& colorSpace, const GSharedObject<GOColorSpaceResource>& reference)
    : fSettings(code, checkRegistration, checkProfile, identifier, registryName, colorSpace, reference.Get()) {
    SetIdentityNumber(kIdentity);
    PublishParameters();
    SetCertifyCategory(0xe3fe0000u);
}

void GOVSelectPDFXOutputIntent::Register() {
    GOVRegistry::RegisterPrototype(
        new GOVSelectPDFXOutputIntent(0, false, false, GString(), GString(), GString(), GSharedObject<GOColorSpaceResource>()));
}

GOVisitorBase* GOVSelectPDFXOutputIntent::Clone() const {
    GOVSelectPDFXOutputIntent* clone = new GOVSelectPDFXOutputIntent(*this);
    // The clone publishes from its own fSettings, which the copy constructor has just filled.
    clone->PublishParameters();
    return clone;
}

void GOVSelectPDFXOutputIntent::GetName(GString& out) const { GStringTable::GetString(4310814, out); }

void GOVSelectPDFXOutputIntent::SaveParameters(GOValueDict& stored) {
    stored.PutString(1, GString());
    stored.PutString(2, GString());
    // Save answers the version to record; LoadParameters hands the stored version back to Load.
    GOVDocumentSupport::StoreVersion(stored, fSettings.Save(stored, GetValueContainer(), true));
}

void GOVSelectPDFXOutputIntent::LoadParameters(const GOValueDict& stored) {
    fSettings.Load(stored, GetValueContainer(), GetStoredVersion(stored));
    UpdateParameters();
}

bool GOVSelectPDFXOutputIntent::SelectDocument(GODocument* document) {
    if (!document) return false;
    const int32_t outcome = fSettings.Evaluate(*document);
    // Both ends count: outcomes 1 and 18 select the document, 0 and 19 do not.
    return outcome >= 1 && outcome <= 18;
}
