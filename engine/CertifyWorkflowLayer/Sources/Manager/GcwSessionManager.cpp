/*
 * Keeps one document's list of certification sessions, which it builds from two stored forms: the
 * format-1 records in the history dictionary and the format-2 sessions of the VP2 model, read from
 * the XMP metadata. RebuildSessions matches both forms with the file's revisions, judges them by
 * the workflow signature and ends the list with an active session or a placeholder. A save runs
 * through OnDocumentWillSave, which completes and writes the active session, and
 * OnDocumentDidSave, which stamps it and rebuilds the list, or waits for a pending signature
 * first. fSessions holds the entries, while fFormat1 and fActive point into them, so these must
 * change together.
 */
#include "GcwSessionManager.h"

#include <algorithm>
#include <vector>

#include "GAArray.h"
#include "GABool.h"
#include "GADeepCloneStrategy.h"
#include "GADictIterator.h"
#include "GADocNativeImp.h"
#include "GADocSaveParams.h"
#include "GADocSignals.h"
#include "GAName.h"
#include "GAObjectLayer.h"
#include "GAPDFFile.h"
#include "GAString.h"
#include "GException.h"
#include "GONativeDigitalSignatureSupportImp.h"
#include "GOObjectFactory.h"
#include "GOXMPMetadata.h"
#include "GOXMPToolkit.h"
#include "GPathName.h"
#include "GStringTable.h"
#include "GUTF8Encoding.h"
#include "GcwActiveSession.h"
#include "GcwActiveSessionCertify1.h"
#include "GcwActiveSessionCertify2.h"
#include "GcwCertifyWorkflowInterface.h"
#include "GcwClientObserver.h"
#include "GcwEditLogRecord.h"
#include "GcwFormat1Records.h"
#include "GcwHistoryCheckSumVerifier.h"
#include "GcwHistoryFormat1.h"
#include "GcwHistoryKeys.h"
#include "GcwHistorySession.h"
#include "GcwHistoryValues.h"
#include "GcwPrivateDataReaderWriter.h"
#include "GcwSignatureTracker.h"
#include "GcwWorkflowSignature.h"
#include "VP2Exception.h"
#include "VP2HistoryXMP.h"
#include "VP2ProofOfVudurudizTicket.h"
#include "VP2Root.h"
#include "VP2Session.h"

namespace {

namespace K = GcwHistoryKeys;
namespace V = GcwHistoryValues;
namespace R = GcwFormat1Records;
typedef GONativeDigitalSignatureSupportImp Sig;

// The first two numbers go into edit log records; the others are looked up in the string table for
// comments and list entries.
constexpr int32_t kGcwModifiedBeforeLog = 1201029;
constexpr int32_t kGcwTicketAdded = 1201065;
constexpr int32_t kGcwSessionStartedByTicket = 1201073;
constexpr int32_t kGcwOriginalDocument = 1201070;
constexpr int32_t kGcwNonCertified = 1201071;
constexpr int32_t kGcwActivePlaceholder = 1201072;
constexpr int32_t kGcwUnknownEdits = 1201111;
constexpr char kGcwFileMapping[] = "FileMapping";

// The toolkit's object of a metadata packet; freed with the holder.
struct GcwXMPPacket {
    void* xmp = nullptr;
    // The packet is a parsed copy of the serialized metadata, so changes to it reach the document
    // only when a caller serializes it and sets it back. The pointer stays null when parsing
    // fails, and callers must test it.
    explicit GcwXMPPacket(GOXMPMetadata& metadata) {
        GBuffer bytes;
        metadata.Serialize(bytes);
        int32_t error = 0;
        xmp = GOXMPToolkit::Parse(
            std::string(reinterpret_cast<const char*>(bytes.Data()), static_cast<size_t>(bytes.Length())), error);
    }
    ~GcwXMPPacket() {
        if (xmp) GOXMPToolkit::Free(xmp);
    }
    // A copy would free the same toolkit object twice.
    GcwXMPPacket(const GcwXMPPacket&) = delete;
    GcwXMPPacket& operator=(const GcwXMPPacket&) = delete;
};

// Both ends count: with b = 100 and a slack of 2, the values 98 to 102 match and 103 does not.
bool GcwWithin(int64_t a, int64_t b, int64_t slack) { return a >= b - slack && a <= b + slack; }

// The recorded end of a stored format-1 session: the file length its
// stamp covers.
int64_t GcwRecordedEnd(GcwHistorySessionCertify1* f1) { return static_cast<int64_t>(f1->GetStampLength()); }

// Start times decide. Two sessions that both lack one count as the same, but one with a time never
// equals one without.
bool GcwSameSession(GcwHistorySessionCertify1* f1, GcwHistorySessionCertify2* f2) {
    GDate a, b;
    const bool f2Has = f2->GetStartTime(b);
    const bool f1Has = f1->GetStartTime(a);
    return f2Has ? f1Has && a.Compare(b) == 0 : !f1Has;
}

// The later of the two newest sessions when no revision is left: true
// takes the format-2 session.
bool GcwTakesFormat2(GcwHistorySessionCertify1* f1, GcwHistorySessionCertify2* f2,
                     const GTable<GcwHistorySessionCertify1*>& format1, int32_t left1) {
    GDate s1, e1, s2, e2;
    const bool hasS1 = f1->GetStartTime(s1), hasE1 = f1->GetEndTime(e1);
    const bool hasS2 = f2->GetStartTime(s2), hasE2 = f2->GetEndTime(e2);
    bool byOffsets = false;
    // Equal start times give false, so format 1 is taken first and AlignSessions can then pair the
    // format-2 session with it.
    if (hasS1 && hasS2) return s1.Compare(s2) < 0;
    if (!hasE2) {
        // Without both start times, the format-1 end is held against the format-2 start: format 2
        // is the later one unless it began before format 1 ended.
        if (hasE1 && hasS2) return !(e1.Compare(s2) > 0);
        byOffsets = true;
    } else if (hasE1) {
        return e1.Compare(e2) < 0;
    } else if (hasS1) {
        return e2.Compare(s1) > 0;
    } else {
        byOffsets = true;
    }
    (void)byOffsets;
    // No usable pair of times is left, so positions in the file decide. A format-2 session whose
    // start lies close to the recorded end of a remaining format-1 session yields to format 1. The
    // value -1 stands for a part without a model session.
    const int64_t start = f2->GetSession() ? f2->GetSession()->GetStartByte() : -1;
    for (int32_t i = 0; i < left1; ++i)
        if (GcwWithin(start, GcwRecordedEnd(format1[i]), GcwSessionManager::kOffsetSlack)) return false;
    const int64_t end = GcwRecordedEnd(f1);
    return start >= end - 7 && start <= end + 5;
}

// The end offset a list entry was made with; -1 for none.
int64_t GcwEntryEnd(GcwSession* entry) {
    if (auto* h = dynamic_cast<GcwHistorySession*>(entry)) return h->GetRevisionEnd();
    if (auto* u = dynamic_cast<GcwSessionUnknown*>(entry)) return u->GetRevisionEnd();
    return -1;
}

// A document made in memory and never saved stands on the engine's skeleton
// file: its one revision holds nothing of the document.
bool GcwNeverSaved(const GADoc& document) {
    const auto* native = dynamic_cast<const GADocNativeImp*>(document.GetDocImp());
    return native && native->IsTemporary();
}

}  // namespace

