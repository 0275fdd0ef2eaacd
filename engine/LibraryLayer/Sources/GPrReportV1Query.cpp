/*
 * Answers report queries from the database kept inside a first-format report PDF. The constructor
 * checks that the database exists, attaches it read-only to an interpreter and makes that
 * interpreter the engine's current one. Errors, warnings and fixes share GetItem, which makes the
 * interpreter current for the lookup and copies the result into the caller's summary. The current
 * interpreter is state shared with the engine, so the query must give it up before its own
 * interpreter is destroyed.
 */
#include "GPrReportV1Query.h"

#include "GADict.h"
#include "GADoc.h"
#include "GAObject.h"
#include "GDCException.h"
#include "GName.h"
#include "GODBInterpreter.h"
#include "GODocument.h"
#include "GOInterpreteDBtoLibMessages.h"
#include "GPrErrorWarningFixInfoSummary.h"
#include "XAReportDatabase.h"

namespace {

// Whether the catalog's private dictionary keeps a first-format database.
bool GPrV1HasDatabase(const GADoc& doc) {
    // Follows catalog, private entry and ReportDatabase, and answers false as soon as a level is
    // missing or is not a dictionary.
    GADict catalog;
    doc.GetCatalog(catalog);
    if (!catalog.IsValid()) return false;
    GAObject privateEntry;
    catalog.Get(privateEntry, GName("ZQRN:Palvenne"));
    if (!privateEntry.IsValid() || privateEntry.GetType() != kGADict) return false;
    GAObject root;
    GADict(privateEntry).Get(root, GName("ReportDatabase"));
    return root.IsValid() && root.GetType() == kGADict;
}

// Severities other than these three leave the caller's category as it was.
int32_t GPrV1Category(int32_t severity, int32_t unchanged) {
    switch (severity) {
        case GODBInterpreter::kSeverityError: return GPrReportQuery::kError;
        case GODBInterpreter::kSeverityWarning: return GPrReportQuery::kWarning;
        case GODBInterpreter::kSeverityFixed: return GPrReportQuery::kFix;
        default: return unchanged;
    }
}

}  // namespace

GPrReportV1Query::GPrReportV1Query(GODocument* document) : fInterpreter(new GOInterpreteDBtoLibMessages()) {
    GODBInterpreter::ExchangeCurrent(fInterpreter.get());
    // The tests run left to right: a null document is never dereferenced, and no database object
    // is made unless the dictionary is there.
    if (!document || !GPrV1HasDatabase(document->GetGADoc()) ||
        !fInterpreter->AttachDatabase(
            new XAReportDatabase(document->GetGADoc(), false, XAReportDatabase::kReadOnly))) {
        // A constructor that throws does not run its destructor, so without this call the engine
        // would keep a pointer to the interpreter destroyed with the member.
        ReleaseCurrent();
        throw GDCException(kNotInterpretable);
    }
}

GPrReportV1Query::~GPrReportV1Query() { ReleaseCurrent(); }

void GPrReportV1Query::ReleaseCurrent() {
    // Clears the slot only while it holds this interpreter, so one installed by someone else
    // stays.
    if (fInterpreter && GODBInterpreter::Current() == fInterpreter.get()) GODBInterpreter::ExchangeCurrent(nullptr);
}

void GPrReportV1Query::GetItem(int32_t category, int32_t index, GPrErrorWarningFixInfoSummary& out) {
    if (!fInterpreter) throw GDCException(kNoInterpreter);
    GODBInterpreter* previous = GODBInterpreter::ExchangeCurrent(fInterpreter.get());
    LibMessageResult result;
    bool found = false;
    switch (category) {
        case kError: found = fInterpreter->GetErrorItem(result, index); break;
        case kWarning: found = fInterpreter->GetWarningItem(result, index); break;
        // GetError, GetWarning and GetFix are the only callers, so the default is the fix
        // category.
        default: found = fInterpreter->GetFixItem(result, index); break;
    }
    if (!found) {
        // The interpreter stays current while the query has found nothing.
        throw GDCException(MissingItemCode(category));
    }
    // Another interpreter found in the slot is put back, but this query's own is not. On the first
    // get after construction the previous one is its own, so the slot becomes null.
    GODBInterpreter::ExchangeCurrent(previous == fInterpreter.get() ? nullptr : previous);
    // Written only after a successful lookup, so a missing item leaves the summary untouched. The
    // category follows the severity found, not the category asked for.
    out.SetCategory(GPrV1Category(result.severity, out.GetCategory()));
    out.SetMessageId(result.recordType);
    out.SetMessage(result.text);
    out.SetInstanceCount(result.count);
    out.SetObjectCount(result.subRecordCount);
}

void GPrReportV1Query::GetError(int32_t index, GPrErrorWarningFixInfoSummary& out) { GetItem(kError, index, out); }
void GPrReportV1Query::GetWarning(int32_t index, GPrErrorWarningFixInfoSummary& out) {
    GetItem(kWarning, index, out);
}
void GPrReportV1Query::GetFix(int32_t index, GPrErrorWarningFixInfoSummary& out) { GetItem(kFix, index, out); }

void GPrReportV1Query::GetSignOff(int32_t, GPrErrorWarningFixInfoSummary&) {
    if (!fInterpreter) throw GDCException(kNoInterpreter);
    throw GDCException(kNoSignOff);
}
void GPrReportV1Query::GetFailure(int32_t, GPrErrorWarningFixInfoSummary&) {
    if (!fInterpreter) throw GDCException(kNoInterpreter);
    throw GDCException(kNoFailure);
}
void GPrReportV1Query::GetAnticipatedFailure(int32_t, GPrErrorWarningFixInfoSummary&) {
    if (!fInterpreter) throw GDCException(kNoInterpreter);
    throw GDCException(kNoAnticipatedFailure);
}

void GPrReportV1Query::GetObjectInfo(int32_t, GPrErrorWarningFixInfo&) { throw GDCException(kNoObjectInformation); }

void GPrReportV1Query::GetAllObjectInfos(GTable<GPrErrorWarningFixInfo>&) {
    throw GDCException(kNoObjectInformation);
}
