/*
 * Builds the report's outline: a root bookmark that holds links and views of the report items, and
 * a separate node that takes in the document's own bookmarks. A view sorts its item bookmarks into
 * lists by category, and AddCategories hangs each filled list under a coloured heading with a
 * count. The actions object supplies what a click does: bookmarks for items on pages go there and
 * show the highlight, those for document-wide items switch highlights off. Children of the root
 * stand in the order of the Add calls.
 */
#include "GrAnnotatedReportBookmarks.h"

#include "GAArray.h"
#include "GADict.h"
#include "GADoc.h"
#include "GAName.h"
#include "GANumber.h"
#include "GBuffer.h"
#include "GName.h"
#include "GODocument.h"
#include "GOObjectFactory.h"
#include "GRangeSet.h"
#include "GStringTable.h"
#include "GrAnnotatedReportActions.h"
#include "GrReportCategory.h"
#include "GrReportItem.h"
#include "GrWarningLevel.h"
#include "ReportItemCounts.h"

namespace {

const int32_t kARBReportTitle = 46000;
const int32_t kARBStopHighlighting = 46003;
const int32_t kARBPage = 46004;
const int32_t kARBDocument = 46005;
const int32_t kARBDocumentBookmarks = 46006;

// The heading text and colour of one category list. Colour components run from 0 to 1, as the
// outline entry's C array expects.
struct ARBList {
    int32_t singularTextID;  // the plural's id follows
    double red;
    double green;
    double blue;
};

// By GrAnnotatedReportBookmarks::CategoryList.
const ARBList kARBLists[GrAnnotatedReportBookmarks::kCategoryListCount] = {
    {46018, 1, 0, 0}, {46010, 1, 0, 0}, {46016, 1, 0.33, 0}, {46012, 1, 0.33, 0}, {46014, 0, 1, 0}};

void ARBSetColour(GOBookmark& mark, double red, double green, double blue) {
    const GADoc doc(mark.GetDict().GetDoc());
    GAArray colour(doc, kGADirect);
    for (double component : {red, green, blue}) colour.Append(GANumber(doc, component, kGADirect));
    mark.GetDict().Put(GName("C"), colour);
}

// Puts a name under a private key of the bookmark's dictionary. The root, the category headings
// and the blue links do not get one.
void ARBMark(GOBookmark& mark, const char* marker) {
    const GADoc doc(mark.GetDict().GetDoc());
    mark.GetDict().Put(GName("ZQRN:AnnotatedReport"), GAName(doc, GBuffer(marker), kGADirect));
}

// Only the pages are wanted, so the count is dropped. The set can hold 0, which stands for the
// document as a whole.
GRangeSet ARBPages(const GrReportItem& item) {
    GRangeSet pages;
    int32_t count = 0;
    item.GetOccurrences(pages, count);
    return pages;
}

// The pages of the set in stored range order, the document (0) left out.
std::vector<int32_t> ARBPageList(const GRangeSet& pages) {
    std::vector<int32_t> list;
    int32_t start = 0;
    int32_t length = 0;
    // GetRange ends the loop by returning false past the last range. A range starting at 0 with
    // length 3 adds pages 1 and 2.
    for (int32_t r = 0; pages.GetRange(r, start, length); ++r)
        for (int32_t page = start; page < start + length; ++page)
            if (page > 0) list.push_back(page);
    return list;
}

}  // namespace

// The singular text is returned as it stands; any other count, 0 included, is put into the plural.
// With id 46010, a count of 3 uses text 46011.
GString GrAnnotatedReportCountText(int32_t count, int32_t singularTextID) {
    if (count == 1) return GStringTable::GetString(singularTextID);
    GString text = GStringTable::GetString(singularTextID + 1);
    text.Substitute(GString(count));
    return text;
}

GrAnnotatedReportBookmarks::GrAnnotatedReportBookmarks(GODocument* document, const GTable<GrReportItem*>& items,
                                                       GrAnnotatedReportActions* actions)
    : fDocument(document), fItems(items), fActions(actions) {}

GrAnnotatedReportBookmarks::~GrAnnotatedReportBookmarks() = default;

// Failures and sign-offs have a fixed list whatever their level, while checks and anticipated
// failures are sorted by level. Callers must test for kNoList before using the result as an index.
int32_t GrAnnotatedReportBookmarks::ListOf(const GrReportItem& item) {
    const int32_t level = ReportItemLevel(item);
    switch (item.GetCategory()) {
        case GrReportCategory::kFix: return kFixes;
        case GrReportCategory::kCheck:
            if (level == GrWarningLevel::kEnforce) return kErrors;
            if (level == GrWarningLevel::kCaution) return kWarnings;
            return kNoList;
        case GrReportCategory::kFailure: return kCriticalFailures;
        case GrReportCategory::kAnticipatedFailure:
            if (level == GrWarningLevel::kEnforce) return kCriticalFailures;
            if (level == GrWarningLevel::kCaution) return kNonCriticalFailures;
            return kNoList;
        case GrReportCategory::kSignOff: return kWarnings;
        default: return kNoList;
    }
}

