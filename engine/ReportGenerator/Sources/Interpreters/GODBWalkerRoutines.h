#pragma once
// What the interpreters' walkers ask of every record of one record type
// before they hand the type to its visitor or write it themselves. Both look
// at every record of the type, whatever its format: a record that the
// visitor would skip still tells that the report holds more than this
// version reads.
#include <cstdint>

class XARecordCursor;
class XAReportDatabase;

// Whether a reader of `newestFormat` reads every record of the type: each
// record's format for that reader (the last of its format numbers that is
// not above it; 1 without format numbers, for a reader of 1 or more) must be
// above 0. A type without records is readable. The cursor is left on the
// type's last record.
bool IsRecordFormatReadable(XARecordCursor& cursor, int32_t recordType, int32_t newestFormat);

// The worst record kind of the type: 4 when a record is of kind 14, else 3
// when one is of kind 13, else 1 when one is of kind 15, else 0. The cursor
// is put back on the type's first record.
int32_t WorstRecordKind(XARecordCursor& cursor, int32_t recordType);
// The same over the records as the database stores them: a cursor selects
// no record of a type that no visitor of this version reads, and those are
// the types whose worst kind decides how they are reported.
int32_t WorstStoredRecordKind(const XAReportDatabase& database, int32_t recordType);

#include "GODBInterpreter.h"

// Makes the interpreter current for as long as it lives, and puts the one
// it replaced back: the visitors write into the current interpreter.
class GODBCurrentScope {
public:
    explicit GODBCurrentScope(GODBInterpreter* interpreter)
        : fPrevious(GODBInterpreter::ExchangeCurrent(interpreter)) {}
    ~GODBCurrentScope() { GODBInterpreter::ExchangeCurrent(fPrevious); }
    GODBCurrentScope(const GODBCurrentScope&) = delete;
    GODBCurrentScope& operator=(const GODBCurrentScope&) = delete;

private:
    GODBInterpreter* fPrevious;
};

// Engine record types: a critical failure, a page that may not be edited,
// processing failures, and the pairs of unsupported objects (odd: warning,
// even: error) from the first to the last.
constexpr int32_t kGODBTypeCriticalFailure = 0;
constexpr int32_t kGODBTypeNotAllowed = 1;
constexpr int32_t kGODBTypeFailures = 3;
constexpr int32_t kGODBTypeFirstUnsupported = 7;
constexpr int32_t kGODBTypeLastUnsupported = 18;

// Writes the records of one engine record type through the interpreter's
// message operations: the critical failure with its 1-based page, the
// forbidden page edit, every processing failure (with its action, page or
// pages and count) and the unsupported objects with the count of the
// type's first record. Other types write nothing.
void ReportEngineRecords(XARecordCursor& cursor, int32_t type, GODBInterpreter& target);

// The text id that the database's top dictionary holds as its single error
// ("ZQRN:Palvenne_SingleErrorString"); false when it holds no number there.
bool GetSingleErrorText(const XAReportDatabase& database, int32_t& textId);
