/*
 * On a matching category the constructor saves the logger's level before overwriting it, and the
 * destructor restores it only then; with null arguments or another category the logger is left
 * alone.
 */
#include "GrFailureLevelScope.h"

#include "GrDefaultLogging.h"
#include "GrRecordConfiguration.h"
#include "GrReportCategory.h"

GrFailureLevelScope::GrFailureLevelScope(GrDefaultLogging* logger, GrRecordConfiguration* configuration)
    : fLogger(logger) {
    if (!logger || !configuration) return;
    const int32_t category = configuration->GetCategory();
    if (category != GrReportCategory::kFailure && category != GrReportCategory::kAnticipatedFailure) return;
    fSavedLevel = logger->GetLevel();
    logger->SetLevel(logger->GetFailureLevel());
    fEngaged = true;
}

GrFailureLevelScope::~GrFailureLevelScope() {
    if (fEngaged) fLogger->SetLevel(fSavedLevel);
}
