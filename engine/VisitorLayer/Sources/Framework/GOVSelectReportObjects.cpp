/*
 * Turns the hits of a report item into a set of object pointers for the page being walked.
 * SelectBeginPage sorts the hits into pending index lists, checks those against the page as it is
 * now and fills fSelected; SelectObject then only looks objects up, and SelectEndPage empties the
 * set. The calls for one page must come in that order. fPage is set only while SelectBeginPage
 * runs, and the private helpers rely on it.
 */
#include "GOVSelectReportObjects.h"

#include "GOAnnotation.h"
#include "GOPage.h"
#include "GOPageSignature.h"
#include "GOTypeSet.h"
#include "GrAnnotationID.h"
#include "GrContentObjectID.h"
#include "GrObjectID.h"
#include "GrRDBSlicePage.h"
#include "GrRecordObject.h"
#include "GrReportItem.h"
#include "GrUniqueObjectID.h"

namespace {

// Puts the previous current page back however the page's selection ends.
class GOVSelectReportObjectsPageScope {
public:
    // The old pointer is saved in the initialiser list, before the body overwrites it through the
    // reference.
    GOVSelectReportObjectsPageScope(GOPage*& current, GOPage* page) : fCurrent(current), fPrevious(current) {
        fCurrent = page;
    }
    ~GOVSelectReportObjectsPageScope() { fCurrent = fPrevious; }
    GOVSelectReportObjectsPageScope(const GOVSelectReportObjectsPageScope&) = delete;
    GOVSelectReportObjectsPageScope& operator=(const GOVSelectReportObjectsPageScope&) = delete;

private:
    GOPage*& fCurrent;
    GOPage* fPrevious;
};

// Removes one wrapper level and passes null through, so callers can switch on the kind of the
// identifier inside.
const GrObjectID* GOVSelectReportObjectsUnwrap(const GrObjectID* id) {
    if (id && id->GetKind() == GrObjectID::kUnique) return static_cast<const GrUniqueObjectID*>(id)->GetInner();
    return id;
}

}  // namespace

GOVSelectReportObjects::GOVSelectReportObjects(bool singleHit) : fSingleHit(singleHit) {
    GetStrategy().AddTypes(GOTypeSet(GOTypeSet::kAll));
}

// The selected set holds pointers, so a copy refers to the same page objects as its source and
// does not own them.
GOVSelectReportObjects::GOVSelectReportObjects(const GOVSelectReportObjects& other)
    : GOVDefaultSelect(other),
      fSelected(other.fSelected),
      fSingleHit(other.fSingleHit),
      fPendingContent(other.fPendingContent),
      fPendingAnnotations(other.fPendingAnnotations),
      fPage(other.fPage) {}

GOVSelectReportObjects::~GOVSelectReportObjects() = default;

// The result is borrowed from the report item and must not be deleted.
const GrObjectID* GOVSelectReportObjects::HitID(int32_t hit) {
    GrReportItem* item = GetReportItem();
    if (!item || hit < 0 || hit >= item->GetEntryCount()) return nullptr;
    return GOVSelectReportObjectsUnwrap(&item->GetEntry(hit).GetID());
}

bool GOVSelectReportObjects::SelectDocument(GODocument*) {
    if (!fSingleHit) return SelectsDocument();
    const GrObjectID* id = HitID(GetHitIndex());
    return id && id->GetKind() == GrObjectID::kDocument;
}

// Hits are collected first and resolved afterwards in one go, so the page signature is computed at
// most once per page, however many content hits there are.
bool GOVSelectReportObjects::SelectBeginPage(GOPage* page) {
    if (!page) return false;
    GOVSelectReportObjectsPageScope scope(fPage, page);
    const int32_t pageIndex = page->GetIndex();
    if (fSingleHit) {
        const int32_t hit = GetHitIndex();
        GrReportItem* item = GetReportItem();
        // A hit the item does not have, or one of no page or another page,
        // selects nothing here.
        if (!item || hit < 0 || hit >= item->GetEntryCount()) return false;
        const int32_t hitPage = item->GetEntryPage(hit);
        // The test for a negative page comes first so that a hit of no page can't match a page
        // whose own index is negative.
        if (hitPage < 0 || hitPage != pageIndex) return false;
        CollectHit(hit);
    } else {
        GTable<int32_t> hits;
        GetHitsOfPage(page, hits);
        int32_t collected = 0;
        for (int32_t i = 0; i < hits.Count(); ++i) {
            if (hits[i] < 0) continue;
            CollectHit(hits[i]);
            ++collected;
        }
        // Leaving here avoids fetching the slice and reporting a mismatch for a page that no hit
        // concerns.
        if (collected == 0) return false;
    }
    ResolveContentObjects(pageIndex);
    ResolveAnnotations(pageIndex);
    // Hits on objects of the page do not select the page; only a page hit put it in the set.
    return fSelected.Contains(page);
}

