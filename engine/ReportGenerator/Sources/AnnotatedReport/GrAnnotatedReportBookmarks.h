#pragma once
// The bookmark tree of an annotated report: a "Vudurudiz Report" item first
// in the outline, above the document's own bookmarks (moved under one
// closed node), with "Stop Highlighting", a web link, and the report items
// grouped by kind of result, either item by item (report items view) or
// page by page (pages view). Clicking an item's page bookmark goes to the
// page and shows the item's highlight.
//
// The report's bookmarks carry the marker "ZQRN:AnnotatedReport" (/Bookmark,
// and /DocumentBookmarks on the node of the document's own ones).
#include <cstdint>
#include <vector>

#include "GNonCopyable.h"
#include "GOBookmark.h"
#include "GSharedObject.h"
#include "GString.h"
#include "GTable.h"

class GBuffer;
class GODocument;
class GRangeSet;
class GrAnnotatedReportActions;
class GrReportItem;

class GrAnnotatedReportBookmarks : public GNonCopyable {
public:
    // The lists an item is sorted into, in the order of the tree.
    enum CategoryList : int32_t {
        kCriticalFailures = 0,
        kErrors,
        kNonCriticalFailures,
        kWarnings,
        kFixes,
        kCategoryListCount,
        kNoList = -1
    };
    // How a bookmark acts: 0 shows the item on its page, 1 hides every
    // highlight (for what lies on the document itself).
    enum Kind : int32_t { kShowItem = 0, kDocumentItem = 1 };
    enum View : int32_t { kReportItemsView = 0, kPagesView = 1 };
    typedef std::vector<GSharedObject<GOBookmark>> BookmarkList;

    // None of the three is owned; the items stay alive while the builder is.
    GrAnnotatedReportBookmarks(GODocument* document, const GTable<GrReportItem*>& items,
                               GrAnnotatedReportActions* actions);
    ~GrAnnotatedReportBookmarks();

    // Made first in the outline on the first call.
    GOBookmark* GetRoot();
    // Only when the document has an outline.
    void AddDocumentBookmarks();
    void AddStopHighlighting();
    void AddWebLink(const GString& title, const GBuffer& address);
    void AddView(int32_t view);

    GOBookmark* MakeItemBookmark(const GrReportItem& item, int32_t kind, int32_t page);
    // "document" for kind 1, else "page n".
    GOBookmark* MakePageBookmark(const GrReportItem& item, int32_t kind, int32_t page);
    GOBookmark* MakeReportBookmark(const GString& title, const GrReportItem& item, int32_t kind, int32_t page);
    // A titled node of each list that is not empty, in list order, with the
    // list's bookmarks under it; the lists are emptied.
    void AddCategories(BookmarkList (&lists)[kCategoryListCount], GOBookmark* parent);

    // The list of the item by category and warning level; kNoList when the
    // report lists it nowhere.
    static int32_t ListOf(const GrReportItem& item);
    // On the document itself: no pages, or the document among them.
    static bool IsDocumentLevel(const GRangeSet& pages);

private:
    void AddItemsView();
    void AddPagesView();

    GODocument* fDocument;
    const GTable<GrReportItem*>& fItems;
    GSharedObject<GOBookmark> fRoot;
    GrAnnotatedReportActions* fActions;
};

// "1 error" for one, else "%1 errors" with the count: the texts of a count,
// the singular's text id followed by the plural's.
GString GrAnnotatedReportCountText(int32_t count, int32_t singularTextID);
