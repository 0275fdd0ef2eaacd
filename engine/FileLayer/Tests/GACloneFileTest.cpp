// Cloning file-backed objects under the clone strategies, within a document
// and into another one, through the reference cycles every page tree has;
// replacing objects throughout a page tree; and pages of real files copied
// into another real file, saved, checked and rendered.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GAArray.h"
#include "GACloneKeepStrategy.h"
#include "GACloneUtilities.h"
#include "GADeepCloneReplaceStrategy.h"
#include "GADeepCloneStrategy.h"
#include "GADict.h"
#include "GADoc.h"
#include "GADocSaveParams.h"
#include "GAName.h"
#include "GANumber.h"
#include "GAShallowCloneReplaceStrategy.h"
#include "GAShallowCloneStrategy.h"
#include "GAStream.h"
#include "GAString.h"
#include "GException.h"
#include "GName.h"
#include "NativeDocTestSupport.h"
#include "OvExceptionTestSupport.h"
#include "OvTestSupport.h"

namespace {

using doctest::ThrownId;

GAObject At(const GAObject& dict, const char* key) {
    GAObject value;
    GADict(dict).Get(value, GName(key));
    return value;
}

// A literal index such as 0 selects this overload, since an int matches exactly while the key
// overload would need a pointer conversion.
GAObject At(const GAObject& array, int32_t index) {
    GAObject value;
    GAArray(array).Get(value, index);
    return value;
}

// Whether both handles name the same indirect object of the same document.
bool SameIndirect(const GAObject& a, const GAObject& b) {
    // Numbers mean something only within one document, so the documents are compared too. Direct
    // objects never match here, not even one with itself; tests of direct values use IsSameObject
    // instead.
    return a.IsIndirect() && b.IsIndirect() && a.GetDoc().IsSameObject(b.GetDoc()) &&
           a.GetObjectNumber() == b.GetObjectNumber() && a.GetGeneration() == b.GetGeneration();
}

// Anything that is not a stream is read as a string, so callers must pass one of the two.
std::string DataOf(const GAObject& object) {
    GBuffer bytes;
    if (object.GetType() == kGAStream)
        GAStream(object).GetData(bytes);
    else
        GAString(object).GetBytes(bytes);
    return doctest::ToString(bytes);
}

// Two pages sharing their resources in a two-level tree: every page names
// its node, the node lists its pages.
std::string PageTreeFile() {
    // Object 5, the font, is reached from page 3 through the resources 11, and from page 4 both
    // through 11 and through the direct values Extra and Inner. The pages and their node 2 form a
    // cycle by Parent and Kids. Objects 8 and 12 hang outside the tree and serve the keep and
    // shallow replace tests. Changing a number here means changing the tests that ask for it.
    doctest::PdfBuilder pdf;
    pdf.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    pdf.Object(2, "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>");
    pdf.Object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Resources 11 0 R /Contents 6 0 R >>");
    pdf.Object(4,
               "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Resources 11 0 R /Contents 7 0 R"
               " /Extra << /Inner [5 0 R 1] >> >>");
    pdf.Object(5, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    pdf.Stream(6, "", "BT /F1 12 Tf 10 10 Td (One) Tj ET");
    pdf.Stream(7, "", "BT /F1 12 Tf 10 10 Td (Two) Tj ET");
    pdf.Object(8, "<< /LastModified 9 0 R /Other 10 0 R /Direct << /X 10 0 R >> >>");
    pdf.Object(9, "(D:20240101120000)");
    pdf.Object(10, "<< /Kind /Shared >>");
    pdf.Object(11, "<< /Font << /F1 5 0 R >> >>");
    pdf.Object(12, "<< /Arr [5 0 R 1] >>");
    // Size is the highest object number plus one, 12 + 1.
    const int64_t xref = pdf.XRefTable(pdf.Entries(), "/Size 13 /Root 1 0 R");
    pdf.StartXRef(xref);
    return pdf.Bytes();
}

}  // namespace

// Gives each test a freshly written page tree in fDoc and a second open document, fTarget, to copy
// into. Tests may change both, since neither outlives the test.
class GACloneFileTest : public doctest::FileLayerTest {
protected:
    void SetUp() override {
        // The base class comes first because the file written next relies on its set-up; TearDown
        // runs in the opposite order.
        doctest::FileLayerTest::SetUp();
        fDoc = GADoc(doctest::Path(Write("tree.pdf", PageTreeFile())));
        fTarget.Open();
    }
    void TearDown() override {
        fTarget.Close();
        fDoc.Close();
        // The handles are dropped while the base class's set-up still stands, not later when the
        // fixture's members are destroyed.
        fTarget = GADoc();
        fDoc = GADoc();
        doctest::FileLayerTest::TearDown();
    }

