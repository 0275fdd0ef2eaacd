#include "GcpVudurudizData.h"

namespace {

struct CpLayerState {
    int32_t starts = 0;
    GcpVudurudizDataMgr* manager = nullptr;
};

CpLayerState& CpState() {
    static CpLayerState state;
    return state;
}

}  // namespace

GcpVudurudizData::GcpVudurudizData(const GADoc& document) : fDocument(document) {}

GcpVudurudizData::~GcpVudurudizData() = default;

GmProfile* GcpVudurudizData::GetCertifiedProfile() const { return nullptr; }

GBuffer GcpVudurudizData::GetCurrentRecordID() const { return GBuffer(); }

int32_t GcpVudurudizData::GetCertifiedStatus() const { return 0; }

int32_t GcpVudurudizData::GetSessionTest(const GBuffer&) const { return 0; }

bool GcpVudurudizData::StoreReport(const GBuffer&, const GPathName&, int32_t) { return false; }

bool GcpVudurudizData::RecordStatus(const GBuffer&, int32_t, const GString&) { return false; }

bool GcpVudurudizData::ReplaceReport(const GBuffer&, const GPathName&) { return false; }

GcpVudurudizData* GcpVudurudizDataMgr::CreateData(const GADoc& document) { return new GcpVudurudizData(document); }

GcpVudurudizDataMgr* GcpVudurudizDataMgr::GetInstance() { return CpState().manager; }

bool GcpVudurudizDataStartUp() {
    CpLayerState& state = CpState();
    if (state.starts++ == 0) state.manager = new GcpVudurudizDataMgr();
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
