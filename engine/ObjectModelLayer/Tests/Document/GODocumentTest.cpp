// The document over the object layer: its page table and page lookup
// through the page tree (against qpdf over the corpus, and on hostile
// trees), the permission check (against qpdf's view of encrypted files),
// the users of one file, and the page-tree edits of the native
// implementation on real files saved and checked by qpdf.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <filesystem>
#include <string>
#include <vector>

#include "GAArray.h"
#include "GADict.h"
#include "GADoc.h"
#include "GADocSaveParams.h"
#include "GAException.h"
#include "GAFileLayer.h"
#include "GAName.h"
#include "GANumber.h"
#include "GAObjectImp.h"
#include "GAObjectLayer.h"
#include "GBuffer.h"
#include "GName.h"
#include "GOCloneStrategyShallow.h"
#include "GODocument.h"
#include "GOInitialize.h"
#include "GOObjectFactory.h"
#include "GONativeDocumentImp.h"
#include "GOPage.h"
#include "GOPageIndexMapBase.h"
#include "GOSimpleException.h"
#include "GPathName.h"
#include "OvJson.h"
#include "OvTestSupport.h"
#include "ObjectModelTestSupport.h"

namespace {

// Runs the call and reports how it ended as a number: the id of the GException it threw, or 0 when
// it returned normally. That lets one EXPECT_EQ cover both outcomes. An exception of another type
// passes through to the test.
int32_t GODocTestThrownId(const std::function<void()>& call) {
    try {
        call();
    } catch (GException& e) {
        return e.GetID();
    }
    return 0;
}

// The four numbers go in as direct objects in the order left, bottom, right, top, so item 2 is the
// right edge that GODocTestWidth reads back.
GAArray GODocTestBox(const GADoc& doc, double l, double b, double r, double t) {
    const GAArray array(doc, kGADirect);
    for (double v : {l, b, r, t}) array.Append(GANumber(doc, v, kGADirect));
    return array;
}

// Makes an indirect dictionary, so that both a Kids array and a Parent entry can refer to it. A
// null type leaves out "Type". The caller still has to set "Parent", append the node to its
// parent's Kids and write the real count.
GADict GODocTestNode(const GADoc& doc, const char* type) {
    const GADict node(doc, kGAIndirect);
    if (type) node.Put(GName("Type"), GAName(doc, GBuffer(type), kGADirect));
    node.Put(GName("Kids"), GAArray(doc, kGADirect));
    node.Put(GName("Count"), GANumber(doc, 0, kGADirect));
    return node;
}

// Appends a new page (its media box width tells it apart) to `node`.
GADict GODocTestAddPage(const GADoc& doc, const GADict& node, double width) {
    const GADict page(doc, kGAIndirect);
    page.Put(GName("Type"), GAName(doc, GBuffer("Page"), kGADirect));
    page.Put(GName("MediaBox"), GODocTestBox(doc, 0, 0, width, 100));
    // Only the Parent link and the Kids entry are made here. "Count" stays as it was, so a test
    // can give the tree a true or a false count afterwards.
    page.Put(GName("Parent"), node);
    GAArray kids;
    node.GetArray(kids, GName("Kids"));
    // The handle refers to the array inside the node, so the append changes the tree without
    // putting the array back.
    kids.Append(page);
    return page;
}

// Writes the number into the dictionary and nothing else. The tests call Reset(false) on the
// document after such a change, before they look at its pages again.
void GODocTestSetCount(const GADict& node, int32_t count) {
    node.Put(GName("Count"), GANumber(node.GetDoc(), count, kGADirect));
}

// Reads the number stored in this node, which can differ from what GetPageCount answers for the
// document.
int32_t GODocTestCount(const GADict& node) {
    GANumber n;
    node.GetNumber(n, GName("Count"));
    return n.GetLong();
}

// Takes item 2 of the box, the right edge. The test pages start at x = 0, so this equals the
// width, and a page is recognized by it.
double GODocTestWidth(const GADict& page) {
    GAArray box;
    page.GetArray(box, GName("MediaBox"));
    GANumber n;
    box.GetNumber(n, 2);
    return n.GetValue();
}

// Hides page index 1 and shifts the later ones: page i > 1 is tree page i - 1.
class GODocTestMap : public GOPageIndexMapBase {
public:
    // Pages 0, 1, 2, 3 give tree pages 0, -1, 1, 2; the -1 marks the page that has no counterpart
    // in the tree.
    int32_t ToDocumentIndex(int32_t page) const override { return page < 1 ? page : page == 1 ? -1 : page - 1; }
    // The inverse for pages that exist: tree pages 0, 1, 2 give 0, 2, 3. The result is never 1,
    // the hidden index.
    int32_t FromDocumentIndex(int32_t doc) const override { return doc < 1 ? doc : doc + 1; }
};


}  // namespace

class GODocumentTest : public ::testing::Test {
protected:
    // The file layer and the object model are set up before the first document is made. fRoot is
    // the Pages dictionary of the catalog itself, so what a test adds to it lands in the tree that
    // fDocument reads.
    void SetUp() override {
        RegisterFileLayer();
        ASSERT_TRUE(GOInitialize());
        fDocument = new GODocument(true);
        fDoc = fDocument->GetGADoc();
        GADict catalog;
        fDoc.GetCatalog(catalog);
        catalog.GetDict(fRoot, GName("Pages"));
    }
    // Undoes SetUp in reverse: the document goes first, then the handles into its file are
    // emptied, and only then is the object model shut down. A test may delete the document itself
    // if it sets fDocument to null, since deleting null does nothing.
    void TearDown() override {
        delete fDocument;
        fDoc = GADoc();
        fRoot = GADict();
        GOTerminate();
        SetObjectLayerHooks(GAObjectLayerHooks());
    }
    // A flat root of `count` pages of widths 1, 2, ...
    void Flat(int32_t count) {
        // Page i gets width i + 1, so WidthOf(i) == i + 1 is the check for the right page
        // throughout the tests. The count is written once all pages are in, and the reset comes
        // last so that the document sees the finished tree.
        for (int32_t i = 0; i < count; ++i) GODocTestAddPage(fDoc, fRoot, i + 1);
        GODocTestSetCount(fRoot, count);
        fDocument->Reset(false);
    }
    double WidthOf(int32_t index) { return GODocTestWidth(fDocument->GetPage(index)->GetDict()); }

