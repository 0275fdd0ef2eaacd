// The fixed-point outline walk, the fixed-point conversions, the edge
// pool and the hairline regions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EdgeBlockPool.h"
#include "FixedPoint.h"
#include "HairlineRegion.h"
#include "OutlineWalk.h"
#include "RessImpl_MRess.h"
#include "RessImpl_Rect.h"
#include "ScanTestSupport.h"

namespace ScanTest {
namespace {

using namespace VOZOrivu::Private;
using E = OutlineElement;

// Fixed-point values count 4096 units to the pixel, so 0.5 becomes 2048. The negative cases tell
// flooring from truncation: -1.5 floors to -2, where a plain cast would give -1.
TEST(FixedPoint, Conversions) {
    EXPECT_EQ(FloorToInt(-1.5), -2);
    EXPECT_EQ(FloorToInt(-2.0), -2);
    EXPECT_EQ(FloorToInt(2.7), 2);
    EXPECT_EQ(ToFixed(0.5), 2048);
    EXPECT_EQ(ToFixed(-0.5 / 4096), 0);
    // Rounding a half away from zero would give -3 here.
    EXPECT_EQ(RoundToInt(-2.5), -2);
    // Beyond the range: the nearer end, and 0 for no number.
    EXPECT_EQ(FloorToInt(1e300), INT32_MAX);
    EXPECT_EQ(FloorToInt(-1e300), INT32_MIN);
    EXPECT_EQ(FloorToInt(std::nan("")), 0);
    int32_t units = 0;
    EXPECT_TRUE(ToFixedChecked(262139.0, units));
    // 262139 * 4096 is 1073721344, which fits in 32 bits; 600000 * 4096 is 2457600000, which does
    // not.
    EXPECT_EQ(units, 262139 * 4096);
    EXPECT_FALSE(ToFixedChecked(600000.0, units));
    EXPECT_FALSE(ToFixedChecked(std::nan(""), units));
}

// Records the callbacks a walk makes.
struct Recorder {
    std::vector<std::string> calls;
    // The number, counted from 1, of the call that answers false. With -1 none does, since the
    // count is at least 1 when compared.
    int failAt = -1;

