/*
 * Places a cursor on one record of a code's array, from where the inherited readers take its
 * fields. The walk over the selected records and the walk over all of them differ in the table of
 * positions they use; both end in MoveTo, which turns an index into that table into a place in the
 * array.
 */
#include "XARecordCursor.h"

#include "GAArray.h"
#include "GAObjectImp.h"
#include "GODBInterpreter.h"
#include "XAReportDatabase.h"

XARecordCursor::XARecordCursor(XAReportDatabase& database, int32_t code, int32_t position)
    : fDatabase(&database), fArrayPosition(-1), fAllCode(0), fAllLength(-1) {
    Select(code, position);
}

XARecordCursor::XARecordCursor(XAReportDatabase& database, int32_t code)
    : fDatabase(&database), fArrayPosition(-1), fAllCode(0), fAllLength(-1) {
    MoveTo(code, fDatabase->SelectRecords(code), 0, 0);
}

int32_t XARecordCursor::GetCount(int32_t code) { return fDatabase->SelectRecords(code).Count(); }

void XARecordCursor::Select(int32_t code, int32_t position) {
    MoveTo(code, fDatabase->SelectRecords(code), position, position);
}

const GTable<int32_t>& XARecordCursor::AllPositions(int32_t code) {
    GAArray records;
    const int32_t length = fDatabase->GetRecordArray(code, records) ? records.GetCount() : -1;
    // A code without an array has length -1 and is gathered anew at each call, which costs little
    // because AllRecords then returns at once.
    if (fAllLength < 0 || code != fAllCode || length != fAllLength) {
        fDatabase->AllRecords(code, fAllPositions);
        fAllCode = code;
        fAllLength = length;
    }
    return fAllPositions;
}

int32_t XARecordCursor::GetAllCount(int32_t code) { return AllPositions(code).Count(); }

void XARecordCursor::SelectAll(int32_t code, int32_t position) { MoveTo(code, AllPositions(code), position, position); }

int32_t XARecordCursor::GetRecordVersion(int32_t version) const {
    int32_t found = -1;
    if (GetRecord().IsValid() && XAReportDatabase::FindRecordVersion(GetRecord(), version, found)) return found;
    return version <= 0 ? -1 : 1;
}

void XARecordCursor::MoveTo(int32_t code, const GTable<int32_t>& positions, int32_t position, int32_t notified) {
    // The table is read before anything can select the code anew (the
    // database's table changes then); copying it at every move would make
    // a walk over n records cost n times n.
    const GADoc& doc = fDatabase->GetDocument();
    GADict record;
    fArrayPosition = -1;
    if (positions.Count() > 0) {
        // The fallback to the first record does not alter `notified`: SelectAll with -4 lands on
        // index 0 and still reports -4.
        if (position < 0 || position >= positions.Count()) position = 0;
        const int32_t chosen = positions[position];
        GAArray records;
        if (fDatabase->GetRecordArray(code, records) && chosen < records.GetCount()) {
            GAObject element;
            records.Get(element, chosen);
            if (element.IsValid() && element.GetType() == kGADict) {
                record = GADict(element);
                // Set only once a dictionary is found, so -1 goes together with the empty record
                // made below.
                fArrayPosition = chosen;
            }
        }
    }
    if (!record.IsValid()) record = GADict(doc, kGADirect);
    SetRecord(record, doc);
    // Comes last, so that the interpreter finds the cursor already on its new record.
    if (GODBInterpreter* interpreter = GODBInterpreter::Current()) interpreter->RecordChanged(notified);
}
