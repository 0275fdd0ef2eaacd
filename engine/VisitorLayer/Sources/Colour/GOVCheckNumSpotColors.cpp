/*
 * Gathers the spot colour names of a document's colour space resources and logs a hit at the
 * document's end when their number differs from the required one. LogColorSpaceResource feeds
 * fCollection and LogDocumentEnd reads its count, so the verdict holds only if the collection was
 * replaced before the walk, which PrepareRun does. The collection takes the suffix rule at
 * construction. Code that changes fIgnoreSuffixes must therefore build a new one, as
 * LoadParameters and ApplyParameters do.
 */
#include "GOVCheckNumSpotColors.h"

#include "GOColorSpaceResource.h"
#include "GOTypeSet.h"
#include "GOVDocumentSupport.h"
#include "GOVRegistry.h"
#include "GOValueDict.h"
#include "GString.h"
#include "GStringTable.h"
#include "GValue.h"
#include "XAReportRecordCursor.h"

namespace {

constexpr int32_t kGOVNumSpotsName = 410525;
constexpr int32_t kGOVNumSpotsDescription = 410526;
constexpr int32_t kGOVNumSpotsMessage = 4301094;
constexpr int32_t kGOVNumSpotsReport = 301094;

}  // namespace

GOVCheckNumSpotColors::GOVCheckNumSpotColors(int32_t numOfSpotColors, int32_t ignoreSuffixes)
    : fCollection(ignoreSuffixes != 0), fNumOfSpotColors(numOfSpotColors), fIgnoreSuffixes(ignoreSuffixes != 0) {
    SetIdentityNumber(kIdentity);
    SetCertifyCategory(0x1000u);
    GetStrategy().AddTypes(GOTypeSet(GOTypeSet::kAnyContent));
    GetStrategy().AddTypes(GOColorSpaceResource::GetColorSpaceTypeSet());
    PublishParameters();
}

void GOVCheckNumSpotColors::Register() { GOVRegistry::RegisterPrototype(new GOVCheckNumSpotColors()); }

GOVisitorBase* GOVCheckNumSpotColors::Clone() const {
    auto* clone = new GOVCheckNumSpotColors(*this);
    clone->PublishParameters();
    return clone;
}

void GOVCheckNumSpotColors::GetName(GString& out) const { GStringTable::GetString(kGOVNumSpotsName, out); }

void GOVCheckNumSpotColors::GetDescription(GString& out) const {
    out = GOVDocumentSupport::FormatText(kGOVNumSpotsDescription, GString(fNumOfSpotColors));
}

// Key 2 is written only when the flag is on; otherwise version 1 is stored, which LoadParameters
// reads as suffixes not ignored.
void GOVCheckNumSpotColors::SaveParameters(GOValueDict& stored) {
    stored.PutLong(1, fNumOfSpotColors);
    if (fIgnoreSuffixes)
        stored.PutBool(2, true);
    else
        GOVDocumentSupport::StoreVersion(stored, 1);
}

void GOVCheckNumSpotColors::LoadParameters(const GOValueDict& stored) {
    int32_t number = 0;
    if (stored.GetLong(1, number)) fNumOfSpotColors = number;
    bool flag = false;
    // A missing key 2 or a version other than 2 switches the flag off instead of keeping its
    // present value, while the number above stays as it was when key 1 is absent.
    fIgnoreSuffixes = GetStoredVersion(stored) == 2 && stored.GetBool(2, flag) && flag;
    fCollection = GOSpotColorCollection(fIgnoreSuffixes);
    UpdateParameters();
}

void GOVCheckNumSpotColors::PublishParameters() {
    SetParameter(GBuffer("NumOfSpotColors"), GValue(fNumOfSpotColors));
    SetParameter(GBuffer("IgnoreSuffixes"), GValue(fIgnoreSuffixes));
}

void GOVCheckNumSpotColors::UpdateParameters() {
    ReplaceParameter(GBuffer("NumOfSpotColors"), GValue(fNumOfSpotColors));
    ReplaceParameter(GBuffer("IgnoreSuffixes"), GValue(fIgnoreSuffixes));
}

void GOVCheckNumSpotColors::ApplyParameters() {
    GOVDocumentSupport::ReadParameter(*this, "NumOfSpotColors", fNumOfSpotColors);
    GOVDocumentSupport::ReadParameter(*this, "IgnoreSuffixes", fIgnoreSuffixes);
    fCollection = GOSpotColorCollection(fIgnoreSuffixes);
}

// Names gathered in an earlier run must not add to this one's count, so each run starts with a new
// collection.
void GOVCheckNumSpotColors::PrepareRun() {
    GOVDefaultCheck::PrepareRun();
    fCollection = GOSpotColorCollection(fIgnoreSuffixes);
}

void GOVCheckNumSpotColors::SetUpMessages() {
    SetMessage(kGOVNumSpotsMessage);
    SetRecordNumber(GBuffer("ReferenceNumberOfSpotColors"), fNumOfSpotColors);
}

void GOVCheckNumSpotColors::LogColorSpaceResource(GOColorSpaceResource* object) { fCollection.Add(object, true); }

void GOVCheckNumSpotColors::LogDocumentEnd() {
    const int32_t count = fCollection.GetNameCount();
    // The comparison is exact in both directions: with 2 required, both 1 and 3 are hits and 2 is
    // not. With the default of 0, a single spot colour is enough for a hit.
    if (count != fNumOfSpotColors) LogHitWithNumber(GBuffer("ActualNumberOfSpotColors"), count);
}

// The actual count comes from the record and stays 0 if the field is absent, while the required
// number is the check's present setting. The result is true only for the warning word.
bool GOVCheckNumSpotColors::WriteRecordReport(XAReportRecordCursor& record) {
    const int32_t word = GOVDocumentSupport::CheckWord(record);
    int32_t actual = 0;
    record.GetLong(GOVDocumentSupport::kFieldValue1, actual);
    GOVDocumentSupport::WriteLine(
        word, GOVDocumentSupport::FormatText(kGOVNumSpotsReport, GString(actual), GString(fNumOfSpotColors)));
    return word == GOVDocumentSupport::kWordWarning;
}

std::string GOVCheckNumSpotColors::DescribeArguments() const {
    return "(" + std::to_string(fNumOfSpotColors) + ", " + std::to_string(fIgnoreSuffixes ? 1 : 0) + ")";
}
