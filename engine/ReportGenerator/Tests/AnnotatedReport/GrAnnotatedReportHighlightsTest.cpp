// The highlights of the annotated report: growing and grouping the areas,
// the overlay annotation and its appearance as pikepdf reads it, what
// pdftoppm paints of it, pages without a finite MediaBox, and the report
// summary's items, counts and run information.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "GAArray.h"
#include "GANumber.h"
#include "GOPage.h"
#include "GOTintValue.h"
#include "GOObjectFactory.h"
#include "GrAnnotatedReportHighlights.h"
#include "GrAnnotatedReportSummary.h"
#include "GrAnnotatedReportTestSupport.h"
#include "GrWarningLevel.h"

namespace {

using grtest::U8;

std::string GrARHQuadText(const GOVQuad& quad) {
    std::ostringstream out;
    for (int32_t k = 0; k < 4; ++k) {
        auto round = [](double v) { return std::fabs(v) < 5e-10 ? 0.0 : std::round(v * 1e6) / 1e6; };
        out << (k ? " " : "") << "(" << round(quad.corners[k].x) << "," << round(quad.corners[k].y) << ")";
    }
    return out.str();
}

// The annotations of the first page: subtype, rectangle, flags, border,
// the appearance's box, its content (decoded), the fill opacities of its
// graphics states; one line each.
const char* const kOverlayReader = R"PY(
import sys
import pikepdf
with pikepdf.open(sys.argv[1]) as pdf:
    for annot in pdf.pages[0].get('/Annots', []):
        print('Subtype', str(annot.Subtype))
        print('Rect', ' '.join('%g' % float(v) for v in annot.Rect))
        print('F', int(annot.F))
        print('Border', ' '.join('%g' % float(v) for v in annot.Border))
        form = annot.AP.N
        print('BBox', ' '.join('%g' % float(v) for v in form.BBox))
        ops = []
        for operands, operator in pikepdf.parse_content_stream(form):
            ops.append(str(operator))
        print('Ops', ' '.join(ops))
        states = form.get('/Resources', {}).get('/ExtGState', {})
        print('ca', ' '.join('%g' % float(states[k].ca) for k in states.keys()))
)PY";

class GrAnnotatedReportHighlightsTest : public artest::AnnotatedReportTest {
protected:
    void SetUp() override {
        AnnotatedReportTest::SetUp();
        fDocument.reset(MakeDocument(1));
        fDocument->GetPage(0)->SetBox(GOPage::kMediaBox, GRectBase<double>(0, 0, 612, 792), false);
        fSummary.reset(new GrAnnotatedReportSummary(fDocument.get(), fHolder->GetMain(true), GTable<GrReportItem*>()));
        GOColorSpec colour(GOObjectFactory::GetInstance()->GetDeviceGraySpace(), new GOTintValue(0));
        fHighlights.reset(new GrAnnotatedReportHighlights(fDocument.get(), fSummary.get(), colour));
    }
    void TearDown() override {
        fHighlights.reset();
        fSummary.reset();
        fDocument.reset();
        AnnotatedReportTest::TearDown();
    }
    static GTable<GOVQuad> Areas(std::initializer_list<GOVQuad> quads) {
        GTable<GOVQuad> table;
        for (const GOVQuad& quad : quads) table.Append(quad);
        return table;
    }
    std::vector<std::string> Overlays() { return Python(kOverlayReader, Save(*fDocument, "overlay.pdf")); }

    std::unique_ptr<GODocument> fDocument;
    std::unique_ptr<GrAnnotatedReportSummary> fSummary;
    std::unique_ptr<GrAnnotatedReportHighlights> fHighlights;
};