    bool Note(std::string call) {
        // Noted before the answer is worked out, so a refused call still shows in the text.
        calls.push_back(std::move(call));
        return static_cast<int>(calls.size()) != failAt;
    }
    // Integer division drops fractions of a pixel, so the walks compared as text use whole
    // coordinates.
    static std::string Text(const FixedSegment& s) {
        return std::to_string(s.x0 / 4096) + "," + std::to_string(s.y0 / 4096) + ">" + std::to_string(s.x1 / 4096) +
               "," + std::to_string(s.y1 / 4096);
    }
    static bool Begin(void* sink) { return static_cast<Recorder*>(sink)->Note("B"); }
    static bool Line(void* sink, const FixedSegment& s) { return static_cast<Recorder*>(sink)->Note("L" + Text(s)); }
    static bool Piece(void* sink, const FixedSegment& s) { return static_cast<Recorder*>(sink)->Note("P" + Text(s)); }
    // The two segments carry the curve's four control points. The line callback goes unused, so
    // the curve is noted whole and not flattened into pieces.
    static bool Curve(void* sink, const FixedSegment& a, const FixedSegment& b, OutlineCallbacks::Line, int32_t flat) {
        return static_cast<Recorder*>(sink)->Note("C" + Text(a) + "|" + Text(b) + "/" + std::to_string(flat));
    }
    static bool Close(void* sink, const FixedSegment& s) { return static_cast<Recorder*>(sink)->Note("Z" + Text(s)); }
};

// Runs one walk and joins the recorded calls with spaces, so a test can compare their order and
// coordinates in a single string. The walk's own answer goes to `result` when that is given.
std::string Walk(const Outline& outline, bool closeOpen, int failAt = -1, bool* result = nullptr) {
    Recorder recorder;
    recorder.failAt = failAt;
    // The order must follow the fields of OutlineCallbacks: Line, Piece and Close have the same
    // signature, so swapping them would still compile.
    const OutlineCallbacks callbacks{Recorder::Begin, Recorder::Line, Recorder::Curve, Recorder::Piece,
                                     Recorder::Close};
    const bool done = WalkOutlineFixed(outline, closeOpen, 0.5, callbacks, &recorder);
    if (result) *result = done;
    std::string text;
    for (const std::string& call : recorder.calls) text += (text.empty() ? "" : " ") + call;
    return text;
}

TEST(OutlineWalk, CloseRules) {
    const Outline open = Raw({E(E::kMove, 1, 1), E(E::kLine, 2, 1), E(E::kMove, 5, 5), E(E::kLine, 6, 5)}, 1, 1, 6, 5);
    // With closeOpen, each open subpath gets a closing segment back to its own start, the first
    // one before the next subpath begins.
    EXPECT_EQ(Walk(open, true), "B L1,1>2,1 Z2,1>1,1 B L5,5>6,5 Z6,5>5,5");
    EXPECT_EQ(Walk(open, false), "B L1,1>2,1 B L5,5>6,5");
    // A close without a segment before it still begins a subpath; the close
    // point becomes the current point.
    const Outline lone = Raw({E(E::kMove, 3, 3), E(E::kClose, 3, 3), E(E::kLine, 4, 3)}, 3, 3, 4, 3);
    EXPECT_EQ(Walk(lone, false), "B Z3,3>3,3 B L3,3>4,3");
    // A closed subpath is not closed again.
    const Outline closed = Raw({E(E::kMove, 1, 1), E(E::kLine, 2, 1), E(E::kClose, 1, 1), E(E::kMove, 7, 7)}, 1, 1, 2, 1);
    // The last move adds no B: a subpath is announced at its first segment or close, not at its
    // move.
    EXPECT_EQ(Walk(closed, true), "B L1,1>2,1 Z2,1>1,1");
    // A curve takes its three elements; the flatness comes in units.
    const Outline curve = Raw({E(E::kMove, 0, 0), E(E::kCurve, 1, 2), E(E::kCurve, 3, 4), E(E::kCurve, 5, 6)}, 0, 0, 5, 6);
    // The flatness of 0.5 pixel that Walk passes is 0.5 * 4096 = 2048 units.
    EXPECT_EQ(Walk(curve, false), "B C0,0>1,2|3,4>5,6/2048");
    // A segment before any move starts at the origin.
    const Outline leading = Raw({E(E::kLine, 2, 2)}, 0, 0, 2, 2);
    EXPECT_EQ(Walk(leading, false), "B L0,0>2,2");
}

TEST(OutlineWalk, FailuresStopTheWalk) {
    const Outline open = Raw({E(E::kMove, 1, 1), E(E::kLine, 2, 1), E(E::kLine, 3, 3), E(E::kMove, 5, 5)}, 1, 1, 3, 3);
    bool done = true;
    // B is call 1 and the first line call 2. Once that is refused, neither the second line nor a
    // closing segment is made.
    EXPECT_EQ(Walk(open, true, 2, &done), "B L1,1>2,1");
    EXPECT_FALSE(done);
    // The close at the end is made, but its answer does not count.
    const Outline tail = Raw({E(E::kMove, 1, 1), E(E::kLine, 2, 1)}, 1, 1, 2, 1);
    // Call 3 is the closing segment that closeOpen adds after the last element.
    EXPECT_EQ(Walk(tail, true, 3, &done), "B L1,1>2,1 Z2,1>1,1");
    EXPECT_TRUE(done);
    // A curve cut short, and coordinates the converter cannot take.
    Walk(Raw({E(E::kMove, 0, 0), E(E::kCurve, 1, 2), E(E::kCurve, 3, 4)}, 0, 0, 3, 4), false, -1, &done);
    EXPECT_FALSE(done);
    // 1e7 * 4096 is far past the largest 32-bit value.
    Walk(Raw({E(E::kMove, 0, 0), E(E::kLine, 1e7, 0)}, 0, 0, 1e7, 0), false, -1, &done);
    EXPECT_FALSE(done);
    Walk(Raw({E(E::kMove, 0, 0), E(E::kLine, std::nan(""), 0)}, 0, 0, 0, 0), false, -1, &done);
    EXPECT_FALSE(done);
}

TEST(EdgeBlockPool, BlocksOfAHundred) {
    EdgeBlockPool pool;
    Edge* first = pool.NewBlock();
    ASSERT_NE(first, nullptr);
    // NewBlock hands out the first entry of the block itself, leaving 99 of the hundred.
    EXPECT_EQ(pool.EntriesLeft(), 99);
    EXPECT_EQ(pool.Allocate(), first + 1);
    // With the Allocate call above, these 98 use up the remaining 99 entries; the next call has to
    // open a second block.
    for (int i = 0; i < 98; ++i) pool.Allocate();
    EXPECT_EQ(pool.BlockCount(), 1u);
    EXPECT_EQ(pool.EntriesLeft(), 0);
    pool.Allocate();
    EXPECT_EQ(pool.BlockCount(), 2u);
    pool.FreeAll();
    EXPECT_EQ(pool.BlockCount(), 0u);
    // An entry still counted here would lie in a block already freed.
    EXPECT_EQ(pool.EntriesLeft(), 0);
}

// `pixels` reads "first row..last row:[first column,end column)", with the end column left out of
// the span. `rectangle` tells whether the region should be a RessImpl_Rect.
struct SegmentCase {
    const char* name;
    FixedSegment segment;
    bool rectangle;
    std::string pixels;
};

TEST(SegmentRegion, Cases) {
    const int32_t u = 4096;
    // The extra 100 units put a segment inside a pixel, off its boundary. Ends exactly on a
    // boundary do not reach the next pixel: x from 0 to 10 * u covers columns 0 to 9.
    const SegmentCase cases[] = {
        {"horizontal", {0, u * 5 + 100, u * 10, u * 5 + 100}, true, "5..5:[0,10)"},
        {"vertical: one column over its rows", {u * 3 + 100, 0, u * 3 + 100, u * 4}, true, "0..3:[3,4)"},
        {"diagonal: one column per row", {0, 0, u * 4, u * 4}, false, "0..0:[0,1) 1..1:[1,2) 2..2:[2,3) 3..3:[3,4)"},
        {"diagonal drawn upward", {u * 4, u * 4, 0, 0}, false, "0..0:[0,1) 1..1:[1,2) 2..2:[2,3) 3..3:[3,4)"},
        {"diagonal toward smaller x", {u * 4, 0, 0, u * 4}, false, "0..0:[3,4) 1..1:[2,3) 2..2:[1,2) 3..3:[0,1)"},
        {"steep: two rows per column", {0, 0, u * 2, u * 4}, false, "0..1:[0,1) 2..3:[1,2)"},
        {"within one pixel", {100, 100, 200, 300}, true, "0..0:[0,1)"},
        {"a point", {100, 100, 100, 100}, false, ""},
    };
    for (const SegmentCase& c : cases) {
        SCOPED_TRACE(c.name);
        const RessHandle region = SegmentRegion(c.segment);
        EXPECT_EQ(Describe(region), c.pixels);
        // Without a region, as a point may give, there is no type to check and the `rectangle`
        // flag is not looked at.
        if (region) {
            EXPECT_EQ(dynamic_cast<const RessImpl_Rect*>(region.get()) != nullptr, c.rectangle);
        }
    }
}

TEST(HairlineRegion, HundredAndFirstSegmentIsDrawn) {
    // 101 separate one-pixel segments, one per row.
    OutlineBuilder builder;
    // Each segment runs from x 2.1 to 2.6 at the middle of row i, so it touches column 2 alone,
    // and row 100 is drawn by the 101st segment only.
    for (int i = 0; i < 101; ++i) {
        builder.MoveTo({2.1, i + 0.5});
        builder.LineTo({2.6, i + 0.5});
    }
    ScanConverter& converter = ScanConverter::Instance();
    ASSERT_EQ(HairlineRegion(builder.GetOutline(), 0.2, converter), 0);
    ASSERT_TRUE(converter.Result());
    EXPECT_EQ(Describe(converter.Result()), "0..100:[2,3)");
    EXPECT_TRUE(converter.Result()->Contains(2, 100));
    // Instance() gives the tests one shared converter, which would otherwise go on holding this
    // region after the test.
    converter.SetResult(RessHandle());
}

TEST(HairlineRegion, MovesOnlyAndEmptyOutlines) {
    ScanConverter& converter = ScanConverter::Instance();
    // A result set beforehand shows the difference between a call that leaves it alone and one
    // that clears it.
    converter.SetResult(MakeRectRegion({0, 0, 1, 1}));
    // An empty outline leaves the result as it was.
    EXPECT_EQ(HairlineRegion(Outline(), 0.2, converter), 0);
    EXPECT_TRUE(converter.Result());
    // Moves only: nothing drawn, and the result says so.
    const Outline moves = Raw({E(E::kMove, 1, 1), E(E::kMove, 5, 5)}, 0, 0, 0, 0);
    EXPECT_EQ(HairlineRegion(moves, 0.2, converter), 0);
    EXPECT_FALSE(converter.Result());
    // A coordinate the converter cannot take fails the walk.
    const Outline far = Raw({E(E::kMove, 0, 0), E(E::kLine, 1e9, 0)}, 0, 0, 1e9, 0);
    // The failure comes back as a code here; what the converter's result then holds is not
    // checked.
    EXPECT_EQ(HairlineRegion(far, 0.2, converter), 3);
}

TEST(HairlineRegion, CurvesAndCloses) {
    // A closed triangle: the closing segment is drawn; an open one is not
    // closed.
    ScanConverter& converter = ScanConverter::Instance();
    ASSERT_EQ(HairlineRegion(Polygon({{0.5, 0.5}, {10.5, 0.5}, {0.5, 10.5}}), 0.2, converter), 0);
    ASSERT_TRUE(converter.Result());
    // The diagonal's staircase lies within a pixel of the line x + y = 11.
    EXPECT_TRUE(converter.Result()->Contains(4, 5) || converter.Result()->Contains(5, 5));
    // Pixel (0, 5) lies on the closing side, from (0.5, 10.5) back to (0.5, 0.5), and away from
    // the other two sides. The same pixel must therefore be missing from the open outline below.
    EXPECT_TRUE(converter.Result()->Contains(0, 5));
    ASSERT_EQ(HairlineRegion(Polygon({{0.5, 0.5}, {10.5, 0.5}, {0.5, 10.5}}, false), 0.2, converter), 0);
    EXPECT_FALSE(converter.Result()->Contains(0, 5));
    // A quarter circle: every pixel of the result lies near the arc.
    OutlineBuilder builder;
    builder.MoveTo({20, 0.5});
    // The curve starts about 20.01 from the origin and is about 20.33 away at its middle, (14.375,
    // 14.375). A pixel's centre lies at most 0.71 from any point in it, so the range of 18.2 to
    // 21.4 tested below leaves room for rounding.
    builder.CurveTo({20, 11.5}, {11.5, 20}, {0.5, 20});
    ASSERT_EQ(HairlineRegion(builder.GetOutline(), 0.2, converter), 0);
    const RessHandle arc = converter.Result();
    ASSERT_TRUE(arc);
    int64_t pixels = 0;
    for (int32_t y = 0; y < 21; ++y) {
        for (int32_t x = 0; x < 21; ++x) {
            if (!arc->Contains(x, y)) continue;
            ++pixels;
            const double r = std::hypot(x + 0.5, y + 0.5);
            EXPECT_NEAR(r, 19.8, 1.6) << x << "," << y;
        }
    }
    // The loop above would pass on an empty region; this makes sure that the arc, which spans rows
    // 0 to 20, was really drawn.
    EXPECT_GE(pixels, 20);
    converter.SetResult(RessHandle());
}

TEST(HairlineRegion, DashedWithoutDashesIsTheHairline) {
    ScanConverter& converter = ScanConverter::Instance();
    // The parameters are left at their defaults, so the dashed entry point must give the plain
    // hairline: x from 0.5 to 20.5 touches columns 0 to 20, written [0,21).
    VOZOrivu::StrokeParams params;
    const Outline line = Polygon({{0.5, 0.5}, {20.5, 0.5}}, false);
    ASSERT_EQ(DashedHairlineRegion(line, params, 0.2, converter), 0);
    EXPECT_EQ(Describe(converter.Result()), "0..0:[0,21)");
    converter.SetResult(RessHandle());
}

}  // namespace
}  // namespace ScanTest
