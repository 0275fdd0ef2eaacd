/*
 * Moves each selected object from an item's result to a sign-off record. PrepareConfiguration sets
 * up two configurations in the current database, the result and the sign-off that refers to it,
 * and ActOnObject uses both for each object. The item's text is rendered once at construction, so
 * every record carries the same wording.
 */
#include "GOVSignOffSelectedObjects.h"

#include "GBuffer.h"
#include "GName.h"
#include "GStringTable.h"
#include "GrRecordConfigStore.h"
#include "GrRecordConfiguration.h"
#include "GrRecordConstants.h"
#include "GrRecordContext.h"
#include "GrReportCategory.h"
#include "GrReportDatabase.h"
#include "GrReportItem.h"
#include "GrValueBuffer.h"
#include "GrValueNumber.h"
#include "GrValueReportItemString.h"
#include "GrValueString.h"

// A null item is accepted: the configuration stays null and the item text is left as constructed.
GOVSignOffSelectedObjects::GOVSignOffSelectedObjects(GrReportItem* item, bool singleHit, int32_t hitIndex,
                                                     const GString& reason)
    : fItemConfiguration(item ? &item->GetConfiguration() : nullptr), fReason(reason) {
    // An index of -1 asks for the text of all hits.
    if (item) item->MakeReportItemString(fItemText, singleHit ? hitIndex : -1);
}

GOVSignOffSelectedObjects::GOVSignOffSelectedObjects(const GOVSignOffSelectedObjects& other) = default;

GOVSignOffSelectedObjects::~GOVSignOffSelectedObjects() = default;

void GOVSignOffSelectedObjects::GetName(GString& out) const { GStringTable::GetString(kNameText, out); }

void GOVSignOffSelectedObjects::GetDescription(GString& out) const {
    GStringTable::GetString(kDescriptionText, out);
    out.ReplaceAll(0, GString("%1"), GetItemText());
    out.ReplaceAll(0, GString("%2"), fReason);
}

int32_t GOVSignOffSelectedObjects::GetCategory() const { return GrReportCategory::kSignOff; }

GString GOVSignOffSelectedObjects::GetItemText() const {
    GString text;
    fItemText.GetText(text);
    return text;
}

void GOVSignOffSelectedObjects::PrepareConfiguration() {
    GOVSignOffStep::PrepareConfiguration();
    GrReportDatabase* database = GrReportDatabase::GetCurrent();
    // Called around every visit of the run: the configurations are made
    // once per store generation, so that all sign-offs of the run are one.
    if (!database || IsPrepared(database)) return;
    // Both pointers are cleared first, so if no result configuration is found, ActOnObject sees
    // null and does nothing instead of using those of an earlier database.
    fResultConfiguration = nullptr;
    fSignOffConfiguration = nullptr;
    fResultConfiguration = EqualConfiguration(database, fItemConfiguration);
    // Returns without NotePrepared, so the next call tries again.
    if (!fResultConfiguration) return;
    GrRecordConfigStore& store = database->GetConfigurationStore();
    GrRecordContext* context = store.NewContext();
    context->SetStringID(kSignOffMessage);
    GrRecordConstants* constants = store.NewConstants();
    constants->SetOwnedValue(GName("Category"), GAutoPtr<GrValue>(new GrValueBuffer(
                                                    GBuffer(GrReportCategory::GetName(GrReportCategory::kSignOff)))));
    constants->SetOwnedValue(GName("ActionID"), GAutoPtr<GrValue>(new GrValueNumber(GetActionID())));
    // The result configuration must exist by now, since it is passed in as the one this sign-off
    // updates.
    fSignOffConfiguration = store.GetOrCreate(context, constants, store.GetWarningLevel(GetLevel()),
                                              fResultConfiguration, store.GetAllowSignOff(false));
    NotePrepared(database);
}

// The state change comes before the logging test, so an object leaves the result even when no
// record is written. The scope makes the sign-off configuration the one that the log calls below
// write to.
void GOVSignOffSelectedObjects::ActOnObject() {
    if (!fResultConfiguration || !fSignOffConfiguration) return;
    SetRecordObjectState(fResultConfiguration, false);
    ConfigurationScope scope(*this, fSignOffConfiguration);
    if (!IsLoggingActive()) return;
    // The hit itself: a record keeps only objects that have a value of
    // every variable of its configuration, "Instances" among them.
    LogInstance();
    const GName reason("SignOffReason");
    // The value is built only if the configuration uses the variable.
    if (UsesVariable(reason)) LogValue(reason, GAutoPtr<GrValue>(new GrValueString(fReason)));
    const GName text("SignOffErrorString");
    if (UsesVariable(text)) LogValue(text, GAutoPtr<GrValue>(new GrValueReportItemString(fItemText)));
}
