/*
 * Answers queries for the n-th error, warning or fix by interpreting queued record types until the
 * wanted list is long enough. A query goes through GetItem to FillListsUntil, which makes this
 * object the current interpreter and runs either a visitor or ReportEngineRecords. Both report
 * back through the Write operations, which end in MakeItem, where fCurrentType and
 * fIndexWithinType label the new item. A database has to be attached first, and the lists keep
 * growing from query to query until another one is attached.
 */
#include "GOInterpreteDBtoLibMessages.h"

#include "GException.h"
#include "GODBWalkerRoutines.h"
#include "GOVRegistry.h"
#include "GOVisitorBase.h"
#include "GStringTable.h"
#include "GTable.h"
#include "XARecordCursor.h"
#include "XAReportDatabase.h"

GOInterpreteDBtoLibMessages::GOInterpreteDBtoLibMessages()
    : fQueryMode(false), fSingleErrorDone(false), fIndexWithinType(0), fCurrentType(-1) {}

GOInterpreteDBtoLibMessages::~GOInterpreteDBtoLibMessages() = default;

bool GOInterpreteDBtoLibMessages::AttachDatabase(XAReportDatabase* database) {
    if (!database) return false;
    fDatabase.reset(database);
    // Items name records of the database they were made from by type and index, so they must not
    // outlive the change to another one.
    fCurrentItem.reset();
    ClearItems();
    GTable<int32_t> types;
    fDatabase->GetRecordIDs(types);
    fPendingTypes.clear();
    for (int32_t i = 0; i < types.Count(); ++i) fPendingTypes.push_back(types[i]);
    fSingleErrorDone = false;
    fCurrentType = -1;
    fIndexWithinType = 0;
    // From here on MakeItem accepts items; before, it drops them.
    fQueryMode = true;
    return true;
}

void GOInterpreteDBtoLibMessages::DetachDatabase() {
    fDatabase.reset();
    fCurrentItem.reset();
    // Nothing is left to interpret them from.
    fPendingTypes.clear();
    fQueryMode = false;
}

void GOInterpreteDBtoLibMessages::ClearItems() {
    fErrors.clear();
    fWarnings.clear();
    fFixes.clear();
}

bool GOInterpreteDBtoLibMessages::GetErrorItem(LibMessageResult& result, int32_t n) {
    return GetItem(result, n, fErrors);
}

bool GOInterpreteDBtoLibMessages::GetWarningItem(LibMessageResult& result, int32_t n) {
    return GetItem(result, n, fWarnings);
}

bool GOInterpreteDBtoLibMessages::GetFixItem(LibMessageResult& result, int32_t n) {
    return GetItem(result, n, fFixes);
}

bool GOInterpreteDBtoLibMessages::GetItem(LibMessageResult& result, int32_t n, const ItemList& list) {
    // The order of the tests matters. A negative n would turn into a huge size in FillListsUntil,
    // and that function uses the database without testing it.
    if (n < 0 || !fDatabase || !FillListsUntil(n, list)) {
        fCurrentItem.reset();
        return false;
    }
    // A copy, so the pointer from GetCurrentItem does not dangle when a list grows and moves its
    // elements. It is valid until the next query, attach or detach.
    fCurrentItem.reset(new LibMessageItem(list[static_cast<size_t>(n)]));
    {
        const XARecordCursor cursor(*fDatabase, fCurrentItem->recordType, fCurrentItem->index);
        // Counted only for the item that is returned, which spares opening a cursor for every item
        // made.
        fCurrentItem->subRecordCount = XAReportDatabase::GetSubRecordCount(cursor.GetRecord());
    }
    result.severity = fCurrentItem->severity;
    result.recordType = fCurrentItem->recordType;
    result.text = fCurrentItem->text;
    result.count = fCurrentItem->count;
    result.subRecordCount = fCurrentItem->subRecordCount;
    return true;
}

// The list is one of this object's own members, so its size changes during the loop although the
// reference is const.
bool GOInterpreteDBtoLibMessages::FillListsUntil(int32_t n, const ItemList& list) {
    const size_t wanted = static_cast<size_t>(n);
    if (list.size() > wanted) return true;
    const GODBCurrentScope current(this);
    while (!fPendingTypes.empty()) {
        const int32_t type = fPendingTypes.front();
        // Taken off the queue before it is interpreted, so a type cannot be read twice, even if an
        // exception leaves this function.
        fPendingTypes.pop_front();
        fIndexWithinType = 0;
        const std::unique_ptr<GOVisitorBase> visitor(GOVRegistry::Create(type));
        if (!visitor) {
            // A type unknown to the registry is tried as an engine type; if it is none of those
            // either, nothing is written.
            InterpretEngineRecords(type);
        } else if (visitor->GetFamily() != GOVisitorBase::kFamilyInform) {
            InterpretVisitorRecords(*visitor);
        }
        // Tested only between types, so a list may grow past what was asked. If a query for item 0
        // meets a type with three errors, all three are stored, and queries for 1 and 2 return at
        // the first test.
        if (list.size() > wanted) return true;
    }
    // Comes after all record types, which puts the single error at the end of the error list. The
    // flag is set first so that it is looked up once, found or not.
    if (!fSingleErrorDone) {
        fSingleErrorDone = true;
        AddSingleError();
    }
    return list.size() > wanted;
}

