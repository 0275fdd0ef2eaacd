/*
 * Looks up report items by category and index, summarises them, and locates the objects of the
 * last item fetched in the document as it is now. The constructor runs the generator that collects
 * the items, and the summary getters share GetItem, which remembers its item as the current one.
 * The object calls work on that current item, so one getter must have succeeded before them. For
 * an object recorded on a page, the page's present signature is matched against the recorded one
 * to translate the old object index into a new one and obtain its box.
 */
#include "GPrReportV2Query.h"

#include "GDCException.h"
#include "GName.h"
#include "GODocument.h"
#include "GOElement.h"
#include "GOObject.h"
#include "GOPage.h"
#include "GOPageSignature.h"
#include "GOPathBase.h"
#include "GOTextBase.h"
#include "GPrErrorWarningFixInfo.h"
#include "GPrErrorWarningFixInfoSummary.h"
#include "GPrReportStatsGenerator.h"
#include "GPrSelectReportObjects.h"
#include "GRangeSet.h"
#include "GSharedObject.h"
#include "GrContentObjectID.h"
#include "GrDefaultLogging.h"
#include "GrObjectID.h"
#include "GrRDBHolder.h"
#include "GrRDBSliceDoc.h"
#include "GrRDBSlicePage.h"
#include "GrRecordConfiguration.h"
#include "GrRecordContext.h"
#include "GrRecordObject.h"
#include "GrReportItem.h"
#include "GrValue.h"
#include "GrValueReportItemString.h"
#include "GrValueString.h"

// One page of the current document with its signature. The keys of `mapping` are object indexes in
// the recorded signature, its values indexes into `current`, and one recorded index may have
// several values. The mapping stays empty when no signature was recorded for the page.
struct GPrReportV2Query::PageMatch {
    GSharedObject<GOPage> page;
    GOPageSignature current;
    GOPageSignature::Mapping mapping;
};

namespace {

// The text of a string value (a plain text or a report item's text); false
// for any other value.
bool GPrV2StringValue(const GrReportItem& item, const char* key, GString& out) {
    const GrValue* value = item.GetValue(0, GName(key));
    if (!value) return false;
    if (value->GetKind() == GrValue::kString) {
        out = static_cast<const GrValueString*>(value)->GetText();
        return true;
    }
    if (value->GetKind() == GrValue::kReportItemString) {
        out = static_cast<const GrValueReportItemString*>(value)->GetText();
        return true;
    }
    // `out` is left as it was here, so a caller's fresh string stays empty when the item has no
    // such text.
    return false;
}

// The kinds of content object that have a bounding box.
bool GPrV2HasBox(GOObject* object) {
    return object && (dynamic_cast<GOElement*>(object) || dynamic_cast<GOPathBase*>(object) ||
                      dynamic_cast<GOTextBase*>(object));
}

}  // namespace

// The document's slice is looked up once, in the database that is current now, and kept for the
// query's lifetime. Without a store or a document it is null, and recorded indexes are then used
// unmatched.
GPrReportV2Query::GPrReportV2Query(GrRDBHolder* store, GODocument* document)
    : fGenerator(new GPrReportStatsGenerator(store)),
      fDocument(document),
      fSlice(store && document ? GPrSelectReportObjects::FindDocumentSlice(store->GetCurrent(false), document)
                               : nullptr) {
    fGenerator->Run();
}

GPrReportV2Query::~GPrReportV2Query() = default;

void GPrReportV2Query::FillSummary(GrReportItem& item, int32_t category, GPrErrorWarningFixInfoSummary& out) {
    out.SetCategory(category);
    out.SetSignOffAllowed(item.GetAllowSignOff());
    const GrRecordContext* context = item.GetConfiguration().GetContext();
    out.SetMessageId(context ? context->GetStringID() : 0);
    GString text;
    // The item's own text is only a fallback for when it has no "SignOffErrorString" value.
    if (!GPrV2StringValue(item, "SignOffErrorString", text)) item.GetText(text);
    out.SetMessage(text);
    GString reason;
    GPrV2StringValue(item, "SignOffReason", reason);
    out.SetSignOffReason(reason);
    GRangeSet pages;
    int32_t count = 0;
    // -1 tells "no occurrence count available" apart from a real count of 0.
    out.SetInstanceCount(item.GetOccurrences(pages, count) ? count : -1);
    out.SetObjectCount(item.GetEntryCount());
}

void GPrReportV2Query::GetItem(int32_t category, int32_t index, GPrErrorWarningFixInfoSummary& out) {
    GrReportItem* item = fGenerator->GetItem(category, index);
    // Thrown before the current item is replaced, so after a failed lookup the object calls still
    // refer to the item fetched before. The code thrown depends on the category.
    if (!item) throw GDCException(MissingItemCode(category));
    fCurrentItem = item;
    fCurrentCategory = category;
    FillSummary(*item, category, out);
}

void GPrReportV2Query::GetError(int32_t index, GPrErrorWarningFixInfoSummary& out) { GetItem(kError, index, out); }
void GPrReportV2Query::GetWarning(int32_t index, GPrErrorWarningFixInfoSummary& out) {
    GetItem(kWarning, index, out);
}
void GPrReportV2Query::GetFix(int32_t index, GPrErrorWarningFixInfoSummary& out) { GetItem(kFix, index, out); }
void GPrReportV2Query::GetSignOff(int32_t index, GPrErrorWarningFixInfoSummary& out) {
    GetItem(kSignOff, index, out);
}
void GPrReportV2Query::GetFailure(int32_t index, GPrErrorWarningFixInfoSummary& out) {
    GetItem(kFailure, index, out);
}
void GPrReportV2Query::GetAnticipatedFailure(int32_t index, GPrErrorWarningFixInfoSummary& out) {
    GetItem(kAnticipatedFailure, index, out);
}

