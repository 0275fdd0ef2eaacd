#pragma once
// The results of one preflight run. So far it holds its configuration store
// and the database it is layered over (lookups that find nothing here go on
// there).
#include <cstdint>

#include "GrRecordCollectionParent.h"
#include "GrRecordConfigStore.h"

class GrReportDatabase : public GrRecordCollectionParent {
public:
    GrReportDatabase();
    ~GrReportDatabase() override;
    GrReportDatabase(const GrReportDatabase&) = delete;
    GrReportDatabase& operator=(const GrReportDatabase&) = delete;

    GrReportDatabase* GetReportDatabase() override { return this; }
    GrRecordConfigStore& GetConfigurationStore() { return fStore; }
    GrReportDatabase* GetParentDatabase() const { return fParent; }
    // Layers the database over `parent` (none: on its own) and links the
    // configurations to the parent's again. 0 when nothing changed.
    int32_t SetParentDatabase(GrReportDatabase* parent);

private:
    GrRecordConfigStore fStore;
    GrReportDatabase* fParent = nullptr;
};