bool GOInterpreteDBtoLibMessages::InterpretVisitorRecords(GOVisitorBase& visitor) {
    const int32_t type = visitor.GetIdentityCode();
    fCurrentType = type;
    bool completed = true;
    try {
        XARecordCursor cursor(*fDatabase, type);
        // One record in a format the visitor cannot read leaves out the whole type, not just that
        // record.
        if (IsRecordFormatReadable(cursor, type, visitor.GetReportVariant())) {
            const int32_t count = cursor.GetCount(type);
            for (int32_t i = 0; i < count; ++i) {
                cursor.Select(type, i);
                visitor.WriteRecordReport(cursor);
            }
        }
    } catch (const GException&) {
        // The items made before stay; the other types are still read.
        completed = false;
    }
    // Also reached after an exception, so later items are not attributed to this type.
    fCurrentType = -1;
    return completed;
}

void GOInterpreteDBtoLibMessages::InterpretEngineRecords(int32_t type) {
    fCurrentType = type;
    XARecordCursor cursor(*fDatabase, type);
    // Passing this object as the target brings the texts back through the Write operations while
    // fCurrentType is still set.
    ReportEngineRecords(cursor, type, *this);
    fCurrentType = -1;
}

void GOInterpreteDBtoLibMessages::AddSingleError() {
    int32_t textId = 0;
    if (!GetSingleErrorText(*fDatabase, textId)) return;
    fCurrentType = -1;
    // The single error belongs to no record type, so it gets type -1 and index 0 instead of
    // continuing the numbering of the last type.
    fIndexWithinType = 0;
    WriteMessage(kSeverityError, GStringTable::GetString(textId), 1);
}

void GOInterpreteDBtoLibMessages::MakeItem(int32_t severity, const GString& text, int32_t count) {
    if (!fQueryMode) return;
    LibMessageItem item;
    item.severity = severity;
    item.recordType = fCurrentType;
    item.text = text;
    item.count = count;
    // The number is shared by the three lists. A type that writes an error, a warning and another
    // error gives them 0, 1 and 2, so the error list holds 0 and 2.
    item.index = fIndexWithinType++;
    if (severity == kSeverityFixed) {
        fFixes.push_back(item);
    } else if (severity == kSeverityWarning) {
        fWarnings.push_back(item);
    } else {
        // Any severity other than fixed or warning ends up among the errors, so no item is lost.
        fErrors.push_back(item);
    }
}

// The count is stored as it comes, without raising a 0 to 1.
void GOInterpreteDBtoLibMessages::WriteLine(int32_t severity, const GString& text, int32_t count, int32_t) {
    MakeItem(severity, text, count);
}

void GOInterpreteDBtoLibMessages::WriteMessage(int32_t severity, const GString& text, int32_t) {
    MakeItem(severity, text, 1);
}

void GOInterpreteDBtoLibMessages::WriteObjectLine(int32_t severity, const GString& text, int32_t, int32_t,
                                                   const Box&, int32_t) {
    MakeItem(severity, text, 1);
}

void GOInterpreteDBtoLibMessages::WriteCountedObjectLine(int32_t severity, const GString& text, int32_t count,
                                                          int32_t, int32_t, const Box&, int32_t) {
    MakeItem(severity, text, count);
}

void GOInterpreteDBtoLibMessages::WriteCountedMessage(int32_t severity, const GString& text, int32_t count,
                                                       int32_t) {
    MakeItem(severity, text, count);
}

// Failure records with an area and a count above 1 arrive here; the page survives only as part of
// the text.
void GOInterpreteDBtoLibMessages::WriteCountedObjectLineNoPage(int32_t severity, const GString& text,
                                                                int32_t count, int32_t, int32_t, const Box&,
                                                                int32_t) {
    MakeItem(severity, text, count);
}

// Both parts become one text, so "Font" and "Arial" are stored as "Font Arial". The blank is added
// even if one part is empty.
void GOInterpreteDBtoLibMessages::WritePairLine(int32_t severity, const GString& first, const GString& second,
                                                 int32_t) {
    MakeItem(severity, first + GString(" ") + second, 1);
}

void GOInterpreteDBtoLibMessages::WriteCountedPairLine(int32_t severity, const GString& first,
                                                        const GString& second, int32_t count, int32_t) {
    MakeItem(severity, first + GString(" ") + second, count);
}