    GODocument* fDocument = nullptr;
    GADoc fDoc;
    GADict fRoot;
};

TEST_F(GODocumentTest, PagesAreCachedWhileHeldAndTheLastIndexFails) {
    Flat(3);
    EXPECT_EQ(fDocument->GetPageCount(), 3);
    GSharedObject<GOPage> first = fDocument->GetPage(1);
    // While a handle holds the page, a second lookup must give the same object and not another one
    // over the same dictionary.
    EXPECT_EQ(fDocument->GetPage(1), first);
    EXPECT_EQ(first->GetIndex(), 1);
    EXPECT_EQ(first->GetDocument(), fDocument);
    EXPECT_EQ(GODocTestWidth(first->GetDict()), 2);
    // With three pages, index 3 is the first one outside the range. The lookups after the loop
    // show that a failed one does not disturb later ones.
    for (int32_t index : {3, 100}) EXPECT_EQ(GODocTestThrownId([&] { fDocument->GetPage(index); }), 1119000) << index;
    EXPECT_EQ(WidthOf(2), 3);
    EXPECT_EQ(WidthOf(0), 1);
    EXPECT_EQ(fDocument->IndexOfPageDictionary(first->GetDict()), 1);
    // The handle is let go before the purge, because the table is expected to end up empty and a
    // page still held would be in use.
    first = GSharedObject<GOPage>();
    fDocument->PurgePages();
    EXPECT_EQ(fDocument->GetPageTable().Count(), 0);
    GOCloneStrategyShallow strategy;
    EXPECT_EQ(fDocument->Clone(strategy), nullptr);
}

// A node without "Type" must be recognized as an intermediate node by its Kids. If it were taken
// for a page, index 0 would give the node and every later index would be off.
TEST_F(GODocumentTest, UntypedIntermediateNodesWithKidsAreWalked) {
    // Root -> [untyped node (2 pages), page, typed node (1 page)]
    const GADict untyped = GODocTestNode(fDoc, nullptr);
    untyped.Put(GName("Parent"), fRoot);
    GODocTestAddPage(fDoc, untyped, 1);
    GODocTestAddPage(fDoc, untyped, 2);
    GODocTestSetCount(untyped, 2);
    GAArray kids;
    fRoot.GetArray(kids, GName("Kids"));
    // The order of the appends to the root's Kids is the page order: the untyped node brings
    // widths 1 and 2, the direct page 3, the typed node 4.
    kids.Append(untyped);
    GODocTestAddPage(fDoc, fRoot, 3);
    const GADict typed = GODocTestNode(fDoc, "Pages");
    typed.Put(GName("Parent"), fRoot);
    const GADict last = GODocTestAddPage(fDoc, typed, 4);
    GODocTestSetCount(typed, 1);
    kids.Append(typed);
    GODocTestSetCount(fRoot, 4);
    fDocument->Reset(false);
    for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(WidthOf(i), i + 1) << i;
    // Backwards too, where the page found last does not help.
    for (int32_t i = 3; i >= 0; --i) EXPECT_EQ(WidthOf(i), i + 1) << i;
    // The index adds up what lies before the page: two pages under the untyped node, one directly
    // under the root and none in its own node.
    EXPECT_EQ(fDocument->IndexOfPageDictionary(last), 3);
}

// A damaged tree must end in error 1119000 at some index inside the claimed count, neither in an
// endless walk nor in a wrong page. The spoilers run in order on the same tree, so each one starts
// from what the one before it left.
TEST_F(GODocumentTest, HostileTreesEndInTheError) {
    Flat(2);
    GAArray kids;
    fRoot.GetArray(kids, GName("Kids"));
    const struct {
        const char* what;
        std::function<void()> spoil;
    } cases[] = {
        {"a Count that lies", [&] { GODocTestSetCount(fRoot, 50); }},
        {"a Kids cycle", [&] {
             // The node is its own only kid and claims 40 pages. It goes in front of the real
             // pages, so a lookup of index 0 already descends into it. The root's 42 is those 40
             // plus the two real pages, which keeps the counts consistent with each other.
             const GADict loop = GODocTestNode(fDoc, "Pages");
             GAArray loopKids;
             loop.GetArray(loopKids, GName("Kids"));
             loopKids.Append(loop);
             GODocTestSetCount(loop, 40);
             kids.Insert(0, loop);
             GODocTestSetCount(fRoot, 42);
         }},
        {"a leaf of another type", [&] {
             GADict page;
             kids.GetDict(page, 0);
             page.Put(GName("Type"), GAName(fDoc, GBuffer("Annot"), kGADirect));
         }},
    };
    for (const auto& c : cases) {
        c.spoil();
        fDocument->Reset(false);
        bool failed = false;
        // The count is asked for again on each turn, as a failed lookup may lower it, and the loop
        // stops at the first error.
        for (int32_t i = 0; i < fDocument->GetPageCount() && !failed; ++i)
            failed = GODocTestThrownId([&] { fDocument->GetPage(i); }) == 1119000;
        EXPECT_TRUE(failed) << c.what;
    }
    // A Parent cycle ends the index walk with the object layer's error.
    GADict page;
    // The last kid is still a real page, since the loop node was inserted at the front. Making it
    // the root's Parent closes the circle page, root, page, which a climb along Parent would
    // otherwise follow forever.
    kids.GetDict(page, kids.GetCount() - 1);
    fRoot.Put(GName("Parent"), page);
    EXPECT_THROW(fDocument->IndexOfPageDictionary(page), GAException);
}