// The order matters. The root takes ownership of the store, while fStore stays as a plain pointer
// for the filter calls. The tracker and the model must exist before RebuildSessions, since
// IsCertified and the alignment read the loaded format-2 sessions.
GcwSessionManager::GcwSessionManager(const GADoc& document, int32_t flags) : fDocument(document), fOrigin(document) {
    fWriteFormat1 = (flags & kWriteFormat1) != 0;
    fWriteFormat2 = (flags & kWriteFormat2) != 0;
    // A caller that asks for neither format gets both.
    if (!fWriteFormat1 && !fWriteFormat2) fWriteFormat1 = fWriteFormat2 = true;
    fStore = new GcwPrivateDataReaderWriter(document);
    fRoot.reset(new VP2::Root(std::unique_ptr<VP2::PrivateDataReaderWriter>(fStore)));
    fTracker.reset(new GcwSignatureTracker(document));
    InitPrivateDataFilter();
    // The version at opening is what RecordVersionChange later compares with. The header's own
    // version is preferred, and the document's general version stands in when the header gives
    // none.
    if (!fDocument.GetHeaderVersion(fOpenMajor, fOpenMinor)) fDocument.GetVersion(fOpenMajor, fOpenMinor);
    LoadFormat2();
    RebuildSessions();
    // Connected last, so save and signature messages find a complete list.
    GReceiver<GADocWillSaveMessage>::Connect(kGADocWillSave);
    GReceiver<GADocDidSaveMessage>::Connect(kGADocDidSave);
    GReceiver<GADocDigSignatureMessage>::Connect(Sig::kSignedSignal);
    GReceiver<GADocDigSignatureMessage>::Connect(Sig::kSigningFailedSignal);
    GReceiver<GODocument::SaveMessage>::Connect(GODocument::kWillSave);
}

GcwSessionManager::~GcwSessionManager() {
    GReceiver<GODocument::SaveMessage>::Disconnect(GODocument::kWillSave);
    GReceiver<GADocDigSignatureMessage>::Disconnect(Sig::kSigningFailedSignal);
    GReceiver<GADocDigSignatureMessage>::Disconnect(Sig::kSignedSignal);
    GReceiver<GADocDidSaveMessage>::Disconnect(kGADocDidSave);
    GReceiver<GADocWillSaveMessage>::Disconnect(kGADocWillSave);
    fActive = nullptr;
    // The list goes before the root, because its format-2 parts point to sessions the root owns.
    // The store is freed together with the root, so fStore must not be used after that.
    ClearSessions();
    fTracker.reset();
    fRoot.reset();
}

void GcwSessionManager::ClearSessions() {
    fActive = nullptr;
    // Deleted from the newest to the oldest, because each format-1 part was given its predecessor
    // when it was made. fFormat1 is only emptied, as its parts belong to the entries.
    for (int32_t i = fSessions.Count() - 1; i >= 0; --i) delete fSessions[i];
    fSessions.RemoveAll();
    fFormat1.RemoveAll();
}

GcwSession* GcwSessionManager::GetSessionAt(int32_t index) const {
    return index >= 0 && index < fSessions.Count() ? fSessions[index] : nullptr;
}

GcwHistorySessionCertify1* GcwSessionManager::GetFormat1Session(int32_t index) const {
    return index >= 0 && index < fFormat1.Count() ? fFormat1[index] : nullptr;
}

// The predecessor handed to each new format-1 part, null for the first one. It is right only while
// fFormat1 is kept in record order.
GcwSessionCertify1* GcwSessionManager::NewestFormat1() const {
    return fFormat1.Count() > 0 ? fFormat1[fFormat1.Count() - 1] : nullptr;
}

// The last revision offset serves as the length of the stored file. It is 0 when there are no
// revisions or they cannot be read, so a new session then starts at byte 0.
int64_t GcwSessionManager::FileLength() const {
    GTable<int64_t> revisions;
    try {
        fDocument.GetRevisionOffsets(revisions);
    } catch (const GException&) {
        return 0;
    }
    return revisions.Count() > 0 ? revisions[revisions.Count() - 1] : 0;
}

// --- The history dictionary ---

GADict GcwSessionManager::GetHistoryDict() {
    GADict history;
    try {
        GcwHistoryFormat1::FindHistory(fDocument, history);
    } catch (const GAException&) {
        return GADict();
    }
    return history;
}

GADict GcwSessionManager::GetOrCreateHistoryDict() {
    GADict history = GetHistoryDict();
    if (history.IsValid()) return history;
    // The stamp is of the file as it stands before the history is added.
    GBuffer stamp;
    R::ComputeDocumentStamp(fDocument, stamp);
    history = GcwHistoryFormat1::GetOrCreateHistory(fDocument);
    V::PutNumber(fDocument, history, K::kVersion, 1.0);
    history.Put(GName(K::kStamp), R::DocumentStampArray(fDocument, stamp));
    return history;
}

GAArray GcwSessionManager::GetSessionsArray() {
    GAArray sessions;
    const GADict history = GetHistoryDict();
    if (history.IsValid()) V::GetArray(history, K::kSessions, sessions);
    return sessions;
}

// When the history is missing as well, making the array also makes and stamps the history
// dictionary.
GAArray GcwSessionManager::GetOrCreateSessionsArray() {
    GAArray sessions = GetSessionsArray();
    if (sessions.IsValid()) return sessions;
    const GADict history = GetOrCreateHistoryDict();
    sessions = GAArray(fDocument, kGAIndirect);
    history.Put(GName(K::kSessions), sessions);
    return sessions;
}

GAObject GcwSessionManager::GetSessionRecord(int32_t index) {
    const GAArray sessions = GetSessionsArray();
    return sessions.IsValid() ? V::Get(sessions, index) : GAObject();
}

const GAObject& GcwSessionManager::GetPrivateDataFilter() const { return fStore->GetFilter(); }

void GcwSessionManager::SetPrivateDataFilter(const GAObject& filter) { fStore->SetFilter(filter); }

// Looks for a filter in three places: first the one the store took from the document, then that of
// the newest format-1 record, and last FlateDecode. New data thus follow what the document already
// uses.
void GcwSessionManager::InitPrivateDataFilter() {
    if (fStore->GetFilter().IsValid() && fStore->GetFilter().GetType() != kGANull) return;
    const GAArray sessions = GetSessionsArray();
    if (sessions.IsValid() && sessions.GetCount() > 0) {
        GAStream newest;
        // Only the newest record is asked. If it is no stream or has no filter, older records are
        // not tried and the default below applies.
        if (V::GetStream(sessions, sessions.GetCount() - 1, newest)) {
            GADict dict;
            newest.GetDict(dict);
            const GAObject filter = V::Get(dict, "Filter");
            if (filter.IsValid() && filter.GetType() != kGANull) fStore->SetFilter(filter);
        }
    }
    if (!fStore->GetFilter().IsValid() || fStore->GetFilter().GetType() == kGANull)
        fStore->SetFilter(GAName(fDocument, GBuffer("FlateDecode"), kGADirect));
}

// --- Certification ---

bool GcwSessionManager::IsCertified() {
    if (fActive) return true;
    if (GetHistoryDict().IsValid()) return true;
    return !fRoot->Sessions().empty() || fRoot->GetPendingCertificate() != nullptr;
}

// Certification data in the active format-1 part call for a record even when the caller asked for
// format 2 only.
bool GcwSessionManager::UsesFormat1() {
    if (fWriteFormat1) return true;
    return fActive && fActive->GetActive1()->HasCertificationData();
}