    // Gives a new handle at each call, so a test can compare a clone with the source object after
    // its own handle has moved to the copy.
    GAObject Object(int32_t number) const {
        GAObject object;
        fDoc.GetObject(object, number);
        return object;
    }

    GADoc fDoc;
    GADoc fTarget;
};

TEST_F(GACloneFileTest, DeepCloneOfAPageCopiesItsTreeOnceAndEnds) {
    const GAObject page = Object(3);
    // The two targets catch different mistakes. Across documents SameIndirect is false anyway, so
    // the checks on GetDoc carry the weight; within one document GetDoc tells nothing and the
    // differing object numbers prove that a copy was made.
    for (const GADoc& target : {fTarget, fDoc}) {
        SCOPED_TRACE(target.IsSameObject(fDoc) ? "within the document" : "into another document");
        // The strategy remembers what it has copied, so each target gets a new one.
        GADeepCloneStrategy strategy;
        GAObject clone(page);
        // Clone moves this handle to the copy; `page` keeps naming the source object.
        clone.Clone(strategy, target);
        ASSERT_TRUE(clone.IsIndirect());
        EXPECT_TRUE(clone.GetDoc().IsSameObject(target));
        EXPECT_FALSE(SameIndirect(clone, page));

        // The clone's chain leads back to the clone, not to the source.
        const GAObject node = At(clone, "Parent");
        EXPECT_TRUE(node.GetDoc().IsSameObject(target));
        EXPECT_FALSE(SameIndirect(node, Object(2)));
        const GAObject kids = At(node, "Kids");
        ASSERT_EQ(GAArray(kids).GetCount(), 2);
        EXPECT_TRUE(SameIndirect(At(kids, 0), clone));
        const GAObject sibling = At(kids, 1);
        EXPECT_FALSE(SameIndirect(sibling, Object(4)));
        EXPECT_TRUE(SameIndirect(At(sibling, "Parent"), node));

        // Shared objects were copied once.
        const GAObject resources = At(clone, "Resources");
        EXPECT_FALSE(SameIndirect(resources, Object(11)));
        EXPECT_TRUE(SameIndirect(At(sibling, "Resources"), resources));
        const GAObject font = At(At(resources, "Font"), "F1");
        EXPECT_FALSE(SameIndirect(font, Object(5)));
        // The font is reached here by a second path, through direct containers in the sibling, and
        // must still be the copy found through the resources.
        EXPECT_TRUE(SameIndirect(At(At(At(sibling, "Extra"), "Inner"), 0), font));
        EXPECT_EQ(DataOf(At(clone, "Contents")), "BT /F1 12 Tf 10 10 Td (One) Tj ET");
        EXPECT_EQ(DataOf(At(sibling, "Contents")), "BT /F1 12 Tf 10 10 Td (Two) Tj ET");

        // Met again under the same strategy, the sibling is found, not copied.
        GAObject again(Object(4));
        again.Clone(strategy, target);
        EXPECT_TRUE(SameIndirect(again, sibling));
    }
    // The source is left as it was.
    EXPECT_TRUE(SameIndirect(At(page, "Parent"), Object(2)));
    // A clone that had been added to the source's node would make this 3.
    EXPECT_EQ(GAArray(At(Object(2), "Kids")).GetCount(), 2);
}

TEST_F(GACloneFileTest, ShallowCloneOfADirectDictionaryCopiesDirectValuesAndSharesIndirectOnes) {
    const GAObject extra = At(Object(4), "Extra");
    // The test depends on this: an indirect dictionary would exercise another case.
    ASSERT_TRUE(extra.IsDirect());
    GAShallowCloneStrategy strategy;
    GAObject clone(extra);
    clone.Clone(strategy, fDoc);
    // SameIndirect would be false for direct objects whether or not they were copied, so identity
    // is compared.
    EXPECT_FALSE(clone.IsSameObject(extra));
    EXPECT_EQ(clone.GetCreationMode(), kGADirect);
    const GAObject inner = At(clone, "Inner");
    EXPECT_FALSE(inner.IsSameObject(At(extra, "Inner")));
    // The array itself is new, but its reference still leads to the font of the source; only the
    // number beside it was copied.
    EXPECT_TRUE(SameIndirect(At(inner, 0), Object(5)));
    EXPECT_EQ(GANumber(At(inner, 1)).GetValue(), 1);
}

TEST_F(GACloneFileTest, KeepStrategyCopiesTheListedKeysAndSharesTheRest) {
    GACloneKeepStrategy strategy;
    // Only this key is listed, so the two indirect values of object 8 are treated differently: 9
    // is copied to a new indirect object, while 10 stays shared.
    strategy.AddKey(GName("LastModified"));
    const GAObject source = Object(8);
    GAObject clone(source);
    clone.Clone(strategy, fDoc);
    EXPECT_FALSE(SameIndirect(clone, source));
    const GAObject stamp = At(clone, "LastModified");
    EXPECT_TRUE(stamp.IsIndirect());
    EXPECT_FALSE(SameIndirect(stamp, Object(9)));
    EXPECT_EQ(DataOf(stamp), "D:20240101120000");
    EXPECT_TRUE(SameIndirect(At(clone, "Other"), Object(10)));
    const GAObject direct = At(clone, "Direct");
    // The direct dictionary is copied although its key is not listed, because a direct object
    // belongs to one container. The reference inside it is not followed, so X still names object
    // 10.
    EXPECT_FALSE(direct.IsSameObject(At(source, "Direct")));
    EXPECT_TRUE(SameIndirect(At(direct, "X"), Object(10)));
}

TEST_F(GACloneFileTest, ShallowReplaceRewritesTheDirectArrayHoldingAMappedObject) {
    const GAObject a = Object(5);
    const GADict b(fDoc, kGAIndirect);
    GAObjectMap map(7);
    // The map goes from a source object to what takes its place. The strategy also adds the copies
    // it makes, as the lookup at the end shows.
    map.Set(a, b);
    // Object 12 holds the font only through a direct array. The array has no number of its own, so
    // replacing its first element takes a new array and a new object 12 to hold it.
    const GAObject d = Object(12);
    GAShallowCloneReplaceStrategy strategy(map);
    GAObject clone(d);
    clone.Clone(strategy, fDoc);

    EXPECT_FALSE(SameIndirect(clone, d));
    const GAObject array = At(clone, "Arr");
    ASSERT_EQ(GAArray(array).GetCount(), 2);
    EXPECT_TRUE(SameIndirect(At(array, 0), b));
    EXPECT_EQ(GANumber(At(array, 1)).GetValue(), 1);
    EXPECT_TRUE(SameIndirect(At(At(d, "Arr"), 0), a));  // the source is left as it was
    ASSERT_TRUE(map.Lookup(d));
    EXPECT_TRUE(SameIndirect(*map.Lookup(d), clone));
}

TEST_F(GACloneFileTest, ReplaceObjectsThroughAPageTreeCopiesEachContainerOnceAndEnds) {
    const GADict font(fDoc, kGAIndirect);
    GAObjectMap map(7);
    // Only the font is mapped at the start. Objects 11, 3, 4 and 2 lead to it and so must be
    // copied; the content streams do not and stay shared.
    map.Set(Object(5), font);
    GAObject root(Object(2));
    // The handle is moved to the copy of the node, while Object(2) still gives the source.
    ASSERT_TRUE(GAReplaceObjects(root, map));

    EXPECT_FALSE(SameIndirect(root, Object(2)));
    const GAObject kids = At(root, "Kids");
    ASSERT_EQ(GAArray(kids).GetCount(), 2);
    const GAObject first = At(kids, 0);
    const GAObject second = At(kids, 1);
    EXPECT_FALSE(SameIndirect(first, Object(3)));
    EXPECT_FALSE(SameIndirect(second, Object(4)));
    // The resources both pages share were copied once.
    const GAObject resources = At(first, "Resources");
    EXPECT_FALSE(SameIndirect(resources, Object(11)));
    EXPECT_TRUE(SameIndirect(At(second, "Resources"), resources));
    EXPECT_TRUE(SameIndirect(At(At(resources, "Font"), "F1"), font));
    EXPECT_TRUE(SameIndirect(At(At(At(second, "Extra"), "Inner"), 0), font));
    // Unchanged values are shared.
    EXPECT_TRUE(SameIndirect(At(first, "Contents"), Object(6)));
    // These are the containers that were copied, now entries beside the font's own. They let a
    // later walk with the same map end at once on the same copies.
    for (int32_t number : {2, 3, 4, 11}) EXPECT_TRUE(map.Contains(Object(number))) << number;
    EXPECT_TRUE(SameIndirect(*map.Lookup(Object(3)), first));

    // Walked again, the tree gives the same copy.
    GAObject again(Object(2));
    ASSERT_TRUE(GAReplaceObjects(again, map));
    EXPECT_TRUE(SameIndirect(again, root));
    // The source tree is left as it was.
    EXPECT_TRUE(SameIndirect(At(At(Object(2), "Kids"), 0), Object(3)));
    // Follows the source from page to font, so a replacement written into the shared resources 11
    // would show up here.
    EXPECT_TRUE(SameIndirect(At(At(At(Object(3), "Resources"), "Font"), "F1"), Object(5)));
}

TEST_F(GACloneFileTest, ReplaceObjectsFollowsALongChainWithoutNesting) {
    // Items linked by "Next", as outlines are, far more than nested calls
    // could follow; the replaced object sits at the end.
    const uint32_t count = 30000;
    doctest::PdfBuilder pdf;
    pdf.Object(1, "<< /Type /Catalog /First 2 0 R >>");
    // Objects 2 to 29999 each name the next one. Object 30000 names the leaf, which is object
    // 30001, so Size is 30002.
    for (uint32_t n = 2; n < count; ++n) pdf.Object(n, "<< /Next " + std::to_string(n + 1) + " 0 R >>");
    pdf.Object(count, "<< /Leaf " + std::to_string(count + 1) + " 0 R >>");
    pdf.Object(count + 1, "<< /Kind /Leaf >>");
    const int64_t xref = pdf.XRefTable(pdf.Entries(), "/Size " + std::to_string(count + 2) + " /Root 1 0 R");
    pdf.StartXRef(xref);
    GADoc doc(doctest::Path(Write("chain.pdf", pdf.Bytes())));

    GAObject leaf;
    doc.GetObject(leaf, static_cast<int32_t>(count + 1));
    // The replacement is created in the opened document after the file was read, so it is not part
    // of the chain that was written.
    const GADict replacement(doc, kGAIndirect);
    GAObjectMap map(7);
    map.Set(leaf, replacement);
    GAObject first;
    doc.GetObject(first, 2);
    // A second handle is given away to the replacement, which moves it to the copied head of the
    // chain.
    GAObject handle(first);
    ASSERT_TRUE(GAReplaceObjects(handle, map));
    // Items 2 to 30000 make 29999 copies, and the leaf's own entry brings the count to 30000.
    EXPECT_EQ(map.Count(), static_cast<int32_t>(count));  // the leaf and a copy of each item

    // The copied chain ends at the replacement; the source chain at the leaf.
    GAObject item(handle);
    // Steps along the copied chain from item 2 to item 30000, comparing items 2 to 29999 with
    // their sources. The last item is judged by its leaf below. The check inside is an ASSERT, so
    // a broken chain stops at the first bad item instead of reporting thousands.
    for (uint32_t n = 2; n < count; ++n) {
        GAObject original;
        doc.GetObject(original, static_cast<int32_t>(n));
        ASSERT_FALSE(SameIndirect(item, original)) << n;
        item = At(item, "Next");
    }
    EXPECT_TRUE(SameIndirect(At(item, "Leaf"), replacement));
    GAObject last;
    doc.GetObject(last, static_cast<int32_t>(count));
    EXPECT_TRUE(SameIndirect(At(last, "Leaf"), leaf));
    // TearDown closes only the fixture's two documents, so this one is closed here.
    doc.Close();
}

TEST_F(GACloneFileTest, ShallowReplaceCloneOfAPageEndsAndItsNodeListsTheClone) {
    const GADict font(fDoc, kGAIndirect);
    GAObjectMap map(7);
    map.Set(Object(5), font);
    GAShallowCloneReplaceStrategy strategy(map);
    // The walk starts at a page, not at the node. The node is reached through Parent and leads to
    // the font through its pages, so it is copied as well, and its first kid must be the clone
    // still being made.
    GAObject clone(Object(3));
    clone.Clone(strategy, fDoc);

    EXPECT_FALSE(SameIndirect(clone, Object(3)));
    EXPECT_TRUE(SameIndirect(At(At(At(clone, "Resources"), "Font"), "F1"), font));
    const GAObject node = At(clone, "Parent");
    EXPECT_FALSE(SameIndirect(node, Object(2)));
    const GAObject kids = At(node, "Kids");
    ASSERT_EQ(GAArray(kids).GetCount(), 2);
    EXPECT_TRUE(SameIndirect(At(kids, 0), clone));
    // Page 4 was reached only through the copied node, yet it must end up with the same copy of
    // the resources.
    EXPECT_TRUE(SameIndirect(At(At(kids, 1), "Resources"), At(clone, "Resources")));
    EXPECT_TRUE(SameIndirect(At(clone, "Contents"), Object(6)));
    EXPECT_TRUE(SameIndirect(*map.Lookup(Object(3)), clone));
}

TEST_F(GACloneFileTest, AdoptPreparesValuesForAContainerOfTheTarget) {
    // An indirect object of the target is used as it is.
    GAObject indirect(Object(10));
    // The result tells whether the handle was moved to a copy: false here, where the object can be
    // used as it stands, and true in the cases below.
    EXPECT_FALSE(GAAdoptObject(indirect, fDoc, false));
    EXPECT_TRUE(SameIndirect(indirect, Object(10)));

    // A direct object already has its container: the copy can go elsewhere.
    const GAObject extra = At(Object(4), "Extra");
    const GADict holder(fDoc, kGAIndirect);
    // Putting the dictionary into a second container must throw, which shows that the copy made
    // next is needed and not just allowed.
    EXPECT_EQ(ThrownId([&] { holder.Put(GName("X"), extra); }), 1000103);
    GAObject adopted(extra);
    EXPECT_TRUE(GAAdoptObject(adopted, fDoc, false));
    EXPECT_FALSE(adopted.IsSameObject(extra));
    holder.Put(GName("X"), adopted);
    // The adopted copy is shallow within one document: its inner array still refers to the
    // source's font.
    EXPECT_TRUE(SameIndirect(At(At(At(holder, "X"), "Inner"), 0), Object(5)));

    // An object of another document is copied with everything it reaches.
    GAObject page(Object(3));
    EXPECT_TRUE(GAAdoptObject(page, fTarget, false));
    EXPECT_TRUE(page.GetDoc().IsSameObject(fTarget));
    // Checked at the end of the chain, since a reference left pointing into the source document
    // would be of no use in the target.
    EXPECT_TRUE(At(At(At(page, "Resources"), "Font"), "F1").GetDoc().IsSameObject(fTarget));

    // Between the families: an in-memory value becomes a direct one, a
    // file-backed one an in-memory copy.
    const GADict inMemory(fDoc, kGAInline);
    // The number is created inline like its container, so nothing in this value is file-backed
    // before it is adopted.
    inMemory.Put(GName("N"), GANumber(fDoc, 3, kGAInline));
    GAObject value(inMemory);
    EXPECT_TRUE(GAAdoptObject(value, fDoc, false));
    EXPECT_EQ(value.GetCreationMode(), kGADirect);
    EXPECT_EQ(GANumber(At(value, "N")).GetValue(), 3);
    GAObject font(Object(5));
    // The last argument asks for an in-memory result, so an indirect font of one document becomes
    // an inline dictionary of the other.
    EXPECT_TRUE(GAAdoptObject(font, fTarget, true));
    EXPECT_TRUE(font.IsInline());
    EXPECT_TRUE(font.GetDoc().IsSameObject(fTarget));
    EXPECT_TRUE(GAName(At(font, "BaseFont")).Equals("Helvetica"));
}

// ---------------------------------------------------------------------------
// Pages of real files copied into another real file

namespace {

// The leaves of a page tree in order.
void CollectPages(const GAObject& node, std::vector<GAObject>& pages, std::vector<GAObject>& nodes) {
    // Whatever does not carry the name Page as its Type counts as a node and has its Kids walked.
    // Kids are visited in order, so pages[0] is page 1 of the document. Parent is not followed,
    // and the walk ends only if Kids lead to no node above.
    const GAObject type = At(node, "Type");
    if (type.GetType() == kGAName && GAName(type).Equals("Page")) {
        pages.push_back(node);
        return;
    }
    nodes.push_back(node);
    const GAObject kids = At(node, "Kids");
    for (int32_t i = 0; i < GAArray(kids).GetCount(); ++i) CollectPages(At(kids, i), pages, nodes);
}

GAObject PageRoot(const GADoc& doc) {
    GADict catalog;
    doc.GetCatalog(catalog);
    return At(catalog, "Pages");
}

// The gray image of one page at 36 dpi, empty when it cannot be rendered.
std::string RenderPage(const std::string& pdf, int32_t page, const std::string& prefix) {
    const std::string number = std::to_string(page);
    // The same number as first and last page limits the run to one page, and -singlefile leaves
    // the page number out of the output name, so the image is the prefix plus ".pgm". A failed run
    // returns before the read, as the prefix may still hold the image of an earlier page.
    if (ovtest::RunTool({"pdftoppm", "-r", "36", "-gray", "-singlefile", "-f", number, "-l", number, pdf, prefix}) !=
        0)
        return std::string();
    return ovtest::ReadFileBytes(prefix + ".pgm");
}

}  // namespace

TEST_F(GACloneFileTest, PagesCopiedIntoAnotherFileKeepTheirLook) {
    if (!ovtest::HaveTool("qpdf") || !ovtest::HaveTool("pdftoppm")) GTEST_SKIP() << "qpdf or pdftoppm is missing";
    const std::string corpus = ovtest::CorpusDir();
    if (corpus.empty()) GTEST_SKIP() << "the corpus of PDF files is not on this machine";
    struct Source {
        std::string name;
        std::vector<int32_t> pages;  // from 1
    };
    // Embedded CID fonts; and a multi-level tree whose first page links to the second.
    const std::vector<Source> sources = {{"doc_2_3_pages.pdf", {1, 2, 3}}, {"page_with_number_and_link.pdf", {1, 2}}};
    const std::string targetName = "sizes.pdf";
    for (const std::string& name : {targetName, sources[0].name, sources[1].name})
        Write(name, ovtest::ReadFileBytes(corpus + "/" + name));

    GADoc target(doctest::Path(fScratch.File(targetName)));
    const GAObject root = PageRoot(target);
    std::vector<GAObject> targetPages;
    std::vector<GAObject> targetNodes;
    CollectPages(root, targetPages, targetNodes);
    // Taken before pages are appended; it later separates the target's own pages from the copies.
    const int32_t originalCount = static_cast<int32_t>(targetPages.size());
    ASSERT_EQ(originalCount, 3);

    struct Copied {
        std::string file;
        int32_t page;
    };
    // Kept in the order in which the pages are appended, because the comparison at the end finds
    // the source of a page by its index here.
    std::vector<Copied> copied;
    // Holds the source documents so that they stay open until the target has been saved.
    std::vector<GADoc> opened;
    for (const Source& source : sources) {
        GADoc doc(doctest::Path(fScratch.File(source.name)));
        opened.push_back(doc);
        std::vector<GAObject> pages;
        std::vector<GAObject> nodes;
        CollectPages(PageRoot(doc), pages, nodes);
        // Every node of the source tree becomes the target's root: the copies
        // hang there, and no other page of the source comes along through
        // the "Parent" chain.
        GAObjectMap map(7);
        for (const GAObject& node : nodes) map.Set(node, root);
        // One strategy and map serve all pages taken from a source. In the second file page 1
        // links to page 2, so page 2 can be met while page 1 is cloned, before its own turn in the
        // loop.
        GADeepCloneReplaceStrategy strategy(map);
        for (int32_t number : source.pages) {
            ASSERT_LE(number, static_cast<int32_t>(pages.size()));
            // Page numbers start at 1 and the vector at 0; the check above keeps the index in
            // range.
            GAObject clone(pages[number - 1]);
            clone.Clone(strategy, target);
            ASSERT_TRUE(clone.GetDoc().IsSameObject(target));
            EXPECT_TRUE(SameIndirect(At(clone, "Parent"), root));
            // The mapping has already pointed the clone's Parent at the root, so only the other
            // direction, the entry in Kids, is added by hand.
            GAArray(At(root, "Kids")).Append(clone);
            copied.push_back({source.name, number});
        }
    }
    const int32_t total = originalCount + static_cast<int32_t>(copied.size());
    // The copies hang directly under the root, so its count is the only one to change: 3 pages
    // plus 3 and 2 copied ones give 8.
    GADict(root).Put(GName("Count"), GANumber(target, total, kGADirect));

    const std::string saved = fScratch.File("merged.pdf");
    const int32_t error = ThrownId([&] { target.Save(GADocSaveParams(0, doctest::Path(saved), 0, 0)); });
    // The documents are closed before the outcome is judged, because the skip and the assertion
    // below leave the test at once. An error of -1 means that nothing was thrown.
    for (const GADoc& doc : opened) doc.Close();
    target.Close();
    if (error == 1000001) GTEST_SKIP() << "saving needs the save writer, which is not installed in this build";
    ASSERT_EQ(error, -1);

    std::string check;
    // qpdf exits with 0 only when it finds neither errors nor warnings, so a file that merely
    // draws a warning fails too.
    EXPECT_EQ(ovtest::RunToolCapture({"qpdf", "--check", saved}, check), 0) << check;
    std::string pageCount;
    ovtest::RunToolCapture({"qpdf", "--show-npages", saved}, pageCount);
    EXPECT_EQ(pageCount, std::to_string(total) + "\n");

    // Page for page, the result looks as its source does.
    for (int32_t i = 1; i <= total; ++i) {
        SCOPED_TRACE("page " + std::to_string(i));
        const bool original = i <= originalCount;
        // With 3 original pages, page 4 of the result is copied[0], which is page 1 of the first
        // source, and page 8 is copied[4].
        const std::string source = fScratch.File(original ? targetName : copied[i - originalCount - 1].file);
        const int32_t sourcePage = original ? i : copied[i - originalCount - 1].page;
        const std::string expected = RenderPage(source, sourcePage, fScratch.File("expected"));
        const std::string actual = RenderPage(saved, i, fScratch.File("actual"));
        // Two failed renderings would both be empty and compare equal, so an empty expected image
        // must stop the test.
        ASSERT_FALSE(expected.empty());
        EXPECT_EQ(actual.size(), expected.size());
        // Compared as a plain condition so that a mismatch does not print the image bytes; the
        // sizes above give a readable hint.
        EXPECT_TRUE(actual == expected);
    }
}