TEST_F(GODocumentTest, AHiddenIndexGivesABlankPageOutsideTheTree) {
    Flat(3);
    GODocTestMap map;
    GSharedObject<GOPage> held = fDocument->GetPage(2);  // tree page 2, page key 2
    fDocument->SetPageIndexMap(&map);
    // Setting the map files the held page under its new key: tree page 2 becomes page 3.
    EXPECT_TRUE(fDocument->GetPageTable().Contains(3));
    // The key in the table has changed, but the page still answers its position in the tree.
    EXPECT_EQ(held->GetIndex(), 2);
    // Page 1 maps to -1, so the document makes up a blank page of 1000 by 1000 units in place of
    // one from the tree.
    GSharedObject<GOPage> hidden = fDocument->GetPage(1);
    EXPECT_EQ(GODocTestWidth(hidden->GetDict()), 1000);
    GAArray box;
    hidden->GetDict().GetArray(box, GName("MediaBox"));
    for (int32_t i = 0; i < 4; ++i) {
        GANumber n;
        box.GetNumber(n, i);
        EXPECT_EQ(n.GetValue(), i < 2 ? 0 : 1000);
    }
    // Without a Parent the blank page hangs on no node, so it adds nothing to the tree or to its
    // count, which remains 3.
    EXPECT_FALSE(hidden->GetDict().Has(GName("Parent")));
    EXPECT_EQ(fDocument->GetPageCount(), 3);
    // Page 3 maps to tree page 2, whose width is 3.
    EXPECT_EQ(WidthOf(3), 3);
    // Removing the map restores the earlier keys.
    fDocument->SetPageIndexMap(nullptr);
    EXPECT_TRUE(fDocument->GetPageTable().Contains(2));
    EXPECT_EQ(*fDocument->GetPageTable().Lookup(2), held);
    EXPECT_EQ(held->GetIndex(), 2);
}

// The cached resource must outlive each document but the last over the same file. The handle fDoc
// is still held when the last one goes, so it is the number of documents that decides, not the
// number of handles.
TEST_F(GODocumentTest, TheLastDocumentOverAFileDropsTheFactorysCaches) {
    GOObjectFactory* factory = GOObjectFactory::GetInstance();
    const GADict key(fDoc, kGAIndirect);
    factory->RegisterResource(new omtest::Concrete<GOExtGStateResource>(key));
    GODocument* second = new GODocument(fDoc, false);
    GODocument* third = new GODocument(fDoc, true);
    delete third;
    delete second;
    // Two of the three documents are gone. The file is still open, the cache still filled and the
    // first document still usable.
    EXPECT_TRUE(fDoc.IsValid());
    EXPECT_NE(factory->FindCachedResource(key), nullptr);
    EXPECT_EQ(fDocument->GetPageCount(), 0);
    delete fDocument;
    // Cleared so that TearDown does not delete the document a second time.
    fDocument = nullptr;
    EXPECT_EQ(factory->FindCachedResource(key), nullptr);
}

// Accept must catch what the visitor throws and pass it to the visitor's own handler, so the call
// below returns normally. Each of the handler's methods raises the same counter, so 1 means that
// exactly one of them ran, whichever it was.
TEST_F(GODocumentTest, AVisitorsExceptionGoesToItsHandler) {
    struct Throwing : GOVDefault {
        GOProcessingStrategy* GetProcessingStrategy() override { return nullptr; }
        GExceptionHandler* GetExceptionHandler() override { return &handler; }
        void VisitDocument(GODocument*) override { throw GOSimpleException(1119000); }
        struct : GExceptionHandler {
            void HandleSimpleException(GSimpleException&) override { ++seen; }
            void HandleMemoryException(GMemoryException&) override { ++seen; }
            void HandleException(GException&) override { ++seen; }
            int seen = 0;
        } handler;
    } visitor;
    fDocument->Accept(visitor);
    EXPECT_EQ(visitor.handler.seen, 1);
}

TEST_F(GODocumentTest, AnUnencryptedDocumentAllowsEverything) {
    // The mask -1 has all bits set, so it asks for every permission at once.
    for (int32_t mask : {4, 8, 12, 0x20, 0x100, -1}) EXPECT_NO_THROW(fDocument->CheckPermission(mask)) << mask;
}

