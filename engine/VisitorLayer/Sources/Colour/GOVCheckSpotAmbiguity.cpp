/*
 * Gathers colour spaces while objects are logged and judges them only in EndDocument, since an
 * ambiguity shows only once two definitions can be compared. The Log methods just feed
 * fCollection; EndDocument then runs one reporting pass for names with differing alternates and
 * one for alternates shared by several names. PrepareRun has to come before the first logged
 * object, because it empties the collection and forgets the configurations. The suffix flag is
 * built into the collection, so the methods that load or apply parameters replace the collection
 * as well.
 */
#include "GOVCheckSpotAmbiguity.h"

#include <unordered_set>
#include <vector>

#include "GAutoPtr.h"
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
#include "GString.h"
#include "GStringTable.h"
#include "GValue.h"
#include "GrObjectID.h"
#include "GrReportDatabase.h"
#include "GrUniqueObjectID.h"
#include "XAReportRecordCursor.h"

namespace {

constexpr int32_t kGOVSpotAmbiguityName = 410528;
constexpr int32_t kGOVSpotAmbiguityNotSelected = 473723;
constexpr int32_t kGOVSpotDifferentValues = 4300507;
constexpr int32_t kGOVSpotsDifferentValues = 4300556;
constexpr int32_t kGOVSpotsSameValues = 4300508;
constexpr int32_t kGOVSpotReportColor = 301095;
constexpr int32_t kGOVSpotReportDifferent = 300507;
constexpr int32_t kGOVSpotReportSame = 300508;
constexpr int32_t kGOVSpotFieldName = 17;
constexpr int32_t kGOVSpotFieldOther = 20;
// Publishing, updating and reading back all go through these three keys, so the spelling has to
// stay the same for all of them.
const char* const kGOVSpotIgnoreSuffixes = "IgnoreSuffixes";
const char* const kGOVSpotAlternates = "AlternateColorValuesMustBeIdentical";
const char* const kGOVSpotNames = "SpotColorNameMustBeIdentical";
const char* const kGOVSpotValueName = "SpotColorName";

// Appends each name in the order it is first met. Duplicates are judged by the decoded text, not
// the bytes, so two byte forms that decode to the same text give one entry.
void GOVSpotAddNames(GTable<GString>& list, const GTable<GBuffer>& names) {
    for (int32_t i = 0; i < names.Count(); ++i) {
        const GString text = GOVColorCounts::NameText(names[i]);
        bool known = false;
        for (int32_t k = 0; k < list.Count() && !known; ++k) known = list[k] == text;
        if (!known) list.Append(text);
    }
}

}  // namespace

// fCollection is declared before fIgnoreSuffixes and so is initialised first; it must take the
// argument, as the member has no value yet. Any nonzero argument switches suffix ignoring on.
// Publishing comes last because it reads the flags.
GOVCheckSpotAmbiguity::GOVCheckSpotAmbiguity(int32_t ignoreSuffixes)
    : fCollection(ignoreSuffixes != 0), fIgnoreSuffixes(ignoreSuffixes != 0) {
    SetIdentityNumber(kIdentity);
    SetCertifyCategory(0x1000u);
    GetStrategy().AddTypes(GOTypeSet(GOTypeSet::kAnyContent));
    PublishParameters();
}

void GOVCheckSpotAmbiguity::Register() { GOVRegistry::RegisterPrototype(new GOVCheckSpotAmbiguity(0)); }

GOVisitorBase* GOVCheckSpotAmbiguity::Clone() const {
    // The implicit copy also takes over the three configuration pointers of the source; PrepareRun
    // clears them before the clone records in a run of its own.
    auto* clone = new GOVCheckSpotAmbiguity(*this);
    clone->PublishParameters();
    return clone;
}

void GOVCheckSpotAmbiguity::GetName(GString& out) const { GStringTable::GetString(kGOVSpotAmbiguityName, out); }

