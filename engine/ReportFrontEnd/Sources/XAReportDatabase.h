#pragma once
// The older form of the report database: result records held as plain
// dictionaries inside a PDF document, under the catalog's private dictionary
// "ZQRN:Palvenne", entry "ReportDatabase". The root maps the base-62 key of a
// visitor's identity code to the array of that visitor's records.
//
// Two forms: a writable front end creates a missing database and saves the
// document at once (the report generator's form, on the reports it writes);
// a read-only one changes nothing (the form for queries of a checked
// document): without a database its root is an empty dictionary in memory.
#include <climits>
#include <cstdint>

#include "GADict.h"
#include "GADoc.h"
#include "GDict.h"
#include "GName.h"
#include "GTable.h"
#include "XAReportRecordCursor.h"

class XAReportDatabase {
public:
    enum Mode : int32_t { kWritable = 0, kReadOnly = 1 };

    // A key text that does not fit 32 bits decodes to this.
    static constexpr int32_t kRefusedKey = XAReportRecordCursor::kRefusedKey;

    // Opens the document's database. Writable: a missing one (or every one,
    // with `replace`) is made anew, the document information is rewritten and
    // the document saved to its own file. Read-only: `replace` is ignored and
    // nothing is written.
    XAReportDatabase(const GADoc& document, bool replace, Mode mode = kWritable);
    virtual ~XAReportDatabase();
    XAReportDatabase(const XAReportDatabase&) = delete;
    XAReportDatabase& operator=(const XAReportDatabase&) = delete;

    // The root becomes a deep copy of the other's root (put into this
    // document's catalog unless this front end is read-only); the selections
    // made so far are forgotten.
    virtual void CopyFrom(const XAReportDatabase& other);
    // Replaces the target document's database by a copy of this one.
    virtual void CopyTo(const GADoc& document) const;

    const GADoc& GetDocument() const { return fDocument; }
    const GADict& GetRoot() const { return fRoot; }
    bool IsReadOnly() const { return fMode == kReadOnly; }

    // Replaces `out` by the identity codes that have a root entry.
    void GetRecordIDs(GTable<int32_t>& out) const;
    // The positions of the code's records that its visitor reads: those of
    // the highest record version it reads, in array order. Kept per code
    // until the code's array changes its length; owned by the front end.
    const GTable<int32_t>& SelectRecords(int32_t code);
    // Every position of a record dictionary in the code's array, for a code
    // whose visitor reads records at all.
    void AllRecords(int32_t code, GTable<int32_t>& out) const;
    // The code's record array; false when the root holds none.
    bool GetRecordArray(int32_t code, GAArray& out) const;
    // How many selections SelectRecords has made (not taken from its cache).
    int64_t GetSelectionCount() const { return fSelectionCount; }

    // The record version the code's visitor reads; for a code without
    // visitor, 1 up to 20 and -1 above.
    static int32_t GetCheckVersion(int32_t code);
    static GName EncodeKey(int32_t number);
    static int32_t DecodeKey(const GName& key);
    // The version of a record for a reader of `version`: the last integer of
    // its "T" array that is at most `version`, or -1 when none is; false
    // (out untouched) when the record has no "T" array.
    static bool FindRecordVersion(const GADict& record, int32_t version, int32_t& out);
    // The element count of the record's "SubArray", 0 without one.
    static int32_t GetSubRecordCount(const GADict& record);

private:
    struct Selection {
        int32_t count;
        GTable<int32_t> positions;
    };

    void ClearSelections();

    GADoc fDocument;
    GADict fRoot;
    Mode fMode;
    GDict<int32_t, Selection*> fCache;
    int64_t fSelectionCount;
};