int32_t GPrReportV2Query::GetAnticipatedFailureCount() { return fGenerator->GetItemCount(kAnticipatedFailure); }

int32_t GPrReportV2Query::GetSignOffCount() { return fGenerator->GetItemCount(kSignOff); }

GPrReportV2Query::PageMatch& GPrReportV2Query::MatchPage(int32_t pageIndex, PageCache& cache) {
    std::unique_ptr<PageMatch>& entry = cache[pageIndex];
    if (entry) return *entry;
    entry.reset(new PageMatch);
    entry->page = fDocument->GetPage(pageIndex);
    // The entry stays in the cache even without a page, with an empty mapping, so the page is not
    // requested again during the call.
    if (!entry->page) return *entry;
    entry->page->ComputeSignature(entry->current);
    entry->current.SetPageIndex(pageIndex);
    ++fSignatureComputations;
    GrRDBSlicePage* recorded = fSlice ? fSlice->GetPageSlice(pageIndex) : nullptr;
    GOPageSignature* signature = recorded ? recorded->GetSignature() : nullptr;
    // Partly: the objects of a page that changed since are still found as
    // far as they are unchanged.
    if (signature) GOPageSignature::Match(*signature, entry->current, entry->mapping, true);
    return *entry;
}

// Fills in the message and recorded page first, then index 0 and an empty box as defaults. Objects
// that can't be looked up in the document, such as those without a page or of another kind than
// content objects, return early with these defaults.
void GPrReportV2Query::FillObjectInfo(int32_t index, PageCache& cache, GPrErrorWarningFixInfo& out) {
    if (!fCurrentItem) throw GDCException(kNoObject);
    // Valid indexes run from 0 to the entry count less one; an item without entries rejects every
    // index.
    if (index < 0 || index >= fCurrentItem->GetEntryCount()) throw GDCException(kNotInterpretable);
    GPrErrorWarningFixInfoSummary summary;
    FillSummary(*fCurrentItem, fCurrentCategory, summary);
    out.SetCategory(fCurrentCategory);
    out.SetMessageId(summary.GetMessageId());
    out.SetMessage(summary.GetMessage());
    const int32_t page = fCurrentItem->GetEntryPage(index);
    out.SetPage(page < 0 ? -1 : page);
    out.SetObjectIndex(0);
    out.SetBox(GRectBase<double>());
    // The recorded page may lie beyond the end of the present document, for instance page 7 when
    // only 5 pages are left. The page number is still reported, but no object is looked up.
    if (!fDocument || page < 0 || page >= fDocument->GetPageCount()) return;
    const GrObjectID& id = fCurrentItem->GetEntry(index).GetID();
    if (id.GetKind() != GrObjectID::kContentObject) return;
    PageMatch& match = MatchPage(page, cache);
    const int32_t recorded = static_cast<const GrContentObjectID&>(id).GetIndex();
    const int32_t count = match.current.GetCount();
    // Stays the reported index when no mapping entry replaces it, even if no object is found at
    // that position.
    int32_t chosen = recorded;
    GOObject* object = nullptr;
    const auto range = match.mapping.equal_range(recorded);
    if (match.mapping.empty()) {
        // Nothing to match against (no recorded signature): the recorded
        // position stands.
        if (recorded >= 0 && recorded < count) object = match.current.GetEntry(recorded).object;
    } else if (range.first == range.second) {
        // The page matched in part and this object is not among what is
        // left: no other object may stand in for it.
    } else {
        // Takes the first match that has a box. If recorded index 3 maps to 5 and 7 and only 7 has
        // a box, 7 is reported; if neither has one, the last tried, 7, is reported with the empty
        // box.
        for (auto at = range.first; at != range.second; ++at) {
            chosen = at->second;
            object = chosen >= 0 && chosen < count ? match.current.GetEntry(chosen).object : nullptr;
            if (GPrV2HasBox(object)) break;
        }
    }
    out.SetObjectIndex(chosen);
    if (GPrV2HasBox(object)) {
        GRectBase<double> box;
        GrDefaultLogging::ObjectBox(object, box);
        out.SetBox(box);
    }
}

// The page match lives only for this call, so each call sees the document as it is then, at the
// price of a new signature.
void GPrReportV2Query::GetObjectInfo(int32_t index, GPrErrorWarningFixInfo& out) {
    PageCache cache;
    FillObjectInfo(index, cache, out);
}

// One cache serves the whole loop: ten objects on the same page cost one signature computation
// here, but ten through GetObjectInfo. The infos are appended in entry order, after whatever `out`
// already holds.
void GPrReportV2Query::GetAllObjectInfos(GTable<GPrErrorWarningFixInfo>& out) {
    // Needed before the loop, whose condition already uses the current item.
    if (!fCurrentItem) throw GDCException(kNoObject);
    PageCache cache;
    for (int32_t i = 0; i < fCurrentItem->GetEntryCount(); ++i) {
        GPrErrorWarningFixInfo info;
        FillObjectInfo(i, cache, info);
        out.Append(info);
    }
}
