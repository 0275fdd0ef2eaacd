/*
 * Carries a selected object from the inform call into the report records, then on to the
 * document's change flag and the change logger. InformObject needs a current database and leaves
 * the choice of configurations to ActOnObject, which comes back through SetRecordObjectState.
 * Those configurations have to belong to the current database, so a subclass maps them with
 * EqualConfiguration and remembers the store generation with NotePrepared.
 */
#include "GOVSignOffStep.h"

#include "GOContext.h"
#include "GODocument.h"
#include "GOTypeSet.h"
#include "GOVChangeLogger.h"
#include "GrObjectID.h"
#include "GrRecord.h"
#include "GrRecordConfigStore.h"
#include "GrRecordConfiguration.h"
#include "GrReportDatabase.h"

GOVSignOffStep::GOVSignOffStep() {
    GetStrategy().AddTypes(GOTypeSet(GOTypeSet::kAnyClip));
    GetStrategy().AddTypes(GOTypeSet(GOTypeSet::kAnyContent));
    SetCertifyCategory(kCertifyCategory);
    EnableLogging(true);
}

GOVSignOffStep::GOVSignOffStep(const GOVSignOffStep& other) = default;

GOVSignOffStep::~GOVSignOffStep() = default;

GrRecordConfiguration* GOVSignOffStep::EqualConfiguration(GrReportDatabase* database,
                                                          GrRecordConfiguration* configuration) {
    if (!database || !configuration) return nullptr;
    GrRecordConfigStore& store = database->GetConfigurationStore();
    if (store.Contains(configuration)) return configuration;
    return store.Import(configuration);
}

bool GOVSignOffStep::IsPrepared(const GrReportDatabase* database) const {
    // Generations differ between any two databases.
    return database && fPreparedGeneration != 0 && database->GetGeneration() == fPreparedGeneration;
}

void GOVSignOffStep::NotePrepared(const GrReportDatabase* database) {
    // Zero stands for "not prepared", so after a null database IsPrepared is false until the next
    // preparation.
    fPreparedGeneration = database ? database->GetGeneration() : 0;
}

void GOVSignOffStep::SetRecordObjectState(GrRecordConfiguration* configuration, bool relogged) {
    if (!configuration || !GrReportDatabase::GetCurrent()) return;
    // The scope has to be open before RecordForCurrentPlace, which takes no configuration argument
    // and must find the record of this one.
    ConfigurationScope scope(*this, configuration);
    GrRecord* record = RecordForCurrentPlace();
    if (!record) return;
    GAutoPtr<GrObjectID> id;
    MakeObjectID(id);
    record->SetLoggedState(id, relogged);
}

void GOVSignOffStep::InformObject(GOObject* object) {
    if (!object) return;
    if (!GrReportDatabase::GetCurrent()) return;
    ActOnObject();
    if (GODocument* document = GOContext::CurrentDocument()) document->GetGADoc().SetModified(true);
    GetChangeLogger()->LogSignOff(this);
}
