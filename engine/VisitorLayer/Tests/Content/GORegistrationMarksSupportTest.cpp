// The registration-mark recognition: search regions, which paths give bars
// (colours, dashes, widths, thin rectangles), the matching of the centre,
// corner and tombo layouts, and pages that must end quickly.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "GOCenterRegistrationMarksSupport.h"
#include "GOContextScope.h"
#include "GODocument.h"
#include "GOIllustratorRegistrationMarksSupport.h"
#include "GOPage.h"
#include "GORegistrationMarksTestSupport.h"
#include "GOTomboRegistrationMarksSupport.h"
#include "GOVCollectVisitors.h"
#include "GOVFixtureSupport.h"
#include "GPathName.h"

namespace {

typedef GRectBase<double> Box;
typedef GORegistrationMarksSupport::Match Match;

// Left, bottom, right, top. These repeat the /MediaBox and /TrimBox that Find writes into its
// page. The supports get these constants and not the page's own boxes, so a change here needs the
// same change there.
const Box kRegTrim(100, 100, 500, 700);
const Box kRegMedia(0, 0, 600, 800);

}  // namespace

// Takes a content stream all the way to matches: a small PDF is written and opened, the page's
// paths are collected, the support turns them into bars and the chosen finder matches the bars.
// The support stays with the caller, so a test can tell a path that gave no bar from bars that
// gave no mark.
class GORegistrationMarksSupportTest : public govfixture::FixtureTest {
protected:
    // Runs `support` over a page drawing `content`; `find` picks the style.
    std::vector<Match> Find(GORegistrationMarksSupport& support, const std::string& content,
                            void (GORegistrationMarksSupport::*find)(std::vector<Match>&),
                            const std::string& resources = govregmarks::Resources()) {
        // The place in this list is the object number the references use: catalog 1, page tree 2,
        // page 3, content 4. Reordering the entries breaks them.
        const std::vector<std::string> bodies = {
            "<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
            "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 600 800] /TrimBox [100 100 500 700] /Resources << " +
                resources + " >> /Contents 4 0 R >>",
            govfixture::Stream("", content)};
        std::unique_ptr<GODocument> document = Open("reg" + std::to_string(fCount++) + ".pdf", bodies);
        GOContextScope scope(document.get());
        GSharedObject<GOPage> page = document->GetPage(0);
        GTable<GOVPathRecord> paths;
        GOVCollectPaths collect(&paths);
        page->Accept(collect);
        // A test may hand in the same support again, so the bars of the last page are dropped
        // first. The regions have to stand before CollectBars, because a line with an end outside
        // them gives no bar.
        support.Reset();
        support.SetSearchRegions(kRegTrim, kRegMedia);
        support.CollectBars(paths);
        std::vector<Match> found;
        (support.*find)(found);
        return found;
    }
    int fCount = 0;
};

// The first centre region runs 60 points to either side of x 300, from 5 below the trim top (700 -
// 5 = 695) to 30 above the media top (800 + 30 = 830). The second tombo region starts 90 below the
// middle height, 400 - 90 = 310, and the last corner region ends 10 beyond the media box, 600 + 10
// = 610.
TEST_F(GORegistrationMarksSupportTest, SearchRegionsOfTheStyles) {
    GOCenterRegistrationMarksSupport center;
    center.SetSearchRegions(kRegTrim, kRegMedia);
    ASSERT_EQ(center.GetSearchRegions().size(), 4u);
    const Box top = center.GetSearchRegions()[0];
    EXPECT_EQ(top.left, 240);
    EXPECT_EQ(top.bottom, 695);
    EXPECT_EQ(top.right, 360);
    EXPECT_EQ(top.top, 830);
    GOTomboRegistrationMarksSupport tombo;
    tombo.SetSearchRegions(kRegTrim, kRegMedia);
    EXPECT_EQ(tombo.GetSearchRegions()[1].bottom, 310);
    GOIllustratorRegistrationMarksSupport corner;
    corner.SetSearchRegions(kRegTrim, kRegMedia);
    ASSERT_EQ(corner.GetSearchRegions().size(), 8u);
    EXPECT_EQ(corner.GetSearchRegions()[7].right, 610);
    // Edges belong to the region.
    EXPECT_TRUE(center.InSearchRegion(240, 830));
    EXPECT_FALSE(center.InSearchRegion(239.99, 830));
    EXPECT_EQ(center.GetCertifyCategory(), 0x5000u);
}

