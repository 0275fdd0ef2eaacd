// Page-box diagrams on a report page: label size, fitting into the box,
// taking a drawing back out, letter backgrounds and dashes; and the two
// diagrams of every box set of corpus files drawn on a page, written, and
// read back by independent tools.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "GADoc.h"
#include "GADocSaveParams.h"
#include "GAFileLayer.h"
#include "GAObjectLayer.h"
#include "GOColorValue.h"
#include "GOContent.h"
#include "GODocument.h"
#include "GOFontResource.h"
#include "GOInitialize.h"
#include "GOObjectFactory.h"
#include "GOPage.h"
#include "GOPath.h"
#include "GOText.h"
#include "GPathName.h"
#include "GUTF8Encoding.h"
#include "GUnits.h"
#include "OvTestSupport.h"
#include "PageBoxDiagram.h"

namespace {

using Rect = GRectBase<double>;

// An object that is not a GOElement, or a null pointer, fails the cast and yields the
// default-constructed rectangle, so callers can pass whatever GetAt returns without checking it
// first.
GRectBase<double> PBDTBox(GOContentObject* object) {
    GRectBase<double> box;
    if (auto* element = dynamic_cast<GOElement*>(object)) element->GetBoundingBox(box);
    return box;
}

// Every test runs with its own library start-up, report document, font and colours, because gtest
// builds a fresh fixture for each one. Tests take a page content from Content() or NewContent(),
// draw into it and inspect the objects found there.
class PageBoxDiagramTest : public ::testing::Test {
protected:
    // The order matters: the file layer is registered before GOInitialize, and the report exists
    // before the font, whose dictionary is created inside the report's GADoc. A failed ASSERT here
    // makes gtest skip the test body but still run TearDown.
    void SetUp() override {
        RegisterFileLayer();
        ASSERT_TRUE(GOInitialize());
        PageBoxSet::RegisterStrings();
        fReport.reset(new GODocument(true));
        GOObjectFactory* factory = GOObjectFactory::GetInstance();
        fFont = factory->CreateFontResource(
            GOFontResource::CreateStandardFontDict(GString("Helvetica"), nullptr, fReport->GetGADoc()));
        ASSERT_NE(fFont, nullptr);
        // The tests pick colours by index: 1 for a rectangle outline, 3 for letter text, 5 for
        // lines and the turned label, 6 for the letter background. Reordering the rows changes
        // what those tests compare.
        const double rgb[7][3] = {{1, 0, 1}, {0, 0.6, 0}, {0, 0, 1}, {0, 0, 0}, {1, 0, 0}, {0.3, 0.3, 0.3}, {1, 1, 0.8}};
        for (size_t i = 0; i < 7; ++i)
            fColours[i] = GOColorSpec(factory->GetDeviceRGBSpace(), new GORGBValue(rgb[i][0], rgb[i][1], rgb[i][2]));
    }
    // Release runs from dependants to owners: the borrowed content pointer is dropped first, then
    // the page references, then the document they came from, and only then is the library
    // terminated. The hooks are reset last, once no document is left to use them.
    void TearDown() override {
        fContent = nullptr;
        fPages.clear();
        fReport.reset();
        GOTerminate();
        SetObjectLayerHooks(GAObjectLayerHooks());
    }

    // The trim box is inset by 9 on each side, so the distinct sides are 0, 9, 603, 612 across and
    // 0, 9, 783, 792 upwards. That makes three distances per axis: 9, 594, 9 and 9, 774, 9.
    static PageBoxSet MediaAndTrim() {
        PageBoxSet set;
        set.SetBox(PageBoxSet::kMediaBox, Rect(0, 0, 612, 792));
        set.SetBox(PageBoxSet::kTrimBox, Rect(9, 9, 603, 783));
        return set;
    }