// Deletes the last entry whatever it is. It may be called only while the list ends with the
// placeholder that CreateActiveSession appends for an uncertified document, since fActive is not
// reset here.
void GcwSessionManager::DropPlaceholder() {
    if (fSessions.Count() == 0) return;
    delete fSessions[fSessions.Count() - 1];
    fSessions.RemoveAt(fSessions.Count() - 1);
}

void GcwSessionManager::StartCertification() {
    // Read before the session is started, so the log record tells of earlier edits and not of
    // anything that starting the session does to the document.
    const bool modified = fDocument.IsModified();
    DropPlaceholder();
    CreateActiveSession(false);
    if (modified && fActive) fActive->GetEditLogger().AddRecord(-1, GcwEditLogRecord(kGcwModifiedBeforeLog));
}

void GcwSessionManager::NotifySessionsChanged() {
    if (fActive) fActive->ResetCertificates();
    Notify(0);
}

void GcwSessionManager::VerifyHistoryOnce() {
    if (fHistoryVerified) return;
    // Set before the work starts, so a call that comes back here during VerifyHistory returns at
    // once instead of recursing.
    fHistoryVerified = true;
    VerifyHistory();
}

// --- Format 2 ---

void GcwSessionManager::LoadFormat2() {
    GOObjectFactory* factory = GOObjectFactory::GetInstance();
    if (!factory) return;
    try {
        GOXMPMetadata* metadata = factory->GetXMPMetadata(fDocument, false, true);
        if (!metadata) return;
        // Attaching makes later metadata changes arrive in Update.
        metadata->Attach(this);
        GcwXMPPacket packet(*metadata);
        // Reading fills the root, which IsCertified and the session list then use. An exception
        // ends the load quietly, so the manager can still be built for a document with unreadable
        // metadata.
        if (packet.xmp) VP2::HistoryXMP::Read(packet.xmp, *fRoot);
    } catch (const VP2::Exception&) {
    } catch (const GException&) {
    }
}

void GcwSessionManager::WriteFormat2() {
    const bool certified = IsCertified();
    // An uncertified document passes even when format 2 is switched off. RemoveHistory relies on
    // this to write the emptied model over what the metadata held before.
    if (certified && !fWriteFormat2) return;
    GOObjectFactory* factory = GOObjectFactory::GetInstance();
    if (!factory) return;
    GOXMPMetadata* metadata = factory->GetXMPMetadata(fDocument, certified, true);
    if (!metadata) return;
    metadata->Attach(this);
    GcwXMPPacket packet(*metadata);
    if (!packet.xmp) return;
    // The model is merged into the parsed copy and set back only after it has been serialized. A
    // failure before SetPacket therefore leaves the metadata as they were.
    VP2::HistoryXMP::WriteInto(*fRoot, packet.xmp);
    std::string bytes;
    int32_t error = 0;
    if (!GOXMPToolkit::Serialize(packet.xmp, bytes, error)) return;
    metadata->SetPacket(GBuffer(bytes.data(), static_cast<int32_t>(bytes.size())));
    metadata->Save(fDocument);
}

void GcwSessionManager::Update(GSubject* subject, int32_t hint) {
    if (hint != kMetadataChanged) return;
    GOObjectFactory* factory = GOObjectFactory::GetInstance();
    GOXMPMetadata* metadata = factory ? factory->GetXMPMetadata(fDocument) : nullptr;
    // The pointers are compared as GSubject, the type the notification carries. Changes of any
    // other subject are ignored.
    if (!metadata || static_cast<GSubject*>(metadata) != subject) return;
    OnMetadataChanged(*metadata);
}

void GcwSessionManager::OnMetadataChanged(GOXMPMetadata& metadata) {
    // Asked before the import, because the imported proof can itself make the document count as
    // certified.
    const bool wasCertified = IsCertified();
    try {
        GcwXMPPacket packet(metadata);
        if (!packet.xmp || !VP2::ImportProofOfVudurudiz(*fRoot, packet.xmp)) return;
    } catch (const VP2::Exception&) {
        return;
    }
    GcwEditLogRecord record(kGcwTicketAdded);
    record.SetCertificateEvent(1);
    // A running session only logs the ticket. The certificates are reset first, so observers told
    // of the change find the new state.
    if (fActive) {
        NotifySessionsChanged();
        fActive->GetEditLogger().AddRecord(-1, record);
        return;
    }
    // Only a document that was uncertified before gets a session from the ticket. One already
    // certified but without an active session is left as it is.
    if (wasCertified) return;
    DropPlaceholder();
    // With true, the session starts only if the import really made the document certified.
    // Otherwise a placeholder takes the dropped one's place and fActive stays null, hence the test
    // below.
    CreateActiveSession(true);
    if (!fActive) return;
    fActive->SetComment(GStringTable::GetString(kGcwSessionStartedByTicket));
    fActive->GetEditLogger().AddRecord(-1, record);
}

// --- The save road ---

void GcwSessionManager::Receive(int32_t, const GODocument::SaveMessage& message) { OnGODocumentWillSave(message); }

void GcwSessionManager::Receive(int32_t, const GADocWillSaveMessage& message) {
    // These messages also arrive for other documents, so the shared implementation object is
    // compared to pick out this one.
    if (message.GetDoc().GetObjectImp() != fDocument.GetObjectImp()) return;
    OnDocumentWillSave(message);
}

void GcwSessionManager::Receive(int32_t, const GADocDidSaveMessage& message) {
    if (message.GetDoc().GetObjectImp() != fDocument.GetObjectImp()) return;
    OnDocumentDidSave();
}

void GcwSessionManager::Receive(int32_t, const GADocDigSignatureMessage& message) {
    if (message.GetDoc().GetObjectImp() != fDocument.GetObjectImp()) return;
    OnSignatureMessage();
}

void GcwSessionManager::OnGODocumentWillSave(const GODocument::SaveMessage& message) {
    GODocument* document = message.first;
    if (!document || document->GetGADoc().GetObjectImp() != fDocument.GetObjectImp()) return;
    // Nothing is prepared while a signature is already pending, or when format 2 is not written.
    if (!IsCertified() || !fWriteFormat2 || fTracker->IsPending()) return;
    GcwWorkflowSignature::PrepareSigning(*document, VP2::CurrentProofOfVudurudiz(*fRoot) != nullptr);
}