bool GOVCheckSpotAmbiguity::IsReady(GString& message) {
    // The refusal of the base class comes first and keeps its own message; the text set below is
    // for the case that both comparisons are off.
    if (!GOVDefaultCheck::IsReady(message)) return false;
    if (fAlternatesMustBeIdentical || fNamesMustBeIdentical) return true;
    GStringTable::GetString(kGOVSpotAmbiguityNotSelected, message);
    return false;
}

void GOVCheckSpotAmbiguity::SaveParameters(GOValueDict& stored) {
    // Picks the lowest version that can express the flags. Both comparisons on and suffixes not
    // ignored gives 1 and no flag is stored; ignoring suffixes as well gives 2 with key 1;
    // alternates on and names off gives 3 with keys 2, 3 and 1.
    int32_t version = 3;
    if (fAlternatesMustBeIdentical && fNamesMustBeIdentical) version = fIgnoreSuffixes ? 2 : 1;
    if (version == 3) {
        stored.PutBool(2, fAlternatesMustBeIdentical);
        stored.PutBool(3, fNamesMustBeIdentical);
    }
    if (version >= 2) stored.PutBool(1, fIgnoreSuffixes);
    GOVDocumentSupport::StoreVersion(stored, version);
}

void GOVCheckSpotAmbiguity::LoadParameters(const GOValueDict& stored) {
    // The defaults have to be set first: for version 1 no key is read at all, and for version 2
    // only key 1, so the other flags keep what is set here.
    fAlternatesMustBeIdentical = true;
    fNamesMustBeIdentical = true;
    fIgnoreSuffixes = false;
    const int32_t version = GetStoredVersion(stored);
    // A version of -1 is treated like 3, with all three keys read.
    if (version == 3 || version == -1) {
        stored.GetBool(2, fAlternatesMustBeIdentical);
        stored.GetBool(3, fNamesMustBeIdentical);
    }
    if (version == 2 || version == 3 || version == -1) stored.GetBool(1, fIgnoreSuffixes);
    // The collection takes the flag when it is constructed, so a loaded flag needs a new one;
    // whatever was gathered before is dropped.
    fCollection = GOSpotColorCollection(fIgnoreSuffixes);
    UpdateParameters();
}

void GOVCheckSpotAmbiguity::PublishParameters() {
    SetParameter(GBuffer(kGOVSpotIgnoreSuffixes), GValue(fIgnoreSuffixes));
    SetParameter(GBuffer(kGOVSpotAlternates), GValue(fAlternatesMustBeIdentical));
    SetParameter(GBuffer(kGOVSpotNames), GValue(fNamesMustBeIdentical));
}

void GOVCheckSpotAmbiguity::UpdateParameters() {
    ReplaceParameter(GBuffer(kGOVSpotIgnoreSuffixes), GValue(fIgnoreSuffixes));
    ReplaceParameter(GBuffer(kGOVSpotAlternates), GValue(fAlternatesMustBeIdentical));
    ReplaceParameter(GBuffer(kGOVSpotNames), GValue(fNamesMustBeIdentical));
}

// Works in the opposite direction to UpdateParameters: the named parameters are read into the
// members, and the collection is rebuilt to match the flag.
void GOVCheckSpotAmbiguity::ApplyParameters() {
    GOVDocumentSupport::ReadParameter(*this, kGOVSpotIgnoreSuffixes, fIgnoreSuffixes);
    GOVDocumentSupport::ReadParameter(*this, kGOVSpotAlternates, fAlternatesMustBeIdentical);
    GOVDocumentSupport::ReadParameter(*this, kGOVSpotNames, fNamesMustBeIdentical);
    fCollection = GOSpotColorCollection(fIgnoreSuffixes);
}

void GOVCheckSpotAmbiguity::PrepareRun() {
    GOVDefaultCheck::PrepareRun();
    // Configurations belong to the database of the run that made them, the
    // spots and their reported marks to the document of the run.
    fDifferingOne = fDifferingSeveral = fShared = nullptr;
    fCollection = GOSpotColorCollection(fIgnoreSuffixes);
}

void GOVCheckSpotAmbiguity::SetUpMessages() { MakeConfigurations(); }

