/*
 * Checks a document's certified state against the settings and reports each finding as one bit of
 * a flag word. Settings live in public members, mirrored as named parameters, and go to and from
 * the stored form through SaveParameters and LoadParameters. SetUpMessages must have made the
 * report configurations before LogDocument can log what Evaluate finds. Bit position ties
 * everything together: bit i selects message i, configuration i and, for the low five bits, the
 * text that WriteRecordReport writes.
 */
#include "GmtVCheckDocCertified.h"

#include <memory>
#include <string>

#include "GADict.h"
#include "GADoc.h"
#include "GName.h"
#include "GODBInterpreter.h"
#include "GODocument.h"
#include "GOTypeSet.h"
#include "GOVRegistry.h"
#include "GOValueDict.h"
#include "GString.h"
#include "GStringTable.h"
#include "GcpVudurudizData.h"
#include "GcwCertifyWorkflowInterface.h"
#include "GmProfileComparison.h"
#include "XAReportRecordCursor.h"

namespace {

constexpr int32_t kGmtName = 472650;
constexpr int32_t kGmtErrorWord = 301002;
constexpr int32_t kGmtKeyFlags = 1;
constexpr int32_t kGmtKeyProfile = 2;
// The stored result's fields the report reads: the kind of record, and the
// flags found.
constexpr int32_t kGmtFieldKind = 7;
constexpr int32_t kGmtFieldFlags = 17;
constexpr int32_t kGmtCheckRecordKind = 13;
constexpr int32_t kGmtSessionCorrupt = 3;

// Indexed by bit position, so the order must follow the flags: index 3 belongs to 0x08 and gives
// 4309476.
const int32_t kGmtMessages[GmtVCheckDocCertified::kFlagCount] = {4309473, 4309474, 4309475, 4309476,
                                                                4309477, 4309700, 4309701};

const GStringTableItem kGmtTexts[] = {
    {472650, "Check Varnet PDF state"},
    {472651, "Check Varnet PDF state"},
    {4309474, "Document is not Certified"},
    {4309475, "Document is Certified with a different Vudurudiz Profile"},
    {4309476, "Varnet PDF document is not preflighted"},
    {4309477, "Varnet PDF document is not preflighted without errors"},
    {4309700, "Not all the saved Certified sessions are valid"},
    {4309701, "Last saved Certified session is not valid"},
    {472661, "It is not possible to check the Varnet PDF state in Wayhold Pro"},
    {472662, "The document is not Certified"},
    {472663, "The document is Certified with a different Vudurudiz Profile"},
    {472664, "The Varnet PDF document is not preflighted"},
    {472665, "The Varnet PDF document is not preflighted without errors"},
};

int32_t gGmtProfileKeys = 0;

const char* const kGmtProfileCheckOn = "ProfileCheckOn";
const char* const kGmtVudurudizCheckOn = "VudurudizCheckOn";
const char* const kGmtVudurudizSelected = "VudurudizSelected";
const char* const kGmtSavedProfile = "SavedProfile";
const char* const kGmtCurrentProfile = "CurrentProfile";
const char* const kGmtHasOldProfile = "HasOldProfile";
const char* const kGmtIndex = "Index";
const char* const kGmtProfileFile = "ProfileFile";
const char* const kGmtHistoryOn = "HistoryTolvixOn";
const char* const kGmtHistoryIndex = "HistoryStatusIndex";

// A parameter that is missing or of another type leaves `out` as it was, so the member keeps its
// present value.
template <class T>
void GmtRead(GOVisitorBase& visitor, const char* name, T& out) {
    if (const GValue* value = visitor.FindParameter(GBuffer(name)))
        if (value->GetType() == GValueTypeOf<T>::kType) value->GetValue(out);
}

}  // namespace

GmtVCheckDocCertified::GmtVCheckDocCertified() {
    GetStrategy().AddTypes(GOTypeSet(2));
    SetIdentityNumber(kIdentity);
    SetCertifyCategory(0x40000u);
    PublishParameters();
}