void GcwSessionManager::OnDocumentWillSave(const GADocWillSaveMessage& message) {
    // The writer hands its own copy of the parameters for this save.
    GADocSaveParams& params = const_cast<GADocSaveParams&>(message.GetParams());
    const bool certified = IsCertified();
    if (certified) params.SetMergeEqualObjects(true);
    // Relayed before the parameters are read, so a receiver that changes them, for instance the
    // incremental setting, is still taken into account below.
    GSignal<GADocWillSaveMessage>::Get(kRelayWillSave)->Send(message);
    // After TakeOverHistory the origin is another document. An incremental save would append to
    // this document's own file, so a full one is forced.
    if (fDocument.GetObjectImp() != fOrigin.GetObjectImp()) params.SetIncremental(false);
    fPatchHeaderVersion = fForceVersionPatch;
    // Kept for HeaderWillCarry, which has no access to the parameters.
    fSaveIncremental = params.IsIncremental();
    if (certified && fActive) {
        // Earlier stretches without a record get theirs first, so the array stays in the order of
        // the sessions and the active record comes last.
        if (UsesFormat1()) BackfillFormat1Sessions();
        // Logging stops before the record is written, so the changes made by the save itself do
        // not enter the log.
        fActive->GetEditLogger().Stop();
        if (HasCertifyWorkflow()) {
            GcwClientMessageCertDoc note(fDocument, 3);
            GetCertifyWorkflow()->NotifyAllObservers(&note);
        }
        if (!params.IsIncremental()) {
            // A full save leaves no earlier revision in the file, so the session covers it from
            // byte 0 instead of from the old file length.
            if (VP2::Session* v2 = fRoot->ActiveSession()) v2->SetStartByte(0);
            // The earlier sessions' stamps refer to the file being replaced, so references to it
            // are written. This is skipped when the private dictionary already exists, for example
            // after TakeOverHistory has written it.
            if (UsesFormat1() && !fActive->HasPrivateDict()) {
                const GPathName target =
                    params.GetPath().GetString().IsEmpty() ? fDocument.PathName() : params.GetPath();
                WriteSessionReferences(fDocument.PathName(), target);
            }
        }
        const bool changed = fWriteFormat1 ? fActive->AttachLegacyCertificate() : fActive->DetachLegacyCertificate();
        if (changed) NotifySessionsChanged();
        // The end time must be set before the record and the metadata are written, as both are
        // made from the session's present state.
        fActive->SetEndTime(GDate(true));
        if (UsesFormat1()) {
            const GAStream record = fActive->WriteRecord(GetPrivateDataFilter());
            if (record.IsValid()) {
                GetOrCreateSessionsArray().Append(record);
                // Must follow the append, because it changes the last record of the array.
                RecordVersionChange();
            }
        }
        // Written after the start byte, certificates and end time are settled, so the metadata
        // show the finished session.
        if (fWriteFormat2) WriteFormat2();
    }
    if (fPatchHeaderVersion) {
        int32_t major = 1, minor = 3;
        fDocument.GetVersion(major, minor);
        int32_t askedMajor = 0, askedMinor = 0;
        params.GetVersion(askedMajor, askedMinor);
        // Only a lower version with a minor above 0 is taken over. With the document at 1.7, a
        // request for 1.4 gives 1.4, while 2.0 and the unset 0.0 leave 1.7.
        if (askedMajor > 0 && askedMinor > 0 && (askedMajor < major || (askedMajor == major && askedMinor < minor))) {
            major = askedMajor;
            minor = askedMinor;
            fDocument.SetVersion(major, minor);
        }
        params.SetVersion(major, minor);
        // A version the header cannot take stays in the catalog.
        if (HeaderWillCarry(major, minor)) {
            GADict catalog;
            fDocument.GetCatalog(catalog);
            catalog.Remove(GName("Version"));
        }
    }
}

// A full save writes a new header, so any version fits. An incremental save keeps the old bytes,
// and the digits must be of the same width: 1.7 can replace 1.4, but 1.10 cannot.
bool GcwSessionManager::HeaderWillCarry(int32_t major, int32_t minor) const {
    int64_t offset = -1;
    return !fSaveIncremental || R::HeaderCarriesVersion(fDocument, major, minor, offset);
}

void GcwSessionManager::RecordVersionChange() {
    if (!fPatchHeaderVersion) return;
    int32_t major = 1, minor = 3;
    fDocument.GetVersion(major, minor);
    // Nothing is recorded when the version is still that of opening, or when the header will keep
    // its old digits.
    if ((major == fOpenMajor && minor == fOpenMinor) || !HeaderWillCarry(major, minor)) return;
    const GAArray sessions = GetSessionsArray();
    GAStream last;
    if (!sessions.IsValid() || !V::GetStream(sessions, sessions.GetCount() - 1, last)) return;
    R::RecordVersionChange(last, fOpenMinor, minor);
}

void GcwSessionManager::OnDocumentDidSave() {
    // The header is patched before the record is stamped. A stamp covers the file, so changing
    // header bytes afterwards would break it.
    if (fPatchHeaderVersion) {
        int32_t major = 1, minor = 3;
        fDocument.GetVersion(major, minor);
        R::PatchHeaderVersion(fDocument, major, minor);
        // The next save compares with the version the file has now.
        if (!fDocument.GetHeaderVersion(fOpenMajor, fOpenMinor)) fDocument.GetVersion(fOpenMajor, fOpenMinor);
    }
    if (fActive && UsesFormat1()) {
        try {
            const GAArray sessions = GetSessionsArray();
            GAStream record;
            if (sessions.IsValid() && V::GetStream(sessions, sessions.GetCount() - 1, record))
                fActive->StampSavedRecord(record, fTracker->GetUnsignedPendingField());
        } catch (const GException&) {
            // The save stands; the record keeps no stamp, which the next
            // verification reports.
        }
    }
    // The signature is filled in after this, by a writer of its own.
    if (GAPDFFile* file = fDocument.GetPDFFile()) file->ReleaseWriteAccess();
    // The format-2 session is ended only after the save has succeeded. RebuildSessions then finds
    // it among the stored ones, since CollectAndBuildSessions passes over the session that is
    // still active.
    if (fRoot->ActiveSession()) fRoot->EndSession();
    // The signature will still change the file, so the list is rebuilt only when a signature
    // message arrives. Success and failure both lead to OnSignatureMessage.
    if (fTracker->IsPending()) {
        fAwaitingSignature = true;
        return;
    }
    fAwaitingSignature = false;
    // Tells ApplySignatureStatus to accept status -1 during this rebuild. It must be reset on an
    // exception too, or later rebuilds would go on accepting it.
    fRebuildingAfterSave = true;
    try {
        RebuildSessions();
    } catch (...) {
        fRebuildingAfterSave = false;
        throw;
    }
    fRebuildingAfterSave = false;
}

void GcwSessionManager::OnSignatureMessage() {
    // Signature messages outside a save of this manager find the flag unset and change nothing.
    if (!fAwaitingSignature) return;
    fAwaitingSignature = false;
    RebuildSessions();
}

// --- The session list ---

void GcwSessionManager::RebuildSessions() {
    // Everything derived from the file is thrown away and worked out again. The active session or
    // placeholder is appended last, which DropPlaceholder and ApplySignatureStatus count on.
    ClearSessions();
    fFirstUnrecorded = -1;
    fHistoryVerified = false;
    if (IsCertified()) {
        CollectAndBuildSessions();
        ApplySignatureStatus(fDocument);
    } else {
        const int64_t length = FileLength();
        // An uncertified document gets one entry for the stored file, and none when nothing is
        // stored yet.
        if (length > 0)
            fSessions.Append(new GcwSessionUnknown(this, GStringTable::GetString(kGcwOriginalDocument), length, 0));
    }
    CreateActiveSession(true);
}

void GcwSessionManager::CollectAndBuildSessions() {
    GTable<int64_t> revisions;
    // A history taken over by a new document is all it has: no stretch of
    // its own is recorded as edited outside the workflow.
    if (!GcwNeverSaved(fDocument)) fDocument.GetRevisionOffsets(revisions);
    const GAArray sessions = GetSessionsArray();
    const int32_t n = sessions.IsValid() ? sessions.GetCount() : 0;
    GTable<GcwHistorySessionCertify1*> format1;
    for (int32_t i = 0; i < n; ++i) {
        // The part finds its record by index. It is appended at once, so that the next round's
        // NewestFormat1 returns it as the predecessor.
        GcwHistorySessionCertify1* part =
            new GcwHistorySessionCertify1(this, new GcwCachedHistorySessionCertify1(this, i), NewestFormat1());
        fFormat1.Append(part);
        format1.Append(part);
    }
    GTable<GcwHistorySessionCertify2*> format2;
    for (VP2::Session* session : fRoot->Sessions()) {
        // The active session is not in the file yet and gets its entry from CreateActiveSession.
        if (session == fRoot->ActiveSession()) continue;
        format2.Append(new GcwHistorySessionCertify2(fDocument, session));
    }
    GTable<SessionTriple> triples;
    AlignSessions(revisions, format1, format2, triples);
    // Parts the alignment left over belong to no entry.
    for (int32_t i = 0; i < format1.Count(); ++i) {
        bool used = false;
        for (int32_t t = 0; t < triples.Count() && !used; ++t) used = triples[t].format1 == format1[i];
        if (!used) {
            fFormat1.RemoveAt(fFormat1.IndexOf(format1[i]));
            delete format1[i];
        }
    }
    for (int32_t i = 0; i < format2.Count(); ++i) {
        bool used = false;
        for (int32_t t = 0; t < triples.Count() && !used; ++t) used = triples[t].format2 == format2[i];
        if (!used) delete format2[i];
    }
    BuildSessionList(revisions, triples);
}