// Ten pages fill the root, so the eleventh splits it: a new root goes on top, the old one becomes
// its left kid with 6 pages, and a new right kid takes 5.
TEST_F(GODocumentTest, InsertionSplitsFullNodesAndRemovalPrunesEmptyOnes) {
    Flat(10);
    GONativeDocumentImp& imp = *static_cast<GONativeDocumentImp*>(fDocument->GetImp());
    imp.InsertNewPage(10, GRectBase<double>(0, 0, 11, 100));
    // InsertNewPage and RemovePage work on the tree itself; the document is reset after each edit
    // before it is asked for pages again.
    fDocument->Reset(false);
    GADict catalog;
    fDoc.GetCatalog(catalog);
    GADict root;
    // The root is read anew from the catalog, because the split has put another dictionary there
    // and fRoot is now only the left kid.
    catalog.GetDict(root, GName("Pages"));
    ASSERT_FALSE(root.IsSameObject(fRoot));
    EXPECT_EQ(GODocTestCount(root), 11);
    GAArray kids;
    root.GetArray(kids, GName("Kids"));
    ASSERT_EQ(kids.GetCount(), 2);
    GADict left, right;
    kids.GetDict(left, 0);
    kids.GetDict(right, 1);
    EXPECT_TRUE(left.IsSameObject(fRoot));
    EXPECT_EQ(GODocTestCount(left), 6);
    EXPECT_EQ(GODocTestCount(right), 5);
    // Both halves must point up to the new root, or a climb along Parent would miss the pages of
    // the other half.
    for (const GADict& node : {left, right}) {
        GAObject parent;
        node.Get(parent, GName("Parent"));
        EXPECT_TRUE(parent.IsSameObject(root));
    }
    for (int32_t i = 0; i < 11; ++i) EXPECT_EQ(WidthOf(i), i + 1) << i;

    // Index 6 is the end of the left node's range: the page goes to its end.
    imp.InsertNewPage(6, GRectBase<double>(0, 0, 6.5, 100));
    fDocument->Reset(false);
    EXPECT_EQ(GODocTestCount(left), 7);
    EXPECT_EQ(WidthOf(6), 6.5);
    // The old page of width 7 has moved from index 6 to 7, now the first page of the right node.
    EXPECT_EQ(WidthOf(7), 7);

    // Removing every page of the right node removes the node.
    for (int32_t i = 0; i < 5; ++i) {
        {
            // The left node holds indexes 0 to 6, so 7 is the first page of the right one, and
            // after each removal the next page moves up to 7. The inner block lets the page go
            // before the reset.
            GSharedObject<GOPage> page = fDocument->GetPage(7);
            imp.RemovePage(page.Get());
        }
        fDocument->Reset(false);
    }
    root.GetArray(kids, GName("Kids"));
    EXPECT_EQ(kids.GetCount(), 1);
    // Twelve pages less the five removed. The root has one kid left, as the emptied node was taken
    // out and not kept with a count of 0.
    EXPECT_EQ(GODocTestCount(root), 7);
    // A page not in the tree changes nothing.
    GOPage stranger(fDocument, GRectBase<double>(0, 0, 1, 1));
    imp.RemovePage(&stranger);
    EXPECT_EQ(GODocTestCount(root), 7);
}

// Each page is added at the end of a tree that starts empty, so nodes fill up and split along the
// way. The widths show that the splits keep the page order.
TEST_F(GODocumentTest, InsertionIntoAnEmptyDocument) {
    GONativeDocumentImp& imp = *static_cast<GONativeDocumentImp*>(fDocument->GetImp());
    for (int32_t i = 0; i < 25; ++i) {
        imp.InsertNewPage(i, GRectBase<double>(0, 0, i + 1, 100));
        fDocument->Reset(false);
    }
    EXPECT_EQ(fDocument->GetPageCount(), 25);
    for (int32_t i = 0; i < 25; ++i) EXPECT_EQ(WidthOf(i), i + 1) << i;
}

// Every file of the corpus: the page count and each page's object number as
// qpdf gives them.
TEST_F(GODocumentTest, ACountThatLiesIsCorrectedOnceAPositionInsideItHoldsNoPage) {
    // Root -> [page, node claiming 1,999,999,998 pages over one page]
    Flat(1);
    const GADict node = GODocTestNode(fDoc, "Pages");
    node.Put(GName("Parent"), fRoot);
    GODocTestAddPage(fDoc, node, 2);
    GODocTestSetCount(node, 1999999998);
    GAArray kids;
    fRoot.GetArray(kids, GName("Kids"));
    kids.Append(node);
    GODocTestSetCount(fRoot, 1999999999);
    fDocument->Reset(false);
    // The claimed number fits 32 bits and is believed at first, without a walk over the tree.
    EXPECT_EQ(fDocument->GetPageCount(), 1999999999);
    EXPECT_EQ(WidthOf(1), 2);
    // Position 7 lies within the claimed range but holds no page. The lookup fails, and from then
    // on the document answers the 2 pages it found.
    EXPECT_EQ(GODocTestThrownId([&] { fDocument->GetPage(7); }), 1119000);
    EXPECT_EQ(fDocument->GetPageCount(), 2);
    // A walk up to the count ends at the pages there are.
    int32_t walked = 0;
    for (int32_t i = 0; i < fDocument->GetPageCount(); ++i) {
        EXPECT_EQ(WidthOf(i), i + 1);
        // Stops the test at a third step, so a count that was not corrected cannot keep this loop
        // going for two billion turns.
        ASSERT_LT(++walked, 3);
    }
    // A position beyond the count leaves the count alone.
    GODocTestSetCount(fRoot, 2);
    fDocument->Reset(false);
    EXPECT_EQ(GODocTestThrownId([&] { fDocument->GetPage(5); }), 1119000);
    EXPECT_EQ(fDocument->GetPageCount(), 2);
}

// A value above 2147483647 does not fit the page count, so the pages are counted instead. The
// smaller false count of the test before is taken as given until a lookup fails.
TEST_F(GODocumentTest, ACountBeyondThirtyTwoBitsIsThePagesTheTreeHolds) {
    Flat(2);
    fRoot.Put(GName("Count"), GANumber(fDoc, 9999999999.0, kGADirect));
    fDocument->Reset(false);
    EXPECT_EQ(fDocument->GetPageCount(), 2);
    EXPECT_EQ(WidthOf(1), 2);
    fRoot.Put(GName("Count"), GANumber(fDoc, 1e300, kGADirect));
    fDocument->Reset(false);
    EXPECT_EQ(fDocument->GetPageCount(), 2);
    // An integer written beyond 32 bits reads as the largest one.
    fRoot.Put(GName("Count"), GANumber(fDoc, double(INT32_MAX), kGADirect));
    fDocument->Reset(false);
    EXPECT_EQ(fDocument->GetPageCount(), 2);
}

