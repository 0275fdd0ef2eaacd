// The page sets and the selections that carry a selection between a page
// and its content: page ranges and parities, first and last pages, page
// counts; objects of selected pages, pages of selected objects, pages by
// their number of sub-paths; and the stored forms of each.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GADict.h"
#include "GBuffer.h"
#include "GOContext.h"
#include "GODocument.h"
#include "GOPage.h"
#include "GOPath.h"
#include "GOVActor.h"
#include "GOVDocumentTestSupport.h"
#include "GOVFixtureSupport.h"
#include "GOVPageTestPages.h"
#include "GOVRegistry.h"
#include "GOVScope.h"
#include "GOVSelectObjIfPageSel.h"
#include "GOVSelectPageByNumberOfPaths.h"
#include "GOVSelectPageIfObjSel.h"
#include "GOVSelectPages.h"
#include "GOVTable.h"
#include "GOValueDict.h"
#include "GRangeSet.h"
#include "GString.h"
#include "GValue.h"

namespace {

using govpages::Noted;

// Builds small PDF files, puts the selection step under test into a chain with a probe behind it,
// and compares what the probe noted, either the page numbers or the count of selected elements per
// page, with the expected lists. The chain takes over the steps it is given, so parameters are set
// and descriptions read before a run, and each run needs fresh heap objects. Other checks use a
// visitor on the stack without a chain, to store it into a dictionary, load it into a second
// object or read its description.
class GOVPageSetsTest : public govfixture::FixtureTest {
protected:
    std::unique_ptr<GODocument> Pages(const std::vector<govpages::PageSpec>& pages) {
        // The counter gives each document of a test its own file name: pages0.pdf, then
        // pages1.pdf. GoogleTest makes a new fixture object per test, so the count starts again at
        // 0 each time.
        return Open("pages" + std::to_string(fCount++) + ".pdf", govpages::Objects(pages));
    }
    static std::shared_ptr<Noted> Run(GODocument& document, const std::vector<GOVisitorBase*>& steps) {
        return govpages::RunWithProbe(document, steps);
    }
    // Takes over `select`, which must come from new and must not be used after the call. The
    // result holds page numbers counted from 1, in page order.
    std::vector<int> Selected(int pageCount, GOVisitorBase* select) {
        std::unique_ptr<GODocument> document = Pages(govpages::Plain(pageCount));
        return govpages::SelectedPages(*Run(*document, {select}));
    }
    // Both ends of a pair are included, so {5, 5} gives the single page 5 and {10, 15} gives six
    // pages.
    static std::vector<int> Numbers(std::initializer_list<std::pair<int, int>> ranges) {
        std::vector<int> out;
        for (const auto& r : ranges)
            for (int i = r.first; i <= r.second; ++i) out.push_back(i);
        return out;
    }
    template <class T>
    static void Set(GOVisitorBase& visitor, const char* name, const T& value) {
        // The type of `value` decides which kind of GValue is built, which is why callers write
        // int32_t(2) or false instead of leaving the type to chance. ApplyParameters has to follow
        // the replacement.
        visitor.ReplaceParameter(GBuffer(name), GValue(value));
        visitor.ApplyParameters();
    }
    int fCount = 0;
};

TEST_F(GOVPageSetsTest, ARangeSelectsItsPagesAndReadsAsText) {
    auto* range = new GOVSelectPages(GRangeSet("5,7,10-15,20-"));
    EXPECT_EQ(range->GetIdentityCode(), GOVSelectPages::kRangeIdentity);
    GString description;
    range->GetDescription(description);
    EXPECT_EQ(govdoctest::UTF8(description), "Select all pages 5,7,10-15,20-");
    // The open end "20-" runs to the last page, here 25. This call hands `range` over, so the
    // identity and description had to be read first.
    EXPECT_EQ(Selected(25, range), Numbers({{5, 5}, {7, 7}, {10, 15}, {20, 25}}));
    // The registered prototype holds an empty range.
    std::unique_ptr<GOVisitorBase> prototype(GOVRegistry::Create(GOVSelectPages::kRangeIdentity));
    // An assertion that stops the test, because the next step would otherwise put a null pointer
    // into the chain.
    ASSERT_NE(prototype, nullptr);
    // release() gives the object to the chain; keeping it in the unique_ptr as well would leave it
    // with two owners.
    EXPECT_EQ(Selected(3, prototype.release()), std::vector<int>());
    // Even pages of 1 to 10.
    auto* even = new GOVSelectPages(GRangeSet("1-10"));
    Set(*even, "PageType", int32_t(2));
    // Page 12 is even too but lies outside 1-10, so the parity narrows the range and does not
    // replace it.
    EXPECT_EQ(Selected(12, even), (std::vector<int>{2, 4, 6, 8, 10}));
}

TEST_F(GOVPageSetsTest, SpecialPages) {
    EXPECT_EQ(Selected(3, new GOVSelectPages(int32_t(GOVSelectPages::kFirstPage))), std::vector<int>{1});
    EXPECT_EQ(Selected(3, new GOVSelectPages(int32_t(GOVSelectPages::kLastPage))), std::vector<int>{3});
    // As the PDF/A builders build it: even and odd, so every page.
    EXPECT_EQ(Selected(3, new GOVSelectPages(int32_t(GOVSelectPages::kEvenOdd))), Numbers({{1, 3}}));
    // With both parities switched off no page can match, and the description changes to say so.
    auto* none = new GOVSelectPages(int32_t(GOVSelectPages::kEvenOdd));
    Set(*none, "Even", false);
    Set(*none, "Odd", false);
    GString description;
    none->GetDescription(description);
    EXPECT_EQ(govdoctest::UTF8(description), "Select no pages");
    EXPECT_EQ(Selected(3, none), std::vector<int>());
    auto* odd = new GOVSelectPages(int32_t(GOVSelectPages::kEvenOddInRange));
    Set(*odd, "Even", false);
    Set(*odd, "PageRange", GRangeSet("2-5"));
    // Both conditions must hold: of 2 to 5 only 3 and 5 are odd, while page 1 is odd but outside
    // the range.
    EXPECT_EQ(Selected(6, odd), (std::vector<int>{3, 5}));
}

TEST_F(GOVPageSetsTest, PageCountComparisons) {
    // Operator 9 looks at the remainder: 10 pages against 4 leave 2, so it holds, while 8 pages
    // leave 0 and it fails. With the number 0 it is expected to fail as well.
    const struct {
        int32_t compare, number, pages;
        bool all;
    } rows[] = {{9, 4, 10, true}, {9, 4, 8, false}, {9, 0, 5, false}, {1, 4, 3, true}, {5, 3, 3, false},
                {6, 3, 3, true},  {7, 0, 3, true},  {8, 0, 3, false}, {10, 1, 3, false}};
    for (const auto& row : rows) {
        GOVSelectPages counting(row.compare, row.number);
        // The comparison is checked first by itself, then through a run with a second object,
        // since the chain takes its step. A comparison that holds selects the whole document, one
        // that fails selects nothing.
        EXPECT_EQ(counting.ComparePageCount(row.pages), row.all) << row.compare << " " << row.number;
        const std::vector<int> selected = Selected(row.pages, new GOVSelectPages(row.compare, row.number));
        EXPECT_EQ(selected, row.all ? Numbers({{1, row.pages}}) : std::vector<int>()) << row.compare;
    }
}

TEST_F(GOVPageSetsTest, ObjectsFollowTheirPageAndPagesTheirObjects) {
    std::vector<govpages::PageSpec> pages = govpages::Plain(3);
    // Two separate fills make two path elements per page, which is where the 2 in the expected
    // counts comes from.
    for (auto& page : pages) page.content = "0 0 10 10 re f 20 20 10 10 re f";
    // Only page 2 itself, none of the objects.
    auto secondPage = [] {
        // GetIndex counts from 0, so index 1 is page 2. Objects that are not pages fail the cast
        // and stay unselected.
        return new govfixture::PickSelect([](GOObject* object) {
            const auto* page = dynamic_cast<GOPage*>(object);
            return page && page->GetIndex() == 1;
        });
    };
    std::unique_ptr<GODocument> document = Pages(pages);
    std::shared_ptr<Noted> noted = Run(*document, {secondPage(), new GOVSelectObjIfPageSel()});
    EXPECT_EQ(noted->selectedElements, (std::vector<int>{0, 2, 0}));

    // One path selected on page 2: the page and all its content.
    auto firstPathOfPage2 = [] {
        return new govfixture::PickSelect([](GOObject* object) {
            auto* path = dynamic_cast<GOPath*>(object);
            const GTable<GOPage*>& pages = GOContext::PageStack();
            // The last entry of the page stack is the page being visited. The test for an empty
            // stack must come before the indexing, which would otherwise use -1.
            if (!path || pages.IsEmpty() || pages[pages.Count() - 1]->GetIndex() != 1) return false;
            GRectBase<double> box;
            path->GetBoundingBox(box);
            // Tells the two squares apart: the first starts at x = 0, the second at x = 20.
            return box.left == 0;
        });
    };
    // The lambda makes a new selector for every run, because the previous chain took the last one.
    noted = Run(*document, {firstPathOfPage2(), new GOVSelectPageIfObjSel(false)});
    EXPECT_EQ(govpages::SelectedPages(*noted), std::vector<int>{2});
    EXPECT_EQ(noted->selectedElements, (std::vector<int>{0, 2, 0}));
    noted = Run(*document, {firstPathOfPage2(), new GOVSelectPageIfObjSel(true)});
    EXPECT_EQ(govpages::SelectedPages(*noted), std::vector<int>{2});
    // With `true` only the page object stays selected; even the path that led to it is dropped,
    // hence 0 where the run before had 2.
    EXPECT_EQ(noted->selectedElements, (std::vector<int>{0, 0, 0}));
    // At least two selected objects asked for.
    auto* two = new GOVSelectPageIfObjSel(true);
    two->SetComparison(5, 2);
    noted = Run(*document, {firstPathOfPage2(), two});
    // Only one path was picked, so the comparison with 2 fails and page 2 is not selected.
    EXPECT_EQ(govpages::SelectedPages(*noted), std::vector<int>());
}

TEST_F(GOVPageSetsTest, SubPathsAreCounted) {
    // The first page paints three sub-paths, two closed and one open, with a single S. They form
    // one path object, so the match on 3 shows that sub-paths are counted and not objects. The
    // second page has no content.
    std::unique_ptr<GODocument> document =
        Pages({{"/MediaBox [0 0 100 100]", "0 0 m 10 0 l 10 10 l h 20 20 m 30 20 l h 40 40 m 50 50 l S"},
               {"/MediaBox [0 0 100 100]", ""}});
    // Stays on the stack and is used only for its description; the runs get objects of their own.
    GOVSelectPageByNumberOfPaths three(3, 3);
    EXPECT_EQ(govpages::SelectedPages(*Run(*document, {new GOVSelectPageByNumberOfPaths(3, 3)})), std::vector<int>{1});
    EXPECT_EQ(govpages::SelectedPages(*Run(*document, {new GOVSelectPageByNumberOfPaths(3, 2)})), std::vector<int>());
    std::unique_ptr<GOVisitorBase> prototype(GOVRegistry::Create(GOVSelectPageByNumberOfPaths::kIdentity));
    ASSERT_NE(prototype, nullptr);
    EXPECT_EQ(govpages::SelectedPages(*Run(*document, {prototype.release()})), std::vector<int>{1});
    GString description;
    three.GetDescription(description);
    EXPECT_EQ(govdoctest::UTF8(description), "Select page if number of paths is equal to 3");
}

TEST_F(GOVPageSetsTest, StoredForms) {
    // The range form: version 1, keys 1 and 2.
    GOVSelectPages range(GRangeSet("2-4"));
    GOValueDict stored(GADict(Doc(), kGADirect));
    range.SaveParameters(stored);
    EXPECT_EQ(govdoctest::StoredVersions(stored), std::vector<int32_t>{1});
    // Starts with an empty range, so the text "2-4" can only come from the stored dictionary.
    GOVSelectPages back(GRangeSet{});
    back.LoadParameters(stored);
    EXPECT_EQ(govdoctest::UTF8(GOVSelectPages::RangeText(back.GetRange())), "2-4");

    // The count form: version 2 with keys 14 and 15, key 1 = 5.
    GOVSelectPages counting(9, 4);
    GOValueDict counted(GADict(Doc(), kGADirect));
    counting.SaveParameters(counted);
    EXPECT_EQ(govdoctest::StoredVersions(counted), std::vector<int32_t>{2});
    int32_t older = 0;
    EXPECT_TRUE(counted.GetLong(1, older));
    EXPECT_EQ(older, 5);
    // Begins as another special type, so that loading has to replace the type as well as fill in
    // the operator and the number.
    GOVSelectPages read(int32_t(1));
    read.LoadParameters(counted);
    EXPECT_EQ(read.GetSpecialPageType(), GOVSelectPages::kPageCount);
    EXPECT_EQ(read.GetCompare(), 9);
    EXPECT_EQ(read.GetNumberOfPages(), 4);

    // An older action with key 1 alone: 1 even, 2 odd, 3 first, 4 last.
    const struct {
        int32_t code, special;
        bool even, odd;
    } rows[] = {{1, 3, true, false}, {2, 3, false, true}, {3, 1, true, true}, {4, 2, true, true}, {7, 1, true, true}};
    // These dictionaries hold no version entry. Codes 1 and 2 both become special type 3 and
    // differ only in the parity left on. Code 7, outside the list, ends like code 3: type 1 with
    // both parities on.
    for (const auto& row : rows) {
        GOValueDict old(GADict(Doc(), kGADirect));
        old.PutLong(1, row.code);
        GOVSelectPages special(int32_t(1));
        special.LoadParameters(old);
        EXPECT_EQ(special.GetSpecialPageType(), row.special) << row.code;
        EXPECT_EQ(special.GetEven(), row.even) << row.code;
        EXPECT_EQ(special.GetOdd(), row.odd) << row.code;
    }

    // The page-of-objects selection: version 1 with the defaults.
    GOVSelectPageIfObjSel plain(true);
    GOValueDict one(GADict(Doc(), kGADirect));
    plain.SaveParameters(one);
    EXPECT_EQ(govdoctest::StoredVersions(one), std::vector<int32_t>{1});
    EXPECT_FALSE(one.Has(2));
    GOVSelectPageIfObjSel other(true);
    // Setting a comparison other than the default raises the stored version from 1 to 2.
    other.SetComparison(3, 4);
    GOValueDict two(GADict(Doc(), kGADirect));
    other.SaveParameters(two);
    EXPECT_EQ(govdoctest::StoredVersions(two), std::vector<int32_t>{2});
    // Built with `false`, the opposite of the stored flag, so the check for `true` proves that the
    // flag was read.
    GOVSelectPageIfObjSel loaded(false);
    loaded.LoadParameters(two);
    EXPECT_TRUE(loaded.GetPageObjectOnly());
    EXPECT_EQ(loaded.GetOperator(), 3);
    EXPECT_EQ(loaded.GetNumberOfObjects(), 4);
    // A comparison given without an integer never holds.
    loaded.ReplaceParameter(GBuffer("CompareOperator"), GValue(true));
    loaded.ApplyParameters();
    EXPECT_EQ(loaded.GetOperator(), -1);
}

}  // namespace