// Joins revisions and sessions from the newest back to the oldest. Each round takes the next
// revision, or the later remaining session once the revisions are used up, and adds the parts that
// fit. With revisions 1000 and 2000, a format-1 end of 2000 and a format-2 start of 1000 with
// equal start times, the first round gives 2000 with both parts and the second gives 1000 alone.
// The output is oldest first.
void GcwSessionManager::AlignSessions(const GTable<int64_t>& revisions,
                                      const GTable<GcwHistorySessionCertify1*>& format1,
                                      const GTable<GcwHistorySessionCertify2*>& format2, GTable<SessionTriple>& out) {
    out.RemoveAll();
    int32_t r = revisions.Count(), a = format1.Count(), b = format2.Count();
    // A format-1 session is found by where it ends, namely at the end of its own revision.
    auto matchesRevision = [&](GcwHistorySessionCertify1* f1, int32_t rev) {
        return GcwWithin(revisions[rev], GcwRecordedEnd(f1), kOffsetSlack);
    };
    // A format-2 session is found by where it starts, namely at the end of the revision before.
    // For the first revision the start must be exactly 0, without slack.
    auto matchesPrevious = [&](int32_t rev, GcwHistorySessionCertify2* f2) {
        const int64_t start = f2->GetSession() ? f2->GetSession()->GetStartByte() : -1;
        if (rev < 1) return start == 0;
        return GcwWithin(revisions[rev - 1], start, kOffsetSlack);
    };
    std::vector<SessionTriple> built;
    for (;;) {
        SessionTriple t;
        if (r > 0) {
            t.revision = --r;
        } else if (a == 0) {
            if (b == 0) break;
            t.format2 = format2[--b];
        } else if (b == 0) {
            t.format1 = format1[--a];
        } else if (GcwTakesFormat2(format1[a - 1], format2[b - 1], format1, a)) {
            t.format2 = format2[--b];
        } else {
            t.format1 = format1[--a];
        }
        if (!t.format1 && a > 0) {
            GcwHistorySessionCertify1* f1 = format1[a - 1];
            // With a revision, the recorded end must match it. Without one, the part can only join
            // a format-2 session already chosen for the triple.
            const bool fits = t.revision >= 0
                                  ? matchesRevision(f1, t.revision) && (!t.format2 || GcwSameSession(f1, t.format2))
                                  : t.format2 && GcwSameSession(f1, t.format2);
            if (fits) {
                t.format1 = f1;
                --a;
            }
        }
        if (!t.format2 && b > 0) {
            GcwHistorySessionCertify2* f2 = format2[b - 1];
            const bool same = !t.format1 || GcwSameSession(t.format1, f2);
            // The mirror case: with a revision the start must match, without one there must be a
            // format-1 part of the same session. A part that does not fit stays for an older
            // triple, so a revision can remain without any session.
            const bool fits = t.revision >= 0 ? same && matchesPrevious(t.revision, f2) : same && t.format1;
            if (fits) {
                t.format2 = f2;
                --b;
            }
        }
        built.push_back(t);
    }
    for (auto it = built.rbegin(); it != built.rend(); ++it) out.Append(*it);
}

void GcwSessionManager::BuildSessionList(const GTable<int64_t>& revisions, GTable<SessionTriple>& triples) {
    const int32_t count = triples.Count();
    // The value -1 means that the triple has no revision and so no known end.
    auto end = [&](int32_t i) -> int64_t {
        return i >= 0 && triples[i].revision >= 0 ? revisions[triples[i].revision] : -1;
    };
    int32_t firstHeld = -1;
    for (int32_t i = 0; i < count && firstHeld < 0; ++i)
        if (triples[i].format1 || triples[i].format2) firstHeld = i;
    // Triples up to a come before the first session and share a single entry for the original
    // document. With four triples and the first session at 2, a is 1 and the entry ends at end(1).
    // If triple 0 already holds a session, a is -1 and there is no such entry; with no sessions at
    // all, the entry covers everything.
    const int32_t a = firstHeld < 0 ? count - 1 : firstHeld - 1;
    if (a >= 0) fSessions.Append(new GcwSessionUnknown(this, GStringTable::GetString(kGcwOriginalDocument), end(a), 0));
    const int32_t from = std::max(a, 0);
    int32_t last1 = -1, last2 = -1;
    for (int32_t i = from; i < count; ++i) {
        if (triples[i].format1) last1 = i;
        if (triples[i].format2) last2 = i;
    }
    int32_t format2Index = -1;
    // Finds, for each format, the first revision after its last session that lacks it. The results
    // are list positions, not triple numbers: with a = 1, triple 1 is entry 0 and triple 3 is
    // entry 2. Backfilling starts at fFirstUnrecorded.
    for (int32_t i = from; i < count; ++i) {
        if (fFirstUnrecorded < 0 && i > last1 && triples[i].revision >= 0 && !triples[i].format1)
            fFirstUnrecorded = i - from;
        if (format2Index < 0 && i > last2 && triples[i].revision >= 0 && !triples[i].format2) format2Index = i - from;
    }
    for (int32_t i = a + 1; i < count; ++i) {
        SessionTriple& t = triples[i];
        // Before the append, the count equals the position this triple will get, so the test asks
        // whether it lies at or after the first revision without format 2. The model must also
        // hold a session other than the active one.
        if (!t.format2 && t.revision >= 0 && format2Index >= 0 && fSessions.Count() >= format2Index &&
            fRoot->Sessions().size() > (fRoot->ActiveSession() ? 1u : 0u)) {
            // Format-2 recording had begun: the stretch gets a version-2
            // session of its own.
            t.format2 = new GcwHistorySessionCertify2(fDocument, *fRoot, end(i - 1) < 0 ? 0 : end(i - 1), t.format1);
        }
        if (t.format1 || t.format2) {
            fSessions.Append(new GcwHistorySession(t.format1, true, t.format2, true, end(i)));
        } else {
            fSessions.Append(new GcwSessionUnknown(this, GStringTable::GetString(kGcwNonCertified), end(i), 2));
        }
    }
}

