/*
 * Maps the item's configuration, and the result configuration it updates, into the current report
 * database, then moves each selected object between the two records. PrepareConfiguration has to
 * run before ActOnObject, because the two pointers it sets are null until then and
 * SetRecordObjectState does nothing with null.
 */
#include "GOVUnSignOffSelectedObjects.h"

#include "GStringTable.h"
#include "GrRecordConfiguration.h"
#include "GrReportCategory.h"
#include "GrReportDatabase.h"

GOVUnSignOffSelectedObjects::GOVUnSignOffSelectedObjects(GrRecordConfiguration* configuration, GrReportItem* item,
                                                         int32_t hitIndex)
    : fItemConfiguration(configuration), fReportItem(item), fHitIndex(hitIndex) {}

GOVUnSignOffSelectedObjects::GOVUnSignOffSelectedObjects(const GOVUnSignOffSelectedObjects& other) = default;

GOVUnSignOffSelectedObjects::~GOVUnSignOffSelectedObjects() = default;

void GOVUnSignOffSelectedObjects::GetName(GString& out) const { GStringTable::GetString(kNameText, out); }

int32_t GOVUnSignOffSelectedObjects::GetCategory() const { return GrReportCategory::kSignOff; }

void GOVUnSignOffSelectedObjects::PrepareConfiguration() {
    GOVSignOffStep::PrepareConfiguration();
    GrReportDatabase* database = GrReportDatabase::GetCurrent();
    // While the store generation is unchanged the mapped pointers are kept; a different database
    // or generation has them looked up again.
    if (!database || IsPrepared(database)) return;
    fSignOffConfiguration = EqualConfiguration(database, fItemConfiguration);
    fResultConfiguration = fSignOffConfiguration
                               ? EqualConfiguration(database, fSignOffConfiguration->GetUpdateConfiguration())
                               : nullptr;
    // Comes after both lookups, since an import may alter the store whose generation is noted.
    NotePrepared(database);
}

void GOVUnSignOffSelectedObjects::ActOnObject() {
    // The same call with opposite flags: true restores the object in the result, false takes it
    // out of the sign-off record.
    SetRecordObjectState(fResultConfiguration, true);
    SetRecordObjectState(fSignOffConfiguration, false);
}
