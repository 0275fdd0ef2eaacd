/*
 * Traces small hand-written rasters and checks the contours' corners, boxes, areas and number,
 * then goes on to smoothing, to growth of the slot table and to malformed rows. A RowVectorizer
 * hands its rows to TraceRows one by one through FetchRow, scales row numbers in RowCoordinate and
 * collects the finished paths in EmitContour. Smoothing is set on the Vectorizer class and not on
 * an object, so tests set it before they trace, and those that turn it on turn it off again at
 * their end. Points are (row, column) pairs.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>
#include <utility>
#include <vector>

#include "DBMeasures.h"
#include "DBPathCursor.h"
#include "DBPaths.h"
#include "KvelDB.h"
#include "SpreadTestSupport.h"
#include "Vectorizer.h"

namespace vectorizertest {

using namespace KvelSetop;
using Row = std::vector<int32_t>;
using spreadsupport::Points;
using spreadsupport::PointsOf;
using spreadsupport::ThrownBy;


// Rows given as runs; a row index may stop the trace and a scale maps rows
// to coordinates.
class RowVectorizer : public Vectorizer {
public:
    // FetchRow does not check the capacity, so it must hold the widest row, plus one place for the
    // end mark when terminate is set.
    RowVectorizer(std::vector<Row> rows, int32_t capacity = 64, int32_t minimumSize = 0)
        : Vectorizer(minimumSize, capacity), fRows(std::move(rows)) {}
    // Frees the contours, so a test must not use their paths after its vectoriser has gone.
    ~RowVectorizer() override {
        for (KvelDB::Path* p : contours) KvelDB::objdel(p);
    }
    int32_t FetchRow(int32_t* row) override {
        // Tested before the row is read, so the row at stopAt is never delivered. The nonzero
        // result ends the trace.
        if (fNext == stopAt) return 1;
        const Row& source = fRows[size_t(fNext++)];
        for (size_t i = 0; i < source.size(); ++i) row[i] = source[i];
        if (terminate) row[source.size()] = kRowEnd;
        return 0;
    }
    int32_t RowCoordinate(int32_t index) override { return index * scale; }
    void EmitContour(KvelDB::Path* path) override { contours.push_back(path); }
    void BeginRun() override { ++runs; }

    int32_t Trace() { return TraceRows(int32_t(fRows.size())); }
    // Sums signed areas and drops the sign last, so contours wound the same way add up and a hole
    // wound the other way is taken off.
    double EvenOddArea() const {
        double area = 0;
        for (const KvelDB::Path* p : contours) area += KvelDB::patarea(p);
        return std::fabs(area);
    }

    std::vector<KvelDB::Path*> contours;
    // The default of -1 matches no row, since fNext starts at 0 and only grows.
    int32_t stopAt = -1;
    int32_t scale = 1;
    bool terminate = true;
    int runs = 0;

private:
    std::vector<Row> fRows;
    int32_t fNext = 0;
};

// Acts only when constructed. There is no destructor to restore the earlier setting, so smoothing
// stays off after the scope ends.
struct NoSmoothing {
    NoSmoothing() { Vectorizer::SetSmoothing(0, 0, 1, 1); }
};

TEST(VectorizerTest, OneRunTwoRowsIsARectangle) {
    NoSmoothing plain;
    RowVectorizer v({{2, 5}, {2, 5}});
    EXPECT_EQ(v.Trace(), 0);
    EXPECT_EQ(v.runs, 1);
    ASSERT_EQ(v.contours.size(), 1u);
    const KvelDB::Path* p = v.contours[0];
    EXPECT_EQ(p->top, 0);
    EXPECT_EQ(p->bottom, 2);
    EXPECT_EQ(p->left, 2);
    EXPECT_EQ(p->right, 5);
    EXPECT_FALSE(p->flags & KvelDB::kOpen);
    Points points = PointsOf(p);
    // Sorting frees the comparison from the contour's starting point and direction.
    std::sort(points.begin(), points.end());
    EXPECT_EQ(points, (Points{{0, 2}, {0, 5}, {2, 2}, {2, 5}}));
    EXPECT_DOUBLE_EQ(std::fabs(KvelDB::patarea(p)), 6.0);
}

TEST(VectorizerTest, SplitRunOpensAHole) {
    NoSmoothing plain;
    RowVectorizer v({{1, 9}, {1, 4, 6, 9}});
    v.Trace();
    // The gap opened at row 1 reaches the last row: one outline with a
    // notch from below.
    ASSERT_EQ(v.contours.size(), 1u);
    const KvelDB::Path* p = v.contours[0];
    EXPECT_EQ(KvelDB::boxof(p).top, 0);
    EXPECT_EQ(KvelDB::boxof(p).bottom, 2);
    EXPECT_EQ(KvelDB::boxof(p).left, 1);
    EXPECT_EQ(KvelDB::boxof(p).right, 9);
    // The first row is 8 wide, and the second has two runs of 3.
    EXPECT_DOUBLE_EQ(v.EvenOddArea(), 8.0 + 6.0);
    Points points = PointsOf(p);
    std::sort(points.begin(), points.end());
    EXPECT_EQ(points, (Points{{0, 1}, {0, 9}, {1, 4}, {1, 6}, {2, 1}, {2, 4}, {2, 6}, {2, 9}}));
}

TEST(VectorizerTest, EnclosedHoleIsAContourOfItsOwn) {
    NoSmoothing plain;
    RowVectorizer v({{1, 9}, {1, 4, 6, 9}, {1, 9}});
    v.Trace();
    ASSERT_EQ(v.contours.size(), 2u);
    // The hole spans columns 4 to 6 and is 2 wide; the outline is 8 wide.
    const bool firstIsHole = v.contours[0]->right - v.contours[0]->left == 2;
    const KvelDB::Path* hole = v.contours[firstIsHole ? 0 : 1];
    const KvelDB::Path* outer = v.contours[firstIsHole ? 1 : 0];
    // The hole closes first, when the run below it joins its sides.
    EXPECT_TRUE(firstIsHole);
    EXPECT_EQ(KvelDB::boxof(hole).top, 1);
    EXPECT_EQ(KvelDB::boxof(hole).bottom, 2);
    EXPECT_EQ(KvelDB::boxof(hole).left, 4);
    EXPECT_EQ(KvelDB::boxof(hole).right, 6);
    // The outline covers 3 rows of 8, or 24, and the hole 1 row of 2, which leaves 22.
    EXPECT_DOUBLE_EQ(std::fabs(KvelDB::patarea(outer)) - std::fabs(KvelDB::patarea(hole)), 22.0);
}

TEST(VectorizerTest, MinimumSizeZeroEmitsEveryContour) {
    NoSmoothing plain;
    RowVectorizer v({{0, 1, 3, 4, 10, 11}, {20, 21}});
    v.Trace();
    // Three runs in the first row and one in the second that touches none of them make four
    // contours.
    EXPECT_EQ(v.contours.size(), 4u);
    RowVectorizer bigger({{0, 1, 3, 4, 10, 13}, {10, 13}}, 64, 1);
    bigger.Trace();
    // Only the 3 x 2 block is larger than 1 unit.
    ASSERT_EQ(bigger.contours.size(), 1u);
    EXPECT_EQ(bigger.contours[0]->left, 10);
}

TEST(VectorizerTest, NoFilterNoReductionCopiesThePoints) {
    NoSmoothing plain;
    const Points shape{{0, 0}, {0, 10}, {5, 10}, {5, 3}, {9, 3}, {9, 0}};
    KvelDB::Path* path = KvelDB::patnew(0, 0);
    // The path already starts at the first corner, so lines are added from the second on.
    for (size_t i = 1; i < shape.size(); ++i) KvelDB::patlin(path, shape[i].first, shape[i].second);
    KvelDB::patclose(path);
    // Smooth returns a new path and leaves its source alone, so both are deleted below.
    KvelDB::Path* copy = Vectorizer::Smooth(path);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(PointsOf(copy), shape);
    KvelDB::objdel(copy);
    KvelDB::objdel(path);
}

TEST(VectorizerTest, StopClosesEveryContourAtThatRow) {
    NoSmoothing plain;
    RowVectorizer v({{0, 4, 8, 12}, {0, 4, 8, 12}, {0, 4, 8, 12}, {0, 4, 8, 12}});
    v.scale = 10;
    v.stopAt = 2;
    v.Trace();
    ASSERT_EQ(v.contours.size(), 2u);
    for (const KvelDB::Path* p : v.contours) {
        EXPECT_EQ(p->top, 0);
        // Rows 0 and 1 are read and the trace stops at index 2, which RowCoordinate maps to 2 * 10
        // = 20.
        EXPECT_EQ(p->bottom, 20);
    }
}

TEST(VectorizerTest, FilterWeightsAreTheNormalisedLanczosKernel) {
    for (int32_t n : {1, 2, 3}) {
        Vectorizer::SetSmoothing(n, 0, 3, 2);
        const std::vector<int32_t> w = Vectorizer::FilterWeights();
        // That is 6, 14 and 22 weights for n of 1, 2 and 3.
        ASSERT_EQ(w.size(), size_t(8 * n - 2)) << n;
        // Pairs of samples share what the centre leaves.
        int64_t pairs = 0;
        // Each weight counts twice, once on either side of the centre, and the centre takes the
        // rest of 16384. That rest must be positive and below 16384 / n, so below 8192 for n = 2.
        for (int32_t x : w) pairs += 2 * int64_t(x);
        EXPECT_GT(16384 - pairs, 0) << n;
        EXPECT_LT(16384 - pairs, 16384 / n) << n;
        // The innermost pair weighs most.
        EXPECT_EQ(*std::max_element(w.begin(), w.end()), w.back()) << n;
        EXPECT_EQ(Vectorizer::Step(), 2);
    }
    Vectorizer::SetSmoothing(0, 0, 1, 1);
    EXPECT_TRUE(Vectorizer::FilterWeights().empty());
}

// A filled disc of radius r: each row's run.
std::vector<Row> Disc(int32_t r) {
    std::vector<Row> rows;
    for (int32_t y = -r; y < r; ++y) {
        // Measures the half width at the row's middle, y + 0.5. For r = 60 the top row has h =
        // sqrt(3600 - 59.5 * 59.5), about 7.7, which rounds to 8 and gives the run 52 to 68.
        const double h = std::sqrt(double(r) * r - (y + 0.5) * (y + 0.5));
        const int32_t half = int32_t(std::lround(h));
        // A half width of 0 gives an empty row instead of a run without columns.
        rows.push_back(half > 0 ? Row{r - half, r + half} : Row{});
    }
    return rows;
}

TEST(VectorizerTest, SmoothingStaysWithinTheWindowOfTheSteps) {
    for (int32_t n : {1, 2}) {
        // The unsmoothed staircase is traced first, as the reference that the smoothed points are
        // measured against.
        NoSmoothing plain;
        RowVectorizer rough(Disc(60));
        rough.Trace();
        ASSERT_EQ(rough.contours.size(), 1u);
        Vectorizer::SetSmoothing(n, 0, 2, 1);
        RowVectorizer smooth(Disc(60));
        smooth.Trace();
        ASSERT_EQ(smooth.contours.size(), 1u);
        const Points edge = PointsOf(rough.contours[0]);
        const double reach = (8.0 * n - 2) * Vectorizer::Step();
        double worst = 0;
        for (auto q : PointsOf(smooth.contours[0])) {
            double best = 1e300;
            for (size_t i = 0; i < edge.size(); ++i) {
                const auto& a = edge[i];
                const auto& b = edge[(i + 1) % edge.size()];
                const double dx = b.first - a.first, dy = b.second - a.second;
                const double len2 = dx * dx + dy * dy;
                // Projects the point onto the edge and, below, clamps to its ends. An edge without
                // length uses t = 0, which avoids a division by zero.
                double t = len2 > 0 ? ((q.first - a.first) * dx + (q.second - a.second) * dy) / len2 : 0;
                t = std::max(0.0, std::min(1.0, t));
                best = std::min(best, std::hypot(q.first - a.first - t * dx, q.second - a.second - t * dy));
            }
            worst = std::max(worst, best);
        }
        EXPECT_LE(worst, reach) << n;
        // A smoothed disc is rounder: far fewer than the staircase's points
        // after reduction.
        Vectorizer::SetSmoothing(n, 1, 2, 1);
        RowVectorizer reduced(Disc(60));
        reduced.Trace();
        ASSERT_EQ(reduced.contours.size(), 1u);
        EXPECT_LT(PointsOf(reduced.contours[0]).size(), edge.size() / 2) << n;
        // The disc's area is about 11310, so the reduced outline may be off by about 339.
        EXPECT_NEAR(std::fabs(KvelDB::patarea(reduced.contours[0])), M_PI * 3600, 0.03 * M_PI * 3600) << n;
    }
    Vectorizer::SetSmoothing(0, 0, 1, 1);
}

TEST(VectorizerTest, SlotTableGrowsWithOpenBoundaries) {
    NoSmoothing plain;
    Row wide;
    for (int32_t i = 0; i < 1000; ++i) {
        // Each run is 2 wide and followed by 1 white column, so no two runs touch.
        wide.push_back(3 * i);
        wide.push_back(3 * i + 2);
    }
    RowVectorizer v({wide, wide}, 2001 + 1);
    v.Trace();
    EXPECT_EQ(v.contours.size(), 1000u);
    EXPECT_GE(v.SlotCount(), 2001);
    // 1000 blocks of 2 columns by 2 rows make 4000.
    EXPECT_DOUBLE_EQ(v.EvenOddArea(), 1000 * 2 * 2);
}

// Hostile rows: too many boundaries, no terminator, an odd count, unsorted.
TEST(VectorizerTest, HostileRowsEndClearly) {
    NoSmoothing plain;
    Row many;
    // This makes 140000 boundaries in a row, more than the 65536 slots the table may grow to, so
    // the trace throws.
    for (int32_t i = 0; i < 70000; ++i) {
        many.push_back(2 * i);
        many.push_back(2 * i + 1);
    }
    {
        RowVectorizer v({many, many}, int32_t(many.size()) + 1);
        EXPECT_EQ(ThrownBy([&] { v.Trace(); }), -1);
        // The same vectoriser traces again afterwards.
        EXPECT_LE(v.SlotCount(), 65536);
    }
    {
        // Every column written, no terminator: the slot past the buffer ends it.
        RowVectorizer v({{1, 3, 5, 7}, {1, 3, 5, 7}}, 4);
        v.terminate = false;
        EXPECT_EQ(v.Trace(), 0);
        // Columns 1 to 3 and 5 to 7 form two separate blocks.
        EXPECT_EQ(v.contours.size(), 2u);
    }
    {
        // An odd count, a shorter row, an unsorted row and an empty one. Only the result and the
        // closing of each contour are checked, not their shape.
        RowVectorizer v({{1, 3, 5}, {1, 3}, {9, 2, 4, 1}, {}}, 8);
        EXPECT_EQ(v.Trace(), 0);
        for (const KvelDB::Path* p : v.contours) EXPECT_FALSE(p->flags & KvelDB::kOpen);
    }
    {
        // A run of 2^31 - 2 columns resampled at step 1 is no raster's.
        Vectorizer::SetSmoothing(1, 0, 1, 1);
        RowVectorizer v({{0, 0x7FFFFFFE}}, 4);
        EXPECT_EQ(ThrownBy([&] { v.Trace(); }), -1);
        Vectorizer::SetSmoothing(0, 0, 1, 1);
    }
}

}  // namespace vectorizertest