// Both callers run this before CreateActiveSession, so the last entry is still a stored session.
// The document can differ from the manager's own: TakeOverHistory passes the one the history came
// from.
void GcwSessionManager::ApplySignatureStatus(const GADoc& signedDocument) {
    GcwSessionCertify2* newest2 = nullptr;
    for (int32_t i = fSessions.Count() - 1; i >= 0 && !newest2; --i)
        if (auto* h = dynamic_cast<GcwHistorySession*>(fSessions[i])) newest2 = h->GetFormat2Part();
    // Without a format-2 session or a pending certificate, the signature has no bearing on the
    // history.
    if (!newest2 && !fRoot->GetPendingCertificate()) return;
    int32_t status = 0;
    const GcwWorkflowSignature::Field field = GcwWorkflowSignature::GetSignatureStatus(signedDocument, status);
    if (!field.Get()) {
        InvalidateUnlessLastIntact();
        return;
    }
    switch (status) {
        case 1: {
            GcwSession* newest = fSessions.Count() > 0 ? fSessions[fSessions.Count() - 1] : nullptr;
            auto* h = dynamic_cast<GcwHistorySession*>(newest);
            // The signature vouches for the newest session as a whole, so its format-1 part is
            // taken as verified when both parts exist.
            if (h && h->GetHistoryFormat1Part() && h->GetFormat2Part()) h->GetHistoryFormat1Part()->SetVerified(true);
            break;
        }
        case 2:
            // A newest format-2 part whose verification is 1 is kept as it stands.
            if (newest2 && newest2->GetVerification() != 1) InvalidateUnlessLastIntact();
            break;
        case -1:
            if (!fRebuildingAfterSave) InvalidateHistory();
            break;
        default:
            InvalidateHistory();
            break;
    }
}

void GcwSessionManager::InvalidateUnlessLastIntact() {
    auto* last = fSessions.Count() > 0 ? dynamic_cast<GcwHistorySession*>(fSessions[fSessions.Count() - 1]) : nullptr;
    if (last && last->GetHistoryFormat1Part()) {
        const int32_t state = last->GetHistoryFormat1Part()->GetDocState();
        // An entry whose format-1 part is in one of the states 1 to 3 vouches for the history by
        // itself, so the format-2 parts are not marked.
        if (state >= 1 && state <= 3) return;
    }
    InvalidateHistory();
}

void GcwSessionManager::InvalidateHistory() {
    // Only the format-2 parts are marked; format-1 parts keep their own result. The flag outlives
    // the list, so the next active session can note unknown edits.
    for (int32_t i = 0; i < fSessions.Count(); ++i) {
        auto* h = dynamic_cast<GcwHistorySession*>(fSessions[i]);
        if (h && h->GetFormat2Part())
            if (auto* part = dynamic_cast<GcwHistorySessionCertify2*>(h->GetFormat2Part())) part->MarkCorrupt();
    }
    fHistoryInvalidated = true;
}

void GcwSessionManager::CreateActiveSession(bool certifiedOnly) {
    if (certifiedOnly && !IsCertified()) {
        // The placeholder has the end -1, so code that writes records for stretches passes over
        // it.
        fSessions.Append(new GcwSessionUnknown(this, GStringTable::GetString(kGcwActivePlaceholder), -1, 0));
    } else {
        VP2::Session* v2 = fRoot->StartSession(true);
        // The new session begins where the stored file ends, which is the offset AlignSessions
        // will later look for in the revision before it.
        v2->SetStartByte(FileLength());
        GcwSessionCertify2* newest2 = nullptr;
        for (int32_t i = fSessions.Count() - 1; i >= 0 && !newest2; --i)
            if (auto* h = dynamic_cast<GcwHistorySession*>(fSessions[i])) newest2 = h->GetFormat2Part();
        // When the history before this session cannot be relied on, the session declares a change
        // to everything and says so in its descriptions.
        if ((newest2 && newest2->GetVerification() == 2) || fHistoryInvalidated) {
            fRoot->RegisterChange(VP2::Zones{"/All"});
            v2->ChangeDescriptions().push_back(
                VP2::LangAlt(GStringTable::GetString(kGcwUnknownEdits).ToStdString(GUTF8Encoding::Instance())));
        }
        fActive = new GcwActiveSession(this, NewestFormat1());
        fSessions.Append(fActive);
        if (fFirstUnrecorded > 0) {
            // Setting the state may mark the document as modified. The old flag is put back, so
            // merely opening a document does not make it look edited.
            const bool modified = fDocument.IsModified();
            fActive->GetActive1()->SetDocState(1);
            fDocument.SetModified(modified);
        }
        // The logger starts last, so the set-up above is not logged as editing.
        fActive->GetEditLogger().Start();
    }
    if (fActive) fActive->ResetCertificates();
    Notify(0);
}

// --- Format-1 records the manager writes ---

GcwHistorySessionCertify1* GcwSessionManager::AppendRecordAfterwards(GcwSession& session, const GString& comment,
                                                                     int64_t span) {
    const GAStream record =
        GcwActiveSessionCertify1::WriteRecordAfterwards(this, session, comment, span, GetPrivateDataFilter());
    // Null tells the caller that no record was made; the array is then not touched or created.
    if (!record.IsValid()) return nullptr;
    GAArray sessions = GetOrCreateSessionsArray();
    sessions.Append(record);
    // The part reads its record by index, so the record must already be in the array. The caller
    // must put the part into a list entry, which then owns it.
    auto* part = new GcwHistorySessionCertify1(this, new GcwCachedHistorySessionCertify1(this, sessions.GetCount() - 1),
                                               NewestFormat1());
    // The record has just been written from the present state, so there is nothing to check.
    part->SetVerified(true);
    fFormat1.Append(part);
    return part;
}

// Gives each stretch between the first unrecorded entry and the active session its format-1
// record, oldest first. Entries without a known end are passed over.
void GcwSessionManager::BackfillFormat1Sessions() {
    if (fFirstUnrecorded < 0) return;
    const int32_t activeIndex = fActive ? fSessions.IndexOf(fActive) : fSessions.Count();
    for (int32_t i = fFirstUnrecorded; i < activeIndex; ++i) {
        GcwSession* entry = fSessions[i];
        const int64_t span = GcwEntryEnd(entry);
        if (span < 0) continue;
        GString comment;
        entry->GetComment(comment);
        GcwHistorySessionCertify1* part = AppendRecordAfterwards(*entry, comment, span);
        if (!part) continue;
        if (auto* h = dynamic_cast<GcwHistorySession*>(entry)) {
            // An entry with a format-2 part keeps its place and gains the new part. An unknown
            // stretch is replaced by a history entry at the same position, so the indexes of later
            // entries still hold.
            h->SetFormat1(part);
        } else {
            fSessions[i] = new GcwHistorySession(part, true, nullptr, false, span);
            delete entry;
        }
    }
    // All stretches are dealt with, so the next save does not record them twice.
    fFirstUnrecorded = -1;
}

void GcwSessionManager::AddFormat1Records(GcwSessionManager& other) {
    if (other.fFirstUnrecorded <= 0) return;
    // Reads the other manager's entries but writes the records to this document. The last entry,
    // its active session or placeholder, is left out. No parts are made here, as
    // CollectAndBuildSessions makes them from the array afterwards.
    for (int32_t i = other.fFirstUnrecorded; i < other.fSessions.Count() - 1; ++i) {
        GcwSession* entry = other.fSessions[i];
        const int64_t span = GcwEntryEnd(entry);
        if (span < 0) continue;
        GString comment;
        entry->GetComment(comment);
        const GAStream record =
            GcwActiveSessionCertify1::WriteRecordAfterwards(this, *entry, comment, span, GetPrivateDataFilter());
        if (record.IsValid()) GetOrCreateSessionsArray().Append(record);
    }
}

