#pragma once
// Signs off an error of a report, or one object of it, and withdraws a
// sign-off: each runs the selection of the item's objects and the sign-off
// visitor over the document with the store's sign-off database current
// (made when missing), then counts the report afresh and records the new
// certified status of the document with the summary (3: errors or failures
// remain, 5: nothing remains, 4: only warnings). A document that is not
// certified records nothing; the status and summary are kept here either
// way.
//
// Every refusal is a GDCException (see GPrReportQuery); the context stays
// usable after any of them.
#include <cstdint>

#include "GAutoPtr.h"
#include "GString.h"

class GODocument;
class GOVisitorBase;
class GPrReportStatsGenerator;
class GPrSelectReportObjects;
class GrRDBHolder;
class GrReportItem;

class GPrReportSignOff {
public:
    // Attaches the document to the store and counts its report.
    GPrReportSignOff(GrRDBHolder* store, GODocument* document);
    GPrReportSignOff(const GPrReportSignOff&) = delete;
    GPrReportSignOff& operator=(const GPrReportSignOff&) = delete;
    virtual ~GPrReportSignOff();

    bool SignOffItem(int32_t errorIndex, const GString& reason);
    bool SignOffObject(int32_t errorIndex, int32_t objectIndex, const GString& reason);
    bool UnSignOffItem(int32_t signOffIndex);
    bool UnSignOffObject(int32_t signOffIndex, int32_t objectIndex);

    GPrReportStatsGenerator& GetGenerator() const { return *fGenerator; }
    // The status and summary the last sign-off or withdrawal computed; 0
    // and empty before the first.
    int32_t GetLastStatus() const { return fLastStatus; }
    const GString& GetLastSummary() const { return fLastSummary; }

private:
    // The item of the category at `index`, else the category's code.
    GrReportItem* FindItem(int32_t category, int32_t index) const;
    // 3410 for an object index the item does not have.
    static void CheckObjectIndex(const GrReportItem& item, int32_t objectIndex);
    // Runs the selection (taken) and then the visitor (taken).
    void RunProgram(GPrSelectReportObjects* select, GOVisitorBase* visitor);

    GrRDBHolder* fStore;
    GAutoPtr<GPrReportStatsGenerator> fGenerator;
    GrReportItem* fCurrentItem = nullptr;
    GODocument* fDocument;
    int32_t fLastStatus = 0;
    GString fLastSummary;
};
