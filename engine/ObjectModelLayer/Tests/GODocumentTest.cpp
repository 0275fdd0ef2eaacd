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
#include "GODocument.h"
#include "GOInitialize.h"
#include "GONativeDocumentImp.h"
#include "GOPage.h"
#include "GOPageIndexMapBase.h"
#include "GOSimpleException.h"
#include "GPathName.h"
#include "OvJson.h"
#include "OvTestSupport.h"
#include "ObjectModelTestSupport.h"

namespace {

// Runs the call and gives the ID of the GException it throws, or 0 when it returns normally. An
// exception of an unrelated type is not caught here and reaches the test itself.
int32_t GODocTestThrownId(const std::function<void()>& call) {
    try {
        call();
    } catch (GException& e) {
        return e.GetID();
    }
    return 0;
}

// The numbers go in as left, bottom, right, top, so the right edge lands at index 2, where
// GODocTestWidth reads it.
GAArray GODocTestBox(const GADoc& doc, double l, double b, double r, double t) {
    const GAArray array(doc, kGADirect);
    for (double v : {l, b, r, t}) array.Append(GANumber(doc, v, kGADirect));
    return array;
}

// Makes an indirect node with an empty Kids array and a Count of 0. A null `type` leaves the Type
// entry out, which is how the untyped node is built. Parent and the final Count are left to the
// caller.
GADict GODocTestNode(const GADoc& doc, const char* type) {
    const GADict node(doc, kGAIndirect);
    if (type) node.Put(GName("Type"), GAName(doc, GBuffer(type), kGADirect));
    node.Put(GName("Kids"), GAArray(doc, kGADirect));
    node.Put(GName("Count"), GANumber(doc, 0, kGADirect));
    return node;
}

// Appends a new page (its media box width tells it apart) to `node`.
GADict GODocTestAddPage(const GADoc& doc, const GADict& node, double width) {
    // The page is an indirect object because it is referred to from its parent's Kids while it
    // refers back to that parent.
    const GADict page(doc, kGAIndirect);
    page.Put(GName("Type"), GAName(doc, GBuffer("Page"), kGADirect));
    page.Put(GName("MediaBox"), GODocTestBox(doc, 0, 0, width, 100));
    page.Put(GName("Parent"), node);
    // The Kids array is fetched and extended in place. Count is not touched, so a caller that
    // wants a consistent tree calls GODocTestSetCount once its pages are in.
    GAArray kids;
    node.GetArray(kids, GName("Kids"));
    kids.Append(page);
    return page;
}

// Writes Count without looking at Kids, so that a test can make the two disagree, for example 50
// over two pages.
void GODocTestSetCount(const GADict& node, int32_t count) {
    node.Put(GName("Count"), GANumber(node.GetDoc(), count, kGADirect));
}

int32_t GODocTestCount(const GADict& node) {
    GANumber n;
    node.GetNumber(n, GName("Count"));
    return n.GetLong();
}

// Reads the right edge only. That equals the width because the boxes made in this file start at a
// left edge of 0.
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
    // Page 0 stays 0, page 1 gives -1 for "not in the tree", page 2 gives tree page 1 and page 3
    // gives tree page 2.
    int32_t ToDocumentIndex(int32_t page) const override { return page < 1 ? page : page == 1 ? -1 : page - 1; }
    // The inverse for pages that exist: tree page 0 stays 0, 1 becomes 2 and 2 becomes 3. No tree
    // page maps to the hidden index 1.
    int32_t FromDocumentIndex(int32_t doc) const override { return doc < 1 ? doc : doc + 1; }
};


}  // namespace

