#pragma once
// A reader positioned on one record of one visitor in the older report
// records: the visitor's report reader moves it over the records selected for
// it and reads their fields by number. Where no record exists, the current
// record is an empty dictionary, so every field reader finds nothing. Every
// move tells the current report interpreter.
#include <cstdint>

#include "XAReportRecordCursor.h"

class XAReportDatabase;

class XARecordCursor : public XAReportRecordCursor {
public:
    // On the record at `position` of the code's selection.
    XARecordCursor(XAReportDatabase& database, int32_t code, int32_t position);
    // On the first record of the code's selection.
    XARecordCursor(XAReportDatabase& database, int32_t code);

    // The number of selected records of the code.
    int32_t GetCount(int32_t code);
    // Moves to the record at `position` of the selection (a position outside
    // it counts as the first).
    void Select(int32_t code, int32_t position);
    // The same over every record of the code, whatever its version. A walk
    // selects each record in turn: the cursor gathers the positions once
    // per code and length of its record array.
    int32_t GetAllCount(int32_t code);
    void SelectAll(int32_t code, int32_t position);

    // The current record's version for a reader of `version`: from its "T"
    // array, -1 when no element is at most `version`; without the array 1
    // (-1 for a reader of version 0 or less).
    int32_t GetRecordVersion(int32_t version) const;
    // The current record's place in its array, -1 for an empty record.
    int32_t GetArrayPosition() const { return fArrayPosition; }

private:
    void MoveTo(int32_t code, const GTable<int32_t>& positions, int32_t position, int32_t notified);
    const GTable<int32_t>& AllPositions(int32_t code);

    XAReportDatabase* fDatabase;
    int32_t fArrayPosition;
    // Every record position of fAllCode, gathered when its array had
    // fAllLength elements (-1: none gathered).
    int32_t fAllCode;
    int32_t fAllLength;
    GTable<int32_t> fAllPositions;
};
