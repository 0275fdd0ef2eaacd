#pragma once
// The interpreter behind the engine library's one-by-one report query of a
// first-format report: the n-th error, warning or fix of a checked document.
// It turns the records of the attached report database into message items
// lazily: record types are interpreted, in the database's order, only until
// the list that was asked for holds the item. Each type is interpreted once
// per attached database; information visitors give no items.
//
// Items are made only while a database is attached. Of the interpreter's
// operations only the message operations make items; the others do nothing.
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "GODBInterpreter.h"
#include "GString.h"

class GOVisitorBase;
class XARecordCursor;
class XAReportDatabase;

// One message of the report.
struct LibMessageItem {
    int32_t severity = GODBInterpreter::kSeverityWarning;
    // The record type being interpreted when the item was made; -1 for none.
    int32_t recordType = -1;
    GString text;
    int32_t count = 1;
    // The elements of the "SubArray" of the item's record, filled when a
    // query returns the item.
    int32_t subRecordCount = 0;
    // The item's place among the items of its record type.
    int32_t index = 0;
};

// What a query answers of the item it found.
struct LibMessageResult {
    int32_t severity = 0;
    int32_t recordType = -1;
    GString text;
    int32_t count = 0;
    int32_t subRecordCount = 0;
};

class GOInterpreteDBtoLibMessages : public GODBInterpreter {
public:
    // Engine record types: a critical failure, a page that may not be
    // edited, processing failures, and the pairs of unsupported objects
    // (odd: warning, even: error) from the first to the last.
    static constexpr int32_t kTypeCriticalFailure = 0;
    static constexpr int32_t kTypeNotAllowed = 1;
    static constexpr int32_t kTypeFailures = 3;
    static constexpr int32_t kTypeFirstUnsupported = 7;
    static constexpr int32_t kTypeLastUnsupported = 18;

    GOInterpreteDBtoLibMessages();
    ~GOInterpreteDBtoLibMessages() override;
    GOInterpreteDBtoLibMessages(const GOInterpreteDBtoLibMessages&) = delete;
    GOInterpreteDBtoLibMessages& operator=(const GOInterpreteDBtoLibMessages&) = delete;

    // Takes the database (deleting one attached before), forgets every item
    // and queues the database's record types; false, with nothing changed,
    // for no database.
    bool AttachDatabase(XAReportDatabase* database);
    // Deletes the database; the items made so far stay, but no query
    // answers without a database.
    void DetachDatabase();

    // Item n (from 0) of the errors, warnings or fixes, interpreting as
    // many record types as that needs; false when the list stays shorter
    // (or n is negative), without a database, and then the item returned
    // last is forgotten. While the record types are interpreted this
    // interpreter is the current one, so the visitors write into it.
    bool GetErrorItem(LibMessageResult& result, int32_t n);
    bool GetWarningItem(LibMessageResult& result, int32_t n);
    bool GetFixItem(LibMessageResult& result, int32_t n);

    // The item a query returned last, or null.
    const LibMessageItem* GetCurrentItem() const { return fCurrentItem.get(); }

    // The message operations: each makes one item of the record type being
    // interpreted (text and detail joined by a blank; a count of 1 where
    // the operation gives none). Pages, boxes and counting modes are not
    // kept.
    void WriteLine(int32_t severity, const GString& text, int32_t count, int32_t countingMode) override;
    void WriteMessage(int32_t severity, const GString& text, int32_t countingMode) override;
    void WriteObjectLine(int32_t severity, const GString& text, int32_t kind, int32_t page, const Box& box,
                         int32_t countingMode) override;
    void WriteCountedObjectLine(int32_t severity, const GString& text, int32_t count, int32_t kind, int32_t page,
                                const Box& box, int32_t countingMode) override;
    void WriteCountedMessage(int32_t severity, const GString& text, int32_t count, int32_t countingMode) override;
    void WriteCountedObjectLineNoPage(int32_t severity, const GString& text, int32_t count, int32_t kind,
                                      int32_t page, const Box& box, int32_t countingMode) override;
    void WritePairLine(int32_t severity, const GString& first, const GString& second,
                       int32_t countingMode) override;
    void WriteCountedPairLine(int32_t severity, const GString& first, const GString& second, int32_t count,
                              int32_t countingMode) override;

private:
    typedef std::vector<LibMessageItem> ItemList;

    void MakeItem(int32_t severity, const GString& text, int32_t count);
    bool GetItem(LibMessageResult& result, int32_t n, const ItemList& list);
    bool FillListsUntil(int32_t n, const ItemList& list);
    // False when an engine exception ended the visitor's report.
    bool InterpretVisitorRecords(GOVisitorBase& visitor);
    void InterpretEngineRecords(int32_t type);
    void AddSingleError();
    void ClearItems();

    std::unique_ptr<XAReportDatabase> fDatabase;
    bool fQueryMode;
    std::deque<int32_t> fPendingTypes;
    // Whether the database's single error was looked for.
    bool fSingleErrorDone;
    std::unique_ptr<LibMessageItem> fCurrentItem;
    int32_t fIndexWithinType;
    ItemList fErrors;
    ItemList fWarnings;
    ItemList fFixes;
    int32_t fCurrentType;
};