// A tree whose counts claim 9 pages over 6: the save writes the counts of
// the pages there are, and poppler then finds and renders all six.
TEST_F(GODocumentTest, ASaveWritesThePageCountsTheTreeHolds) {
    Flat(2);
    const GADict node = GODocTestNode(fDoc, "Pages");
    node.Put(GName("Parent"), fRoot);
    // The node holds four pages, widths 3 to 6, but claims 7. With the root's two own pages that
    // makes the claim of 9 over 6 real ones.
    for (int32_t i = 0; i < 4; ++i) GODocTestAddPage(fDoc, node, 3 + i);
    GODocTestSetCount(node, 7);
    GAArray kids;
    fRoot.GetArray(kids, GName("Kids"));
    kids.Append(node);
    GODocTestSetCount(fRoot, 9);
    fDocument->Reset(false);
    ovtest::ScratchDir scratch;
    const std::string target = scratch.File("counted.pdf");
    fDocument->Save(GADocSaveParams(0, GPathName(target.c_str()), 0, 0));
    {
        // The file is opened afresh, so the numbers checked are those written to it. The block
        // closes it again before the outside tools read it.
        GODocument saved{GPathName(target.c_str())};
        EXPECT_EQ(saved.GetPageCount(), 6);
        GADict catalog;
        saved.GetGADoc().GetCatalog(catalog);
        GADict root;
        catalog.GetDict(root, GName("Pages"));
        EXPECT_EQ(GODocTestCount(root), 6);
        GAArray savedKids;
        root.GetArray(savedKids, GName("Kids"));
        GADict savedNode;
        // Kid 2 is the node, after the two direct pages; its own count must be corrected too, from
        // 7 to 4.
        savedKids.GetDict(savedNode, 2);
        EXPECT_EQ(GODocTestCount(savedNode), 4);
    }
    if (!ovtest::HaveTool("pdfinfo") || !ovtest::HaveTool("pdftoppm")) GTEST_SKIP() << "needs poppler";
    std::string info;
    ASSERT_EQ(ovtest::RunToolCapture({"pdfinfo", target}, info), 0) << info;
    EXPECT_NE(info.find("Pages:           6"), std::string::npos) << info;
    // Renders only page 6, the last one. A reader that finds its way by the nodes' counts reaches
    // it only if they are right.
    EXPECT_EQ(ovtest::RunTool({"pdftoppm", "-r", "10", "-f", "6", "-l", "6", target, scratch.File("six")}), 0);
}

TEST_F(GODocumentTest, PagesOfTheCorpusAgreeWithQpdf) {
    const std::string corpus = ovtest::CorpusDir();
    if (corpus.empty() || !ovtest::HaveTool("qpdf")) GTEST_SKIP() << "needs the corpus and qpdf";
    const std::vector<std::string> files = ovtest::CorpusPdfFiles();
    int32_t compared = 0;
    int32_t lying = 0;
    for (const std::string& file : files) {
        std::string json;
        // Files that qpdf does not read with exit code 0 are left out, as there is then no sound
        // answer to compare with. They do not count as compared.
        if (ovtest::RunToolCapture({"qpdf", "--json=2", "--json-key=pages", file}, json) != 0) continue;
        const ovtest::Json pages = ovtest::ParseJson(json).At("pages");
        // One try block per file, so a file that fails is reported and the rest are still
        // compared.
        try {
            GODocument document{GPathName(file.c_str())};
            const int32_t count = static_cast<int32_t>(pages.items.size());
            if (document.GetPageCount() != count) {
                // The root's "Count" lies, as qpdf's own count from it says
                // too; the pages there are are still found.
                std::string npages;
                ovtest::RunToolCapture({"qpdf", "--show-npages", file}, npages);
                // A different count is accepted only if qpdf's number from the root is off as well
                // and ours is too large, not too small. The 64-bit conversion leaves room for huge
                // claims.
                EXPECT_NE(std::atoll(npages.c_str()), count) << file;
                EXPECT_GT(document.GetPageCount(), count) << file;
                ++lying;
            }
            for (int32_t i = 0; i < count; ++i) {
                // The reference reads like "12 0 R"; the conversion stops at the first space and
                // gives the object number 12.
                const int32_t number = std::atoi(pages.items[static_cast<size_t>(i)].At("object").text.c_str());
                EXPECT_EQ(static_cast<int32_t>(document.GetPage(i)->GetDict().GetObjectNumber()), number)
                    << file << " page " << i;
            }
            // The first index past the real pages must fail even where the root claims more. That
            // failure also corrects a false count, so the check of the count after it has to come
            // second.
            EXPECT_EQ(GODocTestThrownId([&] { document.GetPage(count); }), 1119000) << file;
            EXPECT_EQ(document.GetPageCount(), count) << file;
        } catch (GException& e) {
            ADD_FAILURE() << file << ": " << e.GetID();
        }
        ++compared;
    }
    // Without this the test would pass when not a single file was compared.
    EXPECT_GT(compared, 0);
    std::printf("%d files compared, %d with a root Count that lies\n", compared, lying);
}

namespace {

// qpdf's answer for one permission line of --show-encryption ("modify
// other", ...): true when allowed.
bool GODocTestQpdfAllows(const std::string& report, const std::string& what) {
    const std::string line = what + ": ";
    const size_t at = report.find(line);
    // Compares the seven characters after the label, so "not allowed" fails at its first letter. A
    // report without the line counts as not allowed.
    return at != std::string::npos && report.compare(at + line.size(), 7, "allowed") == 0;
}

}  // namespace

