/*
 * Selects a document by testing one text field of its information against a compare text, and
 * hands the same answer on to the objects visited afterwards. The settings are held in members,
 * mirrored as named parameters and written to a stored dictionary. fMatch keeps its own copy of
 * the compare text and the exact flag, so loading and applying both have to set it again.
 * SelectDocument must run before SelectObject, which just returns the remembered fSelected.
 */
#include "GOVSelectByDocInfo.h"

#include "GODocument.h"
#include "GOVDocumentSupport.h"
#include "GOVRegistry.h"
#include "GOValueDict.h"
#include "GStringTable.h"

namespace {
constexpr int32_t kGOVSelectDIName = 492150;
constexpr int32_t kGOVSelectDICompareDescription = 492151;
constexpr int32_t kGOVSelectDIEmptyDescription = 492152;
constexpr int32_t kGOVSelectDIIsEmpty = 492174;
constexpr uint32_t kGOVSelectDICategory = 0x100000u;

// The relation text of comparators 1, 2, 4 and 5; 0 for the others.
int32_t GOVSelectDIRelation(int32_t comparator) {
    switch (comparator) {
        case 1: return 492154;
        case 2: return 492155;
        case 4: return 492156;
        case 5: return 492157;
        default: return 0;
    }
}
}  // namespace

GOVSelectByDocInfo::GOVSelectByDocInfo(int32_t infoType, int32_t operation, const GString& compareString,
                                       bool exactMatch, int32_t readFrom)
    : fInfoType(infoType),
      fOperation(operation),
      fCompareString(compareString),
      fExactMatch(exactMatch),
      fReadFrom(readFrom),
      fMatch(compareString, exactMatch) {
    SetIdentityNumber(kIdentity);
    // The members are already initialised here, so the constructor's arguments are what gets
    // published. A virtual call in a constructor runs this class's version, not one of a derived
    // class.
    PublishParameters();
    SetCertifyCategory(kGOVSelectDICategory);
}

void GOVSelectByDocInfo::Register() {
    GOVRegistry::RegisterPrototype(new GOVSelectByDocInfo(5, 1, GString(), false, 0));
}

GOVisitorBase* GOVSelectByDocInfo::Clone() const {
    // The copy also carries fSelected, so a clone taken after a document was visited starts with
    // that document's answer.
    GOVSelectByDocInfo* clone = new GOVSelectByDocInfo(*this);
    clone->PublishParameters();
    return clone;
}

void GOVSelectByDocInfo::GetName(GString& out) const { GStringTable::GetString(kGOVSelectDIName, out); }

void GOVSelectByDocInfo::GetDescription(GString& out) const {
    const int32_t fieldName = GOVDocInfoMatch::FieldNameOf(fInfoType);
    const GString field = fieldName ? GStringTable::GetString(fieldName) : GString();
    if (fOperation == GOVDocInfoMatch::kIsEmpty) {
        out = GOVDocumentSupport::FormatText(kGOVSelectDIEmptyDescription, field,
                                             GStringTable::GetString(kGOVSelectDIIsEmpty));
        return;
    }
    const int32_t relation = GOVSelectDIRelation(fOperation);
    // Comparator 3 has returned above, so 0 here means a comparator outside 1 to 5, which gets an
    // empty description.
    if (relation == 0) {
        out = GString();
        return;
    }
    out = GOVDocumentSupport::FormatText(kGOVSelectDICompareDescription, field, GStringTable::GetString(relation),
                                         fCompareString);
}

void GOVSelectByDocInfo::SaveParameters(GOValueDict& stored) {
    stored.PutLong(1, fInfoType);
    stored.PutString(2, GString());
    stored.PutLong(3, fOperation);
    stored.PutString(4, fCompareString);
    stored.PutBool(5, fExactMatch);
    // Without a read location the settings fit an older version: 2 when the exact flag must
    // survive, 1 when it is false as well. LoadParameters ignores key 6 below version 3 and key 5
    // below version 2, and its defaults then restore the same values.
    if (fReadFrom == 0) GOVDocumentSupport::StoreVersion(stored, fExactMatch ? 2 : 1);
    stored.PutLong(6, fReadFrom);
}

void GOVSelectByDocInfo::LoadParameters(const GOValueDict& stored) {
    const int32_t version = GetStoredVersion(stored);
    GOVDocumentSupport::LoadLong(stored, 1, fInfoType);
    GOVDocumentSupport::LoadLong(stored, 3, fOperation);
    GOVDocumentSupport::LoadString(stored, 4, fCompareString);
    // Reset before the version tests, so that older settings loaded into a used object do not keep
    // its previous values.
    fExactMatch = false;
    fReadFrom = 0;
    if (version >= 2) GOVDocumentSupport::LoadBool(stored, 5, fExactMatch);
    if (version >= 3) GOVDocumentSupport::LoadLong(stored, 6, fReadFrom);
    fMatch.Set(fCompareString, fExactMatch);
    UpdateParameters();
}

void GOVSelectByDocInfo::PublishParameters() {
    GOVDocInfoMatch::PublishSettings(*this, false, fExactMatch, fInfoType, fOperation, fCompareString, fReadFrom);
}

void GOVSelectByDocInfo::UpdateParameters() {
    GOVDocInfoMatch::PublishSettings(*this, true, fExactMatch, fInfoType, fOperation, fCompareString, fReadFrom);
}

void GOVSelectByDocInfo::ApplyParameters() {
    GOVDocInfoMatch::ApplySettings(*this, fExactMatch, fInfoType, fOperation, fCompareString, fReadFrom);
    fMatch.Set(fCompareString, fExactMatch);
}

bool GOVSelectByDocInfo::Test(GODocument& document) const {
    switch (fReadFrom) {
        case 3: {
            const GString info = GOVDocInfoMatch::Read(document, fInfoType, 2);
            // Differing locations fail before the comparator is tried: with "B" and "C" against
            // "A", comparator 2 holds for both, yet the result is false.
            return info == GOVDocInfoMatch::Read(document, fInfoType, 1) && fMatch.Holds(fOperation, info);
        }
        case 4:
            // One location is enough, also for the negative comparators: with "A" and "B" against
            // "A", comparator 2 holds through "B".
            return fMatch.Holds(fOperation, GOVDocInfoMatch::Read(document, fInfoType, 2)) ||
                   fMatch.Holds(fOperation, GOVDocInfoMatch::Read(document, fInfoType, 1));
        default:
            return fMatch.Holds(fOperation, GOVDocInfoMatch::Read(document, fInfoType, fReadFrom));
    }
}

bool GOVSelectByDocInfo::SelectDocument(GODocument* document) {
    // A null document clears the answer, so the objects after it are not selected either.
    fSelected = document && Test(*document);
    return fSelected;
}

bool GOVSelectByDocInfo::SelectObject(GOObject*) { return fSelected; }
