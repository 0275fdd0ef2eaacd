#pragma once
// Where on one page of the checked document the objects of one report item
// lie, as quads in page coordinates (what an annotated report highlights).
// The document may have changed since the check, and the report database
// it reads may be a stored one: content objects are found again only while
// the page still matches the signature the database kept, annotations only
// while the page's annotations still have the kept types in the kept
// order. Pages, removed objects and areas carry their own rectangles.
// Indices that lead outside the document, its page content or its
// annotation list are skipped: they come from a file.
//
// One locator serves one page and one item: LocateItem adds to the index
// lists without emptying them.
#include <cstdint>

#include "GNonCopyable.h"
#include "GOPageSignature.h"
#include "GOVCollectVisitors.h"
#include "GSharedObject.h"
#include "GTable.h"

class GODocument;
class GOObject;
class GOPage;
class GrObjectID;
class GrReportDatabase;
class GrReportItem;

class ReportItemLocator : public GNonCopyable {
public:
    // Takes a copy of the signature the database holds for the page and
    // computes the signature of the page as it is now.
    ReportItemLocator(GODocument& document, GrReportDatabase* database, int32_t pageIndex);
    ~ReportItemLocator();

    // Empties `quads`, then the rectangles of the item's records on this
    // page in record order, its content objects, then its annotations. A
    // record about the whole document ends the search with nothing more.
    void LocateItem(const GrReportItem& item, GTable<GOVQuad>& quads);
    // The contribution of one record's identifier.
    void AddRecordObject(const GrObjectID& identifier, GTable<GOVQuad>& quads);
    // The objects of the current page that the stored content indices stand
    // for; false when the page no longer matches its stored signature.
    bool MapContentObjects(const GTable<int32_t>& storedIndices, GTable<GOObject*>& result);
    // The quads of the gathered content objects; false, and nothing added,
    // when the page no longer matches.
    bool CollectContentObjectQuads(GTable<GOVQuad>& quads);
    // Whether the page still has the stored annotation types in front, in
    // order; annotations added behind them do not matter.
    static bool AnnotationsUnchanged(GOPage& page, const GTable<int32_t>& storedTypes);
    // The quads of the gathered annotations; false, and nothing added, when
    // the page's annotations changed.
    bool CollectAnnotationQuads(GTable<GOVQuad>& quads);

private:
    // The document's page, null outside the document.
    GSharedObject<GOPage> PageAt(int32_t index) const;
    // Selects exactly the objects on the page and collects their quads.
    void CollectQuadsOf(GOPage& page, const GTable<GOObject*>& objects, GTable<GOVQuad>& quads);

    GODocument& fDocument;
    GrReportDatabase* fDatabase;
    int32_t fPageIndex;
    GTable<int32_t> fContentIndices;
    GTable<int32_t> fAnnotationIndices;
    GOPageSignature fStoredSignature;
    GOPageSignature fCurrentSignature;
    GTable<int32_t> fStoredAnnotationTypes;
};
