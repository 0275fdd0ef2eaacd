// The sweep with an even-odd callback against Clipper's even-odd union of
// the same random inputs: the same area up to the grid rounding of
// crossings, the same contour and hole counts where no two vertices are
// within a unit unless contours touch (each other or themselves, at a point
// or along a row), and every output contour closed and free of crossings.
#include <clipper.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

#include "DBPathCursor.h"
#include "DBPaths.h"
#include "KvelDB.h"
#include "Recombine.h"
#include "ClipperOracleSupport.h"
#include "RecombineTestSupport.h"

namespace {

using namespace KvelSetop;
using namespace setoptest;

class EvenOddCallBack : public CRecombine::ICallBack {
public:
    explicit EvenOddCallBack(std::vector<KvelDB::Path*> inputs) : fInputs(std::move(inputs)) {
        std::stable_sort(fInputs.begin(), fInputs.end(), [](KvelDB::Path* a, KvelDB::Path* b) { return a->top < b->top; });
    }
    ~EvenOddCallBack() override {
        for (KvelDB::List* g : groups) KvelDB::objdel(g);
    }
    void SetRecombine(CRecombine*) override {}
    int32_t GetKind() override { return 0; }
    int32_t ReverseValue(int32_t operand) override { return operand; }
    bool IsPartner(bool, int32_t, bool, int32_t) override { return true; }
    int32_t OutsideLabel() override { return 0; }
    // Every new region is reached across one edge; the region between two
    // collinear edges across both.
    int32_t CrossLabel(int32_t label, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) override { return label ^ 1; }
    int32_t TouchLabel(int32_t label, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) override { return label; }
    int32_t SplitLabel(int32_t label) override { return label; }
    void ReleaseLabel(int32_t) override {}
    int32_t FillOf(int32_t label) override { return label & 1; }
    int32_t EdgeClass(int32_t, int32_t, int32_t) override { return 0; }
    void TakeOutput(KvelDB::List* group, int32_t, bool) override { groups.push_back(group); }
    bool NextInput(const KvelDB::Path** path, int32_t* first, int32_t* last, int32_t* top, int32_t* operand) override {
        if (fNext == fInputs.size()) return false;
        KvelDB::Path* p = fInputs[fNext];
        *path = p;
        *first = 0;
        *last = static_cast<int32_t>(KvelDB::patcountrc(p, 1.0)) - 1;
        *top = p->top;
        *operand = static_cast<int32_t>(fNext++);
        return true;
    }
    bool CheckLabels(const std::vector<CSegment*>&) override { return true; }
    std::vector<KvelDB::List*> groups;

private:
    std::vector<KvelDB::Path*> fInputs;
    size_t fNext = 0;
};

TEST(RecombineClipperOracle, EvenOddAgainstClipperUnion) {
    InputGenerator generator;
    int failures = 0, compared = 0, selfCrossings = 0, countsDiffer = 0;
    for (int n = 0; n < 10000; ++n) {
        const int category = n % 8;
        const std::vector<Ring> rings = generator.Make(category);
        OracleInputs inputs(rings);
        const double perimeter = inputs.perimeter;
        ClipperLib::Clipper clipper;
        clipper.AddPaths(inputs.clipper, ClipperLib::ptSubject, true);
        ClipperLib::PolyTree tree;
        // Touching contours split where they touch, as the sweep splits them.
        clipper.StrictlySimple(true);
        clipper.Execute(ClipperLib::ctUnion, tree, ClipperLib::pftEvenOdd, ClipperLib::pftEvenOdd);
        ClipperLib::Paths expected;
        ClipperLib::PolyTreeToPaths(tree, expected);
        int expectedHoles = 0;
        for (const ClipperLib::Path& p : expected) expectedHoles += !ClipperLib::Orientation(p);
        int32_t result = 0;
        ClipperLib::Paths ours;
        {
            EvenOddCallBack callBack(inputs.paths);
            result = CRecombine::Recombine(&callBack, -1);
            for (KvelDB::List* g : callBack.groups)
                for (KvelDB::Path* p : setoptest::Paths(g)) {
                    ASSERT_EQ(p->flags & KvelDB::kOpen, 0u) << n;
                    const Ring ring = RingOf(p);
                    if (SelfCrossing(ring)) {
                        ++selfCrossings;
                        ADD_FAILURE() << "contour crossing itself, case " << n << " category " << category;
                    }
                    ours.push_back(ToClipper(ring));
                }
        }
        if (result != 0) {
            ++failures;
            continue;
        }
        const double xorArea = XorArea(ours, expected);
        ASSERT_LE(xorArea, perimeter * 1.0 + 1.0) << "case " << n << " category " << category;
        if (category != 1 && category != 7 && VerticesApart(rings)) {
            // Our contours, normalised by Clipper, against its own.
            ClipperLib::Clipper normal;
            normal.AddPaths(ours, ClipperLib::ptSubject, true);
            ClipperLib::PolyTree ourTree;
            normal.StrictlySimple(true);
            normal.Execute(ClipperLib::ctUnion, ourTree, ClipperLib::pftEvenOdd, ClipperLib::pftEvenOdd);
            ClipperLib::Paths ourNormal;
            ClipperLib::PolyTreeToPaths(ourTree, ourNormal);
            int ourHoles = 0;
            for (const ClipperLib::Path& p : ourNormal) ourHoles += !ClipperLib::Orientation(p);
            const bool same = ours.size() == expected.size() && ourHoles == expectedHoles;
            // Where two pieces of the area touch, along a stretch of a row
            // or at a point where input edges cross, the sweep's contours
            // stay apart, each closed on its own (at a row the ends pair
            // among themselves before a start may continue one); Clipper
            // joins them, or makes an outline with a hole through the
            // point. Counts may differ there and only there.
            if (!same) {
                ++countsDiffer;
                EXPECT_TRUE(ContoursTouch(ours)) << "case " << n << " category " << category << ": " << ours.size()
                                                 << " contours, " << ourHoles << " holes; Clipper " << expected.size()
                                                 << ", " << expectedHoles;
                EXPECT_TRUE(category == 0 || category == 3) << "case " << n << " category " << category;
            }
            ++compared;
        }
    }
    // Failed runs are counted failures that the callers retry transposed.
    EXPECT_LE(failures, 100);
    EXPECT_GT(compared, 2000);
    RecordProperty("failures", failures);
    RecordProperty("selfCrossings", selfCrossings);
    RecordProperty("countsDiffer", countsDiffer);
    std::printf("runs failed %d, contours crossing themselves %d, counts differing where contours touch %d of %d compared\n", failures,
                selfCrossings, countsDiffer, compared);
}

}  // namespace

