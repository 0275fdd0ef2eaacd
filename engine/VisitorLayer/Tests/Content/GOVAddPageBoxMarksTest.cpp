// "Add page box marks" and "Add registration marks": the marks' geometry in
// both styles, the frame of the second style, the knock-out underlay and
// the line of every mark in the "All" colourant, the pages that get nothing,
// the stored form and the report texts. Saved files are checked with qpdf
// and separated with Ghostscript: every mark shows on every plate.
#include "GOVAddPageBoxMarks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "GOColorSpaceResource.h"
#include "GOColorSpec.h"
#include "GOContent.h"
#include "GOContextScope.h"
#include "GOPage.h"
#include "GOPath.h"
#include "GOSubPath.h"
#include "GOTintValue.h"
#include "GOVActor.h"
#include "GOVAddRegistrationMarks.h"
#include "GOVDocumentTestSupport.h"
#include "GOVFixtureSupport.h"
#include "GOVScope.h"
#include "GOVSelectOperator.h"
#include "GOVSetLastAdded.h"
#include "GOVTable.h"
#include "GOValueDict.h"
#include "GPathBuffer.h"
#include "GStringTable.h"
#include "OvTestSupport.h"

namespace {

typedef GRectBase<double> Rect;

std::string Point(const GOSubPath::Point& p) {
    char text[64];
    std::snprintf(text, sizeof text, "(%g, %g)", std::round(p.x * 1e6) / 1e6, std::round(p.y * 1e6) / 1e6);
    return text;
}

// Every point of a sub-path's elements in order, control points included.
std::vector<GOSubPath::Point> Points(const GOSubPath& sub) {
    std::vector<GOSubPath::Point> out;
    GPathBuffer::Iterator it(sub.GetPathData());
    while (it.Next())
        for (int32_t i = 0; i < it.OperandCount() / 2; ++i) out.push_back(it.Point(i));
    return out;
}

class GOVAddPageBoxMarksTest : public govfixture::FixtureTest {
protected:
    std::unique_ptr<GODocument> PageWith(const std::string& name, const std::string& boxes) {
        return Open(name, {"<< /Type /Catalog /Pages 2 0 R >>", govfixture::kPagesObject,
                           "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 600 800] " + boxes + " /Contents 4 0 R >>",
                           govfixture::Stream("", "0 0 1 rg 0 0 600 800 re f")});
    }

    static void Run(GODocument& document, const GOVisitorBase& action) {
        // The actor expands the action into its program.
        GOVTable chain;
        chain.Append(new GOVSelectOperator(GOVSelectOperator::kSelectAll));
        chain.Append(action.Clone());
        GOVDefaultActor actor;
        actor.Run(&document, chain, GOVScope(GOVScope::kEveryPage));
    }

    struct Mark {
        std::vector<std::string> lines;  // "from - to" of every sub-path
        double width = 0;
        double tint = -1;
        bool stroked = false;
        bool added = false;
    };

    // The paths after the page's own rectangle.
    static std::vector<Mark> Marks(GODocument& document) {
        std::vector<Mark> out;
        GOContextScope scope(&document);
        GSharedObject<GOPage> page = document.GetPage(0);
        GOContent* content = page->GetContent();
        for (int32_t i = 1; content && i < content->GetCount(); ++i) {
            auto* path = dynamic_cast<GOPath*>(content->GetAt(i));
            if (!path) continue;
            Mark mark;
            for (int32_t s = 0; s < path->GetSubPathCount(); ++s) {
                GOSubPath* sub = path->GetSubPath(s);
                const std::vector<GOSubPath::Point> points = Points(*sub);
                if (points.size() >= 2) mark.lines.push_back(Point(points.front()) + " - " + Point(points.back()));
            }
            mark.width = path->GetLineWidth();
            mark.stroked = path->IsStroked();
            const GOColorSpec& color = path->IsStroked() ? path->GetStrokeColor() : path->GetFillColor();
            if (auto* tint = dynamic_cast<const GOTintValue*>(color.GetValue())) mark.tint = tint->GetTint();
            mark.added = (path->GetFlags() & GOVSetLastAdded::kLastAddedFlag) != 0;
            out.push_back(mark);
        }
        return out;
    }
};

}  // namespace

