/*
 * Selects a document whose keys compare as different from one standard code, fCode. That code is
 * also the single published parameter and the single stored value, so each way of changing it ends
 * in the same field.
 */
#include "GOVSelectPDFXVersionKey.h"

#include "GODocument.h"
#include "GOPDFXSupport.h"
#include "GOVDocumentSupport.h"
#include "GOValueDict.h"
#include "GValue.h"

GOVSelectPDFXVersionKey::GOVSelectPDFXVersionKey(int32_t code) : fCode(code) {
    PublishParameters();
    SetCertifyCategory(0xe3fe0000u);
}

GOVisitorBase* GOVSelectPDFXVersionKey::Clone() const {
    GOVSelectPDFXVersionKey* clone = new GOVSelectPDFXVersionKey(*this);
    clone->PublishParameters();
    return clone;
}

void GOVSelectPDFXVersionKey::SaveParameters(GOValueDict& stored) {
    stored.PutLong(1, fCode);
    // Codes 0 to 3 are stored as version 1, all others as 2: 3 gives 1, while 4 and -1 give 2.
    GOVDocumentSupport::StoreVersion(stored, fCode >= 0 && fCode <= 3 ? 1 : 2);
}

void GOVSelectPDFXVersionKey::LoadParameters(const GOValueDict& stored) {
    GOVDocumentSupport::LoadLong(stored, 1, fCode);
    UpdateParameters();
}

void GOVSelectPDFXVersionKey::PublishParameters() { SetParameter(GBuffer("Version"), GValue(fCode)); }
void GOVSelectPDFXVersionKey::UpdateParameters() { ReplaceParameter(GBuffer("Version"), GValue(fCode)); }
void GOVSelectPDFXVersionKey::ApplyParameters() { GOVDocumentSupport::ReadParameter(*this, "Version", fCode); }

bool GOVSelectPDFXVersionKey::SelectDocument(GODocument* document) {
    // Any nonzero comparison selects, whatever its sign; a null document is never selected.
    return document && GOPDFXSupport::CompareVersionKeys(*document, fCode) != 0;
}
