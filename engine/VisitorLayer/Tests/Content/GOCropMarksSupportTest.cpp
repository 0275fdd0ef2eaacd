// The crop-mark recognition on its own: the candidates and the result for
// trim marks, nested trim and bleed marks, offsets that differ, crossing
// corners, bars through a target circle, corners drawn as filled L-shaped
// outlines, sets that share paths, and the tolerances.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "GOContextScope.h"
#include "GOCropMarksSupport.h"
#include "GODocument.h"
#include "GOPage.h"
#include "GOVCollectVisitors.h"
#include "GOVCropMarksTestSupport.h"
#include "GOVFixtureSupport.h"
#include "GPathName.h"

namespace {

typedef GRectBase<double> Box;
using govcropmarks::kBleed;
using govcropmarks::kTrim;

// A filled L-shaped outline 0.5 thick with its outer corner at (x, y) and
// arms `length` long running in the directions sx and sy.
std::string GOCropOutlineCorner(double x, double y, double sx, double sy, double length, double t = 0.5) {
    char text[300];
    std::snprintf(text, sizeof text, "%.3f %.3f m %.3f %.3f l %.3f %.3f l %.3f %.3f l %.3f %.3f l %.3f %.3f l h f\n",
                  x, y, x + sx * length, y, x + sx * length, y + sy * t, x + sx * t, y + sy * t, x + sx * t,
                  y + sy * length, x, y + sy * length);
    return text;
}

}  // namespace

class GOCropMarksSupportTest : public govfixture::FixtureTest {
protected:
    struct Result {
        int32_t found = 0;
        GOCropMarksSupport::Candidate inner, outer;
        size_t candidates = 0;
    };
    Result Recognise(GOCropMarksSupport& support, const std::string& content) {
        const std::vector<std::string> bodies = {
            "<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
            "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 600 800] /Resources << " + govcropmarks::Resources() +
                " >> /Contents 4 0 R >>",
            govfixture::Stream("", content)};
        std::unique_ptr<GODocument> document = Open("crop" + std::to_string(fCount++) + ".pdf", bodies);
        GOContextScope scope(document.get());
        GSharedObject<GOPage> page = document->GetPage(0);
        GTable<GOVPathRecord> paths;
        GOVCollectPaths collect(&paths);
        page->Accept(collect);
        support.Reset();
        support.SetSearchRect(Box(0, 0, 600, 800));
        support.CollectMarks(paths);
        support.FindCandidates();
        Result out;
        out.found = support.SelectResult(out.inner, out.outer);
        out.candidates = support.GetCandidates().size();
        return out;
    }
    static bool SameBox(const Box& a, const Box& b) {
        return a.left == b.left && a.bottom == b.bottom && a.right == b.right && a.top == b.top;
    }
    int fCount = 0;
};

TEST_F(GOCropMarksSupportTest, TrimAndBleedMarks) {
    GOCropMarksSupport support;
    Result trim = Recognise(support, govcropmarks::Marks(kTrim, 6, 15));
    EXPECT_EQ(trim.found, 1);
    EXPECT_EQ(trim.candidates, 1u);
    EXPECT_TRUE(SameBox(GOCropMarksSupport::GetCandidateBox(trim.inner), kTrim));
    EXPECT_DOUBLE_EQ(trim.inner.bars[0].x1, kTrim.left - 6);

    Result both = Recognise(support, govcropmarks::Marks(kTrim, 6, 15) + govcropmarks::Marks(kBleed, 3, 18));
    EXPECT_EQ(both.found, 2);
    EXPECT_EQ(both.candidates, 2u);
    EXPECT_TRUE(SameBox(GOCropMarksSupport::GetCandidateBox(both.outer), kBleed));
    EXPECT_TRUE(SameBox(GOCropMarksSupport::GetCandidateBox(both.inner), kTrim));

    EXPECT_EQ(Recognise(support, govcropmarks::Marks(kTrim, 6, 15, "/CS0", 7.5)).found, 0);
    // Bars running across the corner points: one crossing candidate only.
    Result crossing = Recognise(support, govcropmarks::Marks(kTrim, -3, 15));
    EXPECT_EQ(crossing.candidates, 1u);
    EXPECT_TRUE(support.GetCandidates()[0].crossing);
    EXPECT_EQ(crossing.found, 0);
}

TEST_F(GOCropMarksSupportTest, SetsDrawnInOnePathAreNotNested) {
    // Both sets in one path: the inner set uses the outer set's path.
    std::string one = "/CS0 CS 1 SCN 0.25 w\n";
    for (std::string set : {govcropmarks::Marks(kTrim, 6, 15), govcropmarks::Marks(kBleed, 3, 18)}) {
        set = set.substr(set.find('\n') + 1);
        set.erase(set.rfind("Q\n"));
        for (size_t at = set.find(" S\n"); at != std::string::npos; at = set.find(" S\n", at)) set.erase(at, 2);
        one += set;
    }
    one += "S\n";
    GOCropMarksSupport support;
    Result result = Recognise(support, one);
    EXPECT_EQ(result.candidates, 2u);
    EXPECT_EQ(result.found, 1);
    EXPECT_TRUE(SameBox(GOCropMarksSupport::GetCandidateBox(result.inner), kBleed));
}

