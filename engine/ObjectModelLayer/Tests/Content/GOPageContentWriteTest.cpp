// A page's content written back: only a changed and completely read tree is
// written, a failed writing leaves the page as it was, an emptied tree
// removes "Contents", alternate content stands in front of the page's own;
// and the page's boxes, rotation and orientation, with the corpus boxes
// checked against pdfinfo.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "GAArray.h"
#include "GABool.h"
#include "GADict.h"
#include "GAFileLayer.h"
#include "GAFilter.h"
#include "GAFlateFilter.h"
#include "GAName.h"
#include "GANumber.h"
#include "GAObjectLayer.h"
#include "GAStream.h"
#include "GException.h"
#include "GOContent.h"
#include "GOCheckForDeviceCS.h"
#include "GOColorSpaceResource.h"
#include "GOContentParser.h"
#include "GODocument.h"
#include "GOInitialize.h"
#include "GOMarkedContainer.h"
#include "GOXObject.h"
#include "GOObjectFactory.h"
#include "GOPage.h"
#include "GOPath.h"
#include "GOReplaceWithDefaultCS.h"
#include "GOReplaceWithDeviceCS.h"
#include "GORenderTestSupport.h"
#include "GOResourceManager.h"
#include "GOShading.h"
#include "GOSubPath.h"
#include "GOSimpleException.h"
#include "GPathName.h"
#include "GString.h"
#include "GUTF8Encoding.h"
#include "ObjectModelTestSupport.h"
#include "OvTestSupport.h"

namespace {

using Rect = GRectBase<double>;

// The length is passed explicitly, so a zero byte in the data does not end the string early, and
// gtest can print a failed comparison as text.
std::string PageWriteStr(const GBuffer& b) {
    return std::string(reinterpret_cast<const char*>(b.Data()), static_cast<size_t>(b.Length()));
}

// Every test gets a fresh document. Pages made by Page() are held in fPages until TearDown, so the
// raw pointers the tests work with stay valid through the whole test body.
class GOPageContentWriteTest : public ::testing::Test {
protected:
    // The order matters: the layers are set up before the document is built on them. If
    // GOInitialize fails, the ASSERT leaves here with fDocument still null; gtest then skips the
    // test body but still runs TearDown, where deleting null does nothing.
    void SetUp() override {
        RegisterFileLayer();
        ASSERT_TRUE(GOInitialize());
        fDocument = new GODocument(true);
        fDoc = fDocument->GetGADoc();
    }
    // The pages go first because they were built on the document. fDoc is cleared by hand because
    // the fixture's members are destroyed only after TearDown, which would leave this handle alive
    // past GOTerminate.
    void TearDown() override {
        fPages.clear();
        delete fDocument;
        fDoc = GADoc();
        GOTerminate();
        SetObjectLayerHooks(GAObjectLayerHooks());
    }

    // With undecodable set, the dictionary names FlateDecode while the bytes stay the plain text
    // that was passed in, so a reader that honours the entry meets data that is no flate stream.
    // The filter table is empty either way; only the dictionary entry makes the difference.
    GAStream Stream(const std::string& data, bool undecodable = false) const {
        const GADict dict(fDoc, kGADirect);
        if (undecodable) dict.Put(GName("Filter"), GAName(fDoc, GBuffer("FlateDecode"), kGADirect));
        return GAStream(fDoc, dict, GBuffer(data.data(), static_cast<int32_t>(data.size())), GTable<GAFilter>(), 1);
    }

    // Writes the corners in the PDF order left, bottom, right, top and does not sort them, so a
    // test can store a box whose corners are the wrong way round.
    GAArray Box(const Rect& r) const {
        const GAArray array(fDoc, kGADirect);
        for (double v : {r.left, r.bottom, r.right, r.top}) array.Append(GANumber(fDoc, v, kGADirect));
        return array;
    }

    // A page over a new dictionary (in no page tree) with that content.
    GOPage* Page(const std::string& content, bool undecodable = false) {
        // Only the page dictionary is indirect; the dictionaries, names and boxes put into it here
        // are created direct.
        const GADict dict(fDoc, kGAIndirect);
        dict.Put(GName("Type"), GAName(fDoc, GBuffer("Page"), kGADirect));
        dict.Put(GName("MediaBox"), Box(Rect(0, 0, 612, 792)));
        const GADict resources(fDoc, kGADirect);
        // X9 is a marker: no content in these tests names it. It must be gone after a successful
        // writing, which drops unused resources, and must still be there after a failed one.
        const GADict extra(fDoc, kGADirect);
        extra.Put(GName("X9"), Stream("unused"));
        resources.Put(GName("XObject"), extra);
        dict.Put(GName("Resources"), resources);
        dict.Put(GName("Contents"), Stream(content, undecodable));
        // fPages keeps the reference and the caller gets a bare pointer, which it must not delete.
        // Growing the vector moves only the holders, so pointers returned earlier stay good.
        fPages.emplace_back(new GOPage(fDocument, dict, 0));
        return fPages.back().Get();
    }