TEST_F(GORegistrationMarksSupportTest, WhichPathsGiveBars) {
    struct Case {
        const char* what;
        std::string content;
        size_t horizontal, vertical;
        double length;
    };
    // Each refused row differs from an accepted one in one respect, so a failure names the rule
    // that moved. The row with an end outside runs from x 230 to 250 across the region's left edge
    // at 240: one end inside is not enough.
    const std::vector<Case> cases = {
        {"a 20-point line in All at tint 1", "/CS0 CS 1 SCN 0.25 w 290 740 m 310 740 l S", 1, 0, 20},
        {"the same line dashed", "/CS0 CS 1 SCN 0.25 w [2 1] 0 d 290 740 m 310 740 l S", 0, 0, 0},
        {"the same line at tint 0.9", "/CS0 CS 0.9 SCN 0.25 w 290 740 m 310 740 l S", 0, 0, 0},
        {"too wide a line", "/CS0 CS 1 SCN 2.5 w 290 740 m 310 740 l S", 0, 0, 0},
        {"a line with an end outside the regions", "/CS0 CS 1 SCN 0.25 w 230 740 m 250 740 l S", 0, 0, 0},
        {"a vertical line", "/CS0 CS 1 SCN 0.25 w 300 720 m 300 740 l S", 0, 1, 20},
        {"a 30 x 0.5 CMYK registration rectangle", "1 1 1 1 k 285 740 30 0.5 re f", 1, 0, 30},
        {"a 30 x 1 rectangle", "1 1 1 1 k 285 740 30 1 re f", 0, 0, 0},
        {"a 0.5 x 30 rectangle drawn with line-tos", "1 1 1 1 k 300 720 m 300.5 720 l 300.5 750 l 300 750 l f", 0,
         1, 30},
        {"a rectangle in another colour", "1 0 1 1 k 285 740 30 0.5 re f", 0, 0, 0},
    };
    for (const Case& c : cases) {
        GOCenterRegistrationMarksSupport support;
        std::vector<Match> found = Find(support, c.content, &GORegistrationMarksSupport::FindCenterMarks);
        EXPECT_TRUE(found.empty()) << c.what;
        // Both counts are asserted before a list is picked. With horizontal 0 the vertical list is
        // taken, which is empty for the refused rows and so skips the length check.
        ASSERT_EQ(support.GetHorizontalBars().size(), c.horizontal) << c.what;
        ASSERT_EQ(support.GetVerticalBars().size(), c.vertical) << c.what;
        const auto& bars = c.horizontal ? support.GetHorizontalBars() : support.GetVerticalBars();
        if (!bars.empty()) {
            EXPECT_NEAR(bars[0].Length(), c.length, 1e-9) << c.what;
        }
    }
}

TEST_F(GORegistrationMarksSupportTest, CentreMarks) {
    GOCenterRegistrationMarksSupport support;
    EXPECT_TRUE(Find(support, govregmarks::CenterMarks(3), &GORegistrationMarksSupport::FindCenterMarks).empty());
    std::vector<Match> found = Find(support, govregmarks::CenterMarks(), &GORegistrationMarksSupport::FindCenterMarks);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].crossCount, 4);
    // Bottom, right, left, top; each horizontal bar first.
    const double centres[4][2] = {{300, 70}, {530, 400}, {70, 400}, {300, 730}};
    // Bar 2 * part is the horizontal bar of a cross and gives the centre's y; bar 2 * part + 1 is
    // the vertical one and gives its x. The match has its own order, not the drawing order of
    // CenterMarks.
    for (int part = 0; part < 4; ++part) {
        EXPECT_EQ(found[0].bars[2 * part].y0, centres[part][1]) << part;
        EXPECT_EQ(found[0].bars[2 * part + 1].x0, centres[part][0]) << part;
        const Box box = found[0].PartBox(part);
        // Half the 20-point bar plus half the 0.25 line width, 10 + 0.125. The bottom cross thus
        // starts at 300 - 10.125 = 289.875.
        EXPECT_DOUBLE_EQ(box.left, centres[part][0] - 10.125) << part;
        EXPECT_DOUBLE_EQ(box.top, centres[part][1] + 10.125) << part;
    }
    // The left cross 3 points off the middle is no longer part of the mark.
    std::string moved = govregmarks::CenterMarks();
    // All four end points move up by 3, so the cross stays whole and just its place is wrong. The
    // search strings have the %.4f form StrokedCross prints; if that form changed, find would
    // return npos and replace would throw.
    moved.replace(moved.find("60.0000 400.0000"), 16, "60.0000 403.0000");
    moved.replace(moved.find("80.0000 400.0000"), 16, "80.0000 403.0000");
    moved.replace(moved.find("70.0000 390.0000"), 16, "70.0000 393.0000");
    moved.replace(moved.find("70.0000 410.0000"), 16, "70.0000 413.0000");
    EXPECT_TRUE(Find(support, moved, &GORegistrationMarksSupport::FindCenterMarks).empty());
    // Filled crosses are no centre marks.
    EXPECT_TRUE(Find(support, govregmarks::TomboMarks(true), &GORegistrationMarksSupport::FindCenterMarks).empty());
}