namespace {

// Inputs whose crossings, rounded to the grid, would lead an edge across a
// vertex a fraction of a unit from it: a spike, and two self-intersecting
// polygons. Every contour comes out free of crossings, its area that of
// Clipper's even-odd union within the rounding.
TEST(RecombineClipperOracle, RoundedCrossingsNearAVertexLeaveNoContourCrossingItself) {
    const std::vector<std::vector<Ring>> cases = {
        {{{431, 159}, {456, 337}, {589, 531}, {456, 337}, {342, 440}, {222, 473}, {409, 779}, {432, 728}, {469, 620}, {485, 812}}},
        {{{119, 489}, {440, 375}, {362, 810}, {742, 657}, {166, 172}, {356, 155}, {114, 144}, {269, 87}, {78, 721}},
         {{220, 684}, {323, 15}, {440, 563}, {104, 423}, {679, 473}, {131, 517}, {397, 585}, {532, 137}, {91, 679}}},
        {{{173, 546}, {717, 618}, {493, 594}, {80, 253}, {967, 542}, {297, 584}, {990, 810}},
         {{825, 683}, {138, 314}, {928, 366}, {88, 366}, {549, 172}}},
    };
    for (const std::vector<Ring>& rings : cases) {
        OracleInputs inputs(rings);
        ClipperLib::Paths ours;
        {
            EvenOddCallBack callBack(inputs.paths);
            EXPECT_EQ(CRecombine::Recombine(&callBack, -1), 0);
            for (KvelDB::List* g : callBack.groups)
                for (KvelDB::Path* p : setoptest::Paths(g)) {
                    const Ring ring = RingOf(p);
                    EXPECT_FALSE(SelfCrossing(ring));
                    ours.push_back(ToClipper(ring));
                }
        }
        EXPECT_LE(XorArea(ours, inputs.clipper), inputs.perimeter);
    }
}

}  // namespace