// A point becomes a 10 x 10 square, a line a 10-wide rectangle reaching 5
// past its ends (whichever way it runs), a rectangle grows by 5 on every
// side (either orientation), a turned square by 5 along each normal.
TEST_F(GrAnnotatedReportHighlightsTest, AreasGrowByFive) {
    const double h = 5 / std::sqrt(2.0);
    const struct {
        GOVQuad quad;
        GOVQuad grown;
    } cases[] = {
        {artest::AreaBox(3, 4, 3, 4), artest::AreaBox(-2, -1, 8, 9)},
        {artest::AreaQuad({0, 0, 10, 0, 10, 0, 0, 0}), artest::AreaQuad({-5, 5, -5, -5, 15, -5, 15, 5})},
        {artest::AreaQuad({0, 0, 0, 0, 0, 10, 0, 10}), artest::AreaQuad({-5, -5, 5, -5, 5, 15, -5, 15})},
        {artest::AreaQuad({0, 10, 0, 0, 0, 0, 0, 10}), artest::AreaQuad({-5, -5, 5, -5, 5, 15, -5, 15})},
        {artest::AreaQuad({0, 0, 10, 10, 10, 10, 10, 10}),
         artest::AreaQuad({-2 * h, 0, 0, -2 * h, 10 + 2 * h, 10, 10, 10 + 2 * h})},
        {artest::AreaBox(10, 20, 30, 60), artest::AreaBox(5, 15, 35, 65)},
        {artest::AreaQuad({10, 20, 10, 60, 30, 60, 30, 20}), artest::AreaQuad({5, 15, 5, 65, 35, 65, 35, 15})},
        {artest::AreaQuad({0, -10, 10, 0, 0, 10, -10, 0}),
         artest::AreaQuad({0, -10 - 2 * h, 10 + 2 * h, 0, 0, 10 + 2 * h, -10 - 2 * h, 0})},
    };
    for (const auto& c : cases) {
        GOVQuad quad = c.quad;
        SCOPED_TRACE(GrARHQuadText(quad));
        InflateQuad(quad, 5);
        EXPECT_EQ(GrARHQuadText(quad), GrARHQuadText(c.grown));
    }
}

// Overlapping (also touching) boxes go into different groups, disjoint ones
// share a group; an equal or contained box is dropped, a containing one
// takes the place of the one it contains.
TEST_F(GrAnnotatedReportHighlightsTest, GroupsOfAreasDoNotOverlap) {
    auto groups = [](std::initializer_list<GOVQuad> quads) {
        std::string text;
        for (const auto& group : GroupQuads(Areas(quads))) {
            text += "[";
            for (const GOVQuad& quad : group) text += std::to_string(static_cast<int>(quad.corners[0].x)) + ";";
            text += "]";
        }
        return text;
    };
    EXPECT_EQ(groups({artest::AreaBox(0, 0, 10, 10), artest::AreaBox(5, 5, 15, 15)}), "[0;][5;]");
    EXPECT_EQ(groups({artest::AreaBox(0, 0, 10, 10), artest::AreaBox(10, 0, 20, 10)}), "[0;][10;]");
    EXPECT_EQ(groups({artest::AreaBox(0, 0, 10, 10), artest::AreaBox(20, 0, 30, 10), artest::AreaBox(5, 5, 25, 8)}), "[0;20;][5;]");
    EXPECT_EQ(groups({artest::AreaBox(0, 0, 10, 10), artest::AreaBox(0, 0, 10, 10)}), "[0;]");
    EXPECT_EQ(groups({artest::AreaBox(0, 0, 10, 10), artest::AreaBox(0.000001, 0, 10, 10)}), "[0;]");
    EXPECT_EQ(groups({artest::AreaBox(0, 0, 10, 10), artest::AreaBox(2, 2, 8, 8)}), "[0;]");
    EXPECT_EQ(groups({artest::AreaBox(2, 2, 8, 8), artest::AreaBox(0, 0, 10, 10)}), "[0;]");
    EXPECT_EQ(groups({artest::AreaBox(2, 2, 8, 8), artest::AreaBox(30, 0, 40, 10), artest::AreaBox(0, 0, 10, 10)}), "[0;30;]");
    EXPECT_TRUE(GroupQuads(GTable<GOVQuad>()).empty());
}