// Files encrypted by qpdf with restrictions: opened with the empty user
// password they refuse what qpdf says is not allowed; opened with the owner
// password they allow everything.
TEST_F(GODocumentTest, EncryptedFilesRefuseAsQpdfSays) {
    const std::string corpus = ovtest::CorpusDir();
    if (corpus.empty() || !ovtest::HaveTool("qpdf")) GTEST_SKIP() << "needs the corpus and qpdf";
    ovtest::ScratchDir scratch;
    const std::string source = corpus + "/160F-2019.pdf";
    const struct {
        const char* name;
        std::vector<std::string> options;
    } cases[] = {
        {"none.pdf", {"--use-aes=y", "--modify=none"}},
        {"annotate.pdf", {"--use-aes=y", "--annotate=n"}},
        {"all.pdf", {"--use-aes=y"}},
        {"rc4.pdf", {"--modify=none"}},
        {"rc4-annotate.pdf", {"--annotate=n", "--modify=form"}},
    };
    for (const auto& c : cases) {
        const std::string target = scratch.File(c.name);
        // The user password is empty, so the file opens without one but with restrictions. qpdf
        // wants --allow-weak-crypto before it writes RC4, which the cases without --use-aes=y
        // need.
        std::vector<std::string> args = {"qpdf", "--allow-weak-crypto", "--encrypt", "", "owner", "128"};
        for (const std::string& o : c.options) args.push_back(o);
        args.push_back("--");
        args.push_back(source);
        args.push_back(target);
        ASSERT_EQ(ovtest::RunTool(args), 0) << c.name;
        std::string report;
        ASSERT_EQ(ovtest::RunToolCapture({"qpdf", "--show-encryption", target}, report), 0);
        {
            GODocument document{GPathName(target.c_str())};
            // Expected results come from qpdf's report, not from the options. If it allows "modify
            // other" but not "modify annotations", mask 4 must give 0, while 8 and 12 give
            // 1122101. Mask 12 needs both permissions and is refused with the code of mask 8.
            const struct {
                int32_t mask;
                bool allowed;
                int32_t refusal;
            } checks[] = {
                {4, GODocTestQpdfAllows(report, "modify other"), 1122100},
                {8, GODocTestQpdfAllows(report, "modify annotations"), 1122101},
                {12, GODocTestQpdfAllows(report, "modify other") && GODocTestQpdfAllows(report, "modify annotations"),
                 1122101},
            };
            for (const auto& k : checks)
                EXPECT_EQ(GODocTestThrownId([&] { document.CheckPermission(k.mask); }), k.allowed ? 0 : k.refusal)
                    << c.name << " mask " << k.mask;
            // Mask 0x20 is compared with the document assembly line only where qpdf does not
            // report that everything may be modified.
            if (!GODocTestQpdfAllows(report, "modify anything")) {
                EXPECT_EQ(GODocTestThrownId([&] { document.CheckPermission(0x20); }),
                          GODocTestQpdfAllows(report, "modify document assembly") ? 0 : 1122100)
                    << c.name;
            }
            // The flags' 0x100 bit (metadata encrypted) is set, yet grants nothing.
            EXPECT_NE(document.GetGADoc().GetPermissionCode() & 0x100, 0) << c.name;
        }
        // The same file opened with the owner password must pass each mask, whatever the
        // restrictions written into it.
        GODocument owner(GPathName(target.c_str()), GBuffer("owner"));
        for (int32_t mask : {4, 8, 12, 0x20}) EXPECT_NO_THROW(owner.CheckPermission(mask)) << c.name << " " << mask;
    }
}

// Page-tree edits on real files, saved and read back by qpdf: a new first
// page and the old first page removed; the order qpdf lists is the expected
// one and the file passes qpdf's check.
TEST_F(GODocumentTest, PageTreeEditsOfRealFilesSaveAsQpdfReadsThem) {
    const std::string corpus = ovtest::CorpusDir();
    if (corpus.empty() || !ovtest::HaveTool("qpdf")) GTEST_SKIP() << "needs the corpus and qpdf";
    ovtest::ScratchDir scratch;
    int32_t edited = 0;
    for (const char* name : {"160F-2019.pdf", "ArabicCIDTrueType.pdf", "XiaoBiaoSong.pdf", "issue9972-2.pdf"}) {
        const std::string source = corpus + "/" + name;
        // A file that fails qpdf's check before the edits is left out, so a failure of the saved
        // file comes from the edits or the save.
        if (ovtest::RunTool({"qpdf", "--check", source}) != 0) continue;
        const std::string target = scratch.File(std::string("edit-") + name);
        int32_t count = 0;
        {
            GODocument document{GPathName(source.c_str())};
            count = document.GetPageCount();
            ASSERT_GT(count, 0) << name;
            GODocumentImp* imp = document.GetImp();
            // Twelve new pages after the first: the root splits on the way.
            for (int32_t k = 0; k < 12; ++k) {
                // New page k goes to index 1 + k, behind the one added before it, and its width
                // 100 + k records that order.
                imp->InsertNewPage(1 + k, GRectBase<double>(0, 0, 100 + k, 200));
                document.Reset(false);
            }
            {
                GSharedObject<GOPage> first = document.GetPage(0);
                // Removing the old first page moves the twelve new pages to indexes 0 to 11 and
                // leaves count + 12 - 1 pages.
                imp->RemovePage(first.Get());
            }
            document.Reset(false);
            ASSERT_EQ(document.GetPageCount(), count + 11) << name;
            document.GetGADoc().Save(GADocSaveParams(0, GPathName(target.c_str()), 0, 0));
        }
        EXPECT_EQ(ovtest::RunTool({"qpdf", "--check", target}), 0) << name;
        std::string json;
        ASSERT_EQ(ovtest::RunToolCapture({"qpdf", "--json=2", "--json-key=pages", "--json-key=qpdf", target}, json), 0);
        const ovtest::Json saved = ovtest::ParseJson(json);
        const ovtest::Json& pages = saved.At("pages");
        ASSERT_EQ(pages.items.size(), static_cast<size_t>(count + 11)) << name;
        // Finds a page's width in qpdf's JSON: the page list gives a reference such as "12 0 R",
        // and the object is stored under "obj:12 0 R" in one of the parts of the "qpdf" array. A
        // missing object or box gives -1, which matches none of the expected widths.
        auto width = [&](size_t index) -> double {
            const std::string ref = "obj:" + pages.items[index].At("object").text;
            for (const ovtest::Json& part : saved.At("qpdf").items)
                if (const ovtest::Json* object = part.Find(ref)) {
                    const ovtest::Json* box = object->At("value").Find("/MediaBox");
                    return box ? box->items.at(2).number : -1;
                }
            return -1;
        };
        for (size_t k = 0; k < 12; ++k) EXPECT_EQ(width(k), 100 + static_cast<double>(k)) << name << " " << k;
        ++edited;
    }
    EXPECT_GT(edited, 0);
}

