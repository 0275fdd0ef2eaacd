/*
 * Counts the different colour plates used in a document and logs one hit when the count fails a
 * comparison with a reference number. PrepareRun must come before the visits, as it builds the
 * exclusion list and empties the found plates. The Log methods for paths, texts, images and
 * shadings then add plates to that shared table without filtering by name. EndDocument has
 * GetCountedPlates drop excluded and repeated names, and asks Passes about the rest. The settings
 * live in fields that are also stored under numbered keys and published as named parameters.
 */
#include "GOVCheckNumSeparations.h"

#include "GAutoPtr.h"
#include "GName.h"
#include "GOColorPlates.h"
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
#include "GStringTable.h"
#include "GUTF8Encoding.h"
#include "GValue.h"
#include "GrRecordConfiguration.h"
#include "GrRecordContext.h"
#include "GrReportDatabase.h"
#include "GrValueComparator.h"
#include "GrValueNumber.h"
#include "GrValueString.h"
#include "GrValueTable.h"
#include "XAReportRecordCursor.h"

namespace {

constexpr int32_t kGOVNumSepsName = 492550;
constexpr int32_t kGOVNumSepsMessage = 4310940;
constexpr int32_t kGOVNumSepsReport = 308456;
constexpr int32_t kGOVNumSepsOperatorWords = 492552;
// The names have no fixed number of keys, so they start after the five fixed ones and the last
// flag follows them.
constexpr int32_t kGOVNumSepsFirstName = 6;

// The report's operator codes for the check's own.
constexpr int32_t kGOVNumSepsReportOperator[6] = {1, 2, 3, 4, 6, 5};

// Serves paths and texts alike, which offer the same colour calls. Callers pass the opposite of
// fExcludeZero as `all`.
template <class Object>
void GOVNumSepsStrokeThenFill(Object* object, GTable<GBuffer>& plates, bool all) {
    if (object->IsStroked()) GOColorPlates::OfColor(object->GetStrokeColor(), plates, all);
    if (object->IsFilled()) GOColorPlates::OfColor(object->GetFillColor(), plates, all);
}

GTable<GBuffer> GOVNumSepsNames(const std::vector<GString>& names) {
    GTable<GBuffer> out;
    for (const GString& name : names) out.Append(GBufferFromStdString(name.ToStdString(GUTF8Encoding::Instance())));
    return out;
}

}  // namespace

GOVCheckNumSeparations::GOVCheckNumSeparations(int32_t comparison, int32_t count, int32_t ignoreProcess,
                                               int32_t ignoreZeroTint, int32_t ignoreAll, int32_t ignoreNamed,
                                               const std::vector<GString>& names)
    : fCompare(comparison),
      fNumOfSpotColors(count),
      fExcludeProcess(ignoreProcess != 0),
      fExcludeZero(ignoreZeroTint != 0),
      fExcludeAll(ignoreAll != 0),
      fExcludeSpecial(ignoreNamed != 0),
      fSpecialSpot(GOVNumSepsNames(names)) {
    SetIdentityNumber(kIdentity);
    SetCertifyCategory(0x1000u);
    GetStrategy().AddTypes(GOTypeSet(GOTypeSet::kAnyContent));
    // Comes last because it publishes the values of the fields set above.
    PublishParameters();
}

void GOVCheckNumSeparations::Register() { GOVRegistry::RegisterPrototype(new GOVCheckNumSeparations()); }

GOVisitorBase* GOVCheckNumSeparations::Clone() const {
    auto* clone = new GOVCheckNumSeparations(*this);
    // Publishes again from the clone's own fields, so its parameters match them even if the
    // original's fields had changed since they were published.
    clone->PublishParameters();
    return clone;
}

void GOVCheckNumSeparations::GetName(GString& out) const { GStringTable::GetString(kGOVNumSepsName, out); }

void GOVCheckNumSeparations::SaveParameters(GOValueDict& stored) {
    stored.PutLong(1, fCompare);
    stored.PutLong(2, fNumOfSpotColors);
    stored.PutBool(3, fExcludeProcess);
    stored.PutBool(4, fExcludeAll);
    stored.PutBool(5, fExcludeSpecial);
    int32_t key = kGOVNumSepsFirstName;
    // An empty name would read back as the end of the list, so it is left out. Two names take keys
    // 6 and 7, the terminator 8 and the flag 9.
    for (int32_t i = 0; i < fSpecialSpot.Count(); ++i)
        if (fSpecialSpot[i].Length() > 0) stored.PutBytes(key++, fSpecialSpot[i], true);
    stored.PutBytes(key++, GBuffer(), true);
    // Excluded zero tints are stored as version 1 rather than as a flag, since LoadParameters
    // takes a version below 2 to mean true. The flag is written just for false, at the key after
    // the terminator.
    if (fExcludeZero)
        GOVDocumentSupport::StoreVersion(stored, 1);
    else
        stored.PutBool(key, false);
}

