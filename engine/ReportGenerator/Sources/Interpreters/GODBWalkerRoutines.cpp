/*
 * Reads report records through a cursor, or straight from the stored array, to judge whether a
 * record type is readable, how severe its worst record is, and what the engine's own records say.
 * Callers use the judging functions to decide how to treat a whole type. ReportEngineRecords turns
 * engine records into text and severity and hands them to the interpreter it is given, so the
 * output depends on that interpreter's message operations. These functions keep no state of their
 * own, but they move the caller's cursor.
 */
#include "GODBWalkerRoutines.h"

#include <climits>
#include <memory>

#include "GAArray.h"
#include "GADict.h"
#include "GANumber.h"
#include "GAObjectImp.h"
#include "GName.h"
#include "GODBInterpreter.h"
#include "GOVRegistry.h"
#include "GOVisitorBase.h"
#include "GRangeSet.h"
#include "GString.h"
#include "GStringTable.h"
#include "XARecordCursor.h"
#include "XAReportDatabase.h"
#include "XAReportRecordCursor.h"

namespace {
constexpr int32_t kGODBWalkKindField = 7;
constexpr int32_t kGODBWalkFailureKind = 14;
constexpr int32_t kGODBWalkWarningKind = 13;
constexpr int32_t kGODBWalkLesserKind = 15;

// Fields of the engine's own records.
constexpr int32_t kGODBWalkCountField = 8;
constexpr int32_t kGODBWalkLocationField = 11;
// One field number with two meanings: a critical failure keeps its 0-based page index here, a
// processing failure the identity of the visitor that was running.
constexpr int32_t kGODBWalkPageOrActionField = 17;
constexpr int32_t kGODBWalkNameField = 20;
constexpr int32_t kGODBWalkPagesField = 21;

constexpr int32_t kGODBWalkGeneralException = 2450;
constexpr int32_t kGODBWalkCriticalFailure = 301007;
constexpr int32_t kGODBWalkNotAllowed = 301008;
// The first of six consecutive texts, one for each pair of unsupported types from 7 to 18.
constexpr int32_t kGODBWalkFirstUnsupportedText = 308301;
constexpr int32_t kGODBWalkFailureDuring = 309100;
constexpr int32_t kGODBWalkFailureDuringOnPage = 309101;
constexpr int32_t kGODBWalkFailureOnPage = 309102;
constexpr int32_t kGODBWalkFailure = 309103;

// The worst kind so far after one more record kind: 14 gives 4, 13 raises
// to 3, 15 raises to 1 only from 0.
int32_t GODBWalkWorse(int32_t worst, int32_t kind) {
    // The order of the records does not matter for the final value: kinds 15, 13, 15 go through 1,
    // 3, 3, and kinds 13, 15 also end at 3.
    if (kind == kGODBWalkFailureKind) return 4;
    if (kind == kGODBWalkWarningKind) return worst > 3 ? worst : 3;
    if (kind == kGODBWalkLesserKind && worst == 0) return 1;
    return worst;
}

// The 1-based page of a stored page index; a file may store any number.
int32_t GODBWalkPageNumber(int32_t index) { return index == INT32_MAX ? INT32_MAX : index + 1; }

// Writes one line for each selectable record. The wording depends on what the record holds: an
// area is preferred, then page ranges, then no place at all, each with or without the name of the
// action.
void GODBReportFailures(XARecordCursor& cursor, int32_t type, GODBInterpreter& target) {
    const int32_t records = cursor.GetCount(type);
    for (int32_t i = 0; i < records; ++i) {
        cursor.Select(type, i);
        GString name;
        int32_t nameId = 0;
        if (cursor.GetLong(kGODBWalkNameField, nameId)) name = GStringTable::GetString(nameId);
        // Covers both a record without a name id and an id whose text is empty, so the message
        // always has something to substitute for the name.
        if (name.IsEmpty()) name = GStringTable::GetString(kGODBWalkGeneralException);
        GString action;
        int32_t actionId = 0;
        if (cursor.GetLong(kGODBWalkPageOrActionField, actionId)) {
            // The visitor is made only to ask for its name and is deleted at the end of this
            // block. An identity the registry does not know leaves the action empty, which selects
            // the texts without an action.
            const std::unique_ptr<GOVisitorBase> visitor(GOVRegistry::Create(actionId));
            if (visitor) visitor->GetName(action);
        }
        // The preset makes a record without a kind an error; this relies on GetLong leaving the
        // variable alone when the field is missing.
        int32_t kind = kGODBWalkFailureKind;
        cursor.GetLong(kGODBWalkKindField, kind);
        const int32_t severity = kind == kGODBWalkFailureKind ? GODBInterpreter::kSeverityError : GODBInterpreter::kSeverityWarning;
        int32_t count = 0;
        cursor.GetLong(kGODBWalkCountField, count);

        XAReportArea area;
        if (cursor.GetArea(kGODBWalkLocationField, area)) {
            // The stored index counts from 0, so 4 is shown as page 5.
            const int32_t page = GODBWalkPageNumber(area.numbers[0]);
            const GODBInterpreter::Box box(area.rect[0], area.rect[1], area.rect[2], area.rect[3]);
            GString text;
            if (action.IsEmpty()) {
                text = GStringTable::GetString(kGODBWalkFailureOnPage);
                text.Substitute(name, GString(page));
            } else {
                text = GStringTable::GetString(kGODBWalkFailureDuringOnPage);
                text.Substitute(name, action, GString(page));
            }
            // Only counts from 2 up are written as counts. A count of 0, which is also the preset
            // for a missing field, takes the plain form like 1.
            if (count > 1) {
                target.WriteCountedObjectLineNoPage(severity, text, count, 1, page, box, 0);
            } else {
                target.WriteObjectLine(severity, text, 1, page, box, 2);
            }
            continue;
        }
        GRangeSet pages;
        GString text;
        // Page ranges are formatted into one string and fill the same place in the same texts as
        // the single page number above.
        if (cursor.GetPageRanges(kGODBWalkPagesField, pages)) {
            GString pagesText;
            pages.Format(pagesText, 1, GString(","), GString("-"));
            if (action.IsEmpty()) {
                text = GStringTable::GetString(kGODBWalkFailureOnPage);
                text.Substitute(name, pagesText);
            } else {
                text = GStringTable::GetString(kGODBWalkFailureDuringOnPage);
                text.Substitute(name, action, pagesText);
            }
        } else if (action.IsEmpty()) {
            text = GStringTable::GetString(kGODBWalkFailure);
            text.Substitute(name);
        } else {
            text = GStringTable::GetString(kGODBWalkFailureDuring);
            text.Substitute(name, action);
        }
        if (count > 1) {
            target.WriteLine(severity, text, count, 0);
        } else {
            target.WriteMessage(severity, text, 2);
        }
    }
}

}  // namespace