// Corner marks of both boxes: underlay and line per box, 21 points out.
TEST_F(GOVAddPageBoxMarksTest, CornerMarksOfBothBoxesComeInTwoPassesEach) {
    std::unique_ptr<GODocument> document =
        PageWith("corner.pdf", "/TrimBox [100 100 500 700] /BleedBox [91 91 509 709]");
    Run(*document, GOVAddPageBoxMarks(true, true, 0));
    const std::vector<Mark> marks = Marks(*document);
    ASSERT_EQ(marks.size(), 4u);
    const double widths[] = {1.25, 0.25, 1.25, 0.25};
    const double tints[] = {0, 1, 0, 1};
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(marks[i].lines.size(), 8u);
        EXPECT_TRUE(marks[i].stroked);
        EXPECT_TRUE(marks[i].added);
        EXPECT_EQ(marks[i].width, widths[i]);
        EXPECT_EQ(marks[i].tint, tints[i]);
    }
    EXPECT_EQ(marks[0].lines[0], "(94, 700) - (79, 700)");
    EXPECT_EQ(marks[0].lines[7], "(100, 94) - (100, 79)");
    EXPECT_EQ(marks[2].lines[0], "(88, 709) - (70, 709)");
    const std::string saved = Save(*document, "corner-out.pdf");
    if (ovtest::HaveTool("qpdf")) {
        EXPECT_EQ(ovtest::RunTool({"qpdf", "--check", saved}), 0);
    }
}

// The frame of style 1: the MediaBox cut to the BleedBox 23 points out, or
// the TrimBox 23 points out (beyond the MediaBox) when the bleed reaches
// further; style 2 adds nothing; a page without own boxes gets nothing.
TEST_F(GOVAddPageBoxMarksTest, FrameMarksStartOnTheMarksFrame) {
    const struct {
        const char* boxes;
        bool trim;
        bool bleed;
        int32_t style;
        size_t paths;
        const char* first;
    } rows[] = {
        {"/TrimBox [100 100 500 700] /BleedBox [91 91 509 709]", true, false, 1, 2, "(68, 700) - (82, 700)"},
        {"/TrimBox [10 100 500 700] /BleedBox [10 100 530 700]", true, false, 1, 2, "(-13, 700) - (1, 700)"},
        {"/BleedBox [91 91 509 709]", false, true, 1, 2, "(68, 709) - (82, 709)"},
        {"/TrimBox [100 100 500 700] /BleedBox [91 91 509 709]", true, true, 2, 0, ""},
        {"/CropBox [100 100 500 700]", true, true, 0, 0, ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.boxes);
        std::unique_ptr<GODocument> document = PageWith("frame.pdf", row.boxes);
        Run(*document, GOVAddPageBoxMarks(row.trim, row.bleed, row.style));
        const std::vector<Mark> marks = Marks(*document);
        ASSERT_EQ(marks.size(), row.paths);
        if (row.paths == 0) continue;
        EXPECT_EQ(marks[0].lines[0], row.first);
        EXPECT_EQ(marks[0].width, 0.65);
        EXPECT_EQ(marks[1].width, 0.25);
    }
    const Rect frame = GOVAddPageBoxMarks::MarksFrame(Rect(0, 0, 600, 800), Rect(91, 91, 509, 709),
                                                      Rect(100, 100, 500, 700));
    EXPECT_EQ(frame.left, 68);
    EXPECT_EQ(frame.top, 732);
    const Rect out = GOVAddPageBoxMarks::MarksFrame(Rect(0, 0, 600, 800), Rect(70, 100, 500, 700),
                                                    Rect(100, 100, 500, 700));
    EXPECT_EQ(out.left, 77);
    EXPECT_EQ(out.bottom, 77);
}

