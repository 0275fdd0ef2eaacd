#include "GOVInformLogWhenRun.h"

#include "GrDefaultLogging.h"
#include "GrReportDatabase.h"

GOVInformLogWhenRun::~GOVInformLogWhenRun() = default;

void GOVInformLogWhenRun::VisitDocument(GODocument* object) {
    fFound = false;
    GOVDefaultInform::VisitDocument(object);
}

void GOVInformLogWhenRun::EndDocument(GODocument* object) {
    GOVDefaultInform::EndDocument(object);
    if (fFound || GetLevel() == 1 || !GrReportDatabase::GetCurrent()) return;
    GrRecordConfiguration* nothing = CreateConfiguration(GetLevel(), GetCategory());
    if (!nothing) return;
    SetConfigurationMessage(nothing, GetNothingFoundMessage());
    LogConfiguration(nothing);
}