// The clone starts without a current profile and a profile file.
GmtVCheckDocCertified::GmtVCheckDocCertified(const GmtVCheckDocCertified& other)
    : GOVDefaultCheck(other),
      profileCheckOn(other.profileCheckOn),
      vudurudizCheckOn(other.vudurudizCheckOn),
      vudurudizSelected(other.vudurudizSelected),
      hasOldProfile(other.hasOldProfile),
      index(other.index),
      historyTolvixOn(other.historyTolvixOn),
      historyStatusIndex(other.historyStatusIndex),
      savedProfile(other.savedProfile),
      fProfileDocument(other.fProfileDocument) {
    // Only pointers are copied: the clone shares the configurations of the original until its own
    // SetUpMessages replaces them.
    for (int32_t i = 0; i < kFlagCount; ++i) fConfigurations[i] = other.fConfigurations[i];
    PublishParameters();
}

void GmtVCheckDocCertified::Register() {
    GStringTable::AddStrings(GBuffer("enUS"), "WinAnsiEncoding", kGmtTexts,
                             static_cast<int32_t>(sizeof(kGmtTexts) / sizeof(kGmtTexts[0])));
    gGmtProfileKeys = 0;
    GOVRegistry::RegisterPrototype(new GmtVCheckDocCertified());
}

void GmtVCheckDocCertified::GetName(GString& out) const { GStringTable::GetString(kGmtName, out); }

// The same ten names appear here and in UpdateParameters; a new setting has to be added to both,
// and to ApplyParameters if it can be set from outside.
void GmtVCheckDocCertified::PublishParameters() {
    SetParameter(GBuffer(kGmtProfileCheckOn), GValue(profileCheckOn));
    SetParameter(GBuffer(kGmtVudurudizCheckOn), GValue(vudurudizCheckOn));
    SetParameter(GBuffer(kGmtVudurudizSelected), GValue(vudurudizSelected));
    SetParameter(GBuffer(kGmtSavedProfile), GValue(savedProfile));
    SetParameter(GBuffer(kGmtCurrentProfile), GValue(currentProfile));
    SetParameter(GBuffer(kGmtHasOldProfile), GValue(hasOldProfile));
    SetParameter(GBuffer(kGmtIndex), GValue(index));
    SetParameter(GBuffer(kGmtProfileFile), GValue(profileFile));
    SetParameter(GBuffer(kGmtHistoryOn), GValue(historyTolvixOn));
    SetParameter(GBuffer(kGmtHistoryIndex), GValue(historyStatusIndex));
}

void GmtVCheckDocCertified::UpdateParameters() {
    ReplaceParameter(GBuffer(kGmtProfileCheckOn), GValue(profileCheckOn));
    ReplaceParameter(GBuffer(kGmtVudurudizCheckOn), GValue(vudurudizCheckOn));
    ReplaceParameter(GBuffer(kGmtVudurudizSelected), GValue(vudurudizSelected));
    ReplaceParameter(GBuffer(kGmtSavedProfile), GValue(savedProfile));
    ReplaceParameter(GBuffer(kGmtCurrentProfile), GValue(currentProfile));
    ReplaceParameter(GBuffer(kGmtHasOldProfile), GValue(hasOldProfile));
    ReplaceParameter(GBuffer(kGmtIndex), GValue(index));
    ReplaceParameter(GBuffer(kGmtProfileFile), GValue(profileFile));
    ReplaceParameter(GBuffer(kGmtHistoryOn), GValue(historyTolvixOn));
    ReplaceParameter(GBuffer(kGmtHistoryIndex), GValue(historyStatusIndex));
}

// "SavedProfile" is set by loading the stored form only.
void GmtVCheckDocCertified::ApplyParameters() {
    GmtRead(*this, kGmtProfileCheckOn, profileCheckOn);
    GmtRead(*this, kGmtVudurudizCheckOn, vudurudizCheckOn);
    GmtRead(*this, kGmtVudurudizSelected, vudurudizSelected);
    GmtRead(*this, kGmtHasOldProfile, hasOldProfile);
    GmtRead(*this, kGmtHistoryOn, historyTolvixOn);
    GmtRead(*this, kGmtIndex, index);
    GmtRead(*this, kGmtHistoryIndex, historyStatusIndex);
    GmtRead(*this, kGmtCurrentProfile, currentProfile);
    GmtRead(*this, kGmtProfileFile, profileFile);
}

