#pragma once
// The preflight data that a certified document keeps: its certified
// profile, its preflight records with their stored reports, statuses and
// session tests. Only documents that the certify workflow does not certify
// are known here, so every document answers as one without a certified
// history: status 0, no certified profile, no current record, session test
// 0, and storing, recording or replacing a report changes nothing and
// answers false.
#include <cstdint>

#include "GADoc.h"
#include "GBuffer.h"
#include "GString.h"

class GPathName;
class GmProfile;

class GcpVudurudizData {
public:
    // What the session test of a record answers for a record whose
    // sessions are all known and clean.
    static constexpr int32_t kSessionClean = 2;

    explicit GcpVudurudizData(const GADoc& document);
    virtual ~GcpVudurudizData();

    const GADoc& GetDocument() const { return fDocument; }

    // Null: no certified profile.
    virtual GmProfile* GetCertifiedProfile() const;
    // The identifier of the current preflight record; empty for none.
    virtual GBuffer GetCurrentRecordID() const;
    // 0 "Not Certified" to 7 "Corrupt".
    virtual int32_t GetCertifiedStatus() const;
    // 0, 1 or 2 for the record.
    virtual int32_t GetSessionTest(const GBuffer& recordID) const;
    // Each answers whether the document changed.
    virtual bool StoreReport(const GBuffer& recordID, const GPathName& reportFile, int32_t kind);
    virtual bool RecordStatus(const GBuffer& recordID, int32_t status, const GString& summary);
    virtual bool ReplaceReport(const GBuffer& recordID, const GPathName& reportFile);

private:
    GADoc fDocument;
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