TEST_F(GODocumentTest, ArticleBeadsOfARemovedPageLeaveTheirThreads) {
    Flat(2);
    GSharedObject<GOPage> first = fDocument->GetPage(0);
    GSharedObject<GOPage> second = fDocument->GetPage(1);
    // Thread 1: beads a (first page) -> b (second page) -> a. Thread 2: only
    // bead c on the first page. Bead d on the first page starts a chain that
    // loops without coming back to it.
    auto bead = [&](const GSharedObject<GOPage>& page) {
        const GADict b(fDoc, kGAIndirect);
        b.Put(GName("P"), page->GetDict());
        return b;
    };
    // Only b lies on the second page; the other four point to the first.
    const GADict a = bead(first), b = bead(second), c = bead(first), d = bead(first), e = bead(first);
    const GADict thread1(fDoc, kGAIndirect), thread2(fDoc, kGAIndirect);
    a.Put(GName("N"), b);
    b.Put(GName("N"), a);
    a.Put(GName("V"), b);
    b.Put(GName("V"), a);
    a.Put(GName("T"), thread1);
    thread1.Put(GName("F"), a);
    c.Put(GName("N"), c);
    c.Put(GName("V"), c);
    c.Put(GName("T"), thread2);
    thread2.Put(GName("F"), c);
    d.Put(GName("N"), e);
    // e points to itself, so a walk from d goes d, e, e and never meets d again. A walk that only
    // watched for its starting bead would not end.
    e.Put(GName("N"), e);
    const GAArray threads(fDoc, kGADirect);
    threads.Append(thread1);
    threads.Append(thread2);
    GADict catalog;
    fDoc.GetCatalog(catalog);
    catalog.Put(GName("Threads"), threads);
    const GAArray beads(fDoc, kGADirect);
    // e is left out of the page's list, so it can be reached only through d.
    for (const GADict& x : {a, c, d}) beads.Append(x);
    first->GetDict().Put(GName("B"), beads);

    // The walk along "N" gives the first bead whose page is another one: b for a. From c it is
    // back at once, and from d it runs into the loop at e, so neither has a result.
    EXPECT_TRUE(first->NextBeadOffPage(a).IsSameObject(b));
    EXPECT_FALSE(first->NextBeadOffPage(c).IsValid());
    EXPECT_FALSE(first->NextBeadOffPage(d).IsValid());
    first->UnlinkArticleBeads();
    GAObject f;
    thread1.Get(f, GName("F"));
    // The thread began at a, which went with the page, so its first bead must now be b.
    EXPECT_TRUE(f.IsSameObject(b));
    // Thread 2 had no bead but c and is taken out of the catalog's array; thread 1 stays.
    ASSERT_EQ(threads.GetCount(), 1);
    GAObject left;
    threads.Get(left, 0);
    EXPECT_TRUE(left.IsSameObject(thread1));
}

TEST_F(GODocumentTest, PageObjectsNewCopiedAndMapped) {
    Flat(3);
    GSharedObject<GOPage> page = fDocument->GetPage(2);
    GOCloneStrategyShallow strategy;
    // The shallow copy shares the page's dictionary but has an implementation object of its own.
    // It has index -1, as the document did not hand it out for a position.
    GSharedObject<GOPage> copy(static_cast<GOPage*>(page->Clone(strategy)));
    EXPECT_TRUE(copy->GetDict().IsSameObject(page->GetDict()));
    EXPECT_EQ(copy->GetDocument(), fDocument);
    EXPECT_EQ(copy->GetIndex(), -1);
    EXPECT_NE(copy->GetImp(), page->GetImp());

    // A page made from a box alone gets its own indirect dictionary with "Type" and an empty
    // "Resources", but no place in the tree, hence index -1.
    GOPage blank(fDocument, GRectBase<double>(1, 2, 3, 4));
    EXPECT_TRUE(blank.GetDict().IsIndirect());
    EXPECT_EQ(blank.GetIndex(), -1);
    GADict resources;
    blank.GetDict().GetDict(resources, GName("Resources"));
    EXPECT_EQ(resources.GetCount(), 0);
    GAName type;
    blank.GetDict().GetName(type, GName("Type"));
    EXPECT_TRUE(type.Equals("Page"));

    // Under a map the page answers its page index.
    GODocTestMap map;
    fDocument->SetPageIndexMap(&map);
    EXPECT_EQ(page->GetIndex(), 2);
    // Page 3 maps to tree page 2, which is already held, so the document must give back that same
    // object.
    EXPECT_EQ(fDocument->GetPage(3), page);
    // The map is a local of this test, so it is taken out before it goes out of scope and before
    // TearDown deletes the document.
    fDocument->SetPageIndexMap(nullptr);
}

