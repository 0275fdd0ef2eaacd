#pragma once
// The preflight data that a certified document keeps, read and written
// through the certify workflow's interface: its certified profile, its
// preflight record (the certificate of the active session that the
// version-2 history publishes, else its legacy preflight certificate) with
// the stored report, status and session test. A document that is not
// certified answers as one without a certified history: status 0, no
// certified profile, no current record, session test 0, and storing,
// recording or replacing a report changes nothing and answers false.
//
// Beside the record the history publishes, the data works on the
// document's preflight certificates (client "com.palvenne.vudurudiz",
// major version 1) by their ids: their profile ("PDFProfile", kept as the
// bytes of a profile file), report database ("ReportDatabase1" or
// "ReportDatabase2"), sign-off database ("SignOffDatabase2") and result.
// Items are written as data kept apart from the certificate (kind 3); items
// stored inline (kind 2) read the same. Operations that write or export
// do nothing (answering 0) for a certificate of another client.
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "GADoc.h"
#include "GBuffer.h"
#include "GDict.h"
#include "GReceiver.h"
#include "GString.h"
#include "GTable.h"
#include "GcwCertificateType.h"
#include "GcwClientObserver.h"

class GPathName;
class GmAcquiredProfile;
class GmProfile;

class GcpVudurudizData : public GcwClientObserver {
public:
    // What the session test of a record answers: 2 for a record whose
    // session is in the workflow and that no later change invalidated, 1
    // for an invalidated one, 0 for none (no such record, or its session is
    // not in the workflow).
    static constexpr int32_t kSessionClean = 2;

    explicit GcpVudurudizData(const GADoc& document);
    virtual ~GcpVudurudizData();

    const GADoc& GetDocument() const { return fDocument; }

    // Null: no certified profile. The data keeps the profile.
    virtual GmProfile* GetCertifiedProfile() const;
    // The identifier of the current preflight record; empty for none.
    virtual GBuffer GetCurrentRecordID() const;
    // 0 "Not Certified" to 7 "Corrupt".
    virtual int32_t GetCertifiedStatus() const;
    // 0, 1 or 2 for the record.
    virtual int32_t GetSessionTest(const GBuffer& recordID) const;
    // Each answers whether the document changed. StoreReport keeps the file
    // as "ReportDatabase2" for kind 2, else as "ReportDatabase1";
    // ReplaceReport as "ReportDatabase2". RecordStatus takes the statuses
    // 3, 4 and 5 (the certificate states 1 errors, 2 warnings, 3 success,
    // the summary as its state text).
    virtual bool StoreReport(const GBuffer& recordID, const GPathName& reportFile, int32_t kind);
    virtual bool RecordStatus(const GBuffer& recordID, int32_t status, const GString& summary);
    virtual bool ReplaceReport(const GBuffer& recordID, const GPathName& reportFile);

    // --- The document's preflight certificates -------------------------