// A page hit counts at once. Content and annotation hits are only indices into the page as the
// report saw it, so they wait until the page has been compared.
void GOVSelectReportObjects::CollectHit(int32_t hit) {
    const GrObjectID* id = HitID(hit);
    if (!id) return;
    switch (id->GetKind()) {
        case GrObjectID::kContentObject:
            fPendingContent.Append(static_cast<const GrContentObjectID*>(id)->GetIndex());
            break;
        case GrObjectID::kAnnotation: {
            const int32_t index = static_cast<const GrAnnotationID*>(id)->GetIndex();
            if (index >= 0) fPendingAnnotations.Append(index);
            break;
        }
        case GrObjectID::kPage:
            fSelected.Set(fPage, 1);
            break;
        default:
            break;
    }
}

void GOVSelectReportObjects::ResolveContentObjects(int32_t pageIndex) {
    if (fPendingContent.Count() == 0) return;
    // The list is copied and emptied before anything can return, so indices of a page that no
    // longer matches are not resolved against the next one.
    const GTable<int32_t> pending = fPendingContent;
    fPendingContent.RemoveAll();
    GrRDBSlicePage* slice = GetPageSlice(pageIndex);
    GOPageSignature* stored = slice ? slice->GetSignature() : nullptr;
    GOPageSignature current;
    fPage->ComputeSignature(current);
    current.SetPageIndex(pageIndex);
    GOPageSignature::Mapping mapping;
    // A missing slice or signature is treated like a changed page, as the indices can't be related
    // to objects without it.
    if (!stored || !GOPageSignature::Match(*stored, current, mapping, false)) {
        ReportPageMismatch(pageIndex);
        return;
    }
    GTable<GOObject*> objects;
    GOPageSignature::MapObjects(*stored, current, pending, objects);
    for (int32_t i = 0; i < objects.Count(); ++i) fSelected.Set(objects[i], 1);
}

void GOVSelectReportObjects::ResolveAnnotations(int32_t pageIndex) {
    if (fPendingAnnotations.Count() == 0) return;
    const GTable<int32_t> pending = fPendingAnnotations;
    fPendingAnnotations.RemoveAll();
    GrRDBSlicePage* slice = GetPageSlice(pageIndex);
    GTable<GOAnnotation*>& annotations = fPage->GetAnnotations();
    // An index is usable only if the annotation list still has the same length and the same kinds
    // in the same places. Kinds 3, 5 in the report against 5, 3 now is a mismatch, and a null
    // annotation counts as kind 0.
    bool same = slice != nullptr;
    if (same) {
        const GTable<int32_t>& kinds = slice->GetAnnotationSignature();
        same = kinds.Count() == annotations.Count();
        for (int32_t i = 0; same && i < annotations.Count(); ++i)
            same = (annotations[i] ? annotations[i]->GetSubtypeCode() : 0) == kinds[i];
    }
    if (!same) {
        ReportPageMismatch(pageIndex);
        return;
    }
    for (int32_t i = 0; i < pending.Count(); ++i) {
        const int32_t index = pending[i];
        // Even on a matching page the index comes from the report, so it is checked against the
        // list before use.
        if (index >= 0 && index < annotations.Count() && annotations[index]) fSelected.Set(annotations[index], 1);
    }
}

bool GOVSelectReportObjects::SelectObject(GOObject* object) { return object && fSelected.Contains(object); }

// Without this the set would carry the pointers of one page's objects into the following pages.
bool GOVSelectReportObjects::SelectEndPage(GOPage*) {
    fSelected.RemoveAll();
    return false;
}