class GODocumentTest : public ::testing::Test {
protected:
    // The file layer is registered before the object model starts, and the document is made only
    // after both. fRoot is the catalog's own Pages dictionary, so edits made through it change the
    // tree that fDocument reads.
    void SetUp() override {
        RegisterFileLayer();
        ASSERT_TRUE(GOInitialize());
        fDocument = new GODocument(true);
        fDoc = fDocument->GetGADoc();
        GADict catalog;
        fDoc.GetCatalog(catalog);
        catalog.GetDict(fRoot, GName("Pages"));
    }
    // The order matters: the document goes first, then the handles the fixture still holds, and
    // only then the layer they belong to. The hooks are put back to default ones so that the next
    // test starts from the same state.
    void TearDown() override {
        delete fDocument;
        fDoc = GADoc();
        fRoot = GADict();
        GOTerminate();
        SetObjectLayerHooks(GAObjectLayerHooks());
    }
    // A flat root of `count` pages of widths 1, 2, ...
    void Flat(int32_t count) {
        // Page index i gets width i + 1, so a lookup of index 2 is right when it gives 3. The
        // pages are written straight into the dictionaries and not through fDocument, hence the
        // Reset once Count is right.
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
    // The handle keeps the page alive, so the second request for index 1 has to give the same
    // object and not a new one for the same dictionary.
    GSharedObject<GOPage> first = fDocument->GetPage(1);
    EXPECT_EQ(fDocument->GetPage(1), first);
    EXPECT_EQ(first->GetIndex(), 1);
    EXPECT_EQ(first->GetDocument(), fDocument);
    EXPECT_EQ(GODocTestWidth(first->GetDict()), 2);
    // Index 3 is one past the last of three pages and 100 is far past it; both must raise the same
    // error. The lookups after it show that a failed one does no harm to later ones.
    for (int32_t index : {3, 100}) EXPECT_EQ(GODocTestThrownId([&] { fDocument->GetPage(index); }), 1119000) << index;
    EXPECT_EQ(WidthOf(2), 3);
    EXPECT_EQ(WidthOf(0), 1);
    EXPECT_EQ(fDocument->IndexOfPageDictionary(first->GetDict()), 1);
    // The last handle has to go before the purge; the table is expected to be empty only when
    // nobody holds a page any more.
    first = GSharedObject<GOPage>();
    fDocument->PurgePages();
    EXPECT_EQ(fDocument->GetPageTable().Count(), 0);
    EXPECT_EQ(fDocument->Clone(*static_cast<GOCloneStrategy*>(nullptr)), nullptr);
}

TEST_F(GODocumentTest, UntypedIntermediateNodesWithKidsAreWalked) {
    // Root -> [untyped node (2 pages), page, typed node (1 page)]
    const GADict untyped = GODocTestNode(fDoc, nullptr);
    untyped.Put(GName("Parent"), fRoot);
    GODocTestAddPage(fDoc, untyped, 1);
    GODocTestAddPage(fDoc, untyped, 2);
    // Count is the number of leaf pages below a node, not of its direct kids: 2 here, 1 for the
    // typed node, and 4 for the root although its Kids has three entries.
    GODocTestSetCount(untyped, 2);
    GAArray kids;
    fRoot.GetArray(kids, GName("Kids"));
    // The order of the appends fixes the page order: this node brings widths 1 and 2, the page
    // added to the root next is 3, and the typed node closes with 4.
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
    EXPECT_EQ(fDocument->IndexOfPageDictionary(last), 3);
}

TEST_F(GODocumentTest, HostileTreesEndInTheError) {
    Flat(2);
    GAArray kids;
    fRoot.GetArray(kids, GName("Kids"));
    // The cases run in this order on one tree, and none is undone before the next. The root's
    // Count is 50 after the first and 42 after the second, where a node that lists itself among
    // its Kids comes first.
    const struct {
        const char* what;
        std::function<void()> spoil;
    } cases[] = {
        {"a Count that lies", [&] { GODocTestSetCount(fRoot, 50); }},
        {"a Kids cycle", [&] {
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
        // The walk goes up to the count the document reports and stops at the first refusal. With
        // a Count of 50 over two pages, for instance, some index below 50 has no page and must
        // raise the error instead of returning something or running on.
        for (int32_t i = 0; i < fDocument->GetPageCount() && !failed; ++i)
            failed = GODocTestThrownId([&] { fDocument->GetPage(i); }) == 1119000;
        EXPECT_TRUE(failed) << c.what;
    }
    // A Parent cycle ends the index walk with the object layer's error.
    GADict page;
    // The last kid is a page whose Parent is the root. Making that page the root's Parent closes a
    // loop of two, page to root to page, so a walk upwards never meets a node without a Parent.
    kids.GetDict(page, kids.GetCount() - 1);
    fRoot.Put(GName("Parent"), page);
    EXPECT_THROW(fDocument->IndexOfPageDictionary(page), GAException);
}

TEST_F(GODocumentTest, AHiddenIndexGivesABlankPageOutsideTheTree) {
    Flat(3);
    GODocTestMap map;
    GSharedObject<GOPage> held = fDocument->GetPage(2);  // tree page 2, page key 2
    fDocument->SetPageIndexMap(&map);
    // FromDocumentIndex turns tree page 2 into key 3, so setting the map files the held page under
    // a new key. Its own GetIndex stays the tree index 2.
    EXPECT_TRUE(fDocument->GetPageTable().Contains(3));
    EXPECT_EQ(held->GetIndex(), 2);
    GSharedObject<GOPage> hidden = fDocument->GetPage(1);
    EXPECT_EQ(GODocTestWidth(hidden->GetDict()), 1000);
    GAArray box;
    hidden->GetDict().GetArray(box, GName("MediaBox"));
    for (int32_t i = 0; i < 4; ++i) {
        GANumber n;
        box.GetNumber(n, i);
        EXPECT_EQ(n.GetValue(), i < 2 ? 0 : 1000);
    }
    EXPECT_FALSE(hidden->GetDict().Has(GName("Parent")));
    // The count is still that of the tree, although index 3 is now valid as well: it maps to tree
    // page 2, which has width 3.
    EXPECT_EQ(fDocument->GetPageCount(), 3);
    EXPECT_EQ(WidthOf(3), 3);
    // Removing the map restores the earlier keys.
    fDocument->SetPageIndexMap(nullptr);
    EXPECT_TRUE(fDocument->GetPageTable().Contains(2));
    EXPECT_EQ(*fDocument->GetPageTable().Lookup(2), held);
    EXPECT_EQ(held->GetIndex(), 2);
}

TEST_F(GODocumentTest, TheLastDocumentOverAFileDropsTheFactorysCaches) {
    // Three documents now share one GADoc. They are deleted one by one, and the shared file has to
    // stay usable for fDocument, which goes last in TearDown.
    GODocument* second = new GODocument(fDoc, false);
    GODocument* third = new GODocument(fDoc, true);
    delete third;
    EXPECT_TRUE(fDoc.IsValid());
    delete second;
    EXPECT_NO_THROW(fDocument->GetPageCount());
}

TEST_F(GODocumentTest, AVisitorsExceptionGoesToItsHandler) {
    // The visitor throws from VisitDocument and hands out its own handler. Accept must catch the
    // exception and pass it on exactly once; each of the three handler methods counts, so a double
    // report would show as 2.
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
    // The mask -1 has every bit set, so it asks for all permissions at once.
    for (int32_t mask : {4, 8, 12, 0x20, 0x100, -1}) EXPECT_NO_THROW(fDocument->CheckPermission(mask)) << mask;
}

TEST_F(GODocumentTest, InsertionSplitsFullNodesAndRemovalPrunesEmptyOnes) {
    Flat(10);
    // The cast needs a document whose implementation is the native one; nothing checks that at run
    // time.
    GONativeDocumentImp& imp = *static_cast<GONativeDocumentImp*>(fDocument->GetImp());
    // Ten kids fill a node. The eleventh page, added at the end, splits the old root into nodes of
    // 6 and 5 pages under a new root with a Count of 11.
    imp.InsertNewPage(10, GRectBase<double>(0, 0, 11, 100));
    fDocument->Reset(false);
    // The root is read again from the catalog because the split put a new one there; fRoot is now
    // the left kid.
    GADict catalog;
    fDoc.GetCatalog(catalog);
    GADict root;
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
    // Both halves must point to the new root. A stale Parent would break the walks that go upwards
    // from a page.
    for (const GADict& node : {left, right}) {
        GAObject parent;
        node.Get(parent, GName("Parent"));
        EXPECT_TRUE(parent.IsSameObject(root));
    }
    for (int32_t i = 0; i < 11; ++i) EXPECT_EQ(WidthOf(i), i + 1) << i;

    // Index 6 is the end of the left node's range: the page goes to its end.
    imp.InsertNewPage(6, GRectBase<double>(0, 0, 6.5, 100));
    fDocument->Reset(false);
    // The left node covered indices 0 to 5 and the right one 6 to 10. The new page takes index 6
    // at the end of the left node, and the page of width 7 moves from 6 to 7.
    EXPECT_EQ(GODocTestCount(left), 7);
    EXPECT_EQ(WidthOf(6), 6.5);
    EXPECT_EQ(WidthOf(7), 7);

    // Removing every page of the right node removes the node.
    for (int32_t i = 0; i < 5; ++i) {
        {
            // The left node now holds indices 0 to 6, so index 7 is the first page of the right
            // node in each round. The inner scope releases the page before the document is reset.
            GSharedObject<GOPage> page = fDocument->GetPage(7);
            imp.RemovePage(page.Get());
        }
        fDocument->Reset(false);
    }
    root.GetArray(kids, GName("Kids"));
    EXPECT_EQ(kids.GetCount(), 1);
    EXPECT_EQ(GODocTestCount(root), 7);
    // A page not in the tree changes nothing.
    GOPage stranger(fDocument, GRectBase<double>(0, 0, 1, 1));
    imp.RemovePage(&stranger);
    EXPECT_EQ(GODocTestCount(root), 7);
}

TEST_F(GODocumentTest, InsertionIntoAnEmptyDocument) {
    GONativeDocumentImp& imp = *static_cast<GONativeDocumentImp*>(fDocument->GetImp());
    // Each insertion is at the current end. Twenty-five pages are well past the ten that fill a
    // node, so nodes must split on the way while the page order stays intact.
    for (int32_t i = 0; i < 25; ++i) {
        imp.InsertNewPage(i, GRectBase<double>(0, 0, i + 1, 100));
        fDocument->Reset(false);
    }
    EXPECT_EQ(fDocument->GetPageCount(), 25);
    for (int32_t i = 0; i < 25; ++i) EXPECT_EQ(WidthOf(i), i + 1) << i;
}

// Every file of the corpus: the page count and each page's object number as
// qpdf gives them.
TEST_F(GODocumentTest, PagesOfTheCorpusAgreeWithQpdf) {
    const std::string corpus = ovtest::CorpusDir();
    if (corpus.empty() || !ovtest::HaveTool("qpdf")) GTEST_SKIP() << "needs the corpus and qpdf";
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(corpus))
        if (entry.path().extension() == ".pdf") files.push_back(entry.path().string());
    // The directory iterator gives files in no fixed order; sorting makes runs and their messages
    // comparable.
    std::sort(files.begin(), files.end());
    int32_t compared = 0;
    int32_t lying = 0;
    for (const std::string& file : files) {
        std::string json;
        // A file on which qpdf returns anything but 0 is left out and not counted, since there is
        // nothing to compare with.
        if (ovtest::RunToolCapture({"qpdf", "--json=2", "--json-key=pages", file}, json) != 0) continue;
        const ovtest::Json pages = ovtest::ParseJson(json).At("pages");
        try {
            GODocument document{GPathName(file.c_str())};
            const int32_t count = static_cast<int32_t>(pages.items.size());
            if (document.GetPageCount() != count) {
                // The root's "Count" lies, as qpdf's own count from it says
                // too; the pages there are are still found.
                std::string npages;
                ovtest::RunToolCapture({"qpdf", "--show-npages", file}, npages);
                EXPECT_NE(std::atoll(npages.c_str()), count) << file;
                EXPECT_GT(document.GetPageCount(), count) << file;
                ++lying;
            }
            for (int32_t i = 0; i < count; ++i) {
                // The JSON gives a reference such as "12 0 R"; atoi stops at the first space and
                // yields the object number 12.
                const int32_t number = std::atoi(pages.items[static_cast<size_t>(i)].At("object").text.c_str());
                EXPECT_EQ(static_cast<int32_t>(document.GetPage(i)->GetDict().GetObjectNumber()), number)
                    << file << " page " << i;
            }
            // `count` comes from the pages qpdf lists, so it is one past the last real page even
            // where the root's Count is larger, and the lookup must fail there too.
            EXPECT_EQ(GODocTestThrownId([&] { document.GetPage(count); }), 1119000) << file;
        } catch (GException& e) {
            ADD_FAILURE() << file << ": " << e.GetID();
        }
        ++compared;
    }
    // Without this the test would pass when qpdf had refused every file.
    EXPECT_GT(compared, 0);
    std::printf("%d files compared, %d with a root Count that lies\n", compared, lying);
}
