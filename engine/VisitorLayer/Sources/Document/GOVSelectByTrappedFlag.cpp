/*
 * Selects a document by its Trapped code and gives the objects visited afterwards the same answer.
 * SelectDocument reads the code through GOVCheckTrappedFlag from one or two locations, compares it
 * with fCondition and keeps the result in fSelected, which SelectObject returns. The document
 * therefore has to be visited before its objects. The remaining methods move the condition and the
 * read location between members, parameters and the stored dictionary.
 */
#include "GOVSelectByTrappedFlag.h"

#include "GODocument.h"
#include "GOVCheckTrappedFlag.h"
#include "GOVDocumentSupport.h"
#include "GOVRegistry.h"
#include "GOValueDict.h"
#include "GStringTable.h"

namespace {
constexpr int32_t kGOVSelectTFName = 405070;
constexpr int32_t kGOVSelectTFDescription = 405071;
// The words of codes 1 to 3.
constexpr int32_t kGOVSelectTFWords[3] = {405073, 405075, 405074};
constexpr uint32_t kGOVSelectTFCategory = 0xe3fe0000u;
}  // namespace

GOVSelectByTrappedFlag::GOVSelectByTrappedFlag(int32_t trappedFlagCondition, int32_t readFrom)
    : fCondition(trappedFlagCondition), fReadFrom(readFrom) {
    SetIdentityNumber(kIdentity);
    PublishParameters();
    SetCertifyCategory(kGOVSelectTFCategory);
}

void GOVSelectByTrappedFlag::Register() { GOVRegistry::RegisterPrototype(new GOVSelectByTrappedFlag(1, 0)); }

GOVisitorBase* GOVSelectByTrappedFlag::Clone() const {
    GOVSelectByTrappedFlag* clone = new GOVSelectByTrappedFlag(*this);
    clone->PublishParameters();
    return clone;
}

void GOVSelectByTrappedFlag::GetName(GString& out) const { GStringTable::GetString(kGOVSelectTFName, out); }

void GOVSelectByTrappedFlag::GetDescription(GString& out) const {
    // Guards the index into the three words below: condition 3 uses entry 2, and anything outside
    // 1 to 3 gets an empty description.
    if (fCondition < 1 || fCondition > 3) {
        out = GString();
        return;
    }
    out = GOVDocumentSupport::FormatText(kGOVSelectTFDescription,
                                         GStringTable::GetString(kGOVSelectTFWords[fCondition - 1]));
}

void GOVSelectByTrappedFlag::SaveParameters(GOValueDict& stored) {
    stored.PutLong(1, fCondition);
    // Read location 0 is what loading assumes for version 1, so such settings can carry the older
    // version without losing anything.
    if (fReadFrom == 0) GOVDocumentSupport::StoreVersion(stored, 1);
    stored.PutLong(2, fReadFrom);
}

void GOVSelectByTrappedFlag::LoadParameters(const GOValueDict& stored) {
    const int32_t version = GetStoredVersion(stored);
    GOVDocumentSupport::LoadLong(stored, 1, fCondition);
    // Version 1 settings do not have the location read from them, so it must be reset here or a
    // used object would keep its earlier one.
    fReadFrom = 0;
    if (version >= 2) GOVDocumentSupport::LoadLong(stored, 2, fReadFrom);
    UpdateParameters();
}

void GOVSelectByTrappedFlag::PublishParameters() {
    SetParameter(GBuffer("TrappedFlagCondition"), GValue(fCondition));
    SetParameter(GBuffer("ReadFrom"), GValue(fReadFrom));
}

void GOVSelectByTrappedFlag::UpdateParameters() {
    ReplaceParameter(GBuffer("TrappedFlagCondition"), GValue(fCondition));
    ReplaceParameter(GBuffer("ReadFrom"), GValue(fReadFrom));
}

void GOVSelectByTrappedFlag::ApplyParameters() {
    GOVDocumentSupport::ReadParameter(*this, "TrappedFlagCondition", fCondition);
    GOVDocumentSupport::ReadParameter(*this, "ReadFrom", fReadFrom);
}

bool GOVSelectByTrappedFlag::SelectDocument(GODocument* document) {
    // Null leaves the previous answer standing; before the first document that is false.
    if (!document) return fSelected;
    switch (fReadFrom) {
        case 0:
        case 1:
        case 2:
            fSelected = GOVCheckTrappedFlag::ReadCode(*document, fReadFrom) == fCondition;
            break;
        case 3:
            // With condition 2 and the codes 2 and 3 in the two locations, this case fails while
            // case 4 below succeeds. Location 1 is read just when location 2 matched.
            fSelected = GOVCheckTrappedFlag::ReadCode(*document, 2) == fCondition &&
                        GOVCheckTrappedFlag::ReadCode(*document, 1) == fCondition;
            break;
        case 4:
            fSelected = GOVCheckTrappedFlag::ReadCode(*document, 2) == fCondition ||
                        GOVCheckTrappedFlag::ReadCode(*document, 1) == fCondition;
            break;
        // fSelected is left untouched, so the answer of the previous document carries over.
        default:
            break;
    }
    return fSelected;
}

bool GOVSelectByTrappedFlag::SelectObject(GOObject*) { return fSelected; }