// The annotation dictionary's keys in their order and values.
TEST_F(GrAnnotatedReportHighlightsTest, AnnotationDictionaries) {
    const GADict dict = MakeAnnotationDict(fDocument->GetGADoc(), "Popup", GRectBase<double>(1, 2, 3, 4));
    EXPECT_TRUE(dict.IsIndirect());
    const char* const keys[] = {"Subtype", "Type", "Rect", "Border"};
    EXPECT_EQ(dict.GetCount(), 4);
    for (const char* key : keys) EXPECT_TRUE(dict.Has(GName(key))) << key;
    GAArray rect;
    dict.GetArray(rect, GName("Rect"));
    for (int32_t i = 0; i < 4; ++i) {
        GANumber n;
        rect.GetNumber(n, i);
        EXPECT_EQ(n.GetValue(), i + 1);
    }
}

// On a 612 x 792 page the overlay reaches 3168 beyond every side; it is
// read-only and locked, its appearance an even-odd fill at opacity 0.3:
// no holes for the plain overlay, one sub-path per hole with one group,
// and a clip per group when holes overlap.
TEST_F(GrAnnotatedReportHighlightsTest, OverlaysAndTheirAppearance) {
    fHighlights->GetPageOverlay(0);
    // Made once per page.
    EXPECT_TRUE(fHighlights->GetPageOverlay(0).IsSameObject(fHighlights->GetPageOverlay(0)));
    fHighlights->MakeOverlay(0, Areas({artest::AreaBox(100, 100, 200, 200), artest::AreaBox(300, 300, 310, 310)}));
    fHighlights->MakeOverlay(0, Areas({artest::AreaBox(100, 100, 200, 200), artest::AreaBox(150, 150, 250, 250)}));
    const std::vector<std::string> read = Overlays();
    if (read.empty()) GTEST_SKIP() << "needs Debian's python3 with pikepdf";
    const std::string common[] = {"Subtype /ZQRN:AnnotatedReport", "Rect -3168 -3168 3780 3960", "F 192",
                                  "Border 0 0 0", "BBox -3168 -3168 3780 3960"};
    const std::string ops[] = {
        "Ops q gs g re f* Q",
        "Ops q gs g re m l l l m l l l f* Q",
        "Ops q re m l l l W* n q re m l l l W* n gs g re f* Q Q",
    };
    ASSERT_EQ(read.size(), 21u);
    for (int32_t a = 0; a < 3; ++a) {
        SCOPED_TRACE(a);
        for (int32_t i = 0; i < 5; ++i) EXPECT_EQ(read[7 * a + i], common[i]);
        EXPECT_EQ(read[7 * a + 5], ops[a]);
        EXPECT_EQ(read[7 * a + 6], "ca 0.3");
    }
}

// What pdftoppm paints: the page dimmed, each grown area clear, also where
// two areas overlap.
TEST_F(GrAnnotatedReportHighlightsTest, RenderedHolesStayClear) {
    if (!ovtest::HaveTool("pdftoppm")) GTEST_SKIP() << "needs pdftoppm";
    fDocument->GetPage(0)->SetBox(GOPage::kMediaBox, GRectBase<double>(0, 0, 200, 200), false);
    fHighlights->MakeOverlay(0, Areas({artest::AreaBox(20, 20, 60, 60), artest::AreaBox(50, 50, 90, 90), artest::AreaBox(150, 150, 150, 150)}));
    const std::string pdf = Save(*fDocument, "render.pdf");
    const std::string prefix = fDir.File("render");
    std::string output;
    ASSERT_EQ(ovtest::RunToolCapture({"pdftoppm", "-r", "72", "-gray", "-singlefile", pdf, prefix}, output), 0)
        << output;
    const std::string pgm = ovtest::ReadFileBytes(prefix + ".pgm");
    // "P5\n200 200\n255\n" then one byte per pixel, top row first.
    const size_t header = pgm.find("255\n") + 4;
    ASSERT_EQ(pgm.size(), header + 200 * 200);
    auto at = [&](int x, int y) { return static_cast<unsigned char>(pgm[header + (199 - y) * 200 + x]); };
    const struct {
        int x, y;
        bool clear;
    } points[] = {
        {40, 40, true}, {70, 70, true},  {55, 55, true}, {17, 40, true}, {13, 40, false}, {150, 150, true},
        {154, 150, true}, {157, 150, false}, {120, 20, false}, {2, 197, false}, {75, 30, false},
    };
    for (const auto& p : points) {
        SCOPED_TRACE(std::to_string(p.x) + "," + std::to_string(p.y));
        if (p.clear)
            EXPECT_GE(at(p.x, p.y), 250);
        else
            EXPECT_NEAR(at(p.x, p.y), 179, 3);  // white under black at 0.3
    }
}