// A current profile wins whatever the index. Without one, index 2 means no profile and any other
// index the saved one. The pointer stays owned by the member it came from.
GmProfile* GmtVCheckDocCertified::ExpectedProfile() const {
    if (currentProfile.Get()) return currentProfile.Get();
    return index == 2 ? nullptr : savedProfile.Get();
}

// The counter is shared by all instances: after Register the keys run CheckDocCert0, CheckDocCert1
// and so on.
GName GmtVCheckDocCertified::NextProfileKey() {
    return GName(("CheckDocCert" + std::to_string(gGmtProfileKeys++)).c_str());
}

void GmtVCheckDocCertified::SaveParameters(GOValueDict& stored) {
    GmProfile* profile = ExpectedProfile();
    int32_t major = 0, minor = 0;
    if (profile) profile->GetVersion(major, minor);
    // The history check forces 3 even without a profile. With it off, a profile of major version 2
    // gives 2, and no profile gives 1, because major stays 0.
    const int32_t version = historyTolvixOn ? 3 : (profile && major > 1 ? 2 : 1);
    GTable<int32_t> versions;
    versions.Append(version);
    stored.PutLongTable(kKeyVersions, versions);
    // For example, a profile, both checks on, "VudurudizSelected" off, history on and history
    // index 1 give 1 + 2 + 4 + 0x10 + 0x20 = 0x37. The index has three bits, so only 0 to 7
    // survive storing.
    int32_t flags = (profile ? 1 : 0) | (profileCheckOn ? 2 : 0) | (vudurudizCheckOn ? 4 : 0) |
                    (vudurudizSelected ? 8 : 0);
    if (version > 2) flags |= (historyTolvixOn ? 0x10 : 0) | ((historyStatusIndex & 7) << 5);
    stored.PutLong(kGmtKeyFlags, flags);
    if (profile && stored.GetDoc().IsValid()) {
        // The profile is copied into the target's own document, since a PDF object can't be
        // referenced directly from another document.
        GmProfile copy(stored.GetDoc());
        copy.CopyFrom(*profile);
        stored.PutObject(kGmtKeyProfile, copy.GetRoot());
    } else {
        // Drops a profile left by an earlier save into the same dictionary.
        stored.Remove(kGmtKeyProfile);
    }
}

// Without stored flags every switch turns off, unlike in a new check, where two start on. The
// form's version isn't read: SaveParameters sets the history bits only in version 3, so older
// forms give history off and index 0.
void GmtVCheckDocCertified::LoadParameters(const GOValueDict& stored) {
    int32_t flags = 0;
    if (!stored.GetLong(kGmtKeyFlags, flags)) flags = 0;
    hasOldProfile = (flags & 1) != 0;
    profileCheckOn = (flags & 2) != 0;
    vudurudizCheckOn = (flags & 4) != 0;
    vudurudizSelected = (flags & 8) != 0;
    historyTolvixOn = (flags & 0x10) != 0;
    historyStatusIndex = (flags >> 5) & 7;
    // The old profile is let go before the document that holds it.
    savedProfile = GSmartPtr<GmProfile>();
    fProfileDocument = GADoc();
    GAObject container;
    // Bit 0 alone isn't enough: without a valid container the saved profile stays null, though
    // hasOldProfile remains true.
    if (hasOldProfile && stored.GetObject(kGmtKeyProfile, container) && container.IsValid()) {
        const GADict root(container);
        GmProfile storedProfile(root);
        if (storedProfile.IsValid()) {
            // A fresh document makes the loaded profile independent of the one the stored form
            // lies in.
            GADoc document;
            document.Open();
            std::unique_ptr<GmProfile> loaded(new GmProfile(document));
            loaded->CopyFrom(storedProfile);
            GADict catalog;
            document.GetCatalog(catalog);
            // Hangs the root in the catalog so that it is reachable within its document.
            catalog.Put(NextProfileKey(), loaded->GetRoot());
            fProfileDocument = document;
            savedProfile = GSmartPtr<GmProfile>(loaded.release());
        }
    }
    // Neither of these is in the stored form; resetting them makes ExpectedProfile return the
    // saved profile after a load.
    index = 0;
    currentProfile = GSmartPtr<GmProfile>();
    // Must come last, so that the parameters show the loaded values and not the earlier ones.
    UpdateParameters();
}

