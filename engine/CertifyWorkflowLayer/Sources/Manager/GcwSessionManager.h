#pragma once
// The certify workflow's hub for one open document: it keeps the document's
// session list (the stored history read from the file, aligned with the
// file's revisions, and the session being recorded last), and drives the
// save of a certified document: the signing prepared when the object model
// announces the save, both history formats written when the file layer is
// about to write, the header version digits patched and the saved session
// stamped once it has written, and the list rebuilt from the written file
// once the signature's outcome is known.
#include <cstdint>
#include <memory>
#include <set>
#include <string>

#include "GADict.h"
#include "GADoc.h"
#include "GADocDidSaveMessage.h"
#include "GADocDigSignatureMessage.h"
#include "GADocWillSaveMessage.h"
#include "GAStream.h"
#include "GNonCopyable.h"
#include "GObserver.h"
#include "GODocument.h"
#include "GReceiver.h"
#include "GSubject.h"
#include "GTable.h"
#include "GcwCertifiedDocumentContext.h"

class GcwActiveSession;
class GcwHistorySession;
class GcwHistorySessionCertify1;
class GcwHistorySessionCertify2;
class GcwPrivateDataReaderWriter;
class GcwSignatureTracker;
class GOXMPMetadata;
class GPathName;

class GcwSessionManager : public GNonCopyable,
                          public GSubject,
                          public GObserver,
                          public GcwCertifiedDocumentContext,
                          public GReceiver<GADocWillSaveMessage>,
                          public GReceiver<GADocDidSaveMessage>,
                          public GReceiver<GADocDigSignatureMessage>,
                          public GReceiver<GODocument::SaveMessage> {
public:
    // Construction flags: which history formats a save writes (none asked
    // means both).
    static constexpr int32_t kWriteFormat1 = 1;
    static constexpr int32_t kWriteFormat2 = 2;
    // The relay of the file layer's will-save after the manager's changes.
    static constexpr int32_t kRelayWillSave = 1900;

    GcwSessionManager(const GADoc& document, int32_t flags);
    ~GcwSessionManager() override;

    bool IsCertified();
    bool UsesFormat1();
    bool WritesFormat1() const { return fWriteFormat1; }
    bool WritesFormat2() const { return fWriteFormat2; }
    GcwActiveSession* GetActiveSession() const { return fActive; }
    const GTable<GcwSession*>& GetSessions() const { return fSessions; }
    int32_t GetFormat1SessionCount() const { return fFormat1.Count(); }
    GcwHistorySessionCertify1* GetFormat1Session(int32_t index) const;
    int32_t GetFirstUnrecordedSession() const { return fFirstUnrecorded; }
    bool IsHistoryInvalidated() const { return fHistoryInvalidated; }
    bool IsAwaitingSignature() const { return fAwaitingSignature; }

    // The user starts the workflow on the document.
    void StartCertification();
    // A session saved outside the save road, just before the active one.
    void RecordSavedSession(const GString& comment);
    // 0 paths only and older embedded copies dropped, 1 embed the earlier
    // file, other values paths only.
    void SetFileMappingMode(int32_t mode) { fFileMappingMode = mode; }
    void ForceVersionPatch(bool force) { fForceVersionPatch = force; }
    bool IsVersionPatchForced() const { return fForceVersionPatch; }
    void NotifySessionsChanged();
    // Taking over the history of `other`: format-1 records, in this
    // document, for its sessions saved without one; and its verdicts on the
    // stored sessions (all but its last when `dropLast`).
    void AddFormat1Records(GcwSessionManager& other);
    void CopyHistoryValidity(GcwSessionManager& other, bool dropLast);
    // Both history formats and the workflow signature removed; the document
    // is then uncertified.
    void RemoveHistory();
    // This document carries the history of `other` (without its last
    // finished session when `dropLast`); the next save is a full one.
    void TakeOverHistory(GcwSessionManager& other, bool dropLast);

    // The filter of format-1 records, embedded files and format-2 private
    // data.
    const GAObject& GetPrivateDataFilter() const;
    void SetPrivateDataFilter(const GAObject& filter);

    // The history dictionary ("ZQRN:Palvenne" / "VarnetWF"); empty when
    // there is none.
    GADict GetHistoryDict();
    GADict GetOrCreateHistoryDict();
    GAArray GetSessionsArray();
    GAArray GetOrCreateSessionsArray();

    // GcwCertifiedDocumentContext
    GADoc GetCertifiedDocument() const override { return fDocument; }
    GAObject GetSessionRecord(int32_t index) override;
    void VerifyHistoryOnce() override;
    int32_t GetSessionCount() const override { return fSessions.Count(); }
    GcwSession* GetSessionAt(int32_t index) const override;
    VP2::Root* GetVP2Root() const override { return fRoot.get(); }

    void Receive(int32_t id, const GADocWillSaveMessage& message) override;
    void Receive(int32_t id, const GADocDidSaveMessage& message) override;
    void Receive(int32_t id, const GADocDigSignatureMessage& message) override;
    void Receive(int32_t id, const GODocument::SaveMessage& message) override;
    // The document's XMP metadata replaced (hint 10): a proof-of-preflight
    // ticket newly in it is taken up.
    using GObserver::Update;
    void Update(GSubject* subject, int32_t hint) override;
    static constexpr int32_t kMetadataChanged = 10;

    // Rebuilds the list from the document's file.
    void RebuildSessions();

    // One revision, format-1 and format-2 session of the alignment; -1 and
    // null where there is none.
    struct SessionTriple {
        int32_t revision = -1;
        GcwHistorySessionCertify1* format1 = nullptr;
        GcwHistorySessionCertify2* format2 = nullptr;
    };
    // The alignment of the file's revision ends with the two histories,
    // oldest first; revisions and sessions are taken in order, none twice.
    static void AlignSessions(const GTable<int64_t>& revisions, const GTable<GcwHistorySessionCertify1*>& format1,
                              const GTable<GcwHistorySessionCertify2*>& format2, GTable<SessionTriple>& out);
    // Ends that lie within 6 bytes of each other match.
    static constexpr int64_t kOffsetSlack = 6;

private:
    void OnGODocumentWillSave(const GODocument::SaveMessage& message);
    void OnDocumentWillSave(const GADocWillSaveMessage& message);
    void OnDocumentDidSave();
    void OnSignatureMessage();

    void OnMetadataChanged(GOXMPMetadata& metadata);
    // The list's last entry (the uncertified placeholder) removed.
    void DropPlaceholder();
    void InitPrivateDataFilter();
    void LoadFormat2();
    void WriteFormat2();
    void ClearSessions();
    void BuildSessionList(const GTable<int64_t>& revisions, GTable<SessionTriple>& triples);
    void CollectAndBuildSessions();
    // The verdict of `signedDocument`'s workflow signature applied to the
    // list.
    void ApplySignatureStatus(const GADoc& signedDocument);
    void InvalidateUnlessLastIntact();
    void InvalidateHistory();
    void CreateActiveSession(bool certifiedOnly);
    void BackfillFormat1Sessions();
    // A format-1 record for `session` (at list index `listIndex`) ending
    // at `span`, appended to "Sessions", and its stored part.
    GcwHistorySessionCertify1* AppendRecordAfterwards(GcwSession& session, const GString& comment, int64_t span);
    void WriteSessionReferences(const GPathName& file, const GPathName& base);
    void VerifyHistory();
    void RecordVersionChange();
    // Whether the header of the file this save writes will carry the
    // version: a full save writes it anew; an incremental one keeps the
    // header, whose digits are only overwritten at their own width.
    bool HeaderWillCarry(int32_t major, int32_t minor) const;
    int64_t FileLength() const;
    GcwSessionCertify1* NewestFormat1() const;

    GADoc fDocument;
    GADoc fOrigin;
    std::unique_ptr<VP2::Root> fRoot;
    GcwPrivateDataReaderWriter* fStore = nullptr;  // owned by the root
    GTable<GcwSession*> fSessions;                 // owned
    GTable<GcwHistorySessionCertify1*> fFormat1;   // owned by the list's entries
    GcwActiveSession* fActive = nullptr;           // the list's last entry
    bool fWriteFormat1 = true;
    bool fWriteFormat2 = true;
    int32_t fFirstUnrecorded = -1;
    int32_t fFileMappingMode = 0;
    int32_t fOpenMajor = 1;
    int32_t fOpenMinor = 3;
    bool fPatchHeaderVersion = false;
    bool fForceVersionPatch = false;
    std::unique_ptr<GcwSignatureTracker> fTracker;
    bool fAwaitingSignature = false;
    bool fRebuildingAfterSave = false;
    bool fHistoryInvalidated = false;
    bool fHistoryVerified = false;
    bool fSaveIncremental = false;
    std::string fSaveTarget;
};