// The empty group's overlay has one hole that takes in the whole overlay:
// nothing of it shows.
TEST_F(GrAnnotatedReportHighlightsTest, TheEmptyGroupsOverlayShowsNothing) {
    fHighlights->MakeEmptyGroupOverlay();
    const std::vector<std::string> read = Overlays();
    if (read.empty()) GTEST_SKIP() << "needs Debian's python3 with pikepdf";
    ASSERT_EQ(read.size(), 7u);
    EXPECT_EQ(read[1], "Rect -3168 -3168 3780 3960");
    EXPECT_EQ(read[5], "Ops q gs g re m l l l f* Q");
    if (!ovtest::HaveTool("pdftoppm")) return;
    const std::string prefix = fDir.File("empty");
    std::string output;
    ASSERT_EQ(ovtest::RunToolCapture({"pdftoppm", "-r", "10", "-gray", "-singlefile", fDir.File("overlay.pdf"),
                                      prefix},
                                     output),
              0);
    const std::string pgm = ovtest::ReadFileBytes(prefix + ".pgm");
    const size_t header = pgm.find("255\n") + 4;
    for (size_t i = header; i < pgm.size(); ++i) ASSERT_EQ(static_cast<unsigned char>(pgm[i]), 255) << i;
}

// A MediaBox with an infinite side gives no overlay and writes nothing; an
// area with a coordinate that is no finite number is left out.
TEST_F(GrAnnotatedReportHighlightsTest, NoNonFiniteNumberIsWritten) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    GRectBase<double> rect;
    EXPECT_FALSE(GrAnnotatedReportHighlights::OverlayRect(GRectBase<double>(0, 0, inf, 100), rect));
    EXPECT_FALSE(GrAnnotatedReportHighlights::OverlayRect(GRectBase<double>(0, -inf, 100, 100), rect));
    EXPECT_FALSE(GrAnnotatedReportHighlights::OverlayRect(GRectBase<double>(0, 0, 100, nan), rect));
    EXPECT_TRUE(GrAnnotatedReportHighlights::OverlayRect(GRectBase<double>(0, 0, 612, 792), rect));
    EXPECT_EQ(rect.left, -3168);
    EXPECT_EQ(rect.top, 3960);

    fHighlights->MakeOverlay(0, Areas({artest::AreaQuad({nan, 0, 10, 0, 10, 10, 0, 10}), artest::AreaBox(0, 0, inf, 10),
                                       artest::AreaBox(100, 100, 200, 200)}));
    const std::vector<std::string> read = Overlays();
    if (!read.empty()) {
        ASSERT_EQ(read.size(), 7u);
        EXPECT_EQ(read[5], "Ops q gs g re m l l l f* Q");
    }

    // The overlay rectangle of a page with an infinite MediaBox side.
    GADict page = fDocument->GetPage(0)->GetDict();
    GAArray media(fDocument->GetGADoc(), kGADirect);
    for (double v : {0.0, 0.0, 1e308, 1e308}) media.Append(GANumber(fDocument->GetGADoc(), v, kGADirect));
    page.Put(GName("MediaBox"), media);
    const int32_t before = fDocument->GetPage(0)->GetAnnotationCount();
    EXPECT_FALSE(fHighlights->MakeOverlay(0, Areas({artest::AreaBox(1, 1, 2, 2)})).IsValid());
    EXPECT_FALSE(fHighlights->MakeEmptyGroupOverlay().IsValid());
    EXPECT_EQ(fDocument->GetPage(0)->GetAnnotationCount(), before);
}

