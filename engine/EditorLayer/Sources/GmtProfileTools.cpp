/*
 * Starts and stops the shared state of the profile and report tools, and passes the remembered
 * export answers to the preferences. Starts and stops must pair up, since one counter decides
 * which call does the work.
 */
#include "GmtProfileTools.h"

#include "GFileType.h"
#include "GfmFileBaseFactory.h"
#include "GfmtPreferences.h"
#include "GmtActionDBClient.h"
#include "GmtBoxAndAnchorNames.h"
#include "GmtCMMProfileSettings.h"
#include "GmtProfileDBClient.h"
#include "GmtSimpleException.h"

namespace {

int32_t gProfileToolsStarts = 0;
GmtExportCallbackContext* gExportCallbackContext = nullptr;

// Takes over the client: it is deleted here when the kind has no file type, so the file types must
// be registered before the first start.
void ProfileToolsRegister(int32_t kind, GfmFileBaseFactoryClient* client) {
    GFileType* type = GFileType::FindByKind(kind);
    if (!type) {
        delete client;
        return;
    }
    GfmFileBaseFactory::Instance().RegisterClient(type, client, true);
}

}  // namespace

void StartUpProfileAndReportTools() {
    if (gProfileToolsStarts++ > 0) return;
    ProfileToolsRegister(kFileTypeVudurudizProfile, new GmtProfileDBClient());
    ProfileToolsRegister(kFileTypeActionList, new GmtActionDBClient());
    GmtRegisterEditorStrings();
    FillBoxAndAnchorNames();
}

void ShutDownProfileAndReportTools() {
    // The zero test comes first so that a stray stop can't push the counter below zero. After two
    // starts the first stop leaves 1 and returns.
    if (gProfileToolsStarts == 0 || --gProfileToolsStarts > 0) return;
    ClearBoxAndAnchorNames();
    ReleaseCMMDefaultSettings();
    delete gExportCallbackContext;
    gExportCallbackContext = nullptr;
}

int32_t ReadExportChoice(const char* key) { return GfmtPreferences::ReadState(kGmtExportGroup, key); }

void WriteExportChoice(const char* key, int32_t answer) {
    GfmtPreferences::WriteState(kGmtExportGroup, key, answer);
}

GmtExportCallbackContext* ExportCallbackContext() {
    // Made on first use and shared until the last stop deletes it, so callers must not delete it.
    if (!gExportCallbackContext) gExportCallbackContext = new GmtExportCallbackContext();
    return gExportCallbackContext;
}

int32_t ReadProfileExportChoice(void*) { return ReadExportChoice(kGmtExportProfileKey); }
void WriteProfileExportChoice(void*, int32_t answer) { WriteExportChoice(kGmtExportProfileKey, answer); }
int32_t ReadActionListExportChoice(void*) { return ReadExportChoice(kGmtExportActionListKey); }
void WriteActionListExportChoice(void*, int32_t answer) { WriteExportChoice(kGmtExportActionListKey, answer); }
