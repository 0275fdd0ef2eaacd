#include "XARecordCursor.h"

#include "GAArray.h"
#include "GAObjectImp.h"
#include "GODBInterpreter.h"
#include "XAReportDatabase.h"

XARecordCursor::XARecordCursor(XAReportDatabase& database, int32_t code, int32_t position)
    : fDatabase(&database), fArrayPosition(-1) {
    Select(code, position);
}

XARecordCursor::XARecordCursor(XAReportDatabase& database, int32_t code) : fDatabase(&database), fArrayPosition(-1) {
    MoveTo(code, fDatabase->SelectRecords(code), 0, 0);
}

int32_t XARecordCursor::GetCount(int32_t code) { return fDatabase->SelectRecords(code).Count(); }

void XARecordCursor::Select(int32_t code, int32_t position) {
    MoveTo(code, fDatabase->SelectRecords(code), position, position);
}

int32_t XARecordCursor::GetAllCount(int32_t code) {
    GTable<int32_t> all;
    fDatabase->AllRecords(code, all);
    return all.Count();
}

void XARecordCursor::SelectAll(int32_t code, int32_t position) {
    GTable<int32_t> all;
    fDatabase->AllRecords(code, all);
    MoveTo(code, all, position, position);
}

int32_t XARecordCursor::GetRecordVersion(int32_t version) const {
    int32_t found = -1;
    if (GetRecord().IsValid() && XAReportDatabase::FindRecordVersion(GetRecord(), version, found)) return found;
    return version <= 0 ? -1 : 1;
}

void XARecordCursor::MoveTo(int32_t code, const GTable<int32_t>& positions, int32_t position, int32_t notified) {
    // A copy: the database's table changes when the code is selected anew.
    fPositions = positions;
    const GADoc& doc = fDatabase->GetDocument();
    GADict record;
    fArrayPosition = -1;
    if (fPositions.Count() > 0) {
        if (position < 0 || position >= fPositions.Count()) position = 0;
        GAArray records;
        if (fDatabase->GetRecordArray(code, records) && fPositions[position] < records.GetCount()) {
            GAObject element;
            records.Get(element, fPositions[position]);
            if (element.IsValid() && element.GetType() == kGADict) {
                record = GADict(element);
                fArrayPosition = fPositions[position];
            }
        }
    }
    if (!record.IsValid()) record = GADict(doc, kGADirect);
    SetRecord(record, doc);
    if (GODBInterpreter* interpreter = GODBInterpreter::Current()) interpreter->RecordChanged(notified);
}