// Page 0 wins over other pages: an item on {0, 3} is document level. The items view then gives it
// no page children, while the pages view shows it under both the document and page 3.
bool GrAnnotatedReportBookmarks::IsDocumentLevel(const GRangeSet& pages) {
    return pages.Count() == 0 || pages.Contains(0);
}

// Made on first use and placed ahead of whatever the outline already holds.
GOBookmark* GrAnnotatedReportBookmarks::GetRoot() {
    if (!fRoot) {
        fRoot = GOObjectFactory::GetInstance()->CreateBookmark(fDocument->GetGADoc(),
                                                               GStringTable::GetString(kARBReportTitle));
        fRoot->SetStyleFlags(1);
        fDocument->GetOutlines(true)->InsertAsFirstChild(fRoot.Get());
    }
    return fRoot.Get();
}

void GrAnnotatedReportBookmarks::AddDocumentBookmarks() {
    GOBookmark* outline = fDocument->GetOutlines(false);
    if (!outline) return;
    GSharedObject<GOBookmark> node = GOObjectFactory::GetInstance()->CreateBookmark(
        fDocument->GetGADoc(), GStringTable::GetString(kARBDocumentBookmarks));
    // The children are moved before the node is appended, or the node would be among them. The
    // report's root would be moved too if it existed, so this has to run before anything calls
    // GetRoot.
    outline->MoveChildrenTo(node.Get());
    outline->AppendChild(node.Get());
    node->SetStyleFlags(1);
    node->SetOpen(false);
    ARBMark(*node, "DocumentBookmarks");
}

void GrAnnotatedReportBookmarks::AddStopHighlighting() {
    GSharedObject<GOBookmark> mark = GOObjectFactory::GetInstance()->CreateBookmark(
        fDocument->GetGADoc(), GStringTable::GetString(kARBStopHighlighting));
    mark->SetAction(fActions->GetHideAction());
    ARBSetColour(*mark, 0, 0, 1);
    GetRoot()->AppendChild(mark.Get());
}

void GrAnnotatedReportBookmarks::AddWebLink(const GString& title, const GBuffer& address) {
    GSharedObject<GOBookmark> mark = GOObjectFactory::GetInstance()->CreateBookmark(fDocument->GetGADoc(), title);
    mark->SetAction(fActions->MakeURIAction(address));
    ARBSetColour(*mark, 0, 0, 1);
    GetRoot()->AppendChild(mark.Get());
}

void GrAnnotatedReportBookmarks::AddView(int32_t view) {
    // Called for its effect: both views append to fRoot directly and need it to exist. An unknown
    // view value leaves just the root.
    GetRoot();
    if (view == kReportItemsView)
        AddItemsView();
    else if (view == kPagesView)
        AddPagesView();
}

// The page counts only for kShowItem. A document item has no place to go to, so its bookmark gets
// the shared action that hides every highlight.
GOBookmark* GrAnnotatedReportBookmarks::MakeReportBookmark(const GString& title, const GrReportItem& item,
                                                           int32_t kind, int32_t page) {
    GOBookmark* mark = GOObjectFactory::GetInstance()->CreateBookmark(fDocument->GetGADoc(), title);
    ARBMark(*mark, "Bookmark");
    mark->SetAction(kind == kShowItem ? fActions->MakeShowItemAction(item, page) : fActions->GetHideAction());
    return mark;
}

GOBookmark* GrAnnotatedReportBookmarks::MakeItemBookmark(const GrReportItem& item, int32_t kind, int32_t page) {
    GString title;
    // BuildText is called on a non-const item, hence the cast.
    const_cast<GrReportItem&>(item).BuildText(title, -1);
    return MakeReportBookmark(title, item, kind, page);
}

// The item does not affect the title, but for kShowItem it decides which highlight the page
// bookmark switches on.
GOBookmark* GrAnnotatedReportBookmarks::MakePageBookmark(const GrReportItem& item, int32_t kind, int32_t page) {
    GString title;
    if (kind == kDocumentItem) {
        title = GStringTable::GetString(kARBDocument);
    } else {
        title = GStringTable::GetString(kARBPage);
        title.Substitute(GString(page));
    }
    return MakeReportBookmark(title, item, kind, page);
}