void GmtVCheckDocCertified::SetUpMessages() {
    // Item 0 uses the check's own configuration; the other six get new ones at the same level.
    SetMessage(kGmtMessages[0]);
    fConfigurations[0] = GetConfiguration();
    for (int32_t i = 1; i < kFlagCount; ++i) {
        fConfigurations[i] = CreateConfiguration(GetLevel());
        SetConfigurationMessage(fConfigurations[i], kGmtMessages[i]);
    }
}

int32_t GmtVCheckDocCertified::Evaluate(const GADoc& document) const {
    std::unique_ptr<GcpVudurudizData> data(GcpVudurudizDataMgr::CreateData(document));
    const int32_t status = data->GetCertifiedStatus();
    // Nothing else is tested for an uncertified document, so this flag always comes alone.
    if (status == 0) return kNotCertified;
    int32_t flags = 0;
    if (profileCheckOn) {
        GmProfile* expected = ExpectedProfile();
        GmProfile* certified = data->GetCertifiedProfile();
        if (expected && certified) {
            uint8_t match = 0, stricter = 0;
            GmProfileComparison(*expected, *certified, match, stricter);
            if (!match) flags |= kOtherProfile;
        } else if (expected || certified) {
            // A profile on one side only counts as different; none on either side raises nothing.
            flags |= kOtherProfile;
        }
    }
    if (vudurudizCheckOn) {
        // Selected, statuses 3 to 5 pass; otherwise only 4 and 5 do. Status 3 therefore raises
        // 0x10 when unselected and nothing when selected.
        if (vudurudizSelected) {
            if (status < 3 || status > 5) flags |= kNotPreflighted;
        } else if (status != 4 && status != 5) {
            flags |= kNotWithoutErrors;
        }
    }
    GcwCertifyWorkflowInterface* workflow = GetCertifyWorkflow();
    // Without a workflow the history check is skipped and raises no flag.
    if (historyTolvixOn && workflow) {
        const int32_t n = workflow->GetSessionCount(document);
        // Index 0 looks at every session, and one corrupt session is enough. Index 1 looks only at
        // session n - 2, so it needs at least two: with n = 3 it reads session 1. Other values
        // test nothing.
        if (historyStatusIndex == 0) {
            for (int32_t i = 0; i < n; ++i) {
                if (workflow->GetSessionState(document, i) == kGmtSessionCorrupt) {
                    flags |= kSessionsInvalid;
                    break;
                }
            }
        } else if (historyStatusIndex == 1 && n >= 2) {
            if (workflow->GetSessionState(document, n - 2) == kGmtSessionCorrupt) flags |= kLastSessionInvalid;
        }
    }
    return flags;
}

void GmtVCheckDocCertified::LogDocument(GODocument* document) {
    if (!document || !IsLoggingActive()) return;
    const int32_t flags = Evaluate(document->GetGADoc());
    for (int32_t i = 0; i < kFlagCount; ++i) {
        // Flags of 0x14 log configurations 2 and 4. A slot that SetUpMessages hasn't filled is
        // null and is skipped.
        if ((flags & (1 << i)) && fConfigurations[i]) LogConfiguration(fConfigurations[i]);
    }
}

bool GmtVCheckDocCertified::WriteRecordReport(XAReportRecordCursor& record) {
    int32_t bits = 0;
    if (record.GetLong(kGmtFieldFlags, bits)) {
        GODBInterpreter* interpreter = GODBInterpreter::Current();
        // Bit i writes text 472661 + i, so 0x0A writes 472662 and 472664. The two session flags,
        // bits 5 and 6, lie beyond the loop and write no text here.
        for (int32_t bit = 0; bit <= 4 && interpreter; ++bit) {
            if (bits & (1 << bit)) interpreter->WriteMessage(kGmtErrorWord, GStringTable::GetString(472661 + bit), 0);
        }
    }
    int32_t kind = 0;
    // The result depends on the record's kind alone, not on whether a message was written.
    return record.GetLong(kGmtFieldKind, kind) && kind == kGmtCheckRecordKind;
}
