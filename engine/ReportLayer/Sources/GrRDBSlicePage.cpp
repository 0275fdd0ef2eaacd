#include "GrRDBSlicePage.h"

#include "GOPage.h"
#include "GrRecordCollection.h"

GrRDBSlicePage::GrRDBSlicePage(GOPage& page, GrRecordCollectionParent* holder)
    : fDocument(page.GetDocument()), fPageIndex(page.GetIndex()), fRecords(new GrRecordCollection(this)) {
    SetParentHolder(holder);
    SetTrackModifications(true);
}

GrRDBSlicePage::~GrRDBSlicePage() = default;

GrReportDatabase* GrRDBSlicePage::GetReportDatabase() {
    return GetParentHolder() ? GetParentHolder()->GetReportDatabase() : nullptr;
}

GrRecord* GrRDBSlicePage::AddRecord(GrRecordConfiguration* configuration) {
    return fRecords->GetOrCreateRecord(configuration);
}

void GrRDBSlicePage::FindRecords(GrRecordConfiguration* configuration, GTable<GrRecord*>& out) const {
    fRecords->FindRecordsFor(configuration, out);
}

void GrRDBSlicePage::CollectConfigurations(GTable<GrRecordConfiguration*>& out) const {
    fRecords->GetConfigurations(out);
}
