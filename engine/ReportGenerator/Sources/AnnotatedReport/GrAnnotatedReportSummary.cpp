/*
 * Splits a run's report items, in one pass made by the constructor, into the items to list and the
 * item that describes the run. A listed item is appended and counted in the same step, so the
 * counts and the list stay in agreement. The areas of an item on a page are not gathered up front:
 * they are located on request into one buffer that the calls share.
 */
#include "GrAnnotatedReportSummary.h"

#include "GBuffer.h"
#include "GDate.h"
#include "GODocument.h"
#include "GrReportCategory.h"
#include "GrReportItem.h"
#include "GrReportPrivateData.h"
#include "ReportItemLocator.h"

GrAnnotatedReportSummary::GrAnnotatedReportSummary(GODocument* document, GrReportDatabase* database,
                                                   const GTable<GrReportItem*>& items)
    : fDocument(document), fDatabase(database) {
    for (int32_t i = 0; i < items.Count(); ++i)
        if (items[i]) AddItem(items[i]);
}

GrAnnotatedReportSummary::~GrAnnotatedReportSummary() = default;

bool GrAnnotatedReportSummary::IsListedCategory(int32_t category) {
    switch (category) {
        case GrReportCategory::kFix:
        case GrReportCategory::kCheck:
        case GrReportCategory::kFailure:
        case GrReportCategory::kAnticipatedFailure:
        case GrReportCategory::kSignOff: return true;
        default: return false;
    }
}

void GrAnnotatedReportSummary::AddItem(GrReportItem* item) {
    const int32_t category = item->GetCategory();
    if (IsListedCategory(category)) {
        fItems.Append(item);
        fCounts.CountItem(*item);
        return;
    }
    // Items of other categories are dropped here, and so is a further run item once one has been
    // read.
    if (category != GrReportCategory::kEngineFlavorInfo || fHaveRunInfo) return;
    GString host;
    GString flavor;
    GString extended;
    GString timeText;
    GBuffer rawTime;
    // Only the first item that carries the run's information counts.
    if (!ReadEngineFlavorInfo(*item, host, flavor, extended, timeText, rawTime)) return;
    // Set only after a successful read, so an item that could not be read leaves the next one its
    // chance.
    fHaveRunInfo = true;
    fHostApplication = host;
    fEngineFlavor = flavor;
    fExtendedEngineFlavor = extended;
    // Only a parsed PDF date fills the time; otherwise the stored text becomes the date and the
    // time stays empty.
    fRunTime.Clear();
    GDate date;
    if (!rawTime.IsEmpty() && date.ParsePDFDate(rawTime) != 0) {
        date.FormatDate(fRunDate, false, GString());
        date.FormatTime(fRunTime, false, GString());
    } else {
        fRunDate = timeText;
    }
}

const GTable<GOVQuad>& GrAnnotatedReportSummary::GetItemQuads(int32_t pageIndex, const GrReportItem& item) {
    // Emptied before the document is tested, so that without a document the caller gets no areas
    // instead of those of the previous item.
    fQuadBuffer.RemoveAll();
    if (!fDocument) return fQuadBuffer;
    ReportItemLocator locator(*fDocument, fDatabase, pageIndex);
    locator.LocateItem(item, fQuadBuffer);
    return fQuadBuffer;
}
