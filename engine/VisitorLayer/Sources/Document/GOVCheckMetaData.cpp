/*
 * Turns one number, fDataToCheck, into a whole check: identity, name, record value and report line
 * come from a table row, and the objects to report come from a selection built for the same
 * number. Install sets identity and selection together, so code that changes fDataToCheck has to
 * call it afterwards. The Log methods test for null and nothing else, and count each object they
 * are given as a hit.
 */
#include "GOVCheckMetaData.h"

#include "GOTypeSet.h"
#include "GOVDocumentSupport.h"
#include "GOVRegistry.h"
#include "GOVSelectMetaData.h"
#include "GOValueDict.h"
#include "GStringTable.h"
#include "XAReportRecordCursor.h"

namespace {

struct GOVCheckMDRow {
    int32_t identity;
    int32_t name;
    int32_t value;
    int32_t line;
};

// By DataToCheck 0 to 4.
const GOVCheckMDRow kGOVCheckMDRows[5] = {
    {3150, 492450, 4309498, 308444}, {3151, 492451, 4309499, 308445}, {3152, 492452, 4309500, 308446},
    {3153, 492453, 4309501, 308447}, {3155, 492455, 4309502, 308449},
};
constexpr int32_t kGOVCheckMDMessage = 4308444;

// Null for a number outside 0 to 4, which callers have to test for. The number is the table index,
// not an offset to the identity: 3 gives the row of 3153, but 4 the row of 3155.
const GOVCheckMDRow* GOVCheckMDRowOf(int32_t dataToCheck) {
    return dataToCheck >= 0 && dataToCheck <= 4 ? &kGOVCheckMDRows[dataToCheck] : nullptr;
}

}  // namespace

GOVCheckMetaData::GOVCheckMetaData(int32_t dataToCheck) : fDataToCheck(dataToCheck) {
    // Every content stream of the document, so that marked content
    // anywhere is met.
    GetStrategy().AddTypes(GOTypeSet(GOTypeSet::kAnyContent));
    Install();
    PublishParameters();
    SetCertifyCategory(0xe3fe0000u);
}

int32_t GOVCheckMetaData::IdentityOf(int32_t dataToCheck) {
    const GOVCheckMDRow* row = GOVCheckMDRowOf(dataToCheck);
    return row ? row->identity : -1;
}

// A number without a row leaves the identity as it was, while the selection is replaced in either
// case.
void GOVCheckMetaData::Install() {
    if (const GOVCheckMDRow* row = GOVCheckMDRowOf(fDataToCheck)) SetIdentityNumber(row->identity);
    SetSelection(new GOVSelectMetaData(fDataToCheck));
}

void GOVCheckMetaData::Register() {
    for (int32_t kind = 0; kind <= 4; ++kind) GOVRegistry::RegisterPrototype(new GOVCheckMetaData(kind));
}

GOVisitorBase* GOVCheckMetaData::Clone() const {
    GOVCheckMetaData* clone = new GOVCheckMetaData(*this);
    clone->PublishParameters();
    return clone;
}

void GOVCheckMetaData::GetName(GString& out) const {
    const GOVCheckMDRow* row = GOVCheckMDRowOf(fDataToCheck);
    out = row ? GStringTable::GetString(row->name) : GString();
}

void GOVCheckMetaData::SaveParameters(GOValueDict& stored) { stored.PutLong(1, fDataToCheck); }

void GOVCheckMetaData::LoadParameters(const GOValueDict& stored) {
    // Read before Install, which picks identity and selection by this number; UpdateParameters
    // then brings the published value into line.
    GOVDocumentSupport::LoadLong(stored, 1, fDataToCheck);
    Install();
    UpdateParameters();
}

void GOVCheckMetaData::PublishParameters() { SetParameter(GBuffer("DataToCheck"), GValue(fDataToCheck)); }

void GOVCheckMetaData::UpdateParameters() { ReplaceParameter(GBuffer("DataToCheck"), GValue(fDataToCheck)); }

void GOVCheckMetaData::ApplyParameters() {
    const int32_t before = fDataToCheck;
    GOVDocumentSupport::ReadParameter(*this, "DataToCheck", fDataToCheck);
    // Rebuilds only on a change: going from 0 to 2 moves the identity from 3150 to 3152 and makes
    // a new selection, while an equal value keeps the present one.
    if (fDataToCheck != before) Install();
}

void GOVCheckMetaData::SetUpMessages() {
    // The five kinds share this message; the MetaDataType value tells them apart in the record,
    // such as 4309500 for kind 2.
    SetMessage(kGOVCheckMDMessage);
    if (const GOVCheckMDRow* row = GOVCheckMDRowOf(fDataToCheck)) SetRecordValue(GBuffer("MetaDataType"), row->value);
}

bool GOVCheckMetaData::WriteRecordReport(XAReportRecordCursor& record) {
    const GOVCheckMDRow* row = GOVCheckMDRowOf(fDataToCheck);
    if (!row) return false;
    const int32_t word = GOVDocumentSupport::CheckWord(record);
    GOVDocumentSupport::WriteLine(word, GStringTable::GetString(row->line));
    // True only for a warning; any other word still has its line written above but gives false.
    return word == GOVDocumentSupport::kWordWarning;
}

void GOVCheckMetaData::LogDocument(GODocument* document) {
    if (document) LogHit();
}

void GOVCheckMetaData::LogPage(GOPage* page) {
    if (page) LogHit();
}

void GOVCheckMetaData::LogMarkedContainer(GOMarkedContainer* object) {
    if (object) LogHit();
}

void GOVCheckMetaData::LogMark(GOMark* object) {
    if (object) LogHit();
}
