/*
 * Finds the quads of one report item on one page by comparing the page as the report database
 * recorded it with the page as it is now. The constructor prepares both signatures and the stored
 * annotation types. LocateItem then passes the item's records for this page to AddRecordObject,
 * which appends rectangles at once but only gathers the indices of content objects and
 * annotations. Those indices are resolved after the loop, so that each list needs one comparison
 * and one pair of visitor walks over the page.
 */
#include "ReportItemLocator.h"

#include "GADoc.h"
#include "GException.h"
#include "GOAnnotation.h"
#include "GOContextScope.h"
#include "GODocument.h"
#include "GOPage.h"
#include "GOVSelectObjects.h"
#include "GProgressStep.h"
#include "GRectBase.h"
#include "GrAnnotationID.h"
#include "GrAreaID.h"
#include "GrContentObjectID.h"
#include "GrObjectID.h"
#include "GrPageID.h"
#include "GrRDBSliceDoc.h"
#include "GrRDBSlicePage.h"
#include "GrRecordObject.h"
#include "GrRemovedContentObjectID.h"
#include "GrReportDatabase.h"
#include "GrReportItem.h"
#include "GrUniqueObjectID.h"

namespace {

// Corners run from left bottom to right bottom, right top and left top. A rectangle with left 10,
// bottom 20, right 110 and top 70 gives (10,20), (110,20), (110,70), (10,70).
GOVQuad RILQuad(const GRectBase<double>& rect) {
    GOVQuad quad;
    quad.corners[0] = GPointBase<double>(rect.left, rect.bottom);
    quad.corners[1] = GPointBase<double>(rect.right, rect.bottom);
    quad.corners[2] = GPointBase<double>(rect.right, rect.top);
    quad.corners[3] = GPointBase<double>(rect.left, rect.top);
    return quad;
}

}  // namespace

ReportItemLocator::ReportItemLocator(GODocument& document, GrReportDatabase* database, int32_t pageIndex)
    : fDocument(document), fDatabase(database), fPageIndex(pageIndex) {
    // Without a database or a slice for this document, the stored signature and the stored
    // annotation types simply stay empty.
    GrRDBSliceDoc* slice = fDatabase ? fDatabase->FindDocSliceOf(fDocument.GetGADoc()) : nullptr;
    const GSharedObject<GrRDBSlicePage> stored(slice ? slice->GetPageSlice(fPageIndex) : nullptr);
    if (stored) {
        // A copy: the database's own signature stays as it is.
        if (const GOPageSignature* signature = stored->GetSignature()) {
            for (int32_t i = 0; i < signature->GetCount(); ++i) {
                const GOPageSignature::Entry& entry = signature->GetEntry(i);
                // Stored entries get a null object because they only describe the page at check
                // time. Live objects come from the current signature alone, in MapContentObjects.
                fStoredSignature.AddEntry(entry.code, entry.value, nullptr);
            }
        }
        fStoredAnnotationTypes = stored->GetAnnotationSignature();
    }
    // When the page cannot be had, the current signature stays empty and the locator can still be
    // used.
    if (const GSharedObject<GOPage> page = PageAt(fPageIndex)) {
        GOContextScope scope(&fDocument);
        GProgressStep step(0);
        page->ComputeSignature(fCurrentSignature);
        fCurrentSignature.SetPageIndex(fPageIndex);
    }
}

ReportItemLocator::~ReportItemLocator() = default;

GSharedObject<GOPage> ReportItemLocator::PageAt(int32_t index) const {
    // The upper bound is exclusive: in a document of 3 pages, indices 0 to 2 pass, while -1 and 3
    // give null. Callers therefore have to test the result before using it.
    if (index < 0 || index >= fDocument.GetPageCount()) return GSharedObject<GOPage>();
    try {
        return fDocument.GetPage(index);
    } catch (const GException&) {
        // A page the tree cannot give is a page without quads.
        return GSharedObject<GOPage>();
    }
}

void ReportItemLocator::LocateItem(const GrReportItem& item, GTable<GOVQuad>& quads) {
    quads.RemoveAll();
    for (int32_t i = 0; i < item.GetEntryCount(); ++i) {
        const GrObjectID& identifier = item.GetEntry(i).GetID();
        // Returning here keeps the quads that earlier records appended but skips both collecting
        // steps below. An area on this page followed by a document record yields the area's quads
        // only, even if content indices were gathered in between.
        if (identifier.GetKind() == GrObjectID::kDocument) return;
        if (item.GetEntryPage(i) == fPageIndex) AddRecordObject(identifier, quads);
    }
    if (fContentIndices.Count() > 0) CollectContentObjectQuads(quads);
    if (fAnnotationIndices.Count() > 0) CollectAnnotationQuads(quads);
}

