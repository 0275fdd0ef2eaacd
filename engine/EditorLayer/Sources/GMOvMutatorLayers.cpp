#include "GMOvMutatorLayers.h"

#include "GFileType.h"
#include "GfmFileBaseFactory.h"
#include "GmProfile.h"
#include "GmtActionDBClient.h"
#include "GmtProfileDBClient.h"
#include "GmtSimpleException.h"

namespace {

int32_t gMutatorLayersCount = 0;

void MlRegisterClient(int32_t kind, GfmFileBaseFactoryClient* client) {
    GFileType* type = GFileType::FindByKind(kind);
    if (!type) {
        delete client;
        return;
    }
    // A client the host registered first stays.
    GfmFileBaseFactory::Instance().RegisterClient(type, client, false);
}

}  // namespace

bool GMOvMutatorLayers::Start() {
    if (gMutatorLayersCount > 0) {
        ++gMutatorLayersCount;
        return true;
    }
    if (!GmInitializeMutatorLayer()) return false;
    try {
        GmtRegisterEditorStrings();
        MlRegisterClient(kFileTypeActionList, new GmtActionDBClient());
        MlRegisterClient(kFileTypeVudurudizProfile, new GmtProfileDBClient());
    } catch (...) {
        GmTerminateMutatorLayer();
        throw;
    }
    gMutatorLayersCount = 1;
    return true;
}

void GMOvMutatorLayers::Stop() {
    if (gMutatorLayersCount == 0) return;
    if (--gMutatorLayersCount > 0) return;
    GfmFileBaseFactory::Instance().UnregisterAll();
    GmTerminateMutatorLayer();
}

int32_t GMOvMutatorLayers::GetStartCount() { return gMutatorLayersCount; }