TEST_F(GOCropMarksSupportTest, ABarThroughATargetCircleIsDropped) {
    // A circle of radius 3 around the middle of the bottom-left horizontal
    // mark, drawn after the marks.
    const double k = 0.5523 * 3, x = 86.5, y = 100;
    char circle[400];
    std::snprintf(circle, sizeof circle,
                  "/CS0 CS 1 SCN 0.25 w %.3f %.3f m %.3f %.3f %.3f %.3f %.3f %.3f c %.3f %.3f %.3f %.3f %.3f %.3f c "
                  "%.3f %.3f %.3f %.3f %.3f %.3f c %.3f %.3f %.3f %.3f %.3f %.3f c h S\n",
                  x + 3, y, x + 3, y + k, x + k, y + 3, x, y + 3, x - k, y + 3, x - 3, y + k, x - 3, y, x - 3, y - k,
                  x - k, y - 3, x, y - 3, x + k, y - 3, x + 3, y - k, x + 3, y);
    GOCropMarksSupport support;
    EXPECT_EQ(Recognise(support, govcropmarks::Marks(kTrim, 6, 15) + circle).found, 0);
    EXPECT_EQ(support.GetCircles().size(), 1u);
}

TEST_F(GOCropMarksSupportTest, CornersDrawnAsFilledLShapedOutlines) {
    // Each corner one filled outline whose two long outer sides meet at the
    // trim corner; every sub-path gives two bars.
    const double l = kTrim.left, b = kTrim.bottom, r = kTrim.right, t = kTrim.top;
    auto corners = [&](double thickness) {
        return "/CS0 cs 1 scn\n" + GOCropOutlineCorner(l, b, -1, -1, 15, thickness) +
               GOCropOutlineCorner(r, b, 1, -1, 15, thickness) + GOCropOutlineCorner(l, t, -1, 1, 15, thickness) +
               GOCropOutlineCorner(r, t, 1, 1, 15, thickness);
    };
    GOCropMarksSupport support;
    Result result = Recognise(support, corners(0.5));
    ASSERT_EQ(result.found, 1);
    EXPECT_TRUE(SameBox(GOCropMarksSupport::GetCandidateBox(result.inner), kTrim));
    EXPECT_EQ(result.inner.bars[0].segment + result.inner.bars[1].segment, 1);
    // Arms 2.5 thick are no corner outline; neither is a shape that
    // turns back on itself with a seventh side.
    EXPECT_EQ(Recognise(support, corners(2.5)).found, 0);
    std::string seven = corners(0.5);
    const std::string first = GOCropOutlineCorner(l, b, -1, -1, 15);
    seven.replace(seven.find(first), first.size(),
                  "100 100 m 85 100 l 85 99.5 l 99.5 99.5 l 99.5 85 l 100 85 l 100 92 l h f\n");
    EXPECT_EQ(Recognise(support, seven).found, 0);
}

TEST_F(GOCropMarksSupportTest, Tolerances) {
    GOCropMarksSupport support;
    EXPECT_DOUBLE_EQ(support.GetBucketWidth(), 0.002);
    EXPECT_DOUBLE_EQ(support.GetMaxOffset(), 25);
    support.SetTolerance(0.5);
    EXPECT_DOUBLE_EQ(support.GetBucketWidth(), 0.502);
    EXPECT_DOUBLE_EQ(support.GetMaxOffset(), 30);
    // With it, offsets 6 and 6.9 make corners.
    EXPECT_EQ(Recognise(support, govcropmarks::Marks(kTrim, 6, 15, "/CS0", 6.9)).found, 1);
}

TEST_F(GOCropMarksSupportTest, ACurvedSubPathDoesNotHideTheBarsAfterIt) {
    // One filled path: a curved three-segment shape, then the eight trim
    // marks as rectangles 0.5 thick around the lines of the marks.
    std::string content = "/CS0 cs 1 scn 300 300 m 310 320 320 320 330 300 c 320 290 l 310 290 l h\n";
    const double l = kTrim.left, b = kTrim.bottom, r = kTrim.right, t = kTrim.top;
    const double lines[8][4] = {{l - 21, b, l - 6, b}, {l, b - 21, l, b - 6}, {r + 6, b, r + 21, b},
                                {r, b - 21, r, b - 6}, {l - 21, t, l - 6, t}, {l, t + 6, l, t + 21},
                                {r + 6, t, r + 21, t}, {r, t + 6, r, t + 21}};
    char text[120];
    for (const auto& line : lines) {
        const bool flat = line[1] == line[3];
        std::snprintf(text, sizeof text, "%.3f %.3f %.3f %.3f re\n", line[0] - (flat ? 0 : 0.25),
                      line[1] - (flat ? 0.25 : 0), flat ? 15.0 : 0.5, flat ? 0.5 : 15.0);
        content += text;
    }
    content += "f\n";
    GOCropMarksSupport support;
    Result result = Recognise(support, content);
    ASSERT_EQ(result.found, 1);
    EXPECT_TRUE(SameBox(GOCropMarksSupport::GetCandidateBox(result.inner), kTrim));
}
