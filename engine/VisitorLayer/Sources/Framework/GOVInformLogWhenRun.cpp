#include "GOVInformLogWhenRun.h"

#include "GrRecordConfiguration.h"
#include "GrReportDatabase.h"

GOVInformLogWhenRun::~GOVInformLogWhenRun() = default;

void GOVInformLogWhenRun::VisitDocument(GODocument* object) {
    fFound = false;
    GOVDefaultInform::VisitDocument(object);
}

void GOVInformLogWhenRun::EndDocument(GODocument* object) {
    GOVDefaultInform::EndDocument(object);
    if (fFound || GetLevel() == 1 || !GrReportDatabase::GetCurrent()) return;
    GrRecordConfiguration* configuration = CreateConfiguration(GetLevel(), GetCategory());
    if (!configuration) return;
    SetConfigurationMessage(configuration, GetNothingFoundMessage());
    LogConfiguration(configuration);
}