void GcwSessionManager::CopyHistoryValidity(GcwSessionManager& other, bool dropLast) {
    // The copied records describe the other document's file, so its results are carried over
    // instead of checking here. With three parts there and the last dropped, parts 0 and 1 take
    // over their result, and any further ones, just added, count as verified. Setting
    // fHistoryVerified keeps VerifyHistoryOnce from checking again.
    const int32_t m = other.fFormat1.Count() - (dropLast ? 1 : 0);
    for (int32_t i = 0; i < fFormat1.Count(); ++i)
        fFormat1[i]->SetVerified(i < m ? other.fFormat1[i]->GetDocState() == fFormat1[i]->GetRecordedState() : true);
    fHistoryVerified = true;
}

void GcwSessionManager::RemoveHistory() {
    GADict catalog;
    fDocument.GetCatalog(catalog);
    GADict privateDict;
    if (V::GetDict(catalog, K::kPrivateDict, privateDict)) {
        // The history goes first: with it gone and the model emptied, IsCertified no longer finds
        // them when WriteFormat2 asks.
        privateDict.Remove(GName(K::kHistory));
        if (privateDict.GetCount() == 0) catalog.Remove(GName(K::kPrivateDict));
    }
    // The list's entries refer to the model's sessions: they go first.
    ClearSessions();
    const std::vector<VP2::Session*> sessions = fRoot->Sessions();
    if (!sessions.empty()) fRoot->RemoveSession(sessions.size() - 1, true);
    // The emptied model must reach the metadata before the private data is dropped, and before
    // RebuildSessions looks at the document again.
    WriteFormat2();
    catalog.Remove(GName(GcwPrivateDataReaderWriter::kVP2));
    // Reset before the rebuild, or a session started later would still declare unknown edits for a
    // history that is gone.
    fHistoryInvalidated = false;
    RebuildSessions();
    GODocument document(fDocument, false);
    GcwWorkflowSignature::RemoveWorkflowSignature(document);
}

void GcwSessionManager::TakeOverHistory(GcwSessionManager& other, bool dropLast) {
    // The manager's own history is removed first, so records and sessions of the two documents do
    // not mix.
    if (IsCertified()) RemoveHistory();
    if (other.IsCertified()) {
        bool lastHas1 = false, lastHas2 = false;
        if (dropLast) {
            // The other's active session is not counted, so the entry looked at is its last stored
            // session. Its parts tell which of the two copies below must lose their last item.
            const int32_t n = other.fSessions.Count() - (other.fActive ? 1 : 0);
            if (auto* last = n > 0 ? dynamic_cast<GcwHistorySession*>(other.fSessions[n - 1]) : nullptr) {
                lastHas1 = last->GetHistoryFormat1Part() != nullptr;
                lastHas2 = last->GetFormat2Part() != nullptr;
            }
        }
        const GADict theirs = other.GetHistoryDict();
        if (theirs.IsValid()) {
            // A deep copy is needed, because the objects belong to the other document.
            GAObject copy = theirs;
            GADeepCloneStrategy strategy;
            copy.Clone(strategy, fDocument);
            GcwHistoryFormat1::GetOrCreatePrivateDict(fDocument).Put(GName(K::kHistory), copy);
            if (UsesFormat1()) AddFormat1Records(other);
            const GAArray records = GetSessionsArray();
            if (lastHas1 && records.IsValid() && records.GetCount() > 0) records.RemoveAt(records.GetCount() - 1);
        }
        // The format-2 model is copied by writing it to an empty packet and reading that into this
        // root. The packet is freed on success and after a VP2 exception alike.
        void* scratch = GOXMPToolkit::NewEmpty();
        if (scratch) {
            try {
                VP2::HistoryXMP::WriteInto(*other.fRoot, scratch);
                VP2::HistoryXMP::Read(scratch, *fRoot);
            } catch (const VP2::Exception&) {
            }
            GOXMPToolkit::Free(scratch);
        }
        // The packet also carried the other's active session, which is not part of the history. It
        // is the last one and must go before the stored session that dropLast asks for.
        if (other.fRoot->ActiveSession() && !fRoot->Sessions().empty())
            fRoot->RemoveSession(fRoot->Sessions().size() - 1, false);
        if (lastHas2 && !fRoot->Sessions().empty()) fRoot->RemoveSession(fRoot->Sessions().size() - 1, false);
        ClearSessions();
        fFirstUnrecorded = -1;
        // Must come after both copies are complete, and before the results are carried over part
        // by part.
        CollectAndBuildSessions();
        CopyHistoryValidity(other, dropLast);
        // The signature is in the other document's file, so that one is asked.
        ApplySignatureStatus(other.fDocument);
        CreateActiveSession(false);
        // Needs the active session made just above, whose private dictionary takes the references.
        if (UsesFormat1()) WriteSessionReferences(other.fDocument.PathName(), fDocument.PathName());
    }
    // Done even for an uncertified source. From now on OnDocumentWillSave turns incremental saves
    // of this document into full ones.
    fOrigin = other.fOrigin;
}

void GcwSessionManager::RecordSavedSession(const GString& comment) {
    if (!fActive) return;
    const int64_t length = FileLength();
    const int32_t activeIndex = fSessions.IndexOf(fActive);
    // With a private dictionary, the references to earlier sessions are already written, so the
    // new stretch needs its record and a reference at once. Otherwise an entry without a record is
    // enough for now.
    if (fActive->HasPrivateDict()) {
        GcwSessionUnknown stretch(this, comment, length, 2);
        GcwHistorySessionCertify1* part = AppendRecordAfterwards(stretch, comment, length);
        if (part) {
            // Inserted at the active session's index, so the active session moves up by one and
            // stays last.
            fSessions.InsertAt(activeIndex, new GcwHistorySession(part, true, nullptr, false, length));
            // The reference belongs to the document that holds the private dictionary, so its
            // objects are made there and not in fDocument.
            const GADict privateDict = fActive->GetPrivateDict();
            const GADoc target = privateDict.GetDoc();
            GAArray references;
            if (!V::GetArray(privateDict, K::kSessions, references)) {
                references = GAArray(target, kGAIndirect);
                privateDict.Put(GName(K::kSessions), references);
            }
            const GADict entry(target, kGADirect);
            entry.Put(GName(K::kValid), GABool(target, true, kGADirect));
            entry.Put(GName(K::kPrivate), GABool(target, false, kGADirect));
            GBuffer stamp, digest;
            part->GetStamp(stamp);
            GAString old(target, stamp, kGADirect);
            old.SetHex(true);
            entry.Put(GName(K::kOldStamp), old);
            GcwSessionCertify2::DigestStream(part->GetSessionStream(), digest);
            GAString sessionStamp(target, digest, kGADirect);
            sessionStamp.SetHex(true);
            entry.Put(GName(K::kSessionStamp), sessionStamp);
            references.Append(entry);
        }
    } else {
        auto* entry = new GcwSessionUnknown(this, GStringTable::GetString(kGcwNonCertified), length, 2);
        entry->SetComment(comment);
        fSessions.InsertAt(activeIndex, entry);
        // The index the active session had: the new entry, which the next
        // save's backfill gives its record.
        if (fFirstUnrecorded == -1) fFirstUnrecorded = activeIndex;
    }
    // Marks the document as changed, since the added session is not saved yet.
    fDocument.SetModified(true);
}

