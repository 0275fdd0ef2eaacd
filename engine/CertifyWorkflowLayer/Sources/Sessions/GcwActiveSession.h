#pragma once
// The session being recorded while a certified document is open: the last
// entry of its session list. It owns both history parts, the document's
// edit logger and the session's certificate list, in which the preflight
// statement of the format-1 record and its version-2 twin (a certificate
// of the legacy type whose property "Legacy" is "true") stand as one
// certificate. The session manager creates, drives and ends it.
#include <cstdint>
#include <memory>

#include "GADict.h"
#include "GAObject.h"
#include "GAStream.h"
#include "GTable.h"
#include "GcwEditLogger.h"
#include "GcwSession.h"

class GcwActiveSessionCertify1;
class GcwActiveSessionCertify2;
class GcwCertificate;
class GcwCertificateComposite;
class GcwCertificateInSession;
class GcwCertificateType;
class GcwCertifiedDocumentContext;

class GcwActiveSession : public GcwSessionComposite {
public:
    // The root's active version-2 session must have been started.
    GcwActiveSession(GcwCertifiedDocumentContext* manager, GcwSessionCertify1* previous);
    ~GcwActiveSession() override;

    int32_t GetState() override { return 1; }
    bool HasPrivateDict() override;
    bool GetPrivateFileID(int32_t index, GString& out) override;
    bool IsKindOf(const GName& kind) override { return kind == ActiveSessionKind(); }

    GADoc GetDocument() const;
    // Both parts; the document is marked changed.
    void SetStartTime(const GDate& date);
    void SetEndTime(const GDate& date);
    void SetComment(const GString& comment);

    GcwActiveSessionCertify1* GetActive1() const { return fFormat1.get(); }
    GcwActiveSessionCertify2* GetActive2() const { return fFormat2.get(); }
    GcwEditLogger& GetEditLogger() { return fLogger; }

    GAStream WriteRecord(const GAObject& filter);
    void StampSavedRecord(GAStream& record, const GADict& signatureField);
    void TakeBackRemovedSignatures(const GAObject& record);
    // "Quillon" of the format-1 record, made when missing.
    GADict GetPrivateDict();

    int32_t GetCertificateCount() const;
    // Forgets the list; the next list operation loads it again.
    void ResetCertificates();
    void GetCertificates(GTable<GcwCertificate*>& out);
    // Appended to the version-2 session (which owns its certificate) and to
    // the list.
    void AddCertificate(std::unique_ptr<GcwCertificateInSession> certificate);
    void RemoveCertificate(int32_t index);
    // The new index: (index + delta) modulo the count.
    int32_t MoveCertificate(int32_t index, int32_t delta);
    // The entry the version-2 history publishes; null when none.
    GcwCertificate* FindPublishedCertificate();
    // The first entry of the same kind of statement; -1 when none.
    int32_t IndexOfType(const GcwCertificateType& type);
    // Saving without format 1: the paired statement becomes a plain
    // certificate at its place. False without one.
    bool DetachLegacyCertificate();
    // Saving with format 1: the first certificate of the legacy type becomes
    // the paired statement. False when it already is.
    bool AttachLegacyCertificate();
    // The categories go to the version-2 history; whether a certificate was
    // invalidated. A change the paired statement covers resets DocState.
    bool RecordChange(uint32_t mask);

    GcwCertificateComposite* GetLegacyCertificate() const { return fLegacy.get(); }
    GcwCertificateComposite* GetRetiredCertificate() const { return fRetired.get(); }

    // The version-2 twin of the legacy statement: same kind of statement as
    // the legacy type and "Legacy" = "true".
    static bool IsLegacyTwin(GcwCertificate& certificate);

private:
    void LoadCertificates();
    std::unique_ptr<GcwCertificateInSession> MakeTwin();
    // A plain certificate of the legacy type filled from the paired one,
    // without "Legacy".
    std::unique_ptr<GcwCertificateInSession> MakePlainCopy();
    int32_t IndexOf(const GcwCertificate* certificate) const;

    GcwCertifiedDocumentContext* fManager;  // not owned
    std::unique_ptr<GcwActiveSessionCertify1> fFormat1;
    std::unique_ptr<GcwActiveSessionCertify2> fFormat2;
    GcwEditLogger fLogger;
    bool fLoaded = false;
    std::unique_ptr<GcwCertificateComposite> fLegacy;
    std::unique_ptr<GcwCertificateComposite> fRetired;
    std::unique_ptr<GcwCertificateInSession> fReplacement;
    GTable<GcwCertificate*> fCertificates;
};
