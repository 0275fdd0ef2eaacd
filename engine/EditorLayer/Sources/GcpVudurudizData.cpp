#include "GcpVudurudizData.h"

#include "GFileInStream.h"
#include "GFileOutStream.h"
#include "GFileSystem.h"
#include "GFileType.h"
#include "GStringTable.h"
#include "GcpProfileCompareConfig.h"
#include "GfmFileBaseFactory.h"
#include "GStreamUtilities.h"
#include "GcwCertificateLegacyVudurudiz.h"
#include "GcwCertifyWorkflowInterface.h"
#include "GcwTemporaryFile.h"
#include "GmAcquiredFile.h"
#include "GmProfile.h"

namespace {

struct CpLayerState {
    int32_t starts = 0;
    GcpVudurudizDataMgr* manager = nullptr;
};

CpLayerState& CpState() {
    static CpLayerState state;
    return state;
}

GcwCertifyWorkflowInterface* CpWorkflow(const GADoc& document) {
    GcwCertifyWorkflowInterface* workflow = GetCertifyWorkflow();
    return workflow && workflow->IsCertified(document) ? workflow : nullptr;
}

// The id of the document's preflight record; false when it has none.
bool CpRecord(const GADoc& document, GBuffer& id) {
    GcwCertifyWorkflowInterface* workflow = CpWorkflow(document);
    if (!workflow) return false;
    if (workflow->GetPublishedCertificateId(document, id)) return true;
    GTable<GBuffer> ids;
    workflow->GetCertificateIds(document, ids);
    const int32_t position = workflow->GetPreflightRecordId(document);
    if (position < 0 || position >= ids.Count()) return false;
    id = ids[position];
    return true;
}

// Whether the record is one of the document's certificates.
bool CpKnown(const GADoc& document, const GBuffer& id) {
    GBuffer current;
    return !id.IsEmpty() && CpRecord(document, current) && current == id;
}

bool CpStoreFile(const GADoc& document, const GBuffer& id, const GName& name, const GPathName& file) {
    if (!CpKnown(document, id)) return false;
    GBuffer bytes;
    {
        GFileInStream in(file);
        GStreamReadAll(in, bytes);
    }
    GetCertifyWorkflow()->SetCertificateProperty(document, id, name, bytes, 2);
    return true;
}

}  // namespace

// The certified profile read back from the record, in a file of its own
// that goes with it.
struct GcpVudurudizData::Profile {
    GPathName path;
    std::unique_ptr<GmAcquiredProfile> acquired;
    ~Profile() {
        acquired.reset();
        if (!path.GetString().IsEmpty()) GFileSystem::DeleteNoThrow(path);
    }
};

GcpVudurudizData::GcpVudurudizData(const GADoc& document) : fDocument(document) {}

GcpVudurudizData::~GcpVudurudizData() = default;

GmProfile* GcpVudurudizData::GetCertifiedProfile() const {
    if (fProfile) return fProfile->acquired ? fProfile->acquired->GetProfile() : nullptr;
    fProfile.reset(new Profile());
    GBuffer id;
    if (!CpRecord(fDocument, id)) return nullptr;
    GcwCertifyWorkflowInterface* workflow = GetCertifyWorkflow();
    const GName& name = GcwCertificateLegacyVudurudiz::ProfileName();
    if (!workflow->HasCertificateProperty(fDocument, id, name)) return nullptr;
    GBuffer bytes;
    int32_t kind = 0;
    workflow->GetCertificateProperty(fDocument, id, name, bytes, kind);
    if (bytes.IsEmpty()) return nullptr;
    fProfile->path = GcwTemporaryFile::MakePath("CertProf_XXXXX.qvp");
    if (fProfile->path.GetString().IsEmpty()) return nullptr;
    {
        GFileOutStream out(fProfile->path, true);
        out.Write(bytes);
    }
    fProfile->acquired.reset(new GmAcquiredProfile(fProfile->path));
    GmProfile* profile = fProfile->acquired->GetProfile();
    if (!profile || !profile->IsValid()) {
        fProfile->acquired.reset();
        return nullptr;
    }
    return profile;
}