// The pass-throughs to the object layer on a real file: path, version,
// identifier and modified flag as qpdf reads them, and undo marks that
// take an edit back and forward again.
TEST_F(GODocumentTest, PassThroughsAndUndoMarksOnARealFile) {
    const std::string corpus = ovtest::CorpusDir();
    if (corpus.empty() || !ovtest::HaveTool("qpdf")) GTEST_SKIP() << "needs the corpus and qpdf";
    ovtest::ScratchDir scratch;
    const std::string target = scratch.File("copy.pdf");
    // Works on a copy in the scratch folder, so the corpus file stays as it is.
    std::filesystem::copy_file(corpus + "/160F-2019.pdf", target);
    std::string trailer;
    ASSERT_EQ(ovtest::RunToolCapture({"qpdf", "--show-object=trailer", target}, trailer), 0);
    const size_t idAt = trailer.find("/ID [ <");
    ASSERT_NE(idAt, std::string::npos);
    // The search text is 7 characters long, so the hex digits start at idAt + 7 and run up to the
    // next ">". This is the first of the two identifiers, the only one compared.
    const std::string firstHex = trailer.substr(idAt + 7, trailer.find('>', idAt) - idAt - 7);
    GODocument document{GPathName(target.c_str())};
    GPathName copied;
    document.CopyPathName(copied);
    EXPECT_TRUE(copied == document.GetPathName());
    EXPECT_TRUE(copied == GPathName(target.c_str()));
    EXPECT_FALSE(document.IsLinearized());
    int32_t major = 0, minor = 0;
    document.GetVersion(major, minor);
    EXPECT_EQ(major * 10 + minor, 17);  // the header's %PDF-1.7
    GBuffer first, second;
    document.GetDocumentID(first, second);
    std::string hex;
    for (int32_t i = 0; i < first.Length(); ++i) {
        // Two hex digits and the terminating zero.
        char digits[3];
        std::snprintf(digits, sizeof digits, "%02x", first.Data()[i]);
        hex += digits;
    }
    EXPECT_EQ(hex, firstHex);

    EXPECT_FALSE(document.IsModified());
    GADict catalog;
    document.GetGADoc().GetCatalog(catalog);
    // The mark is set before the edit, so going back to it takes the new key out of the catalog,
    // and the redo with -1 puts it in again.
    const int32_t mark = document.SetUndoMark();
    catalog.Put(GName("ZTest"), GANumber(document.GetGADoc(), 7, kGADirect));
    EXPECT_TRUE(document.IsModified());
    document.UndoToMark(mark);
    EXPECT_FALSE(catalog.Has(GName("ZTest")));
    document.RedoToMark(-1);
    EXPECT_TRUE(catalog.Has(GName("ZTest")));

    document.SetVersion(2, 0);
    document.GetVersion(major, minor);
    EXPECT_EQ(major * 10 + minor, 20);
    EXPECT_FALSE(document.IsIDRenewalRequested());
    document.SetIDRenewalRequested(true);
    EXPECT_TRUE(document.IsIDRenewalRequested());
}

// A file opened with its user password gains full access when the owner
// password is applied; a wrong password throws and changes nothing.
TEST_F(GODocumentTest, ApplyingTheOwnerPasswordGivesFullAccess) {
    const std::string corpus = ovtest::CorpusDir();
    if (corpus.empty() || !ovtest::HaveTool("qpdf")) GTEST_SKIP() << "needs the corpus and qpdf";
    ovtest::ScratchDir scratch;
    const std::string target = scratch.File("locked.pdf");
    ASSERT_EQ(ovtest::RunTool({"qpdf", "--encrypt", "user", "owner", "128", "--use-aes=y", "--modify=none", "--",
                               corpus + "/160F-2019.pdf", target}),
              0);
    GODocument document(GPathName(target.c_str()), GBuffer("user"));
    EXPECT_EQ(GODocTestThrownId([&] { document.CheckPermission(4); }), 1122100);
    // The wrong password must leave the access as it was: the same refusal follows, and the pages
    // can still be counted.
    EXPECT_THROW(document.ApplyPassword(GBuffer("wrong")), GException);
    EXPECT_EQ(GODocTestThrownId([&] { document.CheckPermission(4); }), 1122100);
    EXPECT_GT(document.GetPageCount(), 0);
    document.ApplyPassword(GBuffer("owner"));
    for (int32_t mask : {4, 8, 12, 0x20}) EXPECT_NO_THROW(document.CheckPermission(mask)) << mask;
    EXPECT_NO_THROW(document.GetPage(0));
}

// No destructor runs when a constructor throws: the document's own parts
// must go back there (the sanitizer's leak check sees what stays).
TEST_F(GODocumentTest, AConstructorWhoseOpenFailsLeavesNothingBehind) {
    ovtest::ScratchDir dir;
    const std::string file = dir.File("replaced.pdf");
    // A valid file is needed first, because the handle below has to open it once before its
    // content is replaced.
    fDoc.Save(GADocSaveParams(0, GPathName(file.c_str()), 0, 0));
    GADoc closed{GPathName(file.c_str())};
    closed.Close();
    // The file changes under the closed handle: opening it again fails.
    {
        std::FILE* out = std::fopen(file.c_str(), "wb");
        ASSERT_NE(out, nullptr);
        std::fputs("no longer a PDF file\n", out);
        std::fclose(out);
    }
    const struct {
        const char* name;
        std::function<void()> make;
    } cases[] = {
        {"a shared handle opened again", [&] { GODocument document(closed, true); }},
        {"a new document without a temporary folder",
         [&] {
             // Points the temporary folder at a path that does not exist. It is declared before
             // the document, so it is in force while the constructor runs, and the old value
             // returns when the block ends.
             ovtest::ScopedEnv tmp("TMPDIR", dir.File("missing"));
             GODocument document(true);
         }},
        {"a file that is not PDF", [&] { GODocument document{GPathName(file.c_str())}; }},
    };
    for (const auto& c : cases) EXPECT_THROW(c.make(), GException) << c.name;
    // The document that was there all along is untouched.
    EXPECT_NO_THROW(fDocument->GetPageCount());
}