// Headings follow the index order of the lists, and an empty list gets no heading. The heading's
// number is the size of its list, so two errors use the plural text with 2.
void GrAnnotatedReportBookmarks::AddCategories(BookmarkList (&lists)[kCategoryListCount], GOBookmark* parent) {
    for (int32_t list = 0; list < kCategoryListCount; ++list) {
        BookmarkList& marks = lists[list];
        if (marks.empty()) continue;
        const ARBList& kind = kARBLists[list];
        GSharedObject<GOBookmark> node = GOObjectFactory::GetInstance()->CreateBookmark(
            fDocument->GetGADoc(), GrAnnotatedReportCountText(static_cast<int32_t>(marks.size()), kind.singularTextID));
        ARBSetColour(*node, kind.red, kind.green, kind.blue);
        parent->AppendChild(node.Get());
        for (const GSharedObject<GOBookmark>& mark : marks) node->AppendChild(mark.Get());
        // The pages view passes the same lists again for the next page; left filled, they would
        // repeat this page's bookmarks there.
        marks.clear();
    }
}

// One bookmark for each item that has a list, grouped by category, with the item's pages beneath
// it.
void GrAnnotatedReportBookmarks::AddItemsView() {
    BookmarkList lists[kCategoryListCount];
    for (int32_t i = 0; i < fItems.Count(); ++i) {
        const GrReportItem& item = *fItems[i];
        const GRangeSet pages = ARBPages(item);
        GSharedObject<GOBookmark> mark;
        if (IsDocumentLevel(pages)) {
            mark = MakeItemBookmark(item, kDocumentItem, 0);
        } else {
            const std::vector<int32_t> onPages = ARBPageList(pages);
            // The item's own bookmark goes to the first listed page and its children cover them
            // all: for pages 3 and 5 it goes to 3 and has children for 3 and 5. The set is neither
            // empty nor holds 0 here, so with no negative pages front() has an element.
            mark = MakeItemBookmark(item, kShowItem, onPages.front());
            for (int32_t page : onPages) mark->AppendChild(MakePageBookmark(item, kShowItem, page));
            mark->SetOpen(false);
        }
        const int32_t list = ListOf(item);
        // kNoList is no index into lists, so such items are left out of the outline.
        if (list != kNoList) lists[list].push_back(mark);
    }
    AddCategories(lists, fRoot.Get());
}

// Groups by place first and by category within it: a node for the document, then one for each page
// that has items. An item on several pages gets a bookmark under each of them.
void GrAnnotatedReportBookmarks::AddPagesView() {
    BookmarkList lists[kCategoryListCount];
    GRangeSet all;
    // Runs parallel to fItems, index for index, so that the pages of an item are worked out once
    // and not again for every page.
    std::vector<GRangeSet> itemPages;
    for (int32_t i = 0; i < fItems.Count(); ++i) {
        itemPages.push_back(ARBPages(*fItems[i]));
        // The union brings each page up once below, however many items share it.
        all.AddSet(itemPages.back());
    }

    GSharedObject<GOBookmark> documentNode;
    for (int32_t i = 0; i < fItems.Count(); ++i) {
        if (!IsDocumentLevel(itemPages[i])) continue;
        const GrReportItem& item = *fItems[i];
        // Made when the first document-level item turns up, so a report without such items has no
        // document node.
        if (!documentNode) {
            documentNode = MakePageBookmark(item, kDocumentItem, 0);
            fRoot->AppendChild(documentNode.Get());
        }
        GSharedObject<GOBookmark> mark = MakeItemBookmark(item, kDocumentItem, 0);
        const int32_t list = ListOf(item);
        if (list != kNoList) lists[list].push_back(mark);
    }
    if (documentNode) {
        // Empties the lists as well, which the page loop below relies on.
        AddCategories(lists, documentNode.Get());
        documentNode->SetOpen(false);
    }

    for (int32_t page : ARBPageList(all)) {
        GSharedObject<GOBookmark> pageNode;
        for (int32_t i = 0; i < fItems.Count(); ++i) {
            if (!itemPages[i].Contains(page)) continue;
            const GrReportItem& item = *fItems[i];
            // The first item on the page, in table order, supplies the node's action. If items A
            // and B are both on page 4, the node goes to page 4 and shows A's highlight; B's is
            // reached through its own bookmark.
            if (!pageNode) {
                pageNode = MakePageBookmark(item, kShowItem, page);
                fRoot->AppendChild(pageNode.Get());
            }
            GSharedObject<GOBookmark> mark = MakeItemBookmark(item, kShowItem, page);
            const int32_t list = ListOf(item);
            if (list != kNoList) lists[list].push_back(mark);
        }
        if (!pageNode) continue;
        AddCategories(lists, pageNode.Get());
        pageNode->SetOpen(false);
    }
}
