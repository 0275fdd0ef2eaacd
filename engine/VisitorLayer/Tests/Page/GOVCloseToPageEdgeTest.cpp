// Objects close to the page edge: the page zones with margins, rotation,
// mirroring and the bleed box; which objects the selection picks (strips
// hit, bleed line missed, dashes, compound paths, forms clipped away); the
// check's report and the fix that enlarges rectangles and form boxes to the
// bleed limit, saved and checked by qpdf; the stored and named values; and
// hostile pages that end cleanly.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "GOContent.h"
#include "GOContextScope.h"
#include "GODocument.h"
#include "GOForm.h"
#include "GOImage.h"
#include "GOPage.h"
#include "GOPath.h"
#include "GOProcessingStrategy.h"
#include "GOSubPath.h"
#include "GOText.h"
#include "GOTypeSet.h"
#include "GOVChangeCloseToPageEdge.h"
#include "GOVCheckCloseToPageEdge.h"
#include "GOVDefault.h"
#include "GOVDocumentTestSupport.h"
#include "GOVFixtureSupport.h"
#include "GOVRegistry.h"
#include "GOVSelectCloseToPageEdge.h"
#include "GOVSelectOperator.h"
#include "GOVSelectionBoxes.h"
#include "GOValueDict.h"
#include "GODefaultExHandler.h"
#include "GotPageContentSaver.h"
#include "GPathName.h"
#include "GValue.h"
#include "OvTestSupport.h"

namespace {

typedef GRectBase<double> Box;

std::string GOVEdgeRect(const Box& r) {
    auto number = [](double v) {
        char text[40];
        std::snprintf(text, sizeof text, "%g", std::round(v * 1000) / 1000 + 0.0);
        return std::string(text);
    };
    return number(r.left) + " " + number(r.bottom) + " " + number(r.right) + " " + number(r.top);
}

// The selection's answer for every path, text, image and form of a page,
// in walk order ("P1" a selected path); the page's zones are prepared first.
class GOVEdgeRecorder : public GOVDefault {
public:
    explicit GOVEdgeRecorder(GOVSelectCloseToPageEdge& select) : fSelect(select) {
        fStrategy.AddTypes(GOTypeSet(GOTypeSet::kAnyContent));
        fStrategy.AddTypes(GOTypeSet(GOTypeSet::kAnyContentObject));
    }
    GOProcessingStrategy* GetProcessingStrategy() override { return &fStrategy; }
    GExceptionHandler* GetExceptionHandler() override { return &fHandler; }
    void BeginPage(GOPage* page) override { fSelect.SelectBeginPage(page); }
    void VisitPath(GOPath* path) override { Add("P", path, fSelect.SelectPath(path)); }
    void VisitText(GOText* text) override { Add("T", text, fSelect.SelectText(text)); }
    void VisitImage(GOImage* image) override { Add("I", image, fSelect.SelectImage(image)); }
    void BeginForm(GOForm* form) override { Add("F", form, fSelect.SelectBeginForm(form)); }
    std::string answers;

private:
    void Add(const char* kind, bool selected) {
        if (!answers.empty()) answers += " ";
        answers += std::string(kind) + (selected ? "1" : "0");
    }
    void Add(const char* kind, GOElement* element, bool selected) {
        Add(kind, selected);
        if (!selected) return;
        Box box;
        GOVSelectionBoxes::ClippedBoxOnPage(element, box);
        boxes.push_back(box);
    }

public:
    std::vector<Box> boxes;

private:
    GOVSelectCloseToPageEdge& fSelect;
    GOProcessingStrategyDefault fStrategy;
    GODefaultExHandler fHandler;
};

// Ghostscript's extent of what the first page paints; false when it has none.
bool GOVEdgeGhostscriptBox(const std::string& file, const std::string& scratch, Box& out) {
    ovtest::ToolStreams streams;
    streams.output = scratch;
    streams.errorsToOutput = true;
    ovtest::RunTool({"gs", "-q", "-dNOPAUSE", "-dBATCH", "-dSAFER", "-dFirstPage=1", "-dLastPage=1",
                     "-sDEVICE=bbox", file},
                    streams);
    const std::string text = ovtest::ReadFileBytes(scratch);
    const size_t at = text.find("%%HiResBoundingBox:");
    if (at == std::string::npos) return false;
    return std::sscanf(text.c_str() + at, "%%%%HiResBoundingBox: %lf %lf %lf %lf", &out.left, &out.bottom,
                       &out.right, &out.top) == 4;
}

// A grey raster of pdftoppm's.
struct GOVEdgeRaster {
    int width = 0, height = 0;
    std::string pixels;
};

bool GOVEdgeRender(const std::string& file, const std::string& prefix, GOVEdgeRaster& out) {
    if (ovtest::RunTool({"pdftoppm", "-r", "36", "-gray", "-f", "1", "-l", "1", "-singlefile", file, prefix}) != 0)
        return false;
    const std::string bytes = ovtest::ReadFileBytes(prefix + ".pgm");
    std::istringstream in(bytes);
    std::string magic;
    int maximum = 0;
    in >> magic >> out.width >> out.height >> maximum;
    if (magic != "P5" || maximum != 255) return false;
    in.get();
    const size_t start = static_cast<size_t>(in.tellg());
    out.pixels = bytes.substr(start);
    return out.pixels.size() == static_cast<size_t>(out.width) * out.height;
}

}  // namespace