TEST_F(GORegistrationMarksSupportTest, CornerMarks) {
    GOIllustratorRegistrationMarksSupport support;
    std::vector<Match> found =
        Find(support, govregmarks::CornerMarks(), &GORegistrationMarksSupport::FindIllustratorMarks);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].crossCount, 8);
    // The crosses of regions 4, 6, 2, 0, 5, 7, 3, 1.
    const double x[8] = {115, 530, 70, 115, 485, 530, 70, 485};
    for (int part = 0; part < 8; ++part) EXPECT_EQ(found[0].bars[2 * part + 1].x0, x[part]) << part;
    // A width outside 0.2 to 0.5 gives no bars.
    std::string thick = govregmarks::CornerMarks();
    // One w operator at the head sets the width for the eight crosses, so a single replacement
    // thickens them together. The empty bar list below places the refusal in CollectBars, before
    // the matching.
    thick.replace(thick.find("0.3 w"), 5, "0.6 w");
    EXPECT_TRUE(Find(support, thick, &GORegistrationMarksSupport::FindIllustratorMarks).empty());
    EXPECT_TRUE(support.GetHorizontalBars().empty());
}

// Setting and drawing have to agree: filled crosses match with stroked parts off, stroked ones
// with it on, and the mixed pairs give nothing. One support serves the four runs, so the setting
// made before Find has to outlast its Reset.
TEST_F(GORegistrationMarksSupportTest, TomboMarksFilledAndStroked) {
    GOTomboRegistrationMarksSupport support;
    for (bool filled : {true, false}) {
        for (bool strokedParts : {false, true}) {
            support.SetStrokedParts(strokedParts);
            const std::vector<Match> found =
                Find(support, govregmarks::TomboMarks(filled), &GORegistrationMarksSupport::FindTomboMarks);
            EXPECT_EQ(found.size(), filled != strokedParts ? 1u : 0u) << filled << strokedParts;
        }
    }
}

TEST_F(GORegistrationMarksSupportTest, ManyLinesInTheRegionsEndWithoutAMatch) {
    // A hatch of crossing hairlines in every region: thousands of crosses.
    std::string content = "/CS0 CS 1 SCN 0.25 w\n";
    char text[120];
    // Each step adds a horizontal and a vertical line, 60 long, at four places. Steps are 0.5 / 4
    // = 0.125 points and run from 25 short of the place's centre to 0.125 short of it, so the 200
    // horizontals of a place cross its 200 verticals: 40000 crosses in each.
    for (int i = 0; i < 200; ++i) {
        const double d = i * 0.5;
        for (const auto& c : {std::pair<double, double>{300, 750}, {300, 50}, {50, 400}, {550, 400}}) {
            std::snprintf(text, sizeof text, "%.2f %.2f m %.2f %.2f l %.2f %.2f m %.2f %.2f l S\n", c.first - 30,
                          c.second - 25 + d / 4, c.first + 30, c.second - 25 + d / 4, c.first - 25 + d / 4,
                          c.second - 30, c.first - 25 + d / 4, c.second + 30);
            content += text;
        }
    }
    GOTomboRegistrationMarksSupport tombo;
    tombo.SetStrokedParts(true);
    EXPECT_TRUE(Find(tombo, content, &GORegistrationMarksSupport::FindTomboMarks).empty());
    // 200 steps at four places: the lines did become bars, so the empty result comes from the
    // matching and not from a hatch filtered out before it.
    EXPECT_EQ(tombo.GetHorizontalBars().size(), 800u);
    GOCenterRegistrationMarksSupport center;
    EXPECT_TRUE(Find(center, content, &GORegistrationMarksSupport::FindCenterMarks).empty());
}

TEST_F(GORegistrationMarksSupportTest, CustomColourAndNoColours) {
    GOCenterRegistrationMarksSupport support;
    // CenterMarks draws in the separation All at tint 1, which is found by default. With these
    // three colours off the same page gives no bars at all.
    support.SetDetectCMYK400(false);
    support.SetDetectSeparationAll(false);
    support.SetDetect100PercentBlack(false);
    EXPECT_TRUE(Find(support, govregmarks::CenterMarks(), &GORegistrationMarksSupport::FindCenterMarks).empty());
    EXPECT_TRUE(support.GetHorizontalBars().empty());
    // A custom colour without a colour space stays off.
    support.SetCustomColor(true, GOColorSpec());
    EXPECT_FALSE(support.GetDetectExtraColor());
}