    // The union of the boxes of every object of the content.
    Rect Extent(GOContent& content) const {
        // The union has to start from a rectangle that adds nothing. If it counted as the point
        // (0, 0), the extent of a drawing centred on x = 350 would be stretched to the left and
        // the placement test would fail.
        Rect all;
        for (int32_t i = 0; i < content.GetCount(); ++i) all.Unite(PBDTBox(content.GetAt(i)));
        return all;
    }

    // The content of a new page of the report.
    GOContent& NewContent() {
        // The current page count is the index just past the last page, so the new page is
        // appended. Its reference is kept in fPages, which keeps the page alive while a test works
        // with the returned content.
        const int32_t index = fReport->GetPageCount();
        fReport->InsertNewPage(index, Rect(0, 0, 595, 842));
        fPages.push_back(fReport->GetPage(index));
        return *fPages.back()->GetContent();
    }
    // Creates its page on the first call and returns the same content afterwards, unlike
    // NewContent(). A test that calls NewContent() first therefore gets a later page here.
    GOContent& Content() {
        if (!fContent) fContent = &NewContent();
        return *fContent;
    }

    std::unique_ptr<GODocument> fReport;
    std::vector<GSharedObject<GOPage>> fPages;
    // Borrowed from a page held in fPages, so it must be cleared before those pages are released.
    GOContent* fContent = nullptr;
    GOFontResource* fFont = nullptr;
    PageBoxDiagramColors fColours;
};

TEST_F(PageBoxDiagramTest, LabelsAreAtMostTwelveAndAHalfHigh) {
    // One size above the limit and one below: 14 must come out as 12.5, while 9 stays 9.
    for (const double size : {14.0, 9.0}) {
        GOContent& content = NewContent();
        double lowest = 0;
        // The area of 1000 by 1000 leaves ample room, so fitting does not interfere with the font
        // size although scaling is allowed. Passing false for the effective boxes restricts the
        // diagram to the two that were set, giving 2 x 4 letters.
        ASSERT_TRUE(PageBoxDiagram(MediaAndTrim(), false).Draw(content, Rect(0, 0, 1000, 1000), true, fFont, size,
                                                                fColours, lowest));
        int32_t texts = 0;
        for (int32_t i = 0; i < content.GetCount(); ++i)
            if (auto* text = dynamic_cast<GOText*>(content.GetAt(i))) {
                EXPECT_DOUBLE_EQ(text->GetFontSize(), size > 12.5 ? 12.5 : size);
                ++texts;
            }
        // Eight letters and three distances on each axis.
        EXPECT_EQ(texts, 8 + 6);
    }
}

// The drawing's top meets the box's top, centred across it; a drawing
// wider than the box shrinks to its width whatever the flag.
TEST_F(PageBoxDiagramTest, ADrawingIsPlacedAtTheTopAndShrunkToTheWidth) {
    double lowest = 0;
    // The box starts at x = 100 rather than 0, so its centre of (100 + 600) / 2 = 350 differs from
    // half its width, and a drawing centred without the left offset would be noticed.
    const Rect wide(100, 0, 600, 800);
    GOContent& content = Content();
    ASSERT_TRUE(PageBoxDiagram(MediaAndTrim(), true).Draw(content, wide, false, fFont, 9, fColours, lowest));
    Rect extent = Extent(content);
    EXPECT_NEAR(extent.top, 800, 1e-9);
    EXPECT_NEAR((extent.left + extent.right) / 2, 350, 1e-9);
    EXPECT_NEAR(lowest, extent.bottom, 1e-9);
    // The unscaled size serves as the yardstick for the narrow boxes below.
    const double width = extent.right - extent.left, height = extent.top - extent.bottom;

    // Half the width forces a scale of 1/2 for both flag values. The height must halve as well,
    // which shows that the scale is uniform, and the top stays at 800, so the lowest point is 800
    // - height / 2.
    for (bool scaleToFit : {false, true}) {
        GOContent& narrow = NewContent();
        ASSERT_TRUE(PageBoxDiagram(MediaAndTrim(), true).Draw(narrow, Rect(0, 0, width / 2, 800), scaleToFit, fFont, 9,
                                                               fColours, lowest));
        extent = Extent(narrow);
        EXPECT_NEAR(extent.right - extent.left, width / 2, 1e-6);
        EXPECT_NEAR(extent.top - extent.bottom, height / 2, 1e-6);
        EXPECT_NEAR(lowest, 800 - height / 2, 1e-6);
    }
}

TEST_F(PageBoxDiagramTest, ATooTallDrawingIsScaledOnlyWhenAskedAndElseTakenBack) {
    double lowest = 0;
    // The probe is drawn with plenty of room to learn the natural height, measured from the box
    // top at 1000 down to the reported lowest point.
    GOContent& probe = NewContent();
    ASSERT_TRUE(PageBoxDiagram(MediaAndTrim(), true).Draw(probe, Rect(0, 0, 1000, 1000), false, fFont, 9, fColours, lowest));
    const double height = 1000 - lowest;
    // The low box below is 50 high. Unless the drawing is taller than that, the refusal and the
    // scaling would not be exercised at all.
    ASSERT_GT(height, 50);

    const Rect low(0, 500, 1000, 550);
    GOContent& content = Content();
    PageBoxAddedObjects before;
    // An object placed beforehand shows that a refused drawing removes just its own objects and
    // does not empty the content.
    AddLine(content, GPointBase<double>(0, 0), GPointBase<double>(1, 1), fColours[5], 0, before);
    EXPECT_FALSE(PageBoxDiagram(MediaAndTrim(), true).Draw(content, low, false, fFont, 9, fColours, lowest));
    EXPECT_EQ(content.GetCount(), 1);  // only what was there before
    // Even after a refusal, lowest tells where the drawing would have ended: a natural height of
    // 200 would give 550 - 200 = 350, below the box bottom of 500. A caller can learn from it how
    // much room is needed.
    EXPECT_NEAR(lowest, 550 - height, 1e-9);

    GOContent& fitted = NewContent();
    // The same box with scaling allowed: the factor becomes 50 / height, so the drawing spans
    // exactly from 550 down to 500.
    EXPECT_TRUE(PageBoxDiagram(MediaAndTrim(), true).Draw(fitted, low, true, fFont, 9, fColours, lowest));
    const Rect extent = Extent(fitted);
    EXPECT_NEAR(extent.top, 550, 1e-9);
    EXPECT_NEAR(extent.bottom, 500, 1e-6);
    EXPECT_NEAR(lowest, 500, 1e-6);
}

// A box of no size, or an inverted one, shrinks the drawing to nothing
// instead of dividing by zero or mirroring it.
TEST_F(PageBoxDiagramTest, ABoxWithoutRoomGivesAFiniteDrawing) {
    // The arguments run left, bottom, right, top. The first box has zero width and height; the
    // second has its right side left of its left side and its top below its bottom.
    for (const Rect& box : {Rect(10, 10, 10, 10), Rect(50, 50, 0, 0)}) {
        GOContent& content = NewContent();
        double lowest = 0;
        EXPECT_TRUE(PageBoxDiagram(MediaAndTrim(), true).Draw(content, box, true, fFont, 9, fColours, lowest));
        EXPECT_TRUE(std::isfinite(lowest));
        for (int32_t i = 0; i < content.GetCount(); ++i) {
            GMatrixBase<double> m;
            // The static cast relies on the diagram adding nothing but GOElement objects to this
            // fresh content.
            static_cast<GOElement*>(content.GetAt(i))->GetMatrix(m);
            EXPECT_TRUE(std::isfinite(m.a) && std::isfinite(m.e) && std::isfinite(m.f));
            // A negative horizontal scale would mirror the object; zero is accepted, since the
            // drawing may shrink to nothing.
            EXPECT_GE(m.a, 0);
        }
    }
}

// Boxes of a hostile page (inverted, huge, infinite, undefined): the
// schematic drawing stays finite and the page is written.
TEST_F(PageBoxDiagramTest, HostileBoxesAreDrawnAndWritten) {
    const double inf = std::numeric_limits<double>::infinity();
    PageBoxSet set;
    set.SetBox(PageBoxSet::kMediaBox, Rect(612, 792, 0, 0));
    // The width alone overflows: 1e308 - (-1e308) exceeds the largest double, about 1.8e308, and
    // becomes infinite although both sides are finite. The vertical sides are infinite from the
    // start.
    set.SetBox(PageBoxSet::kCropBox, Rect(-1e308, -inf, 1e308, inf));
    // NaN compares false with everything, itself included, so code that sorts or compares sides
    // meets values without an order.
    set.SetBox(PageBoxSet::kBleedBox, Rect(std::nan(""), 0, 0, std::nan("")));
    GOContent& content = Content();
    // Both diagrams go onto the same content, one over the other, so the extent taken afterwards
    // covers the objects of both.
    for (bool effective : {true, false}) {
        double lowest = 0;
        EXPECT_TRUE(PageBoxDiagram(set, effective).Draw(content, Rect(20, 20, 300, 800), true, fFont, 9, fColours, lowest));
        EXPECT_TRUE(std::isfinite(lowest));
    }
    const Rect extent = Extent(content);
    EXPECT_TRUE(std::isfinite(extent.left) && std::isfinite(extent.right) && std::isfinite(extent.top) &&
                std::isfinite(extent.bottom));
    // fPages.back() is still the page behind Content() at this point; after the NewContent() call
    // below it would be another page.
    EXPECT_TRUE(fPages.back()->WriteContent(false));

    // A page without boxes draws nothing, and its lowest point is the top.
    GOContent& none = NewContent();
    double lowest = 0;
    // With nothing to place, the drawing counts as fitting even though scaling is off, hence true
    // rather than a refusal.
    EXPECT_TRUE(PageBoxDiagram(PageBoxSet(), false).Draw(none, Rect(0, 0, 100, 100), false, fFont, 9, fColours, lowest));
    EXPECT_EQ(none.GetCount(), 0);
    EXPECT_DOUBLE_EQ(lowest, 100);
}

TEST_F(PageBoxDiagramTest, ALetterBackgroundLiesBeneathAndOneUnitAround) {
    GOContent& content = Content();
    PageBoxAddedObjects added;
    GOText* text = AddText(content, GString("M"), fFont, 10, fColours[3], GPointBase<double>(20, 30), 0, &fColours[6], added);
    ASSERT_EQ(added.Count(), 2);
    ASSERT_EQ(content.GetCount(), 2);
    // Objects later in the content are painted over earlier ones, so the background has to come at
    // index 0 and the text at index 1.
    EXPECT_EQ(content.GetAt(1), text);
    auto* background = dynamic_cast<GOPath*>(content.GetAt(0));
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(added[0], background);
    EXPECT_FALSE(background->IsStroked());
    EXPECT_EQ(background->GetFillRule(), 2);
    const Rect t = PBDTBox(text), b = PBDTBox(background);
    // Guards the margin checks below: a text box of no width would still satisfy them with a
    // background merely two units wide.
    EXPECT_GT(t.right - t.left, 1);
    EXPECT_NEAR(b.left, t.left - 1, 1e-9);
    EXPECT_NEAR(b.bottom, t.bottom - 1, 1e-9);
    EXPECT_NEAR(b.right, t.right + 1, 1e-9);
    EXPECT_NEAR(b.top, t.top + 1, 1e-9);
    EXPECT_TRUE(background->GetFillColor() == fColours[6]);
    EXPECT_TRUE(text->GetFillColor() == fColours[3]);

    // Turned by 90 degrees about its origin.
    GOText* turned = AddText(content, GString("12"), fFont, 10, fColours[5], GPointBase<double>(20, 30), 90, nullptr, added);
    // For 90 degrees the matrix is cos, sin, -sin, cos = 0, 1, -1, 0. The cosine of a rounded pi /
    // 2 is about 6e-17 rather than zero, hence the tolerance; the origin is not rotated and must
    // match.
    const GOTextBase::Matrix& m = turned->GetTextMatrix();
    EXPECT_NEAR(m.a, 0, 1e-15);
    EXPECT_NEAR(m.b, 1, 1e-15);
    EXPECT_NEAR(m.c, -1, 1e-15);
    EXPECT_DOUBLE_EQ(m.e, 20);
    EXPECT_DOUBLE_EQ(m.f, 30);
    // A null background colour adds no path, so the count goes from 2 to 3 and not to 4.
    EXPECT_EQ(added.Count(), 3);
}

TEST_F(PageBoxDiagramTest, ADashOfZeroIsSolid) {
    PageBoxAddedObjects added;
    GOPath* solid = AddLine(Content(), GPointBase<double>(0, 0), GPointBase<double>(10, 0), fColours[5], 0, added);
    GOPath* dashed = AddLine(Content(), GPointBase<double>(0, 0), GPointBase<double>(10, 0), fColours[5], 3, added);
    EXPECT_EQ(solid->GetDashArray().Count(), 0);
    // A single dash length of 3 becomes an array of 3 on and 3 off, starting at phase 0, while a
    // length of 0 leaves the array empty.
    ASSERT_EQ(dashed->GetDashArray().Count(), 2);
    EXPECT_DOUBLE_EQ(dashed->GetDashArray()[0], 3);
    EXPECT_DOUBLE_EQ(dashed->GetDashArray()[1], 3);
    EXPECT_DOUBLE_EQ(dashed->GetDashPhase(), 0);
    EXPECT_TRUE(dashed->IsStroked());
    EXPECT_EQ(dashed->GetFillRule(), 0);
    GOPath* outline = AddRectOutline(Content(), Rect(0, 0, 5, 5), fColours[1], added);
    EXPECT_TRUE(outline->IsStroked());
    EXPECT_EQ(outline->GetFillRule(), 0);
    EXPECT_TRUE(outline->GetStrokeColor() == fColours[1]);
}

// --- the corpus: every distinct box set of a file, both diagrams, on a page ---

struct PBDTWord {
    std::string text;
    // Page coordinates in points, as pdftotext reports them; the corpus test uses xMin to tell the
    // left diagram from the right one.
    double xMin, yMin, xMax, yMax;
};

// The page number counts from 1. If the tool fails, the list is empty, and the caller's letter
// counts then fail instead of passing unnoticed.
std::vector<PBDTWord> PBDTWords(const std::string& pdf, int32_t page) {
    std::string html;
    std::vector<PBDTWord> words;
    // The output lies beside the PDF under one name, so each page's result overwrites the previous
    // one and must be read before the next call.
    const std::string out = pdf + ".html";
    if (ovtest::RunTool({"pdftotext", "-bbox", "-f", std::to_string(page), "-l", std::to_string(page), pdf, out}) != 0)
        return words;
    html = ovtest::ReadFileBytes(out);
    // Groups 1 to 4 are the coordinates and group 5 the text. The expression and the html string
    // must be named variables, because the iterator refers to both while it runs.
    const std::regex word("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>");
    for (auto it = std::sregex_iterator(html.begin(), html.end(), word); it != std::sregex_iterator(); ++it)
        words.push_back(PBDTWord{(*it)[5].str(), std::stod((*it)[1].str()), std::stod((*it)[2].str()),
                                 std::stod((*it)[3].str()), std::stod((*it)[4].str())});
    return words;
}

// The five boxes of each page as pdfinfo gives them (effective, in points).
std::vector<std::vector<Rect>> PBDTPdfinfoBoxes(const std::string& pdf, int32_t pages) {
    std::string text;
    // One entry per page exists from the start, so indexing by page stays valid even when pdfinfo
    // fails; the entries are then empty.
    std::vector<std::vector<Rect>> out(static_cast<size_t>(pages));
    if (ovtest::RunToolCapture({"pdfinfo", "-box", "-f", "1", "-l", std::to_string(pages), pdf}, text) != 0) return out;
    std::istringstream lines(text);
    std::string line;
    const std::regex box("^(?:Page +([0-9]+) +)?(MediaBox|CropBox|BleedBox|TrimBox|ArtBox): +(\\S+) +(\\S+) +(\\S+) +(\\S+)");
    while (std::getline(lines, line)) {
        std::smatch m;
        if (!std::regex_search(line, m, box)) continue;
        // Page numbers are turned into indices, so "Page 3" goes to entry 2, and a line without a
        // page prefix goes to entry 0. A number of 0 would wrap to a huge index, which the range
        // check below rejects.
        const size_t page = m[1].matched ? std::stoul(m[1].str()) - 1 : 0;
        if (page < out.size())
            out[page].push_back(Rect(std::stod(m[3].str()), std::stod(m[4].str()), std::stod(m[5].str()), std::stod(m[6].str())));
    }
    return out;
}

// The distances between the distinct sides of the boxes along one axis.
std::vector<std::string> PBDTDistances(const std::vector<Rect>& boxes, bool vertical) {
    std::vector<double> sides;
    for (const Rect& r : boxes)
        for (double v : vertical ? std::vector<double>{r.bottom, r.top} : std::vector<double>{r.left, r.right}) sides.push_back(v);
    // Sorting must come first, since std::unique removes only neighbouring duplicates. Boxes 0 to
    // 612 and 9 to 603 give 0, 9, 603, 612 and so the distances 9, 594, 9.
    std::sort(sides.begin(), sides.end());
    sides.erase(std::unique(sides.begin(), sides.end()), sides.end());
    std::vector<std::string> out;
    // Starting at 1 pairs each side with the one before it; with no sides or a single one the
    // result is empty.
    for (size_t i = 1; i < sides.size(); ++i) {
        const GBuffer bytes = GUnits::FormatLength(sides[i] - sides[i - 1], 2).Converted(GUTF8Encoding::Instance());
        out.emplace_back(reinterpret_cast<const char*>(bytes.Data()), static_cast<size_t>(bytes.Length()));
    }
    return out;
}

// Collects the distinct box sets of each corpus file, draws one set per report page with the
// effective diagram on the right and the defined one on the left, and saves the report. qpdf then
// checks the structure, and the words pdftotext finds are compared with distances computed from
// pdfinfo's boxes, independently of the library's own box reading.
TEST_F(PageBoxDiagramTest, TheDiagramsOfCorpusBoxSetsAreWrittenAndReadBack) {
    if (!ovtest::HaveTool("qpdf") || !ovtest::HaveTool("pdftotext") || !ovtest::HaveTool("pdfinfo"))
        GTEST_SKIP() << "qpdf and poppler-utils are needed";
    const std::string corpus = ovtest::CorpusDir();
    if (corpus.empty()) GTEST_SKIP() << "OV_CORPUS_DIR is not set";
    ovtest::ScratchDir scratch;
    for (const char* name : {"sizes.pdf", "issue10529.pdf"}) {
        SCOPED_TRACE(name);
        const std::string source = corpus + "/" + name;
        std::vector<PageBoxSet> sets;
        std::vector<std::vector<Rect>> expected;
        {
            GODocument checked{GPathName(source.c_str())};
            const int32_t pages = checked.GetPageCount();
            const std::vector<std::vector<Rect>> info = PBDTPdfinfoBoxes(source, pages);
            // The position in this array is the slot number handed to SetBox, so the order must
            // follow the slots of PageBoxSet.
            const int32_t types[PageBoxSet::kSlotCount] = {GOPage::kArtBox, GOPage::kBleedBox, GOPage::kCropBox,
                                                           GOPage::kMediaBox, GOPage::kTrimBox};
            for (int32_t i = 0; i < pages; ++i) {
                GSharedObject<GOPage> page = checked.GetPage(i);
                PageBoxSet set;
                for (int32_t slot = 0; slot < PageBoxSet::kSlotCount; ++slot)
                    if (page->HasBox(types[slot])) set.SetBox(slot, page->GetBox(types[slot], false));
                set.SetRotation(page->GetRotate());
                // Each distinct set is kept once, and its pdfinfo boxes are appended in the same
                // step, so sets[i] and expected[i] describe the same source page.
                if (std::none_of(sets.begin(), sets.end(), [&](const PageBoxSet& s) { return s.Equals(set); })) {
                    sets.push_back(set);
                    expected.push_back(info[static_cast<size_t>(i)]);
                }
            }
        }
        // Without any set the loops below would do nothing and the test would pass without
        // checking a thing.
        ASSERT_FALSE(sets.empty());
        GODocument report(true);
        // The font needs its own dictionary in this report; fFont was created in the fixture's
        // document.
        GOFontResource* font = GOObjectFactory::GetInstance()->CreateFontResource(
            GOFontResource::CreateStandardFontDict(GString("Helvetica"), nullptr, report.GetGADoc()));
        for (size_t i = 0; i < sets.size(); ++i) {
            report.InsertNewPage(static_cast<int32_t>(i), Rect(0, 0, 595, 842));
            GSharedObject<GOPage> page = report.GetPage(static_cast<int32_t>(i));
            GOContent* content = page->GetContent();
            ASSERT_NE(content, nullptr);
            double lowestEffective = 0, lowestDefined = 0;
            // The two areas leave 5 points free on either side of the page middle, 595 / 2 =
            // 297.5, which lets the words be assigned to a diagram by their position alone.
            // Scaling is off here, so the effective diagram must fit the height by itself.
            EXPECT_TRUE(PageBoxDiagram(sets[i], true).Draw(*content, Rect(302.5, 40, 560, 800), false, font, 9, fColours,
                                                           lowestEffective));
            EXPECT_TRUE(PageBoxDiagram(sets[i], false).Draw(*content, Rect(35, 40, 292.5, 800), true, font, 9, fColours,
                                                            lowestDefined));
            // The drawn objects have to be written into the page before the document is saved
            // below.
            ASSERT_TRUE(page->WriteContent(true));
        }
        const std::string written = scratch.File(std::string("diagrams-") + name);
        report.GetGADoc().Save(GADocSaveParams(0, GPathName(written.c_str()), 0, 0));
        std::string check;
        // qpdf also exits with a nonzero status for mere warnings, so these fail the test too.
        EXPECT_EQ(ovtest::RunToolCapture({"qpdf", "--check", written}, check), 0) << check;

        for (size_t i = 0; i < sets.size(); ++i) {
            const std::vector<PBDTWord> words = PBDTWords(written, static_cast<int32_t>(i) + 1);
            // The effective diagram (right half): its distances are those of pdfinfo's boxes.
            std::vector<std::string> distances, letters;
            // On the right half, a word beginning with a digit is a distance and anything else
            // belongs to the box letters. The cast keeps isdigit defined for bytes above 127.
            for (const PBDTWord& w : words) {
                if (w.xMin < 297.5) continue;
                (std::isdigit(static_cast<unsigned char>(w.text[0])) ? distances : letters).push_back(w.text);
            }
            std::vector<std::string> want = PBDTDistances(expected[i], false);
            const std::vector<std::string> vertical = PBDTDistances(expected[i], true);
            want.insert(want.end(), vertical.begin(), vertical.end());
            // The reading order of the words need not match the order of computation, so both
            // lists are sorted as strings. Repeated distances stay in, so two gaps of 9 must
            // appear twice.
            std::sort(want.begin(), want.end());
            std::sort(distances.begin(), distances.end());
            EXPECT_EQ(distances, want) << i;
            std::string all;
            // Letters standing close together may be read back as one word, so they are joined and
            // counted as characters instead of words.
            for (const std::string& l : letters) all += l;
            // The effective diagram shows all five boxes, each marked with its letter four times,
            // even where boxes coincide.
            for (const char letter : std::string("MCBTA"))
                EXPECT_EQ(std::count(all.begin(), all.end(), letter), 4) << letter << " in " << all;
        }
    }
}

}  // namespace
