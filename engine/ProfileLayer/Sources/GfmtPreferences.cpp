/*
 * Turns remembered yes, no and ask answers into preference texts and back. The named getters and
 * setters go through the private Read and Write, which fix the group, to ReadState and WriteState,
 * which work for any group. No answer is cached here, so every get asks the preference module
 * again.
 */
#include "GfmtPreferences.h"

#include "GBaseInitialize.h"
#include "GPrefModule.h"

const char* const GfmtPreferences::kGroup = "FileManagerTools_ControlPanelDialogStates";

GfmtPreferences& GfmtPreferences::Instance() {
    static GfmtPreferences instance;
    return instance;
}

GTriState GfmtPreferences::ReadState(const char* group, const char* key) {
    const GString text = GPrefModule::GetString(GBuffer(group), GBuffer(key));
    if (text == GString("true")) return kTriStateTrue;
    if (text == GString("false")) return kTriStateFalse;
    return kTriStateAsk;
}

void GfmtPreferences::WriteState(const char* group, const char* key, int32_t state) {
    const char* text = state == kTriStateFalse ? "false" : state == kTriStateTrue ? "true" : "ask";
    GPrefModule::SetString(GPrefModule::kUserModule, GBuffer(group), GBuffer(key), text);
    // Sent after the text is stored, so the signal does not run ahead of the new value. It goes
    // out even when the same answer is written again.
    GBroadcastSignal105();
}

GTriState GfmtPreferences::GetUseLocalInstead() const { return Read("UseLocalInstead"); }
GTriState GfmtPreferences::GetRemoveFromFavoritesWarning() const { return Read("RemoveFromFavoritesWarning"); }
GTriState GfmtPreferences::GetEditLotsOfFilesWarning() const { return Read("EditLotsOfFilesWarning"); }
void GfmtPreferences::SetUseLocalInstead(GTriState state) { Write("UseLocalInstead", state); }
void GfmtPreferences::SetRemoveFromFavoritesWarning(GTriState state) { Write("RemoveFromFavoritesWarning", state); }
void GfmtPreferences::SetEditLotsOfFilesWarning(GTriState state) { Write("EditLotsOfFilesWarning", state); }
