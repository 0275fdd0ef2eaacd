/*
 * Carries out the common work of fixes that strip one colour control from elements. A table of
 * texts and identities tells the fixes apart, and the object type, derived from the identity,
 * decides which elements are taken. For each element taken, the derived class removes the control,
 * and a hit is logged only if there was something to remove.
 */
#include "GOVColorControlRemoval.h"

#include "GODBInterpreter.h"
#include "GOElement.h"
#include "GOTypeSet.h"
#include "GOVDocumentSupport.h"
#include "GOVPurposeSelect.h"
#include "GString.h"
#include "GStringTable.h"
#include "XAReportRecordCursor.h"

// Only the address of the texts is kept, and copies share it, so the table has to outlive every
// fix built on it.
GOVColorControlRemoval::GOVColorControlRemoval(const Texts& texts, int32_t objectType)
    : fTexts(&texts), fObjectType(objectType) {
    GetStrategy().AddTypes(GOTypeSet(GOTypeSet::kAnyContent));
    SetIdentityNumber(IdentityOf(texts, objectType));
    PublishParameters();
    SetCertifyCategory(texts.certifyCategory);
}

int32_t GOVColorControlRemoval::IdentityOf(const Texts& texts, int32_t objectType) {
    return objectType >= 0 && objectType <= 2 ? texts.identities[objectType] : -1;
}

bool GOVColorControlRemoval::TakesElement(int32_t objectType, const GOElement& element) {
    switch (objectType) {
        case 0: return true;
        case 1: return GOVPurposeSelect::IsText(element) || GOVPurposeSelect::IsPath(element);
        case 2: return GOVPurposeSelect::IsImage(element);
        default: return false;
    }
}

void GOVColorControlRemoval::GetName(GString& out) const { GStringTable::GetString(fTexts->name, out); }

void GOVColorControlRemoval::SaveParameters(GOValueDict&) {}

// Recovers the variant from the identity, as nothing is stored: an identity equal to the third
// entry gives type 2. If none matches, the type set at construction stays.
void GOVColorControlRemoval::LoadParameters(const GOValueDict&) {
    const int32_t identity = GetIdentityCode();
    for (int32_t type = 0; type <= 2; ++type)
        if (fTexts->identities[type] == identity) fObjectType = type;
}

void GOVColorControlRemoval::SetUpMessages() {
    if (fObjectType == 0) {
        SetMessage(fTexts->configurationAll);
        return;
    }
    SetMessage(fTexts->configurationByType);
    SetRecordValue(GBuffer("ObjectType"), fObjectType == 1 ? kTextOrLineArtText : kImageText);
}

bool GOVColorControlRemoval::WriteRecordReport(XAReportRecordCursor& record) {
    GODBInterpreter* interpreter = GODBInterpreter::Current();
    // The type indexes the three report lines, so it is checked before the read; an unknown type
    // writes nothing and still returns true.
    if (!interpreter || fObjectType < 0 || fObjectType > 2) return true;
    const GOVDocumentSupport::RecordObject object = GOVDocumentSupport::ReadRecordObject(record);
    interpreter->LogObjectMessage(GODBInterpreter::kSeverityFixed, fTexts->lines[fObjectType], object.count, 1,
                                  object.page, object.box, 0);
    return true;
}

// Returns 0 when the element is left as it was, and 3 after a removal.
int32_t GOVColorControlRemoval::ChangeElement(GOElement* element) {
    if (!element || !TakesElement(fObjectType, *element)) return 0;
    if (!RemoveControl(*element)) return 0;
    LogHit();
    return 3;
}