// The summary lists fixes, checks, failures, anticipated failures and
// sign-offs in their order and counts them by kind and level; a check of
// level 1 is listed but counted nowhere.
TEST_F(GrAnnotatedReportHighlightsTest, SummaryCountsByKindAndLevel) {
    using C = GrReportCategory;
    using L = GrWarningLevel;
    GrReportItem* const items[] = {
        Item(C::kCheck, L::kEnforce, {0}),   Item(C::kCheck, L::kCaution, {0}),
        Item(C::kCheck, L::kIgnore, {0}),    Item(C::kFix, L::kEnforce, {}),
        Item(C::kFailure, L::kCaution, {}),  Item(C::kAnticipatedFailure, L::kEnforce, {}),
        Item(C::kAnticipatedFailure, L::kCaution, {}), Item(C::kAnticipatedFailure, L::kIgnore, {}),
        Item(C::kSignOff, L::kCaution, {}),  Item(C::kFontInfo, L::kEnforce, {}),
        Item(C::kCustom, L::kEnforce, {}),
    };
    GTable<GrReportItem*> table;
    for (GrReportItem* item : items) table.Append(item);
    GrAnnotatedReportSummary summary(fDocument.get(), fHolder->GetMain(true), table);
    ASSERT_EQ(summary.GetItems().Count(), 9);
    for (int32_t i = 0; i < 9; ++i) EXPECT_EQ(summary.GetItems()[i], items[i]);
    EXPECT_EQ(summary.GetErrors(), 1);
    EXPECT_EQ(summary.GetWarnings(), 1);
    EXPECT_EQ(summary.GetFixes(), 1);
    EXPECT_EQ(summary.GetCriticalFailures(), 2);
    EXPECT_EQ(summary.GetNonCriticalFailures(), 1);
    EXPECT_EQ(summary.GetSignOffs(), 1);
}

// The run's information comes from the first engine item that carries
// some; a flavour equal to the host is emptied; a PDF date gives a date and
// a time, anything else itself and no time.
TEST_F(GrAnnotatedReportHighlightsTest, SummaryRunInformation) {
    GrAnnotatedReportSummary same(fDocument.get(), nullptr,
                                  Table({EngineItem(nullptr, nullptr, nullptr), EngineItem("Host", "Host", "soon"),
                                         EngineItem("Other", "Flavour", "D:20240131120000Z")}));
    EXPECT_EQ(U8(same.GetHostApplication()), "Host");
    EXPECT_EQ(U8(same.GetEngineFlavor()), "");
    EXPECT_EQ(U8(same.GetRunDate()), "soon");
    EXPECT_EQ(U8(same.GetRunTime()), "");
    EXPECT_EQ(same.GetItems().Count(), 0);

    GrAnnotatedReportSummary dated(fDocument.get(), nullptr,
                                   Table({EngineItem("Host", "Flavour", "D:20240131120500Z")}));
    EXPECT_EQ(U8(dated.GetEngineFlavor()), "Flavour");
    EXPECT_NE(U8(dated.GetRunDate()).find("2024"), std::string::npos) << U8(dated.GetRunDate());
    EXPECT_EQ(U8(dated.GetRunDate()).find("12:05"), std::string::npos);
    EXPECT_NE(U8(dated.GetRunTime()).find("12:05"), std::string::npos) << U8(dated.GetRunTime());
}

}  // namespace