bool IsRecordFormatReadable(XARecordCursor& cursor, int32_t recordType, int32_t newestFormat) {
    bool readable = true;
    const int32_t count = cursor.GetAllCount(recordType);
    // Every record is looked at, also after an unreadable one: each
    // selection tells the current interpreter, as a full walk would.
    for (int32_t i = 0; i < count; ++i) {
        cursor.SelectAll(recordType, i);
        // One unreadable record decides for the whole type: formats 1, 0, 2 give false although
        // the last record could be read.
        if (cursor.GetRecordVersion(newestFormat) <= 0) readable = false;
    }
    return readable;
}

int32_t WorstRecordKind(XARecordCursor& cursor, int32_t recordType) {
    int32_t worst = 0;
    const int32_t count = cursor.GetAllCount(recordType);
    // Stops at 4, since no kind can raise the value further.
    for (int32_t i = 0; i < count && worst != 4; ++i) {
        cursor.SelectAll(recordType, i);
        int32_t kind = 0;
        if (cursor.GetLong(kGODBWalkKindField, kind)) worst = GODBWalkWorse(worst, kind);
    }
    // The loop leaves the cursor on the last record it looked at, so it is reset for a caller that
    // goes on reading the type.
    cursor.Select(recordType, 0);
    return worst;
}

int32_t WorstStoredRecordKind(const XAReportDatabase& database, int32_t recordType) {
    int32_t worst = 0;
    GAArray records;
    if (!database.GetRecordArray(recordType, records)) return worst;
    XAReportRecordCursor reader;
    for (int32_t i = 0; i < records.GetCount() && worst != 4; ++i) {
        GAObject element;
        records.Get(element, i);
        // The array may hold elements that are not dictionaries. They are passed over, because the
        // reader needs a dictionary as its record.
        if (!element.IsValid() || element.GetType() != kGADict) continue;
        reader.SetRecord(GADict(element), database.GetDocument());
        int32_t kind = 0;
        if (reader.GetLong(kGODBWalkKindField, kind)) worst = GODBWalkWorse(worst, kind);
    }
    return worst;
}

// Only the branch for failures selects records itself. The critical failure and the unsupported
// objects are read from the record the cursor stands on, so the caller must position it first.
void ReportEngineRecords(XARecordCursor& cursor, int32_t type, GODBInterpreter& target) {
    if (type == kGODBTypeCriticalFailure) {
        int32_t page = 0;
        cursor.GetLong(kGODBWalkPageOrActionField, page);
        GString text = GStringTable::GetString(kGODBWalkCriticalFailure);
        text.Substitute(GString(GODBWalkPageNumber(page)));
        target.WriteCountedMessage(GODBInterpreter::kSeverityError, text, 1, 1);
    } else if (type == kGODBTypeNotAllowed) {
        target.WriteMessage(GODBInterpreter::kSeverityError, GStringTable::GetString(kGODBWalkNotAllowed), 1);
    } else if (type == kGODBTypeFailures) {
        GODBReportFailures(cursor, type, target);
    } else if (type >= kGODBTypeFirstUnsupported && type <= kGODBTypeLastUnsupported) {
        int32_t count = 0;
        cursor.GetLong(kGODBWalkCountField, count);
        const int32_t severity = (type % 2 == 1) ? GODBInterpreter::kSeverityWarning : GODBInterpreter::kSeverityError;
        // The integer division gives both types of a pair the same text: 7 and 8 use 308301, as
        // warning and error, 9 and 10 use 308302, and 18 uses 308306.
        const int32_t text = kGODBWalkFirstUnsupportedText + (type - kGODBTypeFirstUnsupported) / 2;
        target.WriteLine(severity, GStringTable::GetString(text), count, 1);
    }
}

bool GetSingleErrorText(const XAReportDatabase& database, int32_t& textId) {
    GAObject value;
    database.GetRoot().Get(value, GName("ZQRN:Palvenne_SingleErrorString"));
    // A value of another kind names no text.
    if (!value.IsValid() || value.GetType() != kGANumber) return false;
    // The output is written only on success, so a caller's variable keeps its value when false is
    // returned.
    textId = GANumber(value).GetLong();
    return true;
}