    std::string Contents(GOPage* page) const { return gorendertest::PageContentBytes(*page); }

    GODocument* fDocument = nullptr;
    GADoc fDoc;
    std::vector<GSharedObject<GOPage>> fPages;
};

TEST_F(GOPageContentWriteTest, OnlyAChangedCompleteContentIsWritten) {
    GOPage* page = Page("1 0 0 rg 0 0 10 10 re f");
    // Kept to compare identity later: a writing that put a new stream with equal bytes in place
    // would still be noticed.
    GAObject before;
    page->GetDict().Get(before, GName("Contents"));
    GOContent* content = page->GetContent();
    ASSERT_NE(content, nullptr);
    EXPECT_FALSE(page->WriteContent(false));  // not changed
    content->MarkModified();
    // Something was passed over: the tree would lose it.
    content->AddProblemCode(GOContentParser::kProblemElementSkipped);
    // The content is marked modified by now, so the recorded problem code alone is what stops the
    // writing.
    EXPECT_FALSE(page->WriteContent(false));
    GAObject after;
    page->GetDict().Get(after, GName("Contents"));
    EXPECT_TRUE(after.IsSameObject(before));

    // A second page is needed because the first one's content carries the problem code from above.
    GOPage* other = Page("1 0 0 rg 0 0 10 10 re f");
    other->GetContent()->MarkModified();
    EXPECT_TRUE(other->WriteContent(false));
    // The writer puts one operator on a line and brackets the whole in q and Q, which the source
    // content did not have.
    EXPECT_EQ(Contents(other), "q\n1 0 0 rg\n0 0 10 10 re\nf\nQ\n");
    // A successful writing clears the mark, so content and page count as equal again until the
    // next change.
    EXPECT_FALSE(other->GetContent()->IsModified());
    // What the content does not name left the resources.
    GAObject resources;
    other->GetDict().Get(resources, GName("Resources"));
    ASSERT_EQ(resources.GetType(), kGADict);
    GAObject xobjects;
    GADict(resources).Get(xobjects, GName("XObject"));
    // Both outcomes are accepted: the XObject dictionary may have gone altogether, or remain
    // without X9.
    EXPECT_FALSE(xobjects.GetType() == kGADict && GADict(xobjects).Has(GName("X9")));
}

TEST_F(GOPageContentWriteTest, AContentThatWasNotReadCompletelyIsNeverWritten) {
    GOPage* page = Page("no flate data", true);
    // Reading may end in two ways: GetContent throws and this stays null, which skips the test, or
    // it returns a content that knows it is incomplete.
    GOContent* content = nullptr;
    try {
        content = page->GetContent();
    } catch (const GException&) {
    }
    if (!content) GTEST_SKIP() << "the parse refused the stream";
    EXPECT_FALSE(content->IsLoaded());
    content->MarkModified();
    // Marking the content modified must not be enough. Writing it would replace the page's stream
    // with whatever little was read.
    EXPECT_FALSE(page->WriteContent(true));
}

TEST_F(GOPageContentWriteTest, AFailedWritingLeavesThePageAsItWas) {
    GOPage* page = Page("0 0 10 10 re f");
    // Both entries are remembered because a writing touches both: it replaces the stream and thins
    // out the resources.
    GAObject contents, resources;
    page->GetDict().Get(contents, GName("Contents"));
    page->GetDict().Get(resources, GName("Resources"));
    GOContent* content = page->GetContent();
    // An XObject element without its resource cannot be named, and
    // dropping it would lose what it paints.
    content->Append(new GOXObject(static_cast<GOXObjectResource*>(nullptr)));
    // Stays 0 if nothing is thrown, so a writing that wrongly succeeds fails the comparison below.
    // An exception of another kind is not caught and fails the test as well.
    int32_t id = 0;
    try {
        page->WriteContent(true);
    } catch (const GOSimpleException& e) {
        id = e.GetID();
    }
    EXPECT_EQ(id, 1121015);
    GAObject contentsAfter, resourcesAfter;
    page->GetDict().Get(contentsAfter, GName("Contents"));
    page->GetDict().Get(resourcesAfter, GName("Resources"));
    EXPECT_TRUE(contentsAfter.IsSameObject(contents));
    EXPECT_TRUE(resourcesAfter.IsSameObject(resources));
    // Identity alone would miss a Resources dictionary edited in place. Finding X9 still in it
    // shows that the cleaning of unused resources did not run, or was undone, before the exception
    // left.
    GAObject xobjects;
    GADict(resourcesAfter).Get(xobjects, GName("XObject"));
    ASSERT_EQ(xobjects.GetType(), kGADict);
    EXPECT_TRUE(GADict(xobjects).Has(GName("X9")));
    // The change is still pending after the failure, so the content is not mistaken for one that
    // matches the page.
    EXPECT_TRUE(content->IsModified());
}

TEST_F(GOPageContentWriteTest, AnEmptiedContentRemovesContents) {
    // Two separately painted rectangles give the loop below more than one element to delete. It
    // takes the first one each time until the count is 0.
    GOPage* page = Page("0 0 10 10 re f 5 5 1 1 re f");
    GOContent* content = page->GetContent();
    while (content->GetCount() > 0) content->Delete(content->GetAt(0));
    EXPECT_TRUE(page->WriteContent(true));
    // The key itself must go; an empty stream left under Contents would not do.
    EXPECT_FALSE(page->GetDict().Has(GName("Contents")));
}

TEST_F(GOPageContentWriteTest, AlternateContentStandsInFrontOfThePagesOwn) {
    GOPage* page = Page("0 0 10 10 re f");
    GAObject own;
    // The page's own stream, remembered before an alternate takes its place under Contents.
    page->GetDict().Get(own, GName("Contents"));
    GOPage* source = Page("1 0 0 rg 0 0 5 5 re f");
    GOContent* alternate = source->GetContent();
    page->SetAlternateContent(alternate);
    page->SetAlternateContent(alternate);  // the first alternate goes, the own content stays
    GTable<GAStream> streams;
    // Collecting yields the page's own stream even though the dictionary now shows another one.
    // Had the second SetAlternateContent taken the first alternate for the page's own content,
    // this would return that alternate instead.
    page->CollectContentStreams(streams);
    ASSERT_EQ(streams.Count(), 1);
    EXPECT_TRUE(streams[0].IsSameObject(own));
    GAObject shown;
    // Read straight from the dictionary, Contents is the alternate: the red 5 by 5 square of the
    // source page, not the page's own 10 by 10 one.
    page->GetDict().Get(shown, GName("Contents"));
    ASSERT_EQ(shown.GetType(), kGAStream);
    GBuffer data;
    GAStream(shown).GetData(data);
    EXPECT_EQ(PageWriteStr(data), "q\n1 0 0 rg\n0 0 5 5 re\nf\nQ\n");
    // Writing the page's own content back returns it to plain.
    page->GetContent()->MarkModified();
    EXPECT_TRUE(page->WriteContent(false));
    // The private entry exists only while something alternate is in place, so its absence shows
    // that the page is plain again.
    EXPECT_FALSE(page->GetDict().Has(GName("ZQRN:ViewModeSupport")));
    // The source sets no colour, yet the writer states the default black as "0 g" before the path.
    EXPECT_EQ(Contents(page), "q\n0 g\n0 0 10 10 re\nf\nQ\n");
}

TEST_F(GOPageContentWriteTest, BoxesInheritFallBackAndClip) {
    const GADict parent(fDoc, kGAIndirect);
    parent.Put(GName("Type"), GAName(fDoc, GBuffer("Pages"), kGADirect));
    parent.Put(GName("MediaBox"), Box(Rect(0, 0, 600, 800)));
    // A trap: ArtBox is not an inheritable entry, so a lookup that climbed to the parent for it
    // would return 1 1 2 2 instead of falling back.
    parent.Put(GName("ArtBox"), Box(Rect(1, 1, 2, 2)));
    const GADict dict(fDoc, kGAIndirect);
    dict.Put(GName("Parent"), parent);
    dict.Put(GName("BleedBox"), Box(Rect(700, 900, 800, 1000)));
    // Held locally and not in fPages; the reference is dropped at the end of the test body, before
    // TearDown deletes the document.
    GSharedObject<GOPage> page(new GOPage(fDocument, dict, 0));
    // Neither the page nor its parent has a CropBox, so the crop box falls back to the inherited
    // media box 0 0 600 800, and the art box falls back to that crop box. The bleed box comes back
    // as stored unless clipping is asked for; then nothing of it is left and the result is the
    // empty rectangle.
    const struct {
        int32_t type;
        bool clip;
        Rect expected;
    } cases[] = {
        {GOPage::kMediaBox, false, Rect(0, 0, 600, 800)},
        {GOPage::kCropBox, false, Rect(0, 0, 600, 800)},  // the media box
        {GOPage::kArtBox, false, Rect(0, 0, 600, 800)},   // not inherited: the crop box
        {GOPage::kBleedBox, false, Rect(700, 900, 800, 1000)},
        {GOPage::kBleedBox, true, Rect()},  // wholly outside the media box
    };
    for (const auto& c : cases) {
        const Rect box = page->GetBox(c.type, c.clip);
        EXPECT_EQ(box.left, c.expected.left) << c.type;
        EXPECT_EQ(box.bottom, c.expected.bottom) << c.type;
        EXPECT_EQ(box.right, c.expected.right) << c.type;
        EXPECT_EQ(box.top, c.expected.top) << c.type;
    }
    // HasBox counts an inherited box, as the media box stands only in the parent, but not a
    // fallback: GetBox gave a rectangle for the art box although there is none.
    EXPECT_TRUE(page->HasBox(GOPage::kMediaBox));
    EXPECT_FALSE(page->HasBox(GOPage::kArtBox));

    // A smaller media box with adjustment: the bleed box lies outside and goes.
    page->SetBox(GOPage::kTrimBox, Rect(-10, -10, 100, 100), false);
    // The trim box has to be set first, since the adjustment works on the boxes present when the
    // media box changes. Here -10 -10 100 100 is cut to 0 0 300 400 and becomes 0 0 100 100.
    page->SetBox(GOPage::kMediaBox, Rect(0, 0, 300, 400), true);
    EXPECT_FALSE(page->HasBox(GOPage::kBleedBox));
    const Rect trim = page->GetBox(GOPage::kTrimBox, false);
    EXPECT_EQ(trim.left, 0);
    EXPECT_EQ(trim.bottom, 0);
    EXPECT_EQ(trim.right, 100);
    EXPECT_EQ(trim.top, 100);
}

TEST_F(GOPageContentWriteTest, RotationAndOrientation) {
    GSharedObject<GOPage> page(new GOPage(fDocument, Rect(0, 0, 612, 792)));
    // A full turn is the same as no rotation, and that is expressed by having no Rotate entry at
    // all.
    page->SetRotate(360);
    EXPECT_FALSE(page->GetDict().Has(GName("Rotate")));
    page->SetRotate(-90);
    GAObject rotate;
    page->GetDict().Get(rotate, GName("Rotate"));
    ASSERT_EQ(rotate.GetType(), kGANumber);
    // Angles are brought into the range from 0 up to 360: -90 + 360 = 270.
    EXPECT_EQ(GANumber(rotate).GetValue(), 270);
    // The box is 612 wide and 792 high, so upright it is portrait; a quarter turn either way swaps
    // the sides as displayed.
    EXPECT_EQ(page->GetOrientation(GOPage::kMediaBox), GOPage::kLandscape);
    page->SetRotate(90);
    EXPECT_EQ(page->GetOrientation(GOPage::kMediaBox), GOPage::kLandscape);
    page->SetRotate(0);
    EXPECT_EQ(page->GetOrientation(GOPage::kMediaBox), GOPage::kPortrait);
    // The displayed lower-left corner goes to the origin.
    page->SetRotate(90);
    GMatrixBase<double> m;
    page->GetPageMatrix(m, GOPage::kMediaBox);
    // Turned 90 degrees clockwise, the page shows its lower-right corner (612, 0) at the lower
    // left, so this is the point that must land on the origin. The zero terms are written out to
    // show the full transformation x' = a*x + c*y + e.
    const double x = m.a * 612 + m.c * 0 + m.e;
    const double y = m.b * 612 + m.d * 0 + m.f;
    EXPECT_NEAR(x, 0, 1e-9);
    EXPECT_NEAR(y, 0, 1e-9);
}

TEST_F(GOPageContentWriteTest, AnAlternateCropBoxKeepsThePagesOwnInOrder) {
    GSharedObject<GOPage> page(new GOPage(fDocument, Rect(0, 0, 612, 792)));
    // The corners are stored in reverse on purpose, to see that the page's own box comes back in
    // order after it has been set aside.
    page->GetDict().Put(GName("CropBox"), Box(Rect(600, 800, 0, 0)));
    page->SetAlternateCropBox(Rect(10, 10, 20, 20));
    GADict modes = page->GetViewModeSupport(false);
    ASSERT_TRUE(modes.IsValid());
    GAObject kept;
    modes.Get(kept, GName("CropBox"));
    ASSERT_EQ(kept.GetType(), kGAArray);
    // The dictionary's CropBox is now the alternate 10 10 20 20, but GetBox answers from the box
    // that was kept, with its corners sorted: 600 800 0 0 gives left 0 and top 800.
    const Rect own = page->GetBox(GOPage::kCropBox, false);  // the engine works on the page's own
    EXPECT_EQ(own.left, 0);
    EXPECT_EQ(own.top, 800);
    page->RemoveAlternateCropBox();
    EXPECT_FALSE(page->GetDict().Has(GName("ZQRN:ViewModeSupport")));
    // Set on a page without a crop box, removing leaves it without one.
    GSharedObject<GOPage> bare(new GOPage(fDocument, Rect(0, 0, 612, 792)));
    bare->SetAlternateCropBox(Rect(10, 10, 20, 20));
    EXPECT_TRUE(bare->GetDict().Has(GName("CropBox")));
    // There was no own box to put back, so the alternate must be deleted. Leaving it, or writing
    // the media box in its place, would give the page a crop box it never had.
    bare->RemoveAlternateCropBox();
    EXPECT_FALSE(bare->GetDict().Has(GName("CropBox")));
    EXPECT_FALSE(bare->GetDict().Has(GName("ZQRN:ViewModeSupport")));
}

// The boxes of every corpus page as pdfinfo reports them: the crop box cut
// to the media box, the other boxes cut to the crop box, all with their
// corners in order.
TEST_F(GOPageContentWriteTest, CorpusBoxesAgreeWithPdfinfo) {
    const std::vector<std::string> files = ovtest::CorpusPdfFiles();
    if (files.empty()) GTEST_SKIP() << "corpus not present";
    if (!ovtest::HaveTool("pdfinfo")) GTEST_SKIP() << "pdfinfo missing";
    // The index of a name is used below as the GOPage box type, so the order must follow those
    // constants. Slot 0 is left empty so that type 0 can mean an unknown name.
    const char* const names[] = {"", "MediaBox", "CropBox", "ArtBox", "TrimBox", "BleedBox"};
    // A PDF rectangle may name any two opposite corners, so they are sorted before boxes are cut
    // or compared.
    auto ordered = [](Rect r) {
        if (r.left > r.right) std::swap(r.left, r.right);
        if (r.bottom > r.top) std::swap(r.bottom, r.top);
        return r;
    };
    // For boxes that do not meet, the intersection turns inside out: 700 900 800 1000 cut to 0 0
    // 600 800 gives left 700 and right 600, and the outer box is returned instead.
    auto cut = [](const Rect& r, const Rect& to) {
        Rect c(std::max(r.left, to.left), std::max(r.bottom, to.bottom), std::min(r.right, to.right),
               std::min(r.top, to.top));
        if (c.right < c.left || c.top < c.bottom) return to;  // poppler keeps the outer box then
        return c;
    };
    int32_t compared = 0;
    int32_t degenerate = 0;
    std::vector<std::string> differing;
    for (const std::string& file : files) {
        std::string text;
        // The page range makes pdfinfo print the boxes page by page, each line with its page
        // number; the high upper bound covers all pages. A file the tool rejects offers nothing to
        // compare with.
        if (ovtest::RunToolCapture({"pdfinfo", "-box", "-f", "1", "-l", "100000", file}, text) != 0) continue;
        std::unique_ptr<GODocument> document;
        try {
            document.reset(new GODocument(GPathName(GString(file.c_str(), GUTF8Encoding::Instance()))));
        } catch (const GException&) {
            continue;
        }
        std::istringstream lines(text);
        std::string line;
        while (std::getline(lines, line)) {
            int number = 0;
            char box[32] = {0};
            double l, b, r, t;
            // All six conversions must succeed, which drops other lines such as the page size or
            // rotation. The width 31 leaves room in box for the terminating zero.
            if (std::sscanf(line.c_str(), "Page %d %31[A-Za-z]: %lf %lf %lf %lf", &number, box, &l, &b, &r, &t) != 6)
                continue;
            int32_t type = 0;
            for (int32_t i = 1; i <= 5; ++i)
                if (std::string(box) == names[i]) type = i;
            if (type == 0) continue;
            GSharedObject<GOPage> page;
            try {
                // pdfinfo counts pages from 1, GetPage from 0.
                page = document->GetPage(number - 1);
            } catch (const GException&) {
                continue;
            }
            if (!page) continue;
            const Rect media = ordered(page->GetBox(GOPage::kMediaBox, false));
            const Rect storedCrop = ordered(page->GetBox(GOPage::kCropBox, false));
            // pdfinfo puts its own default in place of a box without area
            // (letter for the media box, the media box for the crop box);
            // the engine keeps what the page stores.
            if (media.right == media.left || media.top == media.bottom || storedCrop.right == storedCrop.left ||
                storedCrop.top == storedCrop.bottom) {
                ++degenerate;
                continue;
            }
            // The crop box is cut to the media box before use, because the art, trim and bleed
            // boxes are then cut to this result and not to the stored crop box.
            const Rect crop = cut(storedCrop, media);
            Rect ours = media;
            if (type == GOPage::kCropBox) ours = crop;
            if (type > GOPage::kCropBox) ours = cut(ordered(page->GetBox(type, false)), crop);
            ++compared;
            // pdfinfo prints two decimals, so a value may be off by up to 0.005 from rounding
            // alone; the tolerance lies just above that.
            if (std::fabs(ours.left - l) > 0.006 || std::fabs(ours.bottom - b) > 0.006 ||
                std::fabs(ours.right - r) > 0.006 || std::fabs(ours.top - t) > 0.006)
                differing.push_back(file + " " + line);
        }
    }
    std::printf("page boxes compared %d, boxes of pages with a box without area %d\n", compared, degenerate);
    // Without this a run in which every file or line was skipped would pass.
    EXPECT_GT(compared, 0);
    std::string list;
    for (const std::string& d : differing) list += d + "\n";
    EXPECT_TRUE(differing.empty()) << list;
}

// The family of the page's Group colour space as the dictionary holds it:
// a name, the first element of an array, or "" for none.
std::string PageWriteGroupFamily(GOPage& page) {
    GAObject group;
    page.GetDict().Get(group, GName("Group"));
    if (group.GetType() != kGADict) return "";
    GAObject space;
    GADict(group).Get(space, GName("CS"));
    // A space such as [/ICCBased stream] is reduced to its first element, so that both forms end
    // in the same name check below.
    if (space.GetType() == kGAArray && GAArray(space).GetCount() > 0) GAArray(space).Get(space, 0);
    if (space.GetType() != kGAName) return "";
    GBuffer name;
    GAName(space).GetString(name);
    return PageWriteStr(name);
}

// A page's transparency group space is a colour space of the page: the
// check for device spaces sees it with the content, and the replacing
// walks change it when they walk the page. Reading the content never
// writes the page dictionary (the parse applies the defaults to what it
// read, and changing the page under it would drop the content it builds).
TEST_F(GOPageContentWriteTest, APageGroupSpaceIsCheckedWithTheContentAndReplacedByAWalkOverThePage) {
    struct Case {
        const char* group;  // the Group's CS, "" for no Group
        bool deviceRGBUsed;
    };
    // Only an RGB default is supplied in each round, so DeviceRGB is the one group that may
    // change; DeviceGray and a missing Group show that the walks leave the rest alone.
    for (const Case& c : {Case{"DeviceRGB", true}, Case{"DeviceGray", false}, Case{"", false}}) {
        SCOPED_TRACE(c.group);
        GOPage* page = Page("1 0 0 rg 0 0 10 10 re f");
        const GADict profileDict(fDoc, kGADirect);
        profileDict.Put(GName("N"), GANumber(fDoc, 3, kGADirect));
        const GAArray icc(fDoc, kGADirect);
        icc.Append(GAName(fDoc, GBuffer("ICCBased"), kGADirect));
        icc.Append(GAStream(fDoc, profileDict, GBuffer(""), GTable<GAFilter>(), 0));
        const GADict spaces(fDoc, kGADirect);
        spaces.Put(GName("DefaultRGB"), icc);
        // DefaultRGB must be in the resources before GetContent is first called, since the
        // defaults are applied during the parse. The entry is put into the dictionary the page
        // already holds.
        GADict resources;
        page->GetDict().GetDict(resources, GName("Resources"));
        resources.Put(GName("ColorSpace"), spaces);
        if (*c.group) {
            const GADict group(fDoc, kGADirect);
            group.Put(GName("S"), GAName(fDoc, GBuffer("Transparency"), kGADirect));
            group.Put(GName("CS"), GAName(fDoc, GBuffer(c.group), kGADirect));
            page->GetDict().Put(GName("Group"), group);
        }
        // Made from the same array that stands in the resources. The pointer comparisons below
        // rely on the factory giving the parse this very object, not an equal one.
        GSharedObject<GOColorSpaceResource> rgb(GOObjectFactory::GetInstance()->CreateColorSpace(icc, false));
        ASSERT_TRUE(rgb);

        GOContent* content = page->GetContent();
        ASSERT_NE(content, nullptr);
        ASSERT_EQ(content->GetCount(), 1);
        auto* path = dynamic_cast<GOPath*>(content->GetAt(0));
        ASSERT_NE(path, nullptr);
        EXPECT_EQ(path->GetFillColor().GetColorSpace(), rgb.Get());  // the parse applied the default
        EXPECT_EQ(PageWriteGroupFamily(*page), c.group);             // and left the page alone

        // The three arguments stand for CMYK, RGB and gray in that order. The path's fill already
        // has the default space, so device RGB can be reported only because of the group.
        GOCheckForDeviceCS check(nullptr, rgb.Get(), nullptr);
        content->Accept(check);
        EXPECT_EQ(check.IsDeviceRGBUsed(), c.deviceRGBUsed);

        GOReplaceWithDefaultCS toDefault(nullptr, rgb.Get(), nullptr, fDoc);
        page->Accept(toDefault);
        // The walk changes the page dictionary, yet the content must remain the same object; path,
        // used again below, belongs to it.
        EXPECT_EQ(page->GetContent(), content);
        EXPECT_EQ(PageWriteGroupFamily(*page), c.deviceRGBUsed ? "ICCBased" : c.group);
        if (c.deviceRGBUsed) {
            EXPECT_EQ(page->GetGroupColorSpace(), rgb.Get());
        }

        // The way back: the group returns to the name it started with, and the fill, which the
        // parse had changed to the default, becomes device RGB too.
        GOReplaceWithDeviceCS toDevice(*page->GetResourceManager(), false, true, false);
        page->Accept(toDevice);
        EXPECT_EQ(PageWriteGroupFamily(*page), c.group);
        EXPECT_EQ(path->GetFillColor().GetColorSpace()->GetColorSpaceType(), GOColorSpaceResource::kDeviceRGB);
    }
}

// Every corpus page whose transparency group blends in a device space takes
// a default of that family for it when a replacing walk walks the page; the
// walk goes through the page's real content, which stays the one it read.
TEST_F(GOPageContentWriteTest, CorpusPageGroupsTakeTheDefaultInAWalkOverThePage) {
    const std::vector<std::string> files = ovtest::CorpusPdfFiles();
    if (files.empty()) GTEST_SKIP() << "corpus not present";
    int32_t replaced = 0;
    std::vector<std::string> differing;
    for (const std::string& file : files) {
        std::unique_ptr<GODocument> document;
        int32_t count = 0;
        try {
            document.reset(new GODocument(GPathName(GString(file.c_str(), GUTF8Encoding::Instance()))));
            // Inside the try because the walk below changes the page: a document that refuses
            // modification by an exception is passed over like one that cannot be opened.
            document->CheckPermission(GODocument::kModifyPermission);
            count = document->GetPageCount();
        } catch (const GException&) {
            continue;
        }
        const GADoc doc = document->GetGADoc();
        for (int32_t index = 0; index < count; ++index) {
            const std::string name = file + " page " + std::to_string(index + 1);
            GSharedObject<GOPage> page;
            try {
                page = document->GetPage(index);
            } catch (const GException&) {
                break;  // a page tree whose count overstates its pages ends here
            }
            int32_t family = 0;
            try {
                GOColorSpaceResource* group = page ? page->GetGroupColorSpace() : nullptr;
                if (group) family = group->GetColorSpaceType();
            } catch (const GException&) {
                continue;
            }
            // The count serves twice: as the N of the profile made below and as the key for the
            // family. 0 means no group or a space that is not a device space, and such a page is
            // skipped.
            const int32_t components = family == GOColorSpaceResource::kDeviceRGB    ? 3
                                       : family == GOColorSpaceResource::kDeviceCMYK ? 4
                                       : family == GOColorSpaceResource::kDeviceGray ? 1
                                                                                     : 0;
            if (components == 0) continue;
            const GADict profileDict(doc, kGADirect);
            profileDict.Put(GName("N"), GANumber(doc, components, kGADirect));
            const GAArray icc(doc, kGADirect);
            icc.Append(GAName(doc, GBuffer("ICCBased"), kGADirect));
            icc.Append(GAStream(doc, profileDict, GBuffer(""), GTable<GAFilter>(), 0));
            GSharedObject<GOColorSpaceResource> space(GOObjectFactory::GetInstance()->CreateColorSpace(icc, false));
            ASSERT_TRUE(space);
            // Only the slot of the group's own family is filled, so the walk has no replacement to
            // offer for the other two.
            GOColorSpaceResource* byFamily[3] = {components == 4 ? space.Get() : nullptr,
                                                 components == 3 ? space.Get() : nullptr,
                                                 components == 1 ? space.Get() : nullptr};
            // Stays null when the content cannot be read. The group is still checked then, and
            // only the comparison of the content afterwards is left out.
            GOContent* before = nullptr;
            try {
                before = page->GetContent();
            } catch (const GException&) {
            }
            GOReplaceWithDefaultCS walk(byFamily[0], byFamily[1], byFamily[2], doc);
            page->Accept(walk);
            // Both sides are checked, the resource the page hands out and the entry in its
            // dictionary, so a stale cached resource or an unwritten dictionary would show.
            if (page->GetGroupColorSpace() != space.Get() || PageWriteGroupFamily(*page) != "ICCBased")
                differing.push_back(name + ": the group keeps its device space");
            else
                ++replaced;
            if (before && page->GetContent() != before) differing.push_back(name + ": the walk replaced the content");
        }
    }
    std::printf("page groups replaced %d\n", replaced);
    EXPECT_GT(replaced, 0);
    std::string list;
    for (const std::string& line : differing) list += line + "\n";
    EXPECT_TRUE(differing.empty()) << list;
}

}  // namespace

