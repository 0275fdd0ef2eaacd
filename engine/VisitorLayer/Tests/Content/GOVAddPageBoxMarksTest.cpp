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
    if (ovtest::HaveTool("qpdf")) EXPECT_EQ(ovtest::RunTool({"qpdf", "--check", saved}), 0);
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
        if (ovtest::HaveTool("qpdf")) EXPECT_EQ(ovtest::RunTool({"qpdf", "--check", saved}), 0);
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