    static constexpr int32_t kCertificateKind = 2;
    // The identity of the preflight client: "com.palvenne.vudurudiz",
    // version "1.0", named "Palvenne Vudurudiz Certificate v1.0", kind 2.
    static GcwCertificateType MakeVudurudizCertificateID();
    bool IsVudurudizCertificate(const GBuffer& id) const;
    // Its "Legacy" item is "true" (the workflow made it from its legacy
    // preflight form).
    bool IsLegacyCertificate(const GBuffer& id) const;
    // The document's preflight certificates in the workflow's order.
    void ListVudurudizCertificates(GTable<GBuffer>& ids) const;
    // The first legacy one, else the first; false without any.
    bool FindVudurudizCertificate(GBuffer& id) const;
    // The one found, else a new one (only a certified document takes one).
    bool EnsureVudurudizCertificate(GBuffer& id);
    // 1 to 7 from the workflow's status of the certificate (2: valid and
    // untouched; 3 errors, 4 warnings, 5 success; 6, 7 the session's
    // states); a result of 0 is 2 only when the stored profile loads.
    int32_t GetCertificateStatus(const GBuffer& id);
    // The profile the certificate keeps, read once and kept until the
    // certificate changes; null when it keeps none or it does not load.
    GmProfile* GetCertificateProfile(const GBuffer& id);
    // Stores the profile (null: removes it) with its name, fingerprint,
    // statement and error-check object mask, and logs the change.
    void SetProfile(const GBuffer& id, GmProfile* profile);
    void ReplaceCertificateProfile(const GBuffer& id, GmProfile* profile);
    // Into the document's preflight certificate (made when missing for a
    // profile); a document without one and without a profile is left alone.
    void SetDocumentProfile(GmProfile* profile);
    // Results 3, 4 and 5 become the certificate states 1, 2 and 3, any
    // other 0.
    void SetCertificateResult(const GBuffer& id, int32_t result, const GString& text);
    // The file's bytes as "ReportDatabase1" (format 1) or "ReportDatabase2"
    // (any other), the other one removed.
    void StoreReportDatabase(const GBuffer& id, const GPathName& file, int32_t format);
    void StoreSignOffDatabase(const GBuffer& id, const GPathName& file);
    // Only for a certificate in state 3, 4 or 5: the format kept (2, else 1,
    // else 0); the export writes it into the file (beside it first, then
    // renamed over it) and answers its format, 0 when nothing was written.
    int32_t GetReportDatabaseFormat(const GBuffer& id);
    int32_t ExportReportDatabase(const GBuffer& id, const GPathName& file);
    int32_t ExportSignOffDatabase(const GBuffer& id, const GPathName& file);
    // Drops the kept profile of the certificate.
    void ForgetCertificate(const GBuffer& id);
    // The mask of the objects the profile's error checks look at.
    static uint32_t ErrorCheckObjectMask(GmProfile* profile);

    // A modified or removed certificate of this document is forgotten.
    void Receive(GcwClientMessage* message) override;

private:
    bool CertificateStatus(const GBuffer& id, int32_t& validity, bool& flag, int32_t& result) const;
    bool HasItem(const GBuffer& id, const char* name) const;
    void ExportItem(const GBuffer& id, const char* name, const GPathName& file);

    GADoc fDocument;
    struct Profile;
    mutable std::unique_ptr<Profile> fProfile;
    std::map<std::string, std::unique_ptr<GmAcquiredProfile>> fCache;
};

// One manager per process, made by the first GcpVudurudizDataStartUp and
// deleted by the last GcpVudurudizDataShutDown.
class GcpVudurudizDataMgr : public GReceiver<GADoc> {
public:
    GcpVudurudizDataMgr(const GcpVudurudizDataMgr&) = delete;
    GcpVudurudizDataMgr& operator=(const GcpVudurudizDataMgr&) = delete;

    // Null while the layer is not started.
    static GcpVudurudizDataMgr* GetInstance();
    // The preflight data of the document (owned by the caller).
    static GcpVudurudizData* CreateData(const GADoc& document);
    // The document's own entry, made on first use and kept by the manager
    // until the document is about to close (signal 707).
    GcpVudurudizData* GetVudurudizData(const GADoc& document);
    int32_t GetEntryCount() const { return fEntries.Count(); }

    void Receive(int32_t id, const GADoc& document) override;

private:
    friend bool GcpVudurudizDataStartUp();
    friend void GcpVudurudizDataShutDown();
    GcpVudurudizDataMgr();
    ~GcpVudurudizDataMgr() override;

    GDict<GADoc, GcpVudurudizData*> fEntries;
};

// Counted start and stop of the preflight data layer; a stop without a
// start changes nothing. Starts and stops come from the thread that starts
// and stops the engine; the count has no lock.
bool GcpVudurudizDataStartUp();
void GcpVudurudizDataShutDown();
int32_t GcpVudurudizDataStartCount();