GBuffer GcpVudurudizData::GetCurrentRecordID() const {
    GBuffer id;
    return CpRecord(fDocument, id) ? id : GBuffer();
}

int32_t GcpVudurudizData::GetCertifiedStatus() const {
    if (!CpWorkflow(fDocument)) return 0;
    GBuffer id;
    if (!CpRecord(fDocument, id)) return 1;
    int32_t sessionState = 1, state = 0;
    bool invalidated = false;
    GetCertifyWorkflow()->GetCertificateStatus(fDocument, id, sessionState, invalidated, state);
    if (sessionState == 2) return 6;
    if (sessionState == 3) return 7;
    if (sessionState != 1) return 1;
    if (invalidated) return 2;
    switch (state) {
        case 0:
            return GetCertifiedProfile() ? 2 : 1;
        case 1:
            return 3;
        case 2:
            return 4;
        default:
            return 5;
    }
}

int32_t GcpVudurudizData::GetSessionTest(const GBuffer& recordID) const {
    if (!CpKnown(fDocument, recordID)) return 0;
    int32_t sessionState = 1, state = 0;
    bool invalidated = false;
    GetCertifyWorkflow()->GetCertificateStatus(fDocument, recordID, sessionState, invalidated, state);
    if (sessionState != 1) return 0;
    return invalidated ? 1 : kSessionClean;
}

bool GcpVudurudizData::StoreReport(const GBuffer& recordID, const GPathName& reportFile, int32_t kind) {
    const GName& name = kind == 2 ? GcwCertificateLegacyVudurudiz::ReportDatabase2Name()
                                  : GcwCertificateLegacyVudurudiz::ReportDatabase1Name();
    return CpStoreFile(fDocument, recordID, name, reportFile);
}

bool GcpVudurudizData::RecordStatus(const GBuffer& recordID, int32_t status, const GString& summary) {
    if (status < 3 || status > 5 || !CpKnown(fDocument, recordID)) return false;
    GcwCertifyWorkflowInterface* workflow = GetCertifyWorkflow();
    workflow->SetCertificateState(fDocument, recordID, status - 2);
    workflow->SetCertificateStateText(fDocument, recordID, summary);
    return true;
}

bool GcpVudurudizData::ReplaceReport(const GBuffer& recordID, const GPathName& reportFile) {
    return CpStoreFile(fDocument, recordID, GcwCertificateLegacyVudurudiz::ReportDatabase2Name(), reportFile);
}

GcpVudurudizData* GcpVudurudizDataMgr::CreateData(const GADoc& document) { return new GcpVudurudizData(document); }

GcpVudurudizDataMgr* GcpVudurudizDataMgr::GetInstance() { return CpState().manager; }

bool GcpVudurudizDataStartUp() {
    CpLayerState& state = CpState();
    if (state.starts++ > 0) return true;
    static const GStringTableItem kCpTexts[] = {
        {1600000, "Conforms to Vudurudiz Profile %1"},
        {1600002, "Conforms to Vudurudiz Profile (no Vudurudiz Profile set)"},
        {1600010, "Palvenne Vudurudiz Certificate v%1"},
        {1600020, "Untitled"},
        {1600025, "This certificate was created in a newer version of the software. It cannot be read."},
        {1600030, "Certified Vudurudiz Profile Changed"},
    };
    GStringTable::AddStrings(GBuffer("enUS"), "WinAnsiEncoding", kCpTexts,
                             static_cast<int32_t>(sizeof(kCpTexts) / sizeof(kCpTexts[0])));
    state.manager = new GcpVudurudizDataMgr();
    // Profile-compare configurations open through the file database.
    if (GFileType* type = GFileType::FindByKind(kFileTypeTolvixCompareSettings))
        GfmFileBaseFactory::Instance().RegisterClient(type, new GcpProfileCompareConfigFileFactory(), true);
    return true;
}

void GcpVudurudizDataShutDown() {
    CpLayerState& state = CpState();
    if (state.starts == 0) return;
    if (--state.starts > 0) return;
    delete state.manager;
    state.manager = nullptr;
}

int32_t GcpVudurudizDataStartCount() { return CpState().starts; }