// A missing key leaves its field as it was, except for the names, which are emptied first and read
// anew.
void GOVCheckNumSeparations::LoadParameters(const GOValueDict& stored) {
    int32_t number = 0;
    if (stored.GetLong(1, number)) fCompare = number;
    if (stored.GetLong(2, number)) fNumOfSpotColors = number;
    bool flag = false;
    if (stored.GetBool(3, flag)) fExcludeProcess = flag;
    if (stored.GetBool(4, flag)) fExcludeAll = flag;
    if (stored.GetBool(5, flag)) fExcludeSpecial = flag;
    fSpecialSpot.RemoveAll();
    int32_t key = kGOVNumSepsFirstName;
    // A list without its empty terminator ends at the first key that holds
    // no byte string; no flag is read after a damaged list.
    bool ended = false;
    for (;; ++key) {
        GBuffer name;
        if (!stored.GetBytes(key, name)) break;
        if (name.Length() == 0) {
            ended = true;
            ++key;
            break;
        }
        fSpecialSpot.Append(name);
    }
    // The version decides before the flag does. From version 2 on, a missing flag or an
    // unterminated list leaves fExcludeZero unchanged.
    if (GetStoredVersion(stored) < 2)
        fExcludeZero = true;
    else if (ended && stored.GetBool(key, flag))
        fExcludeZero = flag;
    UpdateParameters();
}

void GOVCheckNumSeparations::PublishParameters() {
    SetParameter(GBuffer("Compare"), GValue(fCompare));
    SetParameter(GBuffer("NumOfSpotColors"), GValue(fNumOfSpotColors));
    SetParameter(GBuffer("ExcludeProcess"), GValue(fExcludeProcess));
    SetParameter(GBuffer("ExcludeZero"), GValue(fExcludeZero));
    SetParameter(GBuffer("ExcludeAll"), GValue(fExcludeAll));
    SetParameter(GBuffer("ExcludeSpecial"), GValue(fExcludeSpecial));
    SetParameter(GBuffer("SpecialSpot"), GValue(fSpecialSpot));
}

void GOVCheckNumSeparations::UpdateParameters() {
    ReplaceParameter(GBuffer("Compare"), GValue(fCompare));
    ReplaceParameter(GBuffer("NumOfSpotColors"), GValue(fNumOfSpotColors));
    ReplaceParameter(GBuffer("ExcludeProcess"), GValue(fExcludeProcess));
    ReplaceParameter(GBuffer("ExcludeZero"), GValue(fExcludeZero));
    ReplaceParameter(GBuffer("ExcludeAll"), GValue(fExcludeAll));
    ReplaceParameter(GBuffer("ExcludeSpecial"), GValue(fExcludeSpecial));
    ReplaceParameter(GBuffer("SpecialSpot"), GValue(fSpecialSpot));
}

// Goes the other way from UpdateParameters: published values are read back into the fields. The
// names must be spelled alike in all three parameter methods.
void GOVCheckNumSeparations::ApplyParameters() {
    GOVDocumentSupport::ReadParameter(*this, "Compare", fCompare);
    GOVDocumentSupport::ReadParameter(*this, "NumOfSpotColors", fNumOfSpotColors);
    GOVDocumentSupport::ReadParameter(*this, "ExcludeProcess", fExcludeProcess);
    GOVDocumentSupport::ReadParameter(*this, "ExcludeZero", fExcludeZero);
    GOVDocumentSupport::ReadParameter(*this, "ExcludeAll", fExcludeAll);
    GOVDocumentSupport::ReadParameter(*this, "ExcludeSpecial", fExcludeSpecial);
    GOVDocumentSupport::ReadParameter(*this, "SpecialSpot", fSpecialSpot);
}

// Builds the list from the current settings, so changes made to the fields after this call do not
// affect which names the run excludes. "None" is in it whatever the settings. With process colours
// and "All" excluded and one special name "Varnish", it holds 1 + 4 + 1 + 1 = 7 names.
void GOVCheckNumSeparations::PrepareRun() {
    GOVDefaultCheck::PrepareRun();
    fExclusionList.RemoveAll();
    fExclusionList.Append(GBuffer("None"));
    if (fExcludeProcess)
        for (const char* name : {"Cyan", "Magenta", "Yellow", "Black"}) fExclusionList.Append(GBuffer(name));
    if (fExcludeAll) fExclusionList.Append(GBuffer("All"));
    if (fExcludeSpecial)
        for (int32_t i = 0; i < fSpecialSpot.Count(); ++i) fExclusionList.AddUnique(fSpecialSpot[i]);
    fFoundPlates.RemoveAll();
}

void GOVCheckNumSeparations::SetUpMessages() {
    SetMessage(kGOVNumSepsMessage);
    SetRecordNumber(GBuffer("ReferenceNumberOfSpotColors"), fNumOfSpotColors);
    GrRecordConfiguration* configuration = GetConfiguration();
    const GName comparator("Comparator");
    // The range test guards the table index. The table is needed because the last two codes are
    // swapped in the report: 4 (">") becomes 6 and 5 (">=") stays 5.
    if (configuration && configuration->GetContext()->HasVariable(comparator) && fCompare >= 0 && fCompare <= 5)
        configuration->SetPendingValue(comparator,
                                       GAutoPtr<GrValue>(new GrValueComparator(kGOVNumSepsReportOperator[fCompare])));
}