TEST_F(GOVAddPageBoxMarksTest, StoredFormReportTextsAndReadiness) {
    std::unique_ptr<GODocument> document = PageWith("stored.pdf", "");
    GOVAddPageBoxMarks both(true, true, 1);
    GOValueDict stored(GADict(document->GetGADoc(), kGADirect));
    both.SaveParameters(stored);
    GTable<int32_t> versions;
    versions.Append(1);
    stored.PutLongTable(GOVisitorBase::kKeyVersions, versions);
    GOVAddPageBoxMarks loaded;
    loaded.LoadParameters(stored);
    EXPECT_TRUE(loaded.GetTrimMarks());
    EXPECT_TRUE(loaded.GetBleedMarks());
    EXPECT_EQ(loaded.GetStyle(), 1);
    // A newer stored version loads nothing.
    GTable<int32_t> newer;
    newer.Append(2);
    stored.PutLongTable(GOVisitorBase::kKeyVersions, newer);
    GOVAddPageBoxMarks reset(false, true, 1);
    reset.LoadParameters(stored);
    EXPECT_TRUE(reset.GetTrimMarks());
    EXPECT_FALSE(reset.GetBleedMarks());
    EXPECT_EQ(reset.GetStyle(), 0);

    GString message;
    EXPECT_TRUE(both.IsReady(message));
    GOVAddPageBoxMarks none(false, false, 0);
    EXPECT_FALSE(none.IsReady(message));
    EXPECT_EQ(govdoctest::UTF8(message), "Line %1: Trim or Bleed marks should be added");
    govdoctest::ExpectPrototype(4703, "Add page box marks", 0x0C01F080);
    govdoctest::ExpectPrototype(4711, "Add registration marks", 0x0C01F080);
    GString text;
    GStringTable::GetString(4310570, text);
    EXPECT_EQ(govdoctest::UTF8(text), "Added %Style% %Marks%");
}