// Writes one reference per format-1 session into the active session's private dictionary, so a
// later check can judge records whose stamps no longer fit the new file. It needs an active
// session. The file argument is the one the sessions lie in, and base is where the document is
// going.
void GcwSessionManager::WriteSessionReferences(const GPathName& file, const GPathName& base) {
    const GADict privateDict = fActive->GetPrivateDict();
    // The private dictionary lives in the session's own record document.
    const GADoc target = privateDict.GetDoc();
    const GAArray references(target, kGAIndirect);
    privateDict.Put(GName(K::kSessions), references);
    // k is the newest session that itself carries references. Sessions before it lie in older
    // files, whose keys it already lists. With five sessions and k = 2, entries 0 and 1 take their
    // key from session 2, while 2, 3 and 4 get the key of the present file. With k at -1, all get
    // the present one.
    int32_t k = -1;
    for (int32_t i = fFormat1.Count() - 1; i >= 0 && k < 0; --i)
        if (fFormat1[i]->HasPrivateDict()) k = i;
    GADict history = GetOrCreateHistoryDict();
    // Keys already in the mapping are collected first, so a new entry cannot replace an old one.
    std::set<std::string> used;
    GADict mapping;
    if (V::GetDict(history, kGcwFileMapping, mapping)) {
        GADictIterator keys(mapping);
        GName name("");
        GAObject value;
        while (keys.Next(name, value))
            used.insert(std::string(reinterpret_cast<const char*>(name.GetText().Data()),
                                    static_cast<size_t>(name.GetText().Length())));
    }
    std::string fileKey;
    // The mapping entry is made on first need and its key reused, so the file is entered once
    // however many sessions refer to it.
    auto mappingKey = [&]() {
        if (fileKey.empty())
            fileKey = R::AddFileMapping(history, file, base, used, fFileMappingMode, GetPrivateDataFilter());
        return fileKey;
    };
    for (int32_t i = 0; i < fFormat1.Count(); ++i) {
        GcwHistorySessionCertify1* session = fFormat1[i];
        const GADict entry(target, kGADirect);
        const int32_t state = session->GetDocState();
        // Sessions in state 0 or 5 are only marked as not valid and get no stamps or file key. The
        // entry is still appended, because references are found by session index.
        if (state == 0 || state == 5) {
            entry.Put(GName(K::kValid), GABool(target, false, kGADirect));
        } else {
            entry.Put(GName(K::kValid), GABool(target, true, kGADirect));
            entry.Put(GName(K::kPrivate), GABool(target, session->HasPrivateDict(), kGADirect));
            GBuffer stamp, digest;
            session->GetStamp(stamp);
            GAString old(target, stamp, kGADirect);
            old.SetHex(true);
            entry.Put(GName(K::kOldStamp), old);
            // This digest of the session's stream is what VerifyHistory recomputes and compares
            // for sessions older than the one holding the references.
            GcwSessionCertify2::DigestStream(session->GetSessionStream(), digest);
            GAString sessionStamp(target, digest, kGADirect);
            sessionStamp.SetHex(true);
            entry.Put(GName(K::kSessionStamp), sessionStamp);
            GString id;
            if (i < k) {
                if (fFormat1[k]->GetEntryFileID(i, id))
                    entry.Put(GName(K::kFileID),
                              GAName(target, GBuffer(id.ToStdString(GUTF8Encoding::Instance()).c_str()), kGADirect));
            } else {
                entry.Put(GName(K::kFileID), GAName(target, GBuffer(mappingKey().c_str()), kGADirect));
            }
        }
        references.Append(entry);
    }
    // The history's own values are kept under separate names in the private dictionary. They are
    // cloned because that dictionary belongs to another document, and missing ones are skipped.
    const std::pair<const char*, const char*> copies[] = {
        {K::kOrigDocs, K::kOrigDocs}, {K::kStamp, K::kOrigDocStamp}, {K::kStampChanges, K::kOrigDocStampChanges}};
    for (const auto& c : copies) {
        GAObject value = V::Get(history, c.first);
        if (!value.IsValid() || value.GetType() == kGANull) continue;
        GADeepCloneStrategy strategy;
        value.Clone(strategy, target);
        privateDict.Put(GName(c.second), value);
    }
    privateDict.Put(GName(K::kOrigFileID), GAName(target, GBuffer(mappingKey().c_str()), kGADirect));
}

void GcwSessionManager::VerifyHistory() {
    const int32_t n = fFormat1.Count();
    if (n == 0) return;
    GcwHistoryCheckSumVerifier verifier(fDocument, fActive ? &fActive->GetActive1()->GetRemovedSignatures() : nullptr);
    // Sessions from k on are checked against the file itself, those before k only through the
    // references session k carries.
    int32_t k = -1;
    for (int32_t i = n - 1; i >= 0 && k < 0; --i)
        if (fFormat1[i]->HasPrivateDict()) k = i;
    bool stampGood = false;
    GBuffer documentStamp;
    bool haveStamp = false;
    // No session carries references, so the document stamp can be checked too. Setting k to 0 then
    // sends every session through the direct check.
    if (k == -1) {
        const GADict history = GetHistoryDict();
        haveStamp = history.IsValid() && R::ReadDocumentStamp(history, documentStamp);
        if (haveStamp) stampGood = verifier.VerifyDocumentStamp(documentStamp);
        k = 0;
    } else {
        // With references, the leading unknown stretches are taken off the list, and the document
        // stamp is not checked.
        while (fSessions.Count() > 0 && fSessions[0]->IsKindOf(GcwSession::UnknownSessionKind())) {
            delete fSessions[0];
            fSessions.RemoveAt(0);
        }
    }
    for (int32_t i = k; i < n; ++i)
        if (fFormat1[i]->GetRecordedState() != 5) fFormat1[i]->SetVerified(verifier.VerifySession(*fFormat1[i], i));
    // The earlier sessions depend on session k alone, so if it is in state 5, none of them can be
    // confirmed.
    if (fFormat1[k]->GetDocState() == 5) {
        for (int32_t i = 0; i < k; ++i) fFormat1[i]->SetVerified(false);
    } else {
        for (int32_t i = 0; i < k; ++i) {
            GBuffer recorded, digest;
            fFormat1[k]->GetEntrySessionStamp(i, recorded);
            GcwSessionCertify2::DigestStream(fFormat1[i]->GetSessionStream(), digest);
            // A reference counts only if it was written as valid and its digest equals that of the
            // stream now. An empty recorded digest fails, so a missing one cannot match by chance.
            fFormat1[i]->SetVerified(fFormat1[k]->IsEntryValid(i) && recorded.Length() > 0 && recorded == digest);
        }
    }
    // The leading unknown entries stand for the file before the first session, which only the
    // document stamp covers. Without a good stamp they are marked corrupt, apart from the
    // exception below.
    if (fSessions.Count() > 0 && fSessions[0]->IsKindOf(GcwSession::UnknownSessionKind()) && !stampGood) {
        static const uint8_t kEmptyDigest[12] = {0x31, 0xd6, 0xcf, 0xe0, 0xd1, 0x6a,
                                                 0xe9, 0x31, 0xb7, 0x3c, 0x59, 0xd7};
        bool emptyFile = haveStamp && documentStamp.Length() >= 12 &&
                         std::equal(kEmptyDigest, kEmptyDigest + 12, documentStamp.Data());
        // The exception needs a stamp that starts with these 12 bytes and a history session as
        // second entry, in a state other than 3.
        if (emptyFile) {
            auto* second = fSessions.Count() > 1 ? dynamic_cast<GcwHistorySession*>(fSessions[1]) : nullptr;
            emptyFile = second && second->GetState() != 3;
        }
        if (!emptyFile)
            for (int32_t i = 0; i < fSessions.Count() && fSessions[i]->IsKindOf(GcwSession::UnknownSessionKind()); ++i)
                if (auto* u = dynamic_cast<GcwSessionUnknown*>(fSessions[i])) u->SetCorrupt();
    }
    fHistoryVerified = true;
}