class GOVCloseToPageEdgeTest : public govfixture::FixtureTest {
protected:
    // Pages with a 200 by 200 media box and a trim box at [20 20 180 180]
    // unless `page` says otherwise; one content per page; shared objects
    // from 3 + 2 * pages on (`more`), named in `resources`.
    std::unique_ptr<GODocument> Pages(const std::vector<std::string>& contents, const std::string& page = "",
                                      const std::string& resources = "", const std::vector<std::string>& more = {}) {
        const int n = static_cast<int>(contents.size());
        std::string kids;
        for (int i = 0; i < n; ++i) kids += std::to_string(3 + 2 * i) + " 0 R ";
        std::vector<std::string> bodies = {"<< /Type /Catalog /Pages 2 0 R >>",
                                           "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(n) + " >>"};
        const std::string boxes = page.find("/MediaBox") == std::string::npos
                                      ? "/MediaBox [0 0 200 200] /TrimBox [20 20 180 180] "
                                      : "";
        for (int i = 0; i < n; ++i) {
            bodies.push_back("<< /Type /Page /Parent 2 0 R " + boxes + page + " /Resources << /Font << /F1 << /Type "
                             "/Font /Subtype /Type1 /BaseFont /Helvetica >> >> " + resources +
                             " >> /Contents " + std::to_string(4 + 2 * i) + " 0 R >>");
            bodies.push_back(govfixture::Stream("", contents[i]));
        }
        bodies.insert(bodies.end(), more.begin(), more.end());
        fPath = fScratch.File("edge" + std::to_string(fCount++) + ".pdf");
        govfixture::WriteFile(fPath, govfixture::PdfOfObjects(bodies));
        EXPECT_EQ(ovtest::RunTool({"qpdf", "--check", fPath}), 0) << fPath;
        return std::unique_ptr<GODocument>(new GODocument(GPathName(fPath.c_str())));
    }
    // The selection's answers on each page, pages apart by " | ".
    static std::string Answers(GOVSelectCloseToPageEdge& select, GODocument& document) {
        std::string out;
        GOContextScope scope(&document);
        for (int32_t p = 0; p < document.GetPageCount(); ++p) {
            GSharedObject<GOPage> page = document.GetPage(p);
            GOVEdgeRecorder recorder(select);
            page->Accept(recorder);
            out += (p ? " | " : "") + recorder.answers;
        }
        return out;
    }
    std::string Answers(GOVSelectCloseToPageEdge& select, const std::vector<std::string>& contents,
                        const std::string& page = "", const std::string& resources = "",
                        const std::vector<std::string>& more = {}) {
        std::unique_ptr<GODocument> document = Pages(contents, page, resources, more);
        return Answers(select, *document);
    }
    // The inner and outer rectangle of page `index`.
    std::string Zones(GOVSelectCloseToPageEdge& select, const std::string& page, int32_t index = 0, int pages = 1) {
        std::unique_ptr<GODocument> document = Pages(std::vector<std::string>(pages, ""), page);
        GOContextScope scope(document.get());
        GSharedObject<GOPage> p = document->GetPage(index);
        Box inner, outer;
        EXPECT_FALSE(select.GetEdgeZones(p.Get(), inner, outer));
        return GOVEdgeRect(inner) + " / " + GOVEdgeRect(outer);
    }
    // The boxes of the sub-paths of the first path of page `index`, after the fix.
    static std::string SubPaths(GODocument& document, int32_t index = 0) {
        GOContextScope scope(&document);
        GSharedObject<GOPage> page = document.GetPage(index);
        GOContent* content = page->GetContent();
        std::string out;
        for (int32_t i = 0; content && i < content->GetCount(); ++i) {
            auto* path = dynamic_cast<GOPath*>(content->GetAt(i));
            if (!path || !path->IsFilled()) continue;
            for (int32_t s = 0; s < path->GetSubPathCount(); ++s) {
                Box box;
                GOSubPath* sub = path->GetSubPath(s);
                GPointBase<double> start;
                sub->GetStartPoint(start);
                GPathBuffer::Iterator it(sub->GetPathData());
                std::string shape;
                while (it.Next())
                    if (it.Kind() == GPathBuffer::kRect) {
                        shape = GOVEdgeRect(Box(it.Operand(0), it.Operand(1), it.Operand(0) + it.Operand(2),
                                                it.Operand(1) + it.Operand(3)));
                    }
                if (shape.empty()) {
                    sub->GetBoundingBox(box);
                    shape = "~" + GOVEdgeRect(box);
                }
                out += (out.empty() ? "" : ", ") + shape;
            }
            break;
        }
        return out;
    }
    // Runs the visitor with logging on as the actor would, each page's
    // changed content kept once the page was walked; the number of hits
    // it recorded.
    static size_t Run(GOVisitorBase& visitor, GODocument& document) {
        visitor.EnableLogging(true);
        visitor.PrepareConfiguration();
        GTable<GOVisitorBase*> expansion;
        GOVSelectOperator all(GOVSelectOperator::kSelectAll);
        std::vector<GOVisitorBase*> chain = govdoctest::ChainOf(visitor, expansion);
        chain.insert(chain.begin(), &all);
        {
            GOContextScope scope(&document);
            for (GOVisitorBase* step : chain) step->VisitDocument(&document);
            for (int32_t p = 0; p < document.GetPageCount(); ++p) {
                GSharedObject<GOPage> page = document.GetPage(p);
                for (GOVisitorBase* step : chain) page->Accept(*step);
                GotPageContentSaver::Instance().SavePageContent(page.Get());
            }
            for (GOVisitorBase* step : chain) step->EndDocument(&document);
        }
        visitor.FinishLogging();
        for (int32_t i = 0; i < expansion.Count(); ++i) delete expansion[i];
        size_t hits = 0;
        for (const std::string& value : govdoctest::Logged(visitor))
            if (value.compare(0, 10, "Instances=") == 0) ++hits;
        return hits;
    }
    std::string SaveChecked(GODocument& document) {
        const std::string path = Save(document, "saved" + std::to_string(fCount++) + ".pdf");
        EXPECT_EQ(ovtest::RunTool({"qpdf", "--check", path}), 0) << path;
        return path;
    }

    std::string fPath;
    int fCount = 0;
};

TEST_F(GOVCloseToPageEdgeTest, ZonesFollowMarginsRotationAndMirroring) {
    GOVSelectCloseToPageEdge plain(10, 6, 4, 2, false, 4, 3, 5, 7, 9, false, false);
    EXPECT_EQ(Zones(plain, ""), "30 22 174 176 / 17 11 185 187");
    // Turned a quarter: the displayed left side is the unrotated bottom,
    // the displayed top the unrotated left.
    EXPECT_EQ(Zones(plain, "/Rotate 90"), "24 30 178 174 / 13 17 189 185");
    EXPECT_EQ(Zones(plain, "/Rotate -270"), "24 30 178 174 / 13 17 189 185");
    EXPECT_EQ(Zones(plain, "/Rotate 180"), "26 24 170 178 / 15 13 183 189");
    // Other rotations apply no margin.
    EXPECT_EQ(Zones(plain, "/Rotate 45"), "20 20 180 180 / 20 20 180 180");
    // Mirroring exchanges left and right on the second page only.
    GOVSelectCloseToPageEdge mirrored(10, 6, 4, 2, true, 4, 3, 5, 7, 9, true, false);
    EXPECT_EQ(Zones(mirrored, "", 0, 2), "30 22 174 176 / 17 11 185 187");
    EXPECT_EQ(Zones(mirrored, "", 1, 2), "26 22 170 176 / 15 11 183 187");
}

TEST_F(GOVCloseToPageEdgeTest, TheBleedLimitFromTheBleedBoxHoldsTheTrimBox) {
    GOVSelectCloseToPageEdge bleed(0, 0, 0, 0, false, 5, 2, 2, 2, 2, false, false);
    EXPECT_EQ(Zones(bleed, "/BleedBox [10 10 190 190]"), "20 20 180 180 / 12 12 188 188");
    // Without a bleed box: the crop box, then the media box.
    EXPECT_EQ(Zones(bleed, "/CropBox [5 5 195 195]"), "20 20 180 180 / 7 7 193 193");
    EXPECT_EQ(Zones(bleed, ""), "20 20 180 180 / 2 2 198 198");
    // A bleed box that no longer holds the trim box once moved in is grown
    // around it.
    EXPECT_EQ(Zones(bleed, "/BleedBox [19 30 181 170]"), "20 20 180 180 / 20 20 180 180");
    // A trim box of no size is widened to one point.
    GOVSelectCloseToPageEdge flat;
    EXPECT_EQ(Zones(flat, "/MediaBox [0 0 200 200] /TrimBox [50 60 50 90]"), "49.5 60 50.5 90 / 49.5 60 50.5 90");
}

TEST_F(GOVCloseToPageEdgeTest, CandidatesLieBetweenTheInnerAndTheOuterLimit) {
    GOVSelectCloseToPageEdge select(10, 10, 10, 10, false, 4, 5, 5, 5, 5, false, false);
    Zones(select, "");
    const struct {
        Box box;
        bool candidate;
    } cases[] = {
        {Box(30.002, 50, 60, 60), false},  // inside the inner rectangle by more than 0.001
        {Box(30.0005, 50, 60, 60), true},  // within 0.001 of its edge
        {Box(25, 50, 60, 60), true},
        {Box(5, 50, 14.9995, 60), false},  // outside the outer rectangle
        {Box(5, 50, 15.002, 60), false},   // touches the outer, not the trim rectangle
        {Box(5, 50, 20.002, 60), true},
        {Box(0, 0, 200, 200), true},
    };
    for (const auto& c : cases) EXPECT_EQ(select.IsEdgeCandidate(c.box), c.candidate) << GOVEdgeRect(c.box);
}

TEST_F(GOVCloseToPageEdgeTest, ObjectsInAStripThatMissTheBleedLineAreSelected) {
    GOVSelectCloseToPageEdge select(10, 10, 10, 10, false, 4, 5, 5, 5, 5, false, false);
    const std::string content =
        "25 50 20 20 re f "      // in the left strip, short of the bleed line
        "10 50 30 20 re f "      // reaches the bleed line
        "50 50 50 50 re f "      // inside the inner rectangle
        "-20 -20 240 240 re f "  // full bleed
        "172 172 3 3 re f";      // in the top right strips
    EXPECT_EQ(Answers(select, {content}), "P1 P0 P0 P0 P1");
    // What paints nothing leaves no sliver: an unpainted path, invisible
    // text, text of blank glyphs.
    EXPECT_EQ(Answers(select, {"25 50 20 20 re n BT /F1 12 Tf 3 Tr 25 100 Td (Edge) Tj ET "
                               "BT /F1 12 Tf 0 Tr 25 120 Td (   ) Tj ET BT /F1 12 Tf 25 140 Td (Edge) Tj ET"}),
              "P0 T0 T0 T1");
    // Zero margins with the trim box: the strips and the lines coincide.
    GOVSelectCloseToPageEdge zero;
    EXPECT_EQ(Answers(zero, {content + " 19 50 3 3 re f 178 50 3 3 re f"}), "P0 P0 P0 P0 P0 P0 P0");
}

TEST_F(GOVCloseToPageEdgeTest, AFullBleedImageIsNotSelected) {
    const std::vector<std::string> image = {govfixture::Stream(
        "/Type /XObject /Subtype /Image /Width 2 /Height 2 /ColorSpace /DeviceGray /BitsPerComponent 8",
        std::string("\x10\x20\x30\x40", 4))};
    GOVSelectCloseToPageEdge select(10, 10, 10, 10, false, 4, 5, 5, 5, 5, false, false);
    EXPECT_EQ(Answers(select, {"q 220 0 0 220 -10 -10 cm /Im1 Do Q q 20 0 0 20 22 80 cm /Im1 Do Q"}, "",
                      "/XObject << /Im1 5 0 R >>", image),
              "I0 I1");
}

TEST_F(GOVCloseToPageEdgeTest, TextTwoPointsInsideTheRightEdge) {
    // Measure the text first, then place it to end 2 points inside the
    // trim edge at x = 180.
    std::unique_ptr<GODocument> probe = Pages({"BT /F1 12 Tf 0 100 Td (Edge) Tj ET"});
    double width = 0;
    {
        GOContextScope scope(probe.get());
        GSharedObject<GOPage> page = probe->GetPage(0);
        auto* text = dynamic_cast<GOText*>(page->GetContent()->GetAt(0));
        ASSERT_NE(text, nullptr);
        Box box;
        text->GetBoundingBox(box);
        width = box.right;
        ASSERT_GT(width, 10);
    }
    char content[128];
    std::snprintf(content, sizeof content, "BT /F1 12 Tf %.4f 100 Td (Edge) Tj ET", 178 - width);
    GOVSelectCloseToPageEdge select(0, 5, 0, 0, false, 4, 0, 3, 0, 0, false, false);
    EXPECT_EQ(Answers(select, {content}), "T1");
    // A strip of 1 point does not reach the text.
    GOVSelectCloseToPageEdge narrow(0, 0.5, 0, 0, false, 4, 0, 3, 0, 0, false, false);
    EXPECT_EQ(Answers(narrow, {content}), "T0");
}

TEST_F(GOVCloseToPageEdgeTest, RotationAndMirroringChooseTheSides) {
    // Only a left margin: on a page turned a quarter it guards the
    // unrotated bottom edge.
    GOVSelectCloseToPageEdge left(10, 0, 0, 0, false, 4, 5, 0, 0, 0, false, false);
    const std::string nearBottom = "80 24 20 4 re f", nearLeft = "24 80 4 20 re f";
    EXPECT_EQ(Answers(left, {nearBottom + " " + nearLeft}), "P0 P1");
    EXPECT_EQ(Answers(left, {nearBottom + " " + nearLeft}, "/Rotate 90"), "P1 P0");
    // Mirrored: the second page guards its right side instead.
    GOVSelectCloseToPageEdge mirrored(10, 0, 0, 0, true, 4, 5, 0, 0, 0, true, false);
    const std::string nearRight = "172 80 4 20 re f";
    EXPECT_EQ(Answers(mirrored, {nearLeft + " " + nearRight, nearLeft + " " + nearRight}), "P1 P0 | P0 P1");
}

TEST_F(GOVCloseToPageEdgeTest, ADashedPathIsJudgedSolidAndKeepsItsDash) {
    // The dash gaps leave the strip unpainted where the line runs through it.
    const std::string content = "2 w [1 40] 0 d 24 30 m 24 170 l S";
    GOVSelectCloseToPageEdge select(10, 10, 10, 10, false, 4, 5, 5, 5, 5, false, false);
    for (bool tracking : {true, false}) {
        std::unique_ptr<GODocument> document = Pages({content});
        GOContextScope scope(document.get());
        GSharedObject<GOPage> page = document->GetPage(0);
        GOContent* pageContent = page->GetContent();
        auto* path = dynamic_cast<GOPath*>(pageContent->GetAt(0));
        ASSERT_NE(path, nullptr);
        pageContent->ClearModified();
        if (!tracking) pageContent->DisableTracking();
        select.SelectBeginPage(page.Get());
        EXPECT_TRUE(select.SelectPath(path));
        ASSERT_EQ(path->GetDashArray().Count(), 2);
        EXPECT_EQ(path->GetDashArray()[1], 40);
        EXPECT_FALSE(pageContent->IsModified());
        EXPECT_EQ(pageContent->IsTracking(), tracking);
        pageContent->EnableTracking();
    }
}

TEST_F(GOVCloseToPageEdgeTest, DubiousCheckJudgesEachSubPath) {
    // One contour in the left strip, the other reaching past the bleed line.
    const std::string content = "25 50 5 5 re 10 100 40 20 re f";
    GOVSelectCloseToPageEdge whole(10, 10, 10, 10, false, 4, 5, 5, 5, 5, false, false);
    EXPECT_EQ(Answers(whole, {content}), "P0");
    GOVSelectCloseToPageEdge each(10, 10, 10, 10, false, 4, 5, 5, 5, 5, false, true);
    EXPECT_EQ(Answers(each, {content}), "P1");
}

TEST_F(GOVCloseToPageEdgeTest, FormsAreJudgedByTheirBoxAndContentClippedAwayIsNot) {
    const std::vector<std::string> forms = {
        govfixture::Stream("/Type /XObject /Subtype /Form /BBox [0 0 10 10]", "0 0 10 10 re f"),
        govfixture::Stream("/Type /XObject /Subtype /Form /BBox [0 0 100 100]", "0 0 5 5 re f")};
    GOVSelectCloseToPageEdge select(10, 10, 10, 10, false, 4, 5, 5, 5, 5, false, false);
    // The small form in the left strip; the second drawn under a clip far
    // from its strip object.
    EXPECT_EQ(Answers(select, {"q 1 0 0 1 24 80 cm /Fa Do Q q 100 100 50 50 re W n 1 0 0 1 19 100 cm /Fb Do Q"}, "",
                      "/XObject << /Fa 5 0 R /Fb 6 0 R >>", forms),
              "F1 P1 F0 P0");
    // Without the clip the second form and its content lie in the strip.
    EXPECT_EQ(Answers(select, {"q 1 0 0 1 22 100 cm /Fb Do Q"}, "", "/XObject << /Fa 5 0 R /Fb 6 0 R >>", forms),
              "F1 P1");
}

TEST_F(GOVCloseToPageEdgeTest, StoredAndNamedValues) {
    GOVSelectCloseToPageEdge select(1, 2, 3, 4, true, 5, 6, 7, 8, 9, true, true);
    EXPECT_EQ(select.GetIdentityCode(), GOVSelectCloseToPageEdge::kIdentity);
    GOValueDict stored{GADict(Doc(), kGADirect)};
    select.SaveParameters(stored);
    EXPECT_FALSE(stored.Has(GOVisitorBase::kKeyVersions));
    double value = 0;
    ASSERT_TRUE(stored.GetDouble(9, value));
    EXPECT_EQ(value, 9);
    int32_t choice = 0;
    ASSERT_TRUE(stored.GetLong(11, choice));
    EXPECT_EQ(choice, 5);
    GOVSelectCloseToPageEdge loaded;
    loaded.LoadParameters(stored);
    const GOVPageEdgeTuple t = loaded.GetTuple();
    EXPECT_EQ(t.closeLeft, 1);
    EXPECT_EQ(t.closeBottom, 4);
    EXPECT_TRUE(t.closeMirror);
    EXPECT_EQ(t.bleedBox, 5);
    EXPECT_EQ(t.bleedRight, 7);
    EXPECT_TRUE(t.bleedMirror);
    EXPECT_TRUE(t.subPaths);
    // A missing key keeps the value; a named value of another type is ignored.
    GOValueDict partial{GADict(Doc(), kGADirect)};
    partial.PutDouble(2, 20);
    loaded.LoadParameters(partial);
    EXPECT_EQ(loaded.GetTuple().closeRight, 20);
    EXPECT_EQ(loaded.GetTuple().closeLeft, 1);
    loaded.ReplaceParameter(GBuffer("CloseToTrim_ValueLeft"), GValue(int32_t(7)));
    loaded.ReplaceParameter(GBuffer("ExtendBeyondTrim_ValueTop"), GValue(12.5));
    loaded.ReplaceParameter(GBuffer("DubiousCheck"), GValue(false));
    loaded.ApplyParameters();
    EXPECT_EQ(loaded.GetTuple().closeLeft, 1);
    EXPECT_EQ(loaded.GetTuple().bleedTop, 12.5);
    EXPECT_FALSE(loaded.GetTuple().subPaths);

    // The check stores what its selection stores; the fix the same keys.
    GOVCheckCloseToPageEdge check(1, 2, 3, 4, true, 5, 6, 7, 8, 9, true, true);
    GOValueDict checkStored{GADict(Doc(), kGADirect)};
    check.SaveParameters(checkStored);
    GOVChangeCloseToPageEdge fix(1, 2, 3, 4, true, 5, 6, 7, 8, 9, true, true);
    GOValueDict fixStored{GADict(Doc(), kGADirect)};
    fix.SaveParameters(fixStored);
    for (int32_t key = 1; key <= 12; ++key) {
        EXPECT_TRUE(checkStored.Has(key)) << key;
        EXPECT_TRUE(fixStored.Has(key)) << key;
    }
    GOVCheckCloseToPageEdge checkLoaded;
    checkLoaded.LoadParameters(checkStored);
    EXPECT_EQ(checkLoaded.GetTuple().bleedBottom, 9);
    GOVChangeCloseToPageEdge fixLoaded;
    EXPECT_TRUE(fixLoaded.GetTuple().subPaths);
    fixLoaded.LoadParameters(fixStored);
    EXPECT_EQ(fixLoaded.GetTuple().closeTop, 3);
    checkLoaded.ReplaceParameter(GBuffer("CloseToTrim_ValueTop"), GValue(30.0));
    checkLoaded.ApplyParameters();
    EXPECT_EQ(checkLoaded.GetTuple().closeTop, 30);
    for (int32_t identity : {4503, 4504, 4505}) EXPECT_NE(GOVRegistry::Find(identity), nullptr) << identity;
}

TEST_F(GOVCloseToPageEdgeTest, TheCheckReportsEachObjectCloseToTheEdge) {
    std::unique_ptr<GODocument> document =
        Pages({"25 50 20 20 re f 50 50 50 50 re f 172 172 3 3 re f", "10 50 30 20 re f"});
    GOVCheckCloseToPageEdge check(10, 10, 10, 10, false, 4, 5, 5, 5, 5, false, false);
    EXPECT_EQ(Run(check, *document), 2u);
    GOVCheckCloseToPageEdge zero;
    EXPECT_EQ(Run(zero, *document), 0u);
}

TEST_F(GOVCloseToPageEdgeTest, TheFixMovesARectangleToTheBleedLimit) {
    const std::string page = "/MediaBox [-20 -20 220 220] /TrimBox [0 0 200 200]";
    const struct {
        const char* content;
        const char* after;
    } cases[] = {
        {"5 50 95 40 re f", "-3 50 100 90"},
        {"10 50 90 40 re f", "10 50 100 90"},  // outside the strip
        {"-3 50 103 40 re f", "-3 50 100 90"},  // already reaches the limit
        {"-5 50 105 40 re f", "-5 50 100 90"},
        // Stroked in the fill colour: the painted edge reaches -3.
        {"2 w 5 50 95 40 re B", "-2 50 100 90"},
        // Stroked in another colour, or turned: left alone.
        {"1 0 0 RG 2 w 5 50 95 40 re B", "5 50 100 90"},
        {"q 0.9848 0.1736 -0.1736 0.9848 30 30 cm 5 50 95 40 re f Q", "5 50 100 90"},
        // Two rectangles: left alone without "DubiousCheck".
        {"5 50 95 40 re 5 120 95 40 re f", "5 50 100 90, 5 120 100 160"},
    };
    for (const auto& c : cases) {
        std::unique_ptr<GODocument> document = Pages({c.content}, page);
        GOVChangeCloseToPageEdge fix(9, 0, 0, 0, false, 4, 3, 0, 0, 0, false, false);
        Run(fix, *document);
        EXPECT_EQ(SubPaths(*document), c.after) << c.content;
    }
    // With it on, each rectangle is treated.
    std::unique_ptr<GODocument> two = Pages({"5 50 95 40 re 5 120 95 40 re f"}, page);
    GOVChangeCloseToPageEdge each(9, 0, 0, 0, false, 4, 3, 0, 0, 0, false, true);
    EXPECT_EQ(Run(each, *two), 2u);
    EXPECT_EQ(SubPaths(*two), "-3 50 100 90, -3 120 100 160");
    const std::string saved = SaveChecked(*two);
    std::unique_ptr<GODocument> reread(new GODocument(GPathName(saved.c_str())));
    EXPECT_EQ(SubPaths(*reread), "-3 50 100 90, -3 120 100 160");
}

TEST_F(GOVCloseToPageEdgeTest, TheFixFollowsMirroringRotationAndTheBleedBox) {
    const std::string page = "/MediaBox [-20 -20 220 220] /TrimBox [0 0 200 200]";
    // Mirrored: on the second page the left distances guard the right side.
    std::unique_ptr<GODocument> mirrored = Pages({"5 50 90 40 re f", "105 50 90 40 re f"}, page);
    GOVChangeCloseToPageEdge mirror(9, 0, 0, 0, true, 4, 3, 0, 0, 0, true, false);
    Run(mirror, *mirrored);
    EXPECT_EQ(SubPaths(*mirrored, 0), "-3 50 95 90");
    EXPECT_EQ(SubPaths(*mirrored, 1), "105 50 203 90");
    // Turned a quarter: the top distances guard the unrotated left side.
    std::unique_ptr<GODocument> turned = Pages({"5 50 90 40 re f"}, page + " /Rotate 90");
    GOVChangeCloseToPageEdge top(0, 0, 9, 0, false, 4, 0, 0, 3, 0, false, false);
    Run(top, *turned);
    EXPECT_EQ(SubPaths(*turned), "-3 50 95 90");
    // From a bleed box that does not hold the trim box, the limit still does.
    std::unique_ptr<GODocument> bleed = Pages({"5 50 90 40 re f"}, page + " /BleedBox [2 -10 210 210]");
    GOVChangeCloseToPageEdge inwards(9, 0, 0, 0, false, 5, 0, 0, 0, 0, false, false);
    Run(inwards, *bleed);
    EXPECT_EQ(SubPaths(*bleed), "0 50 95 90");
}

TEST_F(GOVCloseToPageEdgeTest, AFormUsedOnTwoPagesIsEnlargedOnlyWhereItIsClose) {
    const std::string page = "/MediaBox [-20 -20 220 220] /TrimBox [0 0 200 200]";
    const std::vector<std::string> form = {
        govfixture::Stream("/Type /XObject /Subtype /Form /BBox [0 0 20 20]", "0 0 20 20 re f")};
    std::unique_ptr<GODocument> document =
        Pages({"q 1 0 0 1 5 80 cm /Fm Do Q", "q 1 0 0 1 80 80 cm /Fm Do Q"}, page, "/XObject << /Fm 7 0 R >>", form);
    GOVChangeCloseToPageEdge fix(9, 0, 0, 0, false, 4, 3, 0, 0, 0, false, false);
    // The box of the placement and the rectangle it draws.
    EXPECT_EQ(Run(fix, *document), 2u);
    const std::string saved = SaveChecked(*document);
    std::unique_ptr<GODocument> reread(new GODocument(GPathName(saved.c_str())));
    GOContextScope scope(reread.get());
    std::vector<std::string> boxes;
    for (int32_t p = 0; p < 2; ++p) {
        GSharedObject<GOPage> each = reread->GetPage(p);
        GOContent* content = each->GetContent();
        for (int32_t i = 0; i < content->GetCount(); ++i)
            if (auto* placed = dynamic_cast<GOForm*>(content->GetAt(i))) {
                Box box;
                placed->GetBBox(box);
                boxes.push_back(GOVEdgeRect(box));
            }
    }
    EXPECT_EQ(boxes, (std::vector<std::string>{"-8 0 20 20", "0 0 20 20"}));
}

// A viewer fits an annotation's appearance to its rectangle by the
// appearance's box: enlarging it would shift what the annotation shows.
TEST_F(GOVCloseToPageEdgeTest, TheFixLeavesAnnotationAppearancesAlone) {
    const std::vector<std::string> appearance = {
        govfixture::Stream("/Type /XObject /Subtype /Form /BBox [0 0 38 40]", "0 0 38 40 re f")};
    std::unique_ptr<GODocument> document =
        Pages({"5 150 95 20 re f"},
              "/MediaBox [-20 -20 220 220] /TrimBox [0 0 200 200] /Annots [<< /Type /Annot /Subtype /Square "
              "/Rect [2 50 40 90] /AP << /N 5 0 R >> >>]",
              "", appearance);
    GOVChangeCloseToPageEdge fix(9, 0, 0, 0, false, 4, 3, 0, 0, 0, false, false);
    EXPECT_EQ(Run(fix, *document), 1u);
    EXPECT_EQ(SubPaths(*document), "-3 150 100 170");
}

TEST_F(GOVCloseToPageEdgeTest, HostilePagesEndCleanly) {
    const std::string page = "/MediaBox [-20 -20 220 220] /TrimBox [0 0 200 200]";
    // A form drawn by a singular matrix is left alone.
    const std::vector<std::string> form = {govfixture::Stream(
        "/Type /XObject /Subtype /Form /BBox [0 0 20 20] /Matrix [0 0 0 0 5 80]", "0 0 20 20 re f")};
    std::unique_ptr<GODocument> singular = Pages({"/Fm Do"}, page, "/XObject << /Fm 5 0 R >>", form);
    GOVChangeCloseToPageEdge fix(9, 9, 9, 9, false, 4, 3, 3, 3, 3, false, true);
    EXPECT_EQ(Run(fix, *singular), 0u);
    // A trim box of no size.
    std::unique_ptr<GODocument> flat = Pages({"5 50 95 40 re f"}, "/MediaBox [0 0 200 200] /TrimBox [50 50 50 50]");
    GOVChangeCloseToPageEdge flatFix(9, 9, 9, 9, false, 4, 3, 3, 3, 3, false, true);
    Run(flatFix, *flat);
    GOVCheckCloseToPageEdge flatCheck(9, 9, 9, 9, false, 4, 3, 3, 3, 3, false, true);
    Run(flatCheck, *flat);
    // 10^5 contours in one path, each judged on its own.
    std::string many;
    for (int i = 0; i < 100000; ++i) many += std::to_string(30 + i % 100) + " " + std::to_string(30 + i % 97) + " 1 1 re\n";
    many += "f";
    std::unique_ptr<GODocument> crowded = Pages({many}, page);
    GOVCheckCloseToPageEdge crowdedCheck(9, 9, 9, 9, false, 4, 3, 3, 3, 3, false, true);
    EXPECT_EQ(Run(crowdedCheck, *crowded), 0u);
}

// Over the corpus, with margins of 10 and a bleed of 3 points: every object
// the selection picks on a first page paints where Ghostscript finds marks
// (its box, cut by its clip, meets the painted extent).
TEST_F(GOVCloseToPageEdgeTest, CorpusSelectionsLieWithinThePaintedExtent) {
    if (ovtest::CorpusDir().empty()) GTEST_SKIP() << "no corpus";
    int32_t judged = 0, selected = 0;
    for (const std::string& file : ovtest::CorpusPdfFiles()) {
        std::unique_ptr<GODocument> document;
        try {
            document.reset(new GODocument(GPathName(file.c_str())));
            if (document->GetPageCount() < 1) continue;
        } catch (...) {
            continue;
        }
        GOVSelectCloseToPageEdge select(10, 10, 10, 10, false, 4, 3, 3, 3, 3, false, false);
        std::vector<Box> boxes;
        try {
            GOContextScope scope(document.get());
            GSharedObject<GOPage> page = document->GetPage(0);
            const Box media = page->GetBox(GOPage::kMediaBox, false);
            // Ghostscript measures from the media box's corner, unturned.
            if (media.left != 0 || media.bottom != 0 || page->GetRotate() % 360 != 0) continue;
            GOVEdgeRecorder recorder(select);
            page->Accept(recorder);
            boxes = recorder.boxes;
        } catch (...) {
            continue;
        }
        ++judged;
        if (boxes.empty()) continue;
        Box extent;
        ASSERT_TRUE(GOVEdgeGhostscriptBox(file, fScratch.File("bbox.txt"), extent)) << file;
        const Box grown(extent.left - 2, extent.bottom - 2, extent.right + 2, extent.top + 2);
        for (const Box& box : boxes) {
            ++selected;
            EXPECT_TRUE(grown.Intersects(box)) << file << ": " << GOVEdgeRect(box) << " outside " << GOVEdgeRect(extent);
        }
    }
    EXPECT_GT(judged, 50);
    EXPECT_GT(selected, 0);
}

// Files the fix changes render as before outside the bands between the
// extend and the close rectangle, where the enlarged objects grow.
TEST_F(GOVCloseToPageEdgeTest, CorpusFilesChangedByTheFixRenderTheSameOutsideTheEdgeStrips) {
    if (ovtest::CorpusDir().empty()) GTEST_SKIP() << "no corpus";
    int32_t changed = 0;
    for (const std::string& file : ovtest::CorpusPdfFiles()) {
        std::unique_ptr<GODocument> document;
        Box close, extend, crop;
        size_t hits = 0;
        try {
            document.reset(new GODocument(GPathName(file.c_str())));
            if (document->GetPageCount() != 1) continue;
            GSharedObject<GOPage> page = document->GetPage(0);
            if (page->GetRotate() % 360 != 0) continue;
            crop = page->GetBox(GOPage::kCropBox, true);
            GOVChangeCloseToPageEdge fix(10, 10, 10, 10, false, 4, 3, 3, 3, 3, false, true);
            hits = Run(fix, *document);
            close = fix.GetCloseRect();
            extend = fix.GetExtendRect();
        } catch (...) {
            continue;
        }
        if (hits == 0) continue;
        ++changed;
        const std::string saved = SaveChecked(*document);
        GOVEdgeRaster before, after;
        ASSERT_TRUE(GOVEdgeRender(file, fScratch.File("before" + std::to_string(fCount)), before)) << file;
        ASSERT_TRUE(GOVEdgeRender(saved, fScratch.File("after" + std::to_string(fCount++)), after)) << file;
        ASSERT_EQ(before.width, after.width) << file;
        ASSERT_EQ(before.height, after.height) << file;
        const double scale = 36.0 / 72.0, slack = 3.0;
        auto inBand = [&](double x, double y) {
            const bool left = x >= extend.left - slack && x <= close.left + slack;
            const bool right = x >= close.right - slack && x <= extend.right + slack;
            const bool bottom = y >= extend.bottom - slack && y <= close.bottom + slack;
            const bool top = y >= close.top - slack && y <= extend.top + slack;
            return left || right || bottom || top;
        };
        int32_t differing = 0, compared = 0;
        for (int py = 0; py < before.height; ++py)
            for (int px = 0; px < before.width; ++px) {
                const double x = crop.left + (px + 0.5) / scale, y = crop.top - (py + 0.5) / scale;
                if (inBand(x, y)) continue;
                ++compared;
                const size_t at = static_cast<size_t>(py) * before.width + px;
                const int a = static_cast<unsigned char>(before.pixels[at]);
                const int b = static_cast<unsigned char>(after.pixels[at]);
                if (std::abs(a - b) > 8) ++differing;
            }
        EXPECT_EQ(differing, 0) << file << " (" << compared << " pixels compared)";
    }
    RecordProperty("changed", changed);
}