// Each of the three messages gets its own configuration, so one check can record under all of
// them. The database is remembered because EndDocument must be able to tell whether the pointers
// belong to the current one.
void GOVCheckSpotAmbiguity::MakeConfigurations() {
    fConfigurationDatabase = GrReportDatabase::GetCurrent();
    fDifferingOne = CreateConfiguration(GetLevel());
    fDifferingSeveral = CreateConfiguration(GetLevel());
    fShared = CreateConfiguration(GetLevel());
    SetConfigurationMessage(fDifferingOne, kGOVSpotDifferentValues);
    SetConfigurationMessage(fDifferingSeveral, kGOVSpotsDifferentValues);
    SetConfigurationMessage(fShared, kGOVSpotsSameValues);
}

// Wraps the identifier of the base class, whose ownership passes through Release, together with
// fSerialNumber. ReportSharedAlternates takes a new number for each group, which keeps the groups
// apart although they are all reported at the end of the same document.
void GOVCheckSpotAmbiguity::MakeObjectID(GAutoPtr<GrObjectID>& out) {
    GOVDefaultCheck::MakeObjectID(out);
    out = GAutoPtr<GrObjectID>(new GrUniqueObjectID(true, out.Release(), fSerialNumber));
}

void GOVCheckSpotAmbiguity::LogPath(GOPath* object) {
    if (!object) return;
    // Stroke and fill are added independently, so a path with both contributes two spaces and one
    // with neither contributes nothing.
    if (object->IsStroked()) fCollection.Add(object->GetStrokeColor().GetColorSpace(), false);
    if (object->IsFilled()) fCollection.Add(object->GetFillColor().GetColorSpace(), false);
}

void GOVCheckSpotAmbiguity::LogText(GOText* object) {
    if (!object) return;
    if (object->IsStroked()) fCollection.Add(object->GetStrokeColor().GetColorSpace(), false);
    if (object->IsFilled()) fCollection.Add(object->GetFillColor().GetColorSpace(), false);
}

void GOVCheckSpotAmbiguity::LogImageInterface(GOImageInterface* object) {
    if (object) fCollection.Add(object->GetColorSpace(), false);
}

void GOVCheckSpotAmbiguity::LogShading(GOShading* object) {
    if (object) fCollection.Add(object->GetColorSpace(), false);
}

void GOVCheckSpotAmbiguity::EndDocument(GODocument*) {
    // At level 1, or without a current database, neither pass runs.
    if (GetLevel() == 1 || !GrReportDatabase::GetCurrent()) return;
    // Makes the configurations here if none exist yet or if the current database is not the one
    // they were made in; recording through pointers from another database must not happen.
    if ((!fDifferingOne && !fDifferingSeveral && !fShared) || fConfigurationDatabase != GrReportDatabase::GetCurrent())
        MakeConfigurations();
    if (fAlternatesMustBeIdentical) ReportDifferingAlternates();
    if (fNamesMustBeIdentical) ReportSharedAlternates();
}

// Sorts the conflicting names into two lists by how many ways each was written, then logs one hit
// per list that isn't empty, each under its own message.
void GOVCheckSpotAmbiguity::ReportDifferingAlternates() {
    GTable<GString> single, joined;
    // Each key name once, known by the first entry filed under it.
    std::unordered_set<size_t> seen;
    const GTable<GOSpotColorCollection::Entry*>& conflicts = fCollection.GetConflicts();
    for (int32_t d = 0; d < conflicts.Count(); ++d) {
        const std::vector<size_t>& entries = fCollection.GetEntriesOf(conflicts[d]->keyName);
        // Several conflicts can carry the same key name. They share the same entry list, so its
        // first index identifies the name, and a second conflict with it is skipped.
        if (entries.empty() || !seen.insert(entries.front()).second) continue;
        GTable<GString> written;
        for (size_t e : entries)
            GOVSpotAddNames(written, fCollection.GetEntry(static_cast<int32_t>(e)).writtenNames);
        if (written.Count() == 1) {
            single.Append(written[0]);
        } else if (written.Count() > 1) {
            // Spellings filed under one key name become a single text: "Spot A" and "Spot B" are
            // reported as "Spot A, Spot B". This keeps them together as one ambiguous colour among
            // the others in the list.
            GString text = written[0];
            for (int32_t i = 1; i < written.Count(); ++i) text = text + GString(", ") + written[i];
            joined.Append(text);
        }
    }
    if (single.Count() > 0 && fDifferingOne) {
        ConfigurationScope scope(*this, fDifferingOne);
        GOVColorCounts::LogHitWithNames(*this, kGOVSpotValueName, single);
    }
    if (joined.Count() > 0 && fDifferingSeveral) {
        ConfigurationScope scope(*this, fDifferingSeveral);
        GOVColorCounts::LogHitWithNames(*this, kGOVSpotValueName, joined);
    }
}