namespace {

// A closed path of cubic arcs round an ellipse, its control points pulled
// off the arc by random offsets up to `pull`, the last arc replaced by a
// straight chord when `chord` is set.
KvelDB::Path* CurvedRing(std::mt19937& random, int64_t row, int64_t column, int64_t radiusRows, int64_t radiusColumns, int arcs, bool chord,
                         int64_t pull) {
    const auto jitter = [&]() { return std::uniform_int_distribution<int64_t>(-pull, pull)(random); };
    const double start = std::uniform_real_distribution<double>(0, 2 * M_PI)(random);
    const double step = 2 * M_PI / arcs;
    const double k = 4.0 / 3.0 * std::tan(step / 4);
    const auto point = [&](double a, double scale, double tangent) {
        return std::pair<int32_t, int32_t>{
            int32_t(row + std::llround(radiusRows * scale * (std::sin(a) + tangent * std::cos(a)))),
            int32_t(column + std::llround(radiusColumns * scale * (std::cos(a) - tangent * std::sin(a))))};
    };
    const auto first = point(start, 1, 0);
    KvelDB::Path* path = KvelDB::patnew(first.first, first.second);
    const int drawn = chord ? arcs - 1 : arcs;
    for (int i = 0; i < drawn; ++i) {
        const double a0 = start + i * step, a1 = a0 + step;
        const auto c1 = point(a0, 1, k);
        const auto c2 = point(a1, 1, -k);
        const auto end = i + 1 == arcs ? first : point(a1, 1, 0);
        KvelDB::patcur(path, c1.first + int32_t(jitter()), c1.second + int32_t(jitter()), c2.first + int32_t(jitter()),
                       c2.second + int32_t(jitter()), end.first, end.second);
    }
    KvelDB::patclose(path);
    return path;
}

// Curved rings of case n drawn from `random` at the case's scale, with
// their flattened rings, perimeter and Clipper's even-odd union of them.
struct CurvedCase {
    std::vector<KvelDB::Path*> paths;
    double perimeter = 0;
    ClipperLib::Paths expected;
};

CurvedCase MakeCurvedCase(std::mt19937& random, int n, int rings) {
    const auto uniform = [&](int64_t lo, int64_t hi) { return std::uniform_int_distribution<int64_t>(lo, hi)(random); };
    CurvedCase c;
    ClipperLib::Paths flattened;
    const int64_t scale = n % 3 == 0 ? 200 : (n % 3 == 1 ? 5000 : 100000);
    for (int k = 0; k < rings; ++k) {
        c.paths.push_back(CurvedRing(random, uniform(0, 3 * scale), uniform(0, 3 * scale), uniform(scale / 2, 2 * scale),
                                     uniform(scale / 2, 2 * scale), int(uniform(2, 6)), uniform(0, 3) == 0, n % 2 ? scale / 20 : 0));
        const Ring ring = RingOf(c.paths.back());
        flattened.push_back(ToClipper(ring));
        c.perimeter += RingPerimeter(ring);
    }
    ClipperLib::Clipper clipper;
    clipper.AddPaths(flattened, ClipperLib::ptSubject, true);
    clipper.Execute(ClipperLib::ctUnion, c.expected, ClipperLib::pftEvenOdd, ClipperLib::pftEvenOdd);
    return c;
}

// Curved inputs: ellipses of two to six cubic arcs at three scales, some
// closed by a chord, some with control points pulled off the arc. Every
// output contour, its curves flattened as any reader would, is closed and
// crosses itself nowhere (checked exactly on the flattened points), and the
// area is that of Clipper's even-odd union of the flattened input within
// the re-cutting of the curves.
TEST(RecombineClipperOracle, CurvedContoursComeOutClosedWithoutCrossingThemselves) {
    std::mt19937 random(261);
    int failures = 0, contours = 0;
    for (int n = 0; n < 400; ++n) {
        CurvedCase input = MakeCurvedCase(random, n, 1);
        std::vector<KvelDB::Path*>& paths = input.paths;
        const double perimeter = input.perimeter;
        const ClipperLib::Paths& expected = input.expected;
        ClipperLib::Paths ours;
        int32_t result = 0;
        {
            EvenOddCallBack callBack(paths);
            result = CRecombine::Recombine(&callBack, -1);
            for (KvelDB::List* g : callBack.groups)
                for (KvelDB::Path* p : setoptest::Paths(g)) {
                    ASSERT_EQ(p->flags & KvelDB::kOpen, 0u) << n;
                    const Ring ring = RingOf(p);
                    EXPECT_FALSE(SelfCrossing(ring)) << "case " << n;
                    ours.push_back(ToClipper(ring));
                    ++contours;
                }
        }
        for (KvelDB::Path* p : paths) KvelDB::objdel(p);
        if (result != 0) {
            ++failures;
            continue;
        }
        EXPECT_LE(XorArea(ours, expected), 2.0 * perimeter + 4.0) << "case " << n;
    }
    EXPECT_EQ(failures, 0);
    EXPECT_GE(contours, 400);
    std::printf("curved runs failed %d, contours %d\n", failures, contours);
}

// Two or three curved rings over one another: where they cross, output
// curves are cut from both sources, and the piece of one ring's curve
// between two crossings with the other's bounds a region of its own. The
// area is always within the bound, and no contour crosses itself.
TEST(RecombineClipperOracle, OverlappingCurvedRingsComeOutWithinTheBound) {
    std::mt19937 random(261);
    int beyond = 0, crossing = 0;
    int failures = 0;
    for (int n = 0; n < 200; ++n) {
        const int rings = int(std::uniform_int_distribution<int64_t>(2, 3)(random));
        CurvedCase input = MakeCurvedCase(random, n, rings);
        std::vector<KvelDB::Path*>& paths = input.paths;
        const double perimeter = input.perimeter;
        const ClipperLib::Paths& expected = input.expected;
        ClipperLib::Paths ours;
        int32_t result = 0;
        bool crosses = false;
        {
            EvenOddCallBack callBack(paths);
            result = CRecombine::Recombine(&callBack, -1);
            for (KvelDB::List* g : callBack.groups)
                for (KvelDB::Path* p : setoptest::Paths(g)) {
                    const Ring ring = RingOf(p);
                    crosses = crosses || SelfCrossing(ring);
                    ours.push_back(ToClipper(ring));
                    ASSERT_EQ(p->flags & KvelDB::kOpen, 0u) << n;
                }
        }
        const double x = XorArea(ours, expected);
        failures += result != 0;
        if (result == 0 && (crosses || x > 2.0 * perimeter + 4.0)) {
            beyond += x > 2.0 * perimeter + 4.0;
            crossing += crosses;
            std::printf("overlapping curved case %d of %d rings: crosses itself %d, symmetric difference %.0f, bound %.0f\n", n,
                        rings, int(crosses), x, 2.0 * perimeter + 4.0);
        }
        for (KvelDB::Path* p : paths) KvelDB::objdel(p);
    }
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(beyond, 0);
    EXPECT_EQ(crossing, 0);
}

// Two curved rings crossing at a small angle near (336, 125.5): the output
// contour follows one ring's curve to the crossing and the other's from it,
// the two runs ending at the grid points either side. Re-cut from their
// sources, the two curves cross again just past the crossing; the contour
// comes out straight instead, led through that crossing, within the bound.
TEST(RecombineClipperOracle, CurvesMeetingAtASmallAngleGiveNoContourCrossingItself) {
    const auto ring = [](int32_t row, int32_t column, const std::vector<std::array<int32_t, 6>>& curves) {
        KvelDB::Path* path = KvelDB::patnew(row, column);
        for (const auto& c : curves) KvelDB::patcur(path, c[0], c[1], c[2], c[3], c[4], c[5]);
        KvelDB::patclose(path);
        return path;
    };
    std::vector<KvelDB::Path*> paths = {
        ring(166, 34,
             {{121, 70, 111, 126, 99, 199}, {99, 263, 109, 339, 155, 374}, {185, 414, 236, 418, 278, 384},
              {308, 358, 339, 298, 345, 219}, {348, 156, 332, 73, 289, 44}, {248, 12, 206, 5, 166, 34}}),
        ring(-69, 10,
             {{-144, 101, -173, 239, -164, 362}, {-148, 488, -84, 616, 4, 653}, {84, 702, 201, 673, 265, 594},
              {341, 513, 382, 371, 360, 242}, {348, 104, 286, -9, 192, -49}, {101, -107, 10, -75, -69, 10}}),
    };
    ClipperLib::Paths flattened, expected, ours;
    double perimeter = 0;
    for (KvelDB::Path* p : paths) {
        const Ring r = RingOf(p);
        flattened.push_back(ToClipper(r));
        perimeter += RingPerimeter(r);
    }
    ClipperLib::Clipper clipper;
    clipper.AddPaths(flattened, ClipperLib::ptSubject, true);
    clipper.Execute(ClipperLib::ctUnion, expected, ClipperLib::pftEvenOdd, ClipperLib::pftEvenOdd);
    {
        EvenOddCallBack callBack(paths);
        EXPECT_EQ(CRecombine::Recombine(&callBack, -1), 0);
        for (KvelDB::List* g : callBack.groups)
            for (KvelDB::Path* p : setoptest::Paths(g)) {
                const Ring r = RingOf(p);
                EXPECT_FALSE(SelfCrossing(r));
                ours.push_back(ToClipper(r));
            }
    }
    EXPECT_FALSE(ours.empty());
    EXPECT_LE(XorArea(ours, expected), 2.0 * perimeter + 4.0);
    for (KvelDB::Path* p : paths) KvelDB::objdel(p);
}

}  // namespace
