/*
 * Runs from VisitDocument, which clears the found flag, to EndDocument, which reads it and logs
 * one nothing-found record if it is still clear.
 */
#include "GOVInformLogWhenRun.h"

#include "GName.h"
#include "GODocument.h"
#include "GrRecordConfiguration.h"
#include "GrReportDatabase.h"
#include "GrValue.h"

GOVInformLogWhenRun::~GOVInformLogWhenRun() = default;

void GOVInformLogWhenRun::VisitDocument(GODocument* object) {
    // Cleared before the base visit, so that a find made during that visit still counts.
    fFound = false;
    GOVDefaultInform::VisitDocument(object);
}

void GOVInformLogWhenRun::EndDocument(GODocument* object) {
    GOVDefaultInform::EndDocument(object);
    // Level 1 and a missing report database both rule the record out.
    if (fFound || GetLevel() == 1 || !GrReportDatabase::GetCurrent()) return;
    GrRecordConfiguration* configuration = CreateConfiguration(GetLevel(), GetCategory());
    if (!configuration) return;
    SetConfigurationMessage(configuration, GetNothingFoundMessage());
    LogConfiguration(configuration);
}

bool GOVInformLogWhenRun::WriteInformEntry(const GOVInformValues&, int32_t, const GRectBase<double>&) {
    return false;
}

bool GOVInformLogWhenRun::LogFact(const char* key, GAutoPtr<GrValue> value) {
    if (!IsLoggingActive()) return false;
    const GName name(key);
    if (!UsesVariable(name)) return false;
    return LogValue(name, value);
}
