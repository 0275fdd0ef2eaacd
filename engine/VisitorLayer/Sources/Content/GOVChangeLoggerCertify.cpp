/*
 * Gathers the changes of a run into edit-log records for the certify workflow. BeginRun opens the
 * log; each change goes through Record, which extends the current record or hands it on and starts
 * another; EndRun hands on the last one and closes the log. Each entry point asks LoggingDocument
 * afresh and does nothing when it gives null.
 */
#include "GOVChangeLoggerCertify.h"

#include "GADoc.h"
#include "GOContext.h"
#include "GODocument.h"
#include "GOPage.h"
#include "GOVisitorBase.h"
#include "GcwCertifyWorkflowInterface.h"
#include "GcwEditLogRecord.h"
#include "GcwtCertifyWorkflowCoreImp.h"

namespace {

// The index of the current page, -1 without one.
int32_t GOVCertifyCurrentPage() {
    const GTable<GOPage*>& pages = GOContext::PageStack();
    const GOPage* page = pages.Count() > 0 ? pages[pages.Count() - 1] : nullptr;
    return page ? page->GetIndex() : -1;
}

}  // namespace

GOVChangeLoggerCertify::GOVChangeLoggerCertify(GcwtCertifyWorkflowCoreImp* core) : fCore(core) {}

GOVChangeLoggerCertify::~GOVChangeLoggerCertify() = default;

GcwtCertifyWorkflowCoreImp* GOVChangeLoggerCertify::Core() const {
    if (fCore) return fCore;
    return HasCertifyWorkflow() ? dynamic_cast<GcwtCertifyWorkflowCoreImp*>(GetCertifyWorkflow()) : nullptr;
}

const GADoc* GOVChangeLoggerCertify::LoggingDocument() const {
    GcwtCertifyWorkflowCoreImp* core = Core();
    GODocument* document = GOContext::CurrentDocument();
    if (!core || !document) return nullptr;
    return core->IsLoggingEdits(document->GetGADoc()) ? &document->GetGADoc() : nullptr;
}

// Callers pass a document obtained from LoggingDocument, which gives one only when Core() is not
// null, so the core is used here without a test.
void GOVChangeLoggerCertify::SubmitRecord(const GADoc& document) {
    if (fRecord) Core()->AddEditLogRecord(document, std::move(fRecord));
    // Leaves the member null whether or not the call above took the pointer over.
    fRecord.reset();
}

bool GOVChangeLoggerCertify::Record(GOVisitorBase* visitor, const GADoc& document) {
    GOVisitorCertify::Descriptions entries;
    if (visitor) visitor->GetLocalizedDescriptions(entries);
    GcwEditLogRecord::Descriptions descriptions;
    for (int32_t i = 0; i < entries.Count(); ++i)
        descriptions.Append(GcwEditLogDescription(entries[i].first, entries[i].second));
    bool started = false;
    // Only neighbouring changes share a record: descriptions A, A, B, A give three records. After
    // this block fRecord is set, and the callers rely on that.
    if (!fRecord || !fRecord->HasDescriptions(descriptions)) {
        SubmitRecord(document);
        fRecord.reset(new GcwEditLogRecord(descriptions));
        // A record starts out claiming every category: this one claims
        // only those of the actions that make it.
        fRecord->SetCategory(0);
        started = true;
    }
    // Runs for a continued record too, so its categories grow with each action that joins it.
    if (visitor) fRecord->AddCategory(visitor->GetCertifyCategory());
    return started;
}

void GOVChangeLoggerCertify::BeginRun() {
    if (const GADoc* document = LoggingDocument()) Core()->BeginEditLog(*document);
}

bool GOVChangeLoggerCertify::ChangeOnPage(GOVisitorBase* visitor) {
    const GADoc* document = LoggingDocument();
    if (!document) return false;
    const bool started = Record(visitor, *document);
    const int32_t page = GOVCertifyCurrentPage();
    if (page >= 0) fRecord->AddPage(page);
    return started;
}

void GOVChangeLoggerCertify::LogChange(GOVisitorBase* visitor) { ChangeOnPage(visitor); }

void GOVChangeLoggerCertify::LogBoxChange(GOVisitorBase* visitor, const GRectBase<double>& before,
                                          const GRectBase<double>& after) {
    const GADoc* document = LoggingDocument();
    if (!document) return;
    Record(visitor, *document);
    fRecord->AddPage(GOVCertifyCurrentPage());
    if (!before.IsEmpty()) fRecord->AddArea(before);
    // A change that leaves the box as it was adds one area, not two; an empty box before or after
    // adds none.
    if (!after.IsEmpty() && !after.IsEqual(before)) fRecord->AddArea(after);
}

void GOVChangeLoggerCertify::LogSignOff(GOVisitorBase* visitor) {
    // The mark is set only on a record that this change has just started. One begun by earlier
    // changes stays unmarked.
    if (ChangeOnPage(visitor)) fRecord->SetSignOff(true);
}

void GOVChangeLoggerCertify::EndRun() {
    const GADoc* document = LoggingDocument();
    if (!document) return;
    // The last record must reach the core before the log is closed.
    SubmitRecord(*document);
    Core()->EndEditLog(*document);
}