TEST_F(GOPageContentWriteTest, ContentNestedAsDeepAsTheParserReadsIsWrittenWhole) {
    // From shallow to one level below the parser's limit: a writer or walk that stops earlier than
    // the parser would lose the inner sections or the path.
    for (const int32_t levels : {GOMarkedContainer::kMaxWalkDepth / 16, 300, GOContentParser::kMaxMarkedDepth - 1}) {
        SCOPED_TRACE(levels);
        std::string data;
        // For two levels the data would be "/L BMC /L BMC 1 0 0 rg 0 0 10 10 re f EMC EMC ", with
        // the path in the innermost section.
        for (int32_t i = 0; i < levels; ++i) data += "/L BMC ";
        data += "1 0 0 rg 0 0 10 10 re f ";
        for (int32_t i = 0; i < levels; ++i) data += "EMC ";
        GOPage* page = Page(data);
        page->GetContent()->MarkModified();
        ASSERT_TRUE(page->WriteContent(true));
        const std::string written = Contents(page);
        size_t sections = 0;
        for (size_t at = written.find("/L BMC"); at != std::string::npos; at = written.find("/L BMC", at + 1))
            ++sections;
        EXPECT_EQ(sections, static_cast<size_t>(levels));
        EXPECT_NE(written.find("0 0 10 10 re"), std::string::npos);
    }
}

