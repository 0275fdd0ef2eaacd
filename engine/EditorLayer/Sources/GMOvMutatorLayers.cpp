/*
 * Brings the editing layers up and takes them down behind one counter. The start that finds the
 * count at zero does the work stage by stage, later ones just count, and the stop that brings the
 * count back to zero takes everything down. A stage that fails undoes the stages before it and
 * leaves the count at zero. The tool folders go straight to the action tools, outside the count.
 */
#include "GMOvMutatorLayers.h"

#include <memory>
#include <vector>

#include "GFileType.h"
#include "GOVLayer.h"
#include "GOVRegistrationBlock.h"
#include "GStringTable.h"
#include "GfmFileBaseFactory.h"
#include "GfmToolSettings.h"
#include "GmInterpreterData.h"
#include "GmProfile.h"
#include "GmProfileComparison.h"
#include "GmtActionDBClient.h"
#include "GmtProfileDBClient.h"
#include "GmtEmbeddedActionListsTool.h"
#include "GmtSimpleException.h"
#include "GmtVCheckDocCertified.h"

namespace {

// Set to 1 after the last step of a start, so a failed start leaves 0 and a stop after it returns
// at once.
int32_t gMutatorLayersCount = 0;

// The registrations the layer made, undone last first.
std::vector<std::unique_ptr<GOVRegistrationBlock>>& MlRegistrations() {
    static std::vector<std::unique_ptr<GOVRegistrationBlock>> registrations;
    return registrations;
}

const GStringTableItem kMlTexts[] = {
    {11022000, "Untitled"},
    {11022005, "Copy of %1"},
    {11022006, "copy"},
    {11022010, "(No ICC profiles available)"},
    {11022015, "(None)"},
    {11022016, "(Default)"},
    {11022020, "Action List %1 contains configuration errors"},
    {11022025, "ICC based RGB is used"},
};

// Takes the client over in both cases: it is deleted here when no file type of this kind exists,
// and otherwise handed to the factory.
void MlRegisterClient(int32_t kind, GfmFileBaseFactoryClient* client) {
    GFileType* type = GFileType::FindByKind(kind);
    if (!type) {
        delete client;
        return;
    }
    // A client the host registered first stays.
    GfmFileBaseFactory::Instance().RegisterClient(type, client, false);
}

void MlUnregisterAll() {
    // Popped from the back one at a time, because clear() does not promise an order of
    // destruction.
    std::vector<std::unique_ptr<GOVRegistrationBlock>>& registrations = MlRegistrations();
    while (!registrations.empty()) registrations.pop_back();
}

}  // namespace

bool StartToolsLayer() {
    if (gMutatorLayersCount > 0) {
        ++gMutatorLayersCount;
        return true;
    }
    GfmStartToolSettings();
    // Until here just the tool settings are up, so they are all that a refusal has to undo.
    if (!GmInitializeMutatorLayer(2, 0)) {
        GfmStopToolSettings();
        return false;
    }
    try {
        if (!GOVLayerStart()) {
            GmTerminateMutatorLayer();
            GfmStopToolSettings();
            return false;
        }
    } catch (...) {
        // The visitor layer counts a start whose registrations threw.
        GOVLayerStop();
        GmTerminateMutatorLayer();
        GfmStopToolSettings();
        throw;
    }
    // Whichever step throws, the handler runs the whole undo; MlUnregisterAll copes with an empty
    // list when the registration was not reached.
    try {
        GmtEmbeddedActionListsTool::StartTool();
        GmtRegisterEditorStrings();
        MlRegisterClient(kFileTypeVudurudizProfile, new GmtProfileDBClient());
        MlRegisterClient(kFileTypeActionList, new GmtActionDBClient());
        MlRegistrations().emplace_back(new GOVRegistrationBlock(&GmtVCheckDocCertified::Register, nullptr));
        GStringTable::AddStrings(GBuffer("enUS"), "WinAnsiEncoding", kMlTexts,
                                 static_cast<int32_t>(sizeof(kMlTexts) / sizeof(kMlTexts[0])));
        GmStartInterpreterData();
    } catch (...) {
        MlUnregisterAll();
        GfmFileBaseFactory::Instance().UnregisterAll();
        GmtEmbeddedActionListsTool::StopTool();
        GOVLayerStop();
        GmTerminateMutatorLayer();
        GmReleaseInterpreterData();
        GfmStopToolSettings();
        throw;
    }
    gMutatorLayersCount = 1;
    return true;
}

void StopToolsLayer() {
    if (gMutatorLayersCount == 0) return;
    // After two starts the first stop leaves 1 and returns here; the second reaches 0 and takes
    // the layers down.
    if (--gMutatorLayersCount > 0) return;
    MlUnregisterAll();
    GmResetProfileComparison(nullptr);
    GfmFileBaseFactory::Instance().UnregisterAll();
    GmtEmbeddedActionListsTool::StopTool();
    GOVLayerStop();
    GmTerminateMutatorLayer();
    GmReleaseInterpreterData();
    GfmStopToolSettings();
}

void SetToolFolders(const GPathName& first, const GPathName& second) {
    GmtEmbeddedActionListsTool::SetFolders(first, second);
}

const GPathName& GetFirstToolFolder() { return GmtEmbeddedActionListsTool::GetFirstFolder(); }

const GPathName& GetSecondToolFolder() { return GmtEmbeddedActionListsTool::GetSecondFolder(); }

int32_t GMOvMutatorLayers::GetStartCount() { return gMutatorLayersCount; }