void ReportItemLocator::AddRecordObject(const GrObjectID& identifier, GTable<GOVQuad>& quads) {
    const GrObjectID* id = &identifier;
    if (id->GetKind() == GrObjectID::kUnique) {
        // The inner identifier decides the case below. Just one layer is taken off, so a wrapper
        // within a wrapper reaches the default case and adds nothing.
        id = static_cast<const GrUniqueObjectID*>(id)->GetInner();
        if (!id) return;
    }
    switch (id->GetKind()) {
        case GrObjectID::kContentObject:
            // The index needs no range check here, because it is used only as a lookup key in the
            // mapping and never to address an entry directly.
            fContentIndices.Append(static_cast<const GrContentObjectID*>(id)->GetIndex());
            break;
        case GrObjectID::kAnnotation: {
            const int32_t index = static_cast<const GrAnnotationID*>(id)->GetIndex();
            // Negative indices are dropped here; the upper bound can only be tested in
            // CollectAnnotationQuads, where the page's list is at hand.
            if (index >= 0) fAnnotationIndices.Append(index);
            break;
        }
        case GrObjectID::kPage:
            // The page comes from the identifier itself and not from fPageIndex; LocateItem has
            // already compared the entry's page.
            if (const GSharedObject<GOPage> page = PageAt(static_cast<const GrPageID*>(id)->GetPageIndex()))
                quads.Append(RILQuad(page->GetBox(GOPage::kCropBox, true)));
            break;
        case GrObjectID::kRemovedContentObject:
            quads.Append(RILQuad(static_cast<const GrRemovedContentObjectID*>(id)->GetBox()));
            break;
        case GrObjectID::kArea: {
            const GTable<GRectBase<double>>& rects = static_cast<const GrAreaID*>(id)->GetRects();
            for (int32_t i = 0; i < rects.Count(); ++i) quads.Append(RILQuad(rects[i]));
            break;
        }
        default:
            break;
    }
}

bool ReportItemLocator::MapContentObjects(const GTable<int32_t>& storedIndices, GTable<GOObject*>& result) {
    result.RemoveAll();
    GOPageSignature::Mapping mapping;
    // Without a match the mapping is not used at all, and the result is left empty, since it was
    // cleared first.
    if (!GOPageSignature::Match(fStoredSignature, fCurrentSignature, mapping, false)) return false;
    // Indices beyond the stored signature find nothing in the mapping.
    for (int32_t i = 0; i < storedIndices.Count(); ++i) {
        // The mapping leads from a stored index to positions in the current signature. The loop
        // takes each position found for the index, so one stored index may contribute several
        // objects, and the result can be longer than the input.
        const auto range = mapping.equal_range(storedIndices[i]);
        for (auto it = range.first; it != range.second; ++it)
            if (GOObject* object = fCurrentSignature.GetEntry(it->second).object) result.Append(object);
    }
    return true;
}

void ReportItemLocator::CollectQuadsOf(GOPage& page, const GTable<GOObject*>& objects, GTable<GOVQuad>& quads) {
    GOContextScope scope(&fDocument);
    GProgressStep step(0);
    GOVSelectObjects select(objects);
    GOVCollectBoundingQuads collect(&quads);
    // The selecting walk has to come first, because the second walk collects the quads of what is
    // selected.
    page.Accept(select);
    page.Accept(collect);
}

bool ReportItemLocator::CollectContentObjectQuads(GTable<GOVQuad>& quads) {
    GTable<GOObject*> objects;
    if (!MapContentObjects(fContentIndices, objects)) return false;
    const GSharedObject<GOPage> page = PageAt(fPageIndex);
    if (page && objects.Count() > 0) CollectQuadsOf(*page, objects, quads);
    return true;
}

bool ReportItemLocator::AnnotationsUnchanged(GOPage& page, const GTable<int32_t>& storedTypes) {
    const GTable<GOAnnotation*>& annotations = page.GetAnnotations();
    // Only the front of the list is compared. Stored types {5, 9} accept a current list {5, 9, 2}
    // but refuse {5} and {9, 5}. An empty stored list accepts any page, and a null annotation
    // counts as type 0.
    if (annotations.Count() < storedTypes.Count()) return false;
    for (int32_t i = 0; i < storedTypes.Count(); ++i)
        if ((annotations[i] ? annotations[i]->GetSubtypeCode() : 0) != storedTypes[i]) return false;
    return true;
}

bool ReportItemLocator::CollectAnnotationQuads(GTable<GOVQuad>& quads) {
    const GSharedObject<GOPage> page = PageAt(fPageIndex);
    if (!page || !AnnotationsUnchanged(*page, fStoredAnnotationTypes)) return false;
    // Bounded by the annotations the page could make, not by the length of
    // "Annots": an entry that is no annotation has no place in the list.
    const GTable<GOAnnotation*>& annotations = page->GetAnnotations();
    GTable<GOObject*> objects;
    for (int32_t i = 0; i < fAnnotationIndices.Count(); ++i) {
        const int32_t index = fAnnotationIndices[i];
        // Places in the list may be null, so the pointer is tested after the bounds.
        if (index >= 0 && index < annotations.Count() && annotations[index]) objects.Append(annotations[index]);
    }
    if (objects.Count() > 0) CollectQuadsOf(*page, objects, quads);
    return true;
}