// What is appended after the page's content starts from the state it
// carries, not from what the page's content leaves behind at its end.
TEST_F(GOPageContentWriteTest, AppendedContentDoesNotInheritThePagesLeftoverState) {
    // The matrix, line width, colour and graphics state are set without q and Q, so they are still
    // in force when the stream ends.
    GOPage* page = Page("2 0 0 2 50 50 cm 0.5 w 0 0 1 rg /GS1 gs 0 0 10 10 re f");
    GADict resources;
    // GS1 is added before the first GetContent, so the parse finds it when it reaches the gs
    // operator.
    page->GetDict().GetDict(resources, GName("Resources"));
    const GADict gs(fDoc, kGADirect);
    gs.Put(GName("ca"), GANumber(fDoc, 0.5, kGADirect));
    gs.Put(GName("BM"), GAName(fDoc, GBuffer("Multiply"), kGADirect));
    const GADict states(fDoc, kGADirect);
    states.Put(GName("GS1"), gs);
    resources.Put(GName("ExtGState"), states);
    GOContent* content = page->GetContent();
    ASSERT_EQ(content->GetCount(), 1);
    GOGraphicsState state = GOGraphicsState::GetDefault();
    state.SetFillType(2);
    GOPath* path = new GOPath();
    GOSubPath* rect = new GOSubPath();
    rect->SetRectangle(GRectBase<double>(100, 100, 120, 120));
    path->AppendSubPath(rect);
    path->SetGraphicsState(state);
    content->Append(path);
    // No MarkModified is needed: appending an element already counts as a change, as
    // WriteContent(false) refuses an unchanged content.
    ASSERT_TRUE(page->WriteContent(false));
    // A new page over the same dictionary parses the written stream afresh; the old page would
    // answer with the tree it still holds.
    GOPage* again = new GOPage(fDocument, page->GetDict(), 0);
    fPages.emplace_back(again);
    GOContent* read = again->GetContent();
    ASSERT_EQ(read->GetCount(), 2) << Contents(page);
    auto* appended = dynamic_cast<GOPath*>(read->GetAt(1));
    ASSERT_NE(appended, nullptr);
    GMatrixBase<double> m;
    appended->GetMatrix(m);
    // A leak of the page's state would show here as a scale of 2 and an offset of 50, and below as
    // alpha 0.5, Multiply and line width 0.5.
    EXPECT_TRUE(m.a == 1 && m.b == 0 && m.c == 0 && m.d == 1 && m.e == 0 && m.f == 0) << Contents(page);
    EXPECT_EQ(appended->GetFillAlpha(), 1) << Contents(page);
    EXPECT_EQ(PageWriteStr(appended->GetBlendMode()), "Normal") << Contents(page);
    EXPECT_EQ(appended->GetLineWidth(), 1) << Contents(page);
}
