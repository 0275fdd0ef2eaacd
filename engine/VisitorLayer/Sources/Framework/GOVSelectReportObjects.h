#pragma once
// Selects, page by page, the objects that the hits of one result of a
// finished preflight report point to, so that the visitor after it (a
// sign-off, or the selection shown with the results) acts on exactly those.
// In single-hit mode only the hit GetHitIndex names counts, else every hit.
// A hit on a content object is found again through the page signature the
// report kept; a hit on an annotation through the annotation kinds it kept.
// When the page has changed since, those hits select nothing and the page
// is reported as a mismatch; page hits still select the page.
//
// Abstract: the class that knows the report supplies the result and the
// report's page facts.
#include <cstdint>

#include "GDict.h"
#include "GOVDefaultSelect.h"
#include "GTable.h"

class GOObject;
class GOPage;
class GrObjectID;
class GrRDBSlicePage;
class GrReportItem;

class GOVSelectReportObjects : public GOVDefaultSelect {
public:
    explicit GOVSelectReportObjects(bool singleHit);
    GOVSelectReportObjects(const GOVSelectReportObjects& other);
    ~GOVSelectReportObjects() override;

    // In single-hit mode: whether the hit names the document; else what
    // SelectsDocument answers.
    bool SelectDocument(GODocument* document) override;
    // Collects the page's hits and answers whether the page itself is hit.
    bool SelectBeginPage(GOPage* page) override;
    // Whether the object was selected on the current page.
    bool SelectObject(GOObject* object) override;
    // Forgets the page's selection; false, so the page keeps its own state.
    bool SelectEndPage(GOPage* page) override;

    void SaveParameters(GOValueDict&) override {}
    void LoadParameters(const GOValueDict&) override {}

    bool IsSingleHit() const { return fSingleHit; }

    // The result whose hits are selected (null for none).
    virtual GrReportItem* GetReportItem() = 0;
    // The hit of single-hit mode.
    virtual int32_t GetHitIndex() = 0;
    // The hits whose page index is the page's index, in hit order.
    virtual void GetHitsOfPage(GOPage* page, GTable<int32_t>& out) = 0;
    // The report's slice of the page: its signature and annotation kinds
    // when the report was made (null when the report has none).
    virtual GrRDBSlicePage* GetPageSlice(int32_t pageIndex) = 0;
    // Told when the page no longer matches the report.
    virtual void ReportPageMismatch(int32_t pageIndex) = 0;
    // In all-hits mode: whether the document itself is selected.
    virtual bool SelectsDocument() = 0;

private:
    // The identifier of the hit, a unique wrapper unwrapped; null for an
    // index the report item does not have.
    const GrObjectID* HitID(int32_t hit);
    void CollectHit(int32_t hit);
    void ResolveContentObjects(int32_t pageIndex);
    void ResolveAnnotations(int32_t pageIndex);

    GDict<GOObject*, uint8_t> fSelected;
    bool fSingleHit;
    GTable<int32_t> fPendingContent;
    GTable<int32_t> fPendingAnnotations;
    GOPage* fPage = nullptr;
};
