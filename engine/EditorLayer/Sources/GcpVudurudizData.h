#pragma once
// The preflight data that a certified document keeps, read and written
// through the certify workflow's interface: its certified profile, its
// preflight record (the certificate of the active session that the
// version-2 history publishes, else its legacy preflight certificate) with
// the stored report, status and session test. A document that is not
// certified answers as one without a certified history: status 0, no
// certified profile, no current record, session test 0, and storing,
// recording or replacing a report changes nothing and answers false.
#include <cstdint>
#include <memory>

#include "GADoc.h"
#include "GBuffer.h"
#include "GString.h"

class GPathName;
class GmProfile;

class GcpVudurudizData {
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

private:
    GADoc fDocument;
    struct Profile;
    mutable std::unique_ptr<Profile> fProfile;
};

// One manager per process, made by the first GcpVudurudizDataStartUp and
// deleted by the last GcpVudurudizDataShutDown.
class GcpVudurudizDataMgr {
public:
    GcpVudurudizDataMgr(const GcpVudurudizDataMgr&) = delete;
    GcpVudurudizDataMgr& operator=(const GcpVudurudizDataMgr&) = delete;

    // Null while the layer is not started.
    static GcpVudurudizDataMgr* GetInstance();
    // The preflight data of the document (owned by the caller).
    static GcpVudurudizData* CreateData(const GADoc& document);

private:
    friend bool GcpVudurudizDataStartUp();
    friend void GcpVudurudizDataShutDown();
    GcpVudurudizDataMgr() = default;
    ~GcpVudurudizDataMgr() = default;
};

// Counted start and stop of the preflight data layer; a stop without a
// start changes nothing. Starts and stops come from the thread that starts
// and stops the engine; the count has no lock.
bool GcpVudurudizDataStartUp();
void GcpVudurudizDataShutDown();
int32_t GcpVudurudizDataStartCount();