// Ring targets beside the TrimBox's sides (40 paths) and cross targets in
// the frame's band (28 paths); nothing without an own TrimBox.
TEST_F(GOVAddPageBoxMarksTest, RegistrationTargetsSitBesideTheTrimBox) {
    const struct {
        const char* boxes;
        int32_t style;
        size_t paths;
        size_t perTarget;
        std::vector<std::string> centres;
    } rows[] = {
        {"/TrimBox [100 100 500 700] /BleedBox [91 91 509 709]", 0, 40, 10,
         {"(300, 713.5)", "(300, 86.5)", "(86.5, 400)", "(513.5, 400)"}},
        {"/TrimBox [100 100 500 700] /BleedBox [91 91 509 709]", 1, 28, 7,
         {"(300, 725)", "(300, 75)", "(75, 400)", "(525, 400)"}},
        {"/TrimBox [100 100 500 700] /BleedBox [100 60 500 700]", 1, 28, 7,
         {"(300, 716)", "(300, 84)", "(84, 400)", "(516, 400)"}},
        {"/CropBox [100 100 500 700]", 0, 0, 1, {}},
        {"/TrimBox [100 100 500 700]", 3, 0, 1, {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.boxes);
        std::unique_ptr<GODocument> document = PageWith("targets.pdf", row.boxes);
        Run(*document, GOVAddRegistrationMarks(row.style));
        const std::vector<Mark> marks = Marks(*document);
        ASSERT_EQ(marks.size(), row.paths);
        for (size_t t = 0; t < row.centres.size(); ++t) {
            // The first path of a target is centred on it: its first
            // sub-path's middle for a cross, the circle's centre otherwise.
            const Mark& first = marks[t * row.perTarget + (row.style == 0 ? 1 : 0)];
            ASSERT_FALSE(first.lines.empty());
            const std::string& line = first.lines[0];
            double x0, y0, x1, y1;
            ASSERT_EQ(std::sscanf(line.c_str(), "(%lf, %lf) - (%lf, %lf)", &x0, &y0, &x1, &y1), 4) << line;
            EXPECT_EQ(Point(GOSubPath::Point((x0 + x1) / 2, (y0 + y1) / 2)), row.centres[t]) << t;
        }
        for (const Mark& mark : marks) EXPECT_TRUE(mark.added);
        if (row.paths == 0) continue;
        const std::string saved = Save(*document, "targets-out.pdf");
        if (ovtest::HaveTool("qpdf")) {
            EXPECT_EQ(ovtest::RunTool({"qpdf", "--check", saved}), 0);
        }
    }
    // The circle's first curve.
    std::unique_ptr<GOPath> circle(GOVAddRegistrationMarks::BuildCircle(0, 0, 10));
    const std::vector<GOSubPath::Point> points = Points(*circle->GetSubPath(0));
    ASSERT_GE(points.size(), 4u);
    EXPECT_EQ(Point(points[0]), "(5, 0)");
    EXPECT_NEAR(points[1].y, 2.742918851774318, 1e-12);
    EXPECT_NEAR(points[2].x, 2.742918851774318, 1e-12);
    EXPECT_EQ(Point(points[3]), "(0, 5)");
    EXPECT_EQ(Point(points.back()), "(5, 0)");
}

namespace {

// Stroke and fill operators of the first page as an independent parser
// counts them, "strokes fills".
std::string CountedPaintOperators(const std::string& file) {
    const std::string script =
        "import sys, pikepdf\n"
        "pdf = pikepdf.open(sys.argv[1])\n"
        "ops = [str(i.operator) for i in pikepdf.parse_content_stream(pdf.pages[0])]\n"
        "print(sum(o == 'S' for o in ops), sum(o == 'f' for o in ops))\n";
    std::string out;
    if (ovtest::RunToolCapture({"/usr/bin/python3", "-c", script, file}, out) != 0) return "failed";
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    return out;
}

// The ink of the four process plates at a point (72 dpi page units) of a
// page separated by Ghostscript at 288 dpi, 0 to 255 each, "C M Y K".
std::string PlateInks(const std::string& file, const std::string& scratch, double x, double y) {
    const std::string out = scratch + "/plates.tif";
    if (ovtest::RunTool({"gs", "-q", "-dNOPAUSE", "-dBATCH", "-dSAFER", "-sDEVICE=tiffsep", "-r288",
                         "-dFirstPage=1", "-dLastPage=1", "-o", out, file}) != 0)
        return "failed";
    const std::string script =
        "import sys\n"
        "from PIL import Image\n"
        "base, x, y = sys.argv[1][:-4], float(sys.argv[2]), float(sys.argv[3])\n"
        "vals = []\n"
        "for plate in ('Cyan', 'Magenta', 'Yellow', 'Black'):\n"
        "    im = Image.open(base + '(' + plate + ').tif').convert('L')\n"
        "    px, py = int(x * 4), im.size[1] - 1 - int(y * 4)\n"
        "    vals.append(str(255 - im.getpixel((px, py))))\n"
        "print(' '.join(vals))\n";
    std::string text;
    if (ovtest::RunToolCapture({"/usr/bin/python3", "-c", script, out, std::to_string(x), std::to_string(y)}, text) !=
        0)
        return "failed";
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    return text;
}

}  // namespace

// On a full blue page: the line of a trim mark is full ink on every plate,
// its underlay beside it knocks the blue out.
TEST_F(GOVAddPageBoxMarksTest, MarksShowOnEveryPlateAndTheUnderlayKnocksOut) {
    if (!ovtest::HaveTool("gs")) GTEST_SKIP() << "needs gs";
    std::unique_ptr<GODocument> document = PageWith("plates.pdf", "/TrimBox [100 100 500 700]");
    Run(*document, GOVAddPageBoxMarks(true, false, 0));
    const std::string saved = Save(*document, "plates-out.pdf");
    // The first trim mark runs along y = 700 from x = 94 to 79.
    EXPECT_EQ(PlateInks(saved, fScratch.Path(), 85, 700), "255 255 255 255");
    // Half a point above the line: inside the 1.25 point underlay only.
    EXPECT_EQ(PlateInks(saved, fScratch.Path(), 85, 700.5), "0 0 0 0");
    // Away from the marks the page's blue stays.
    const std::string blue = PlateInks(saved, fScratch.Path(), 85, 720);
    EXPECT_NE(blue.substr(0, 1), "0") << blue;
}

// Corpus pages given a TrimBox and a BleedBox: both kinds of marks are
// appended (4 mark paths, 36 stroked and 4 filled target paths), the files
// stay sound, and the marks show on every plate.
TEST_F(GOVAddPageBoxMarksTest, CorpusPagesGetEveryMark) {
    if (ovtest::CorpusDir().empty()) GTEST_SKIP() << "needs the corpus";
    if (!ovtest::HaveTool("qpdf")) GTEST_SKIP() << "needs qpdf";
    const char* files[] = {"160F-2019.pdf",    "90ms_rksj_h_sample.pdf", "ArabicCIDTrueType.pdf",
                           "annotation-line.pdf", "annotation-highlight.pdf", "asciihexdecode.pdf",
                           "attachment.pdf",   "autoprint.pdf",          "arial_unicode_en_cidfont.pdf",
                           "XiaoBiaoSong.pdf"};
    const std::string boxer =
        "import sys, pikepdf\n"
        "pdf = pikepdf.open(sys.argv[1])\n"
        "for page in pdf.pages:\n"
        "    x0, y0, x1, y1 = [float(v) for v in page.mediabox]\n"
        "    page.obj.TrimBox = pikepdf.Array([x0 + 36, y0 + 36, x1 - 36, y1 - 36])\n"
        "    page.obj.BleedBox = pikepdf.Array([x0 + 27, y0 + 27, x1 - 27, y1 - 27])\n"
        "pdf.save(sys.argv[2])\n";
    int done = 0;
    for (const char* name : files) {
        SCOPED_TRACE(name);
        const std::string source = ovtest::CorpusDir() + "/" + name;
        const std::string boxed = fScratch.File(std::string("boxed-") + name);
        ASSERT_EQ(ovtest::RunTool({"/usr/bin/python3", "-c", boxer, source, boxed}), 0);
        const std::string before = CountedPaintOperators(boxed);
        int strokes = 0, fills = 0;
        ASSERT_EQ(std::sscanf(before.c_str(), "%d %d", &strokes, &fills), 2) << before;
        std::unique_ptr<GODocument> document(new GODocument(GPathName(boxed.c_str())));
        GOVTable chain;
        chain.Append(new GOVSelectOperator(GOVSelectOperator::kSelectAll));
        chain.Append(new GOVAddPageBoxMarks(true, true, 0));
        chain.Append(new GOVAddRegistrationMarks(0));
        GOVDefaultActor actor;
        actor.Run(document.get(), chain, GOVScope(GOVScope::kEveryPage));
        const std::string saved = Save(*document, std::string("marked-") + name);
        EXPECT_EQ(ovtest::RunTool({"qpdf", "--check", saved}), 0);
        EXPECT_EQ(CountedPaintOperators(saved), std::to_string(strokes + 40) + " " + std::to_string(fills + 4));
        if (done == 0 && ovtest::HaveTool("gs")) {
            // The first trim mark of the top left corner, on every plate.
            std::unique_ptr<GODocument> again(new GODocument(GPathName(saved.c_str())));
            GOContextScope scope(again.get());
            GSharedObject<GOPage> page = again->GetPage(0);
            const Rect trim = page->GetBox(GOPage::kTrimBox, false);
            const Rect media = page->GetBox(GOPage::kMediaBox, false);
            // Ghostscript shows the MediaBox from its lower left corner.
            ASSERT_EQ(page->GetRotate() % 360, 0);
            EXPECT_EQ(PlateInks(saved, fScratch.Path(), trim.left - 13 - media.left, trim.top - media.bottom),
                      "255 255 255 255");
        }
        ++done;
    }
    EXPECT_EQ(done, 10);
}