void GOVCheckNumSeparations::LogPath(GOPath* object) {
    if (object) GOVNumSepsStrokeThenFill(object, fFoundPlates, !fExcludeZero);
}

void GOVCheckNumSeparations::LogText(GOText* object) {
    if (object) GOVNumSepsStrokeThenFill(object, fFoundPlates, !fExcludeZero);
}

void GOVCheckNumSeparations::LogImageInterface(GOImageInterface* object) {
    GOColorPlates::OfImage(object, fFoundPlates, !fExcludeZero);
}

void GOVCheckNumSeparations::LogShading(GOShading* object) {
    GOColorPlates::OfShadingObject(object, fFoundPlates, !fExcludeZero);
}

// Leaves the found plates as they are, filtering into `out`, whose own entries serve to spot
// repeats. With process colours excluded, found plates Cyan, Gold, None and Gold give just Gold, a
// count of 1.
void GOVCheckNumSeparations::GetCountedPlates(GTable<GBuffer>& out) const {
    out.RemoveAll();
    auto matchesAny = [](const GTable<GBuffer>& names, const GBuffer& name) {
        for (int32_t i = 0; i < names.Count(); ++i)
            if (GOVColorCounts::SameSpotName(names[i], name)) return true;
        return false;
    };
    // Until the first run has prepared the list, "None" is still left out.
    GTable<GBuffer> excluded = fExclusionList;
    if (excluded.Count() == 0) excluded.Append(GBuffer("None"));
    for (int32_t i = 0; i < fFoundPlates.Count(); ++i)
        if (!matchesAny(excluded, fFoundPlates[i]) && !matchesAny(out, fFoundPlates[i])) out.Append(fFoundPlates[i]);
}

// True means the document is in order, so the comparison states what is allowed: with code 1 and
// reference 2, three plates fail. An unknown code gives false, which EndDocument treats as a
// failure.
bool GOVCheckNumSeparations::Passes(int32_t n) const {
    switch (fCompare) {
        case 0: return n < fNumOfSpotColors;
        case 1: return n <= fNumOfSpotColors;
        case 2: return n == fNumOfSpotColors;
        case 3: return n != fNumOfSpotColors;
        case 4: return n > fNumOfSpotColors;
        case 5: return n >= fNumOfSpotColors;
        default: return false;
    }
}

void GOVCheckNumSeparations::EndDocument(GODocument*) {
    if (GetLevel() == 1 || !GrReportDatabase::GetCurrent()) return;
    GTable<GBuffer> counted;
    GetCountedPlates(counted);
    if (Passes(counted.Count())) return;
    // Without a logged hit there is nothing to attach the values below to.
    if (!LogHit()) return;
    if (UsesVariable(GName("NumberOfSeparations")))
        LogValue(GName("NumberOfSeparations"), GAutoPtr<GrValue>(new GrValueNumber(counted.Count())));
    // The names are gathered just when the message uses them. They come from the same table as the
    // count, so the two agree.
    if (UsesVariable(GName("SeparationNames"))) {
        GAutoPtr<GrValueTable> names(new GrValueTable());
        for (int32_t i = 0; i < counted.Count(); ++i)
            names->Append(GAutoPtr<GrValue>(new GrValueString(GOVColorCounts::NameText(counted[i]))));
        // Release gives up the table's ownership here, so that it is not deleted twice.
        LogValue(GName("SeparationNames"), GAutoPtr<GrValue>(names.Release()));
    }
}

// The count comes from the record, but the operator and the reference come from the current
// fields, so these must still hold the settings of the run. The result is true just for a record
// whose word is the warning.
bool GOVCheckNumSeparations::WriteRecordReport(XAReportRecordCursor& record) {
    const int32_t word = GOVDocumentSupport::CheckWord(record);
    int32_t found = 0;
    record.GetLong(GOVDocumentSupport::kFieldValue1, found);
    const GString operatorWord = GStringTable::GetString(kGOVNumSepsOperatorWords + fCompare);
    GOVDocumentSupport::WriteLine(word, GOVDocumentSupport::FormatText(kGOVNumSepsReport, GString(found), operatorWord,
                                                                       GString(fNumOfSpotColors)));
    return word == GOVDocumentSupport::kWordWarning;
}

// Follows the constructor's argument order, with flags as 0 or 1, for example (1, 2, 1, 1, 0, 0)
// names=["Gold", "Silver"].
std::string GOVCheckNumSeparations::DescribeArguments() const {
    std::string out = "(" + std::to_string(fCompare) + ", " + std::to_string(fNumOfSpotColors) + ", " +
                      std::to_string(GetIgnoreProcess()) + ", " + std::to_string(GetIgnoreZeroTint()) + ", " +
                      std::to_string(GetIgnoreAll()) + ", " + std::to_string(GetIgnoreNamed()) + ") names=[";
    for (int32_t i = 0; i < fSpecialSpot.Count(); ++i)
        out += (i ? ", " : "") + std::string("\"") + GBufferToStdString(fSpecialSpot[i]) + "\"";
    return out + "]";
}
