#include "GrReportDatabase.h"

GrReportDatabase::GrReportDatabase() : fStore(this) {}

GrReportDatabase::~GrReportDatabase() = default;

int32_t GrReportDatabase::SetParentDatabase(GrReportDatabase* parent) {
    if (parent == fParent) return 0;
    fParent = parent;
    fStore.RelinkAll();
    return 0;
}
