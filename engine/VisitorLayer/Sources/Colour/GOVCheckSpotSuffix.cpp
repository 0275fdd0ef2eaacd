/*
 * Tests the spot names of each painted colour space against a required suffix and logs the names
 * that fail. A GOVSelectSpotSuffix is used here directly as a helper that finds the wrong names,
 * not installed as the selection. SetSuffix keeps the code and that helper in step, and the Log
 * methods all end in CheckSpace.
 */
#include "GOVCheckSpotSuffix.h"

#include "GASCIIEncoding.h"
#include "GOColorSpec.h"
#include "GOImageInterface.h"
#include "GOPath.h"
#include "GOShading.h"
#include "GOText.h"
#include "GOTypeSet.h"
#include "GOVColorCounts.h"
#include "GOVDocumentSupport.h"
#include "GOVRegistry.h"
#include "GOValueDict.h"
#include "GPlatformEncoding.h"
#include "GStringTable.h"
#include "GValue.h"
#include "XAReportRecordCursor.h"

namespace {

constexpr int32_t kGOVSpotSuffixCheckName = 492540;
constexpr int32_t kGOVSpotSuffixEndsOnSuffix = 4310615;
constexpr int32_t kGOVSpotSuffixNotEndingOn = 4308451;
constexpr int32_t kGOVSpotSuffixLine = 308451;
const char* const kGOVSpotSuffixCheckKey = "Suffix";

}  // namespace

// SetSuffix has to run here, as CheckSpace uses fNames without testing it.
GOVCheckSpotSuffix::GOVCheckSpotSuffix(int32_t suffix) {
    SetIdentityNumber(kIdentity);
    GetStrategy().AddTypes(GOTypeSet(GOTypeSet::kAnyContent));
    SetSuffix(suffix);
    SetCertifyCategory(0x1000u);
    PublishParameters();
}

// Builds a helper of its own from the suffix code and publishes the parameter, so Clone has
// nothing left to do.
GOVCheckSpotSuffix::GOVCheckSpotSuffix(const GOVCheckSpotSuffix& other) : GOVDefaultCheck(other) {
    SetSuffix(other.fSuffix);
    PublishParameters();
}

void GOVCheckSpotSuffix::Register() { GOVRegistry::RegisterPrototype(new GOVCheckSpotSuffix(0)); }

GOVisitorBase* GOVCheckSpotSuffix::Clone() const { return new GOVCheckSpotSuffix(*this); }

void GOVCheckSpotSuffix::GetName(GString& out) const { GStringTable::GetString(kGOVSpotSuffixCheckName, out); }

// The helper is constructed for one suffix code, so a new code always needs a new helper.
void GOVCheckSpotSuffix::SetSuffix(int32_t suffix) {
    fSuffix = suffix;
    fNames.reset(new GOVSelectSpotSuffix(suffix));
}

void GOVCheckSpotSuffix::SaveParameters(GOValueDict& stored) {
    stored.PutLong(1, fSuffix);
    // Version 3 is written for kNoSuffix and 2 for every other code. LoadParameters does not look
    // at the version and reads key 1 either way.
    GOVDocumentSupport::StoreVersion(stored, fSuffix == GOVSelectSpotSuffix::kNoSuffix ? 3 : 2);
}

void GOVCheckSpotSuffix::LoadParameters(const GOValueDict& stored) {
    int32_t suffix = 0;
    GOVDocumentSupport::LoadLong(stored, 1, suffix);
    SetSuffix(suffix);
    UpdateParameters();
}

void GOVCheckSpotSuffix::PublishParameters() { SetParameter(GBuffer(kGOVSpotSuffixCheckKey), GValue(fSuffix)); }

void GOVCheckSpotSuffix::UpdateParameters() { ReplaceParameter(GBuffer(kGOVSpotSuffixCheckKey), GValue(fSuffix)); }

void GOVCheckSpotSuffix::ApplyParameters() {
    // Starts from code 0, not from the current suffix, as LoadParameters does.
    int32_t suffix = 0;
    GOVDocumentSupport::ReadParameter(*this, kGOVSpotSuffixCheckKey, suffix);
    SetSuffix(suffix);
}

void GOVCheckSpotSuffix::SetUpMessages() {
    // With kNoSuffix the fault is having a suffix at all, so there is no reference suffix to
    // record and the message is a different one.
    if (fSuffix == GOVSelectSpotSuffix::kNoSuffix) {
        SetMessage(kGOVSpotSuffixEndsOnSuffix);
        return;
    }
    SetMessage(kGOVSpotSuffixNotEndingOn);
    // A code outside the table (a damaged or newer action) requires no
    // suffix that can be named.
    SetRecordText(GBuffer("ReferenceSpotColorSuffix"), GOVSelectSpotSuffix::SuffixText(fSuffix));
}

// Logs at most one hit per space, carrying all its wrong names. Repeats are dropped after
// decoding: wrong names A, B, A are logged as A, B.
void GOVCheckSpotSuffix::CheckSpace(GOColorSpaceResource* space) {
    GTable<GBuffer> wrong;
    if (!fNames->WrongSuffixNames(space, wrong)) return;
    GTable<GString> names;
    for (int32_t i = 0; i < wrong.Count(); ++i) {
        const GString text(wrong[i], GASCIIEncoding::Instance());
        if (names.IndexOf(text) < 0) names.Append(text);
    }
    GOVColorCounts::LogHitWithNames(*this, "SpotColorName", names);
}

void GOVCheckSpotSuffix::LogPath(GOPath* object) {
    // Each space of the path is checked separately, so a single path can give more than one hit.
    const GTable<GOColorSpaceResource*> spaces = GOVColorCounts::PaintSpaces(object, true);
    for (int32_t i = 0; i < spaces.Count(); ++i) CheckSpace(spaces[i]);
}

void GOVCheckSpotSuffix::LogText(GOText* object) {
    const GTable<GOColorSpaceResource*> spaces = GOVColorCounts::PaintSpaces(object, true);
    for (int32_t i = 0; i < spaces.Count(); ++i) CheckSpace(spaces[i]);
}

void GOVCheckSpotSuffix::LogImageInterface(GOImageInterface* object) {
    if (object) CheckSpace(object->GetColorSpace());
}

void GOVCheckSpotSuffix::LogShading(GOShading* object) {
    if (object) CheckSpace(object->GetColorSpace());
}

bool GOVCheckSpotSuffix::WriteRecordReport(XAReportRecordCursor& record) {
    const int32_t word = GOVDocumentSupport::CheckWord(record);
    GBuffer name, suffix;
    // Field 17 gives the spot name and field 16 the suffix; they fill the line in that order. The
    // result is true only when the record's word is the warning word.
    record.GetBytes(17, name);
    record.GetBytes(16, suffix);
    GOVDocumentSupport::WriteLine(word, GOVDocumentSupport::FormatText(kGOVSpotSuffixLine,
                                                                       GString(name, GPlatformEncoding::Default()),
                                                                       GString(suffix, GPlatformEncoding::Default())));
    return word == GOVDocumentSupport::kWordWarning;
}