// Groups the entries by alternate. Each entry not yet done opens a group and claims the later ones
// that match it. With entries 0, 1 and 2 where 0 and 2 match, entry 0 claims 2 and a hit is
// logged, entry 1 finds no partner, and entry 2 is skipped.
void GOVCheckSpotAmbiguity::ReportSharedAlternates() {
    const int32_t count = fCollection.GetEntryCount();
    for (int32_t e = 0; e < count; ++e) {
        GOSpotColorCollection::Entry& first = fCollection.GetEntry(e);
        if (first.done) continue;
        first.done = true;
        GTable<GString> names;
        GOVSpotAddNames(names, first.writtenNames);
        bool matched = false;
        for (int32_t later = e + 1; later < count; ++later) {
            GOSpotColorCollection::Entry& other = fCollection.GetEntry(later);
            // A result of 0 from SameAlternate means a match. Candidates are compared with the
            // first entry of the group, not with the ones claimed since.
            if (other.done || first.SameAlternate(other) != 0) continue;
            GOVSpotAddNames(names, other.writtenNames);
            other.done = true;
            matched = true;
        }
        // An entry without a partner stays marked done but gives no hit.
        if (!matched || !fShared) continue;
        fSerialNumber = GOVColorCounts::NextSerialNumber();
        ConfigurationScope scope(*this, fShared);
        GOVColorCounts::LogHitWithNames(*this, kGOVSpotValueName, names);
    }
}

bool GOVCheckSpotAmbiguity::WriteRecordReport(XAReportRecordCursor& record) {
    const int32_t word = GOVDocumentSupport::CheckWord(record);
    GBuffer name;
    record.GetBytes(kGOVSpotFieldName, name);
    GString text = GOVDocumentSupport::FormatText(kGOVSpotReportColor, GOVColorCounts::NameText(name));
    int32_t number = 0;
    GBuffer other;
    // The second field holds a number in one kind of record and a name in the other. Whether it
    // can be read as a number selects the wording, so this attempt has to come before the bytes
    // are read.
    if (record.GetLong(kGOVSpotFieldOther, number)) {
        text = text + GString(" ") + GStringTable::GetString(kGOVSpotReportDifferent) + GString(" ") + GString(number);
    } else {
        record.GetBytes(kGOVSpotFieldOther, other);
        text = text + GString(" ") +
               GOVDocumentSupport::FormatText(kGOVSpotReportSame, GOVColorCounts::NameText(other));
    }
    GOVDocumentSupport::WriteLine(word, text);
    return word == GOVDocumentSupport::kWordWarning;
}

// Gives "(1)" or "(0)", the single constructor argument; the two comparison flags do not appear in
// it.
std::string GOVCheckSpotAmbiguity::DescribeArguments() const { return "(" + std::to_string(fIgnoreSuffixes ? 1 : 0) + ")"; }

// The pointers are null from PrepareRun until MakeConfigurations has run, so even a known message
// can give null.
GrRecordConfiguration* GOVCheckSpotAmbiguity::GetConfigurationOf(int32_t message) const {
    switch (message) {
        case kGOVSpotDifferentValues: return fDifferingOne;
        case kGOVSpotsDifferentValues: return fDifferingSeveral;
        case kGOVSpotsSameValues: return fShared;
        default: return nullptr;
    }
}
