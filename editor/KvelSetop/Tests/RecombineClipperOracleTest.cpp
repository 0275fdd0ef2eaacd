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
#include "RecombineTestSupport.h"

namespace {

using namespace KvelSetop;
using Ring = std::vector<std::pair<int64_t, int64_t>>;  // (row, column)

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

Ring RingOf(const KvelDB::Path* path) {
    Ring ring;
    KvelDB::PathCursor cursor;
    KvelDB::pcstart(cursor, path, false, -1, 1.0);
    int32_t r = 0, c = 0;
    while (KvelDB::pcnext(cursor, &r, &c) >= 0) ring.push_back({r, c});
    if (ring.size() > 1 && ring.front() == ring.back()) ring.pop_back();
    return ring;
}

ClipperLib::Path ToClipper(const Ring& ring) {
    ClipperLib::Path out;
    for (const auto& p : ring) out.push_back({p.second, p.first});
    return out;
}

int RingOrient(const std::pair<int64_t, int64_t>& a, const std::pair<int64_t, int64_t>& b, const std::pair<int64_t, int64_t>& c) {
    const __int128 v = __int128(b.first - a.first) * (c.second - a.second) - __int128(b.second - a.second) * (c.first - a.first);
    return v > 0 ? 1 : (v < 0 ? -1 : 0);
}

// Two edges of one contour cross properly (each strictly on both sides of
// the other).
bool SelfCrossing(const Ring& ring) {
    const size_t n = ring.size();
    for (size_t i = 0; i < n; ++i)
        for (size_t j = i + 2; j < n; ++j) {
            if (i == 0 && j == n - 1) continue;
            const auto &a = ring[i], &b = ring[(i + 1) % n], &c = ring[j], &d = ring[(j + 1) % n];
            const int o1 = RingOrient(a, b, c), o2 = RingOrient(a, b, d), o3 = RingOrient(c, d, a), o4 = RingOrient(c, d, b);
            if (o1 * o2 < 0 && o3 * o4 < 0) return true;
        }
    return false;
}

double RingPerimeter(const Ring& ring) {
    double sum = 0;
    for (size_t i = 0; i < ring.size(); ++i) {
        const auto &a = ring[i], &b = ring[(i + 1) % ring.size()];
        sum += std::hypot(double(a.first - b.first), double(a.second - b.second));
    }
    return sum;
}

// Contours touch, each other or themselves: a point is a vertex twice, or
// two edges on one row overlap in more than a point.
bool ContoursTouch(const ClipperLib::Paths& contours) {
    std::vector<std::pair<ClipperLib::cInt, ClipperLib::cInt>> vertices;
    // Horizontal edges as (row, low column, high column).
    std::vector<std::array<ClipperLib::cInt, 3>> stretches;
    for (const ClipperLib::Path& contour : contours)
        for (size_t j = 0; j < contour.size(); ++j) {
            const ClipperLib::IntPoint &a = contour[j], &b = contour[(j + 1) % contour.size()];
            vertices.push_back({a.Y, a.X});
            if (a.Y == b.Y && a.X != b.X) stretches.push_back({a.Y, std::min(a.X, b.X), std::max(a.X, b.X)});
        }
    std::sort(vertices.begin(), vertices.end());
    if (std::adjacent_find(vertices.begin(), vertices.end()) != vertices.end()) return true;
    std::sort(stretches.begin(), stretches.end());
    // Sorted by row and low column: a stretch overlaps an earlier one of its
    // row when it begins before the furthest end so far.
    ClipperLib::cInt reach = 0;
    for (size_t i = 0; i < stretches.size(); ++i) {
        if (i > 0 && stretches[i][0] == stretches[i - 1][0] && stretches[i][1] < reach) return true;
        reach = (i > 0 && stretches[i][0] == stretches[i - 1][0]) ? std::max(reach, stretches[i][2]) : stretches[i][2];
    }
    return false;
}

struct InputGenerator {
    std::mt19937_64 random{261};
    int64_t U(int64_t lo, int64_t hi) { return std::uniform_int_distribution<int64_t>(lo, hi)(random); }

    Ring Star(int64_t cr, int64_t cc, int64_t radius, int n) {
        std::vector<double> angles;
        for (int i = 0; i < n; ++i) angles.push_back(std::uniform_real_distribution<double>(0, 2 * M_PI)(random));
        std::sort(angles.begin(), angles.end());
        Ring ring;
        for (double a : angles) {
            const double r = radius * std::uniform_real_distribution<double>(0.3, 1.0)(random);
            ring.push_back({cr + int64_t(r * std::sin(a)), cc + int64_t(r * std::cos(a))});
        }
        return ring;
    }

    std::vector<Ring> Make(int category) {
        std::vector<Ring> rings;
        switch (category) {
            case 0:
                for (int k = 0, n = int(U(1, 3)); k < n; ++k) rings.push_back(Star(U(0, 2000), U(0, 2000), U(50, 1000), int(U(3, 12))));
                break;
            case 1:
                for (int k = 0, n = int(U(1, 2)); k < n; ++k) {
                    Ring ring;
                    for (int i = 0, m = int(U(3, 9)); i < m; ++i) ring.push_back({U(0, 1000), U(0, 1000)});
                    rings.push_back(ring);
                }
                break;
            case 2: {
                const int64_t r = U(0, 1000), c = U(0, 1000), s = U(10, 1000);
                rings.push_back({{r, c}, {r + s, c + s}, {r + s, c}, {r, c + s}});
                break;
            }
            case 3:
                for (int k = 0, n = int(U(2, 4)); k < n; ++k) {
                    const int64_t r = U(0, 5) * 100, c = U(0, 5) * 100, h = U(1, 3) * 100, w = U(1, 3) * 100;
                    rings.push_back({{r, c}, {r, c + w}, {r + h, c + w}, {r + h, c}});
                }
                break;
            case 4: {
                const int64_t r = U(100, 900), c = U(100, 900);
                rings.push_back({{r, c}, {r - U(10, 100), c - U(10, 100)}, {r - U(10, 100), c + U(10, 100)}});
                rings.push_back({{r, c}, {r + U(10, 100), c + U(10, 100)}, {r + U(10, 100), c - U(10, 100)}});
                break;
            }
            case 5: {
                Ring ring = Star(500, 500, 400, int(U(4, 8)));
                const size_t at = size_t(U(0, int64_t(ring.size()) - 1));
                const auto p = ring[at];
                ring.insert(ring.begin() + at + 1, {{p.first + U(-300, 300), p.second + U(-300, 300)}, p});
                rings.push_back(ring);
                break;
            }
            case 6:
                for (int k = 0, n = int(U(1, 6)); k < n; ++k) {
                    const int64_t r = U(0, 4), c = U(0, 4);
                    rings.push_back({{r, c}, {r, c + 1}, {r + 1, c + 1}, {r + 1, c}});
                }
                break;
            default:
                for (int k = 0, n = int(U(1, 2)); k < n; ++k) rings.push_back(Star(0, 0, 40000000, int(U(3, 8))));
                break;
        }
        return rings;
    }
};

bool VerticesApart(const std::vector<Ring>& rings) {
    std::vector<std::pair<int64_t, int64_t>> all;
    for (const Ring& r : rings) all.insert(all.end(), r.begin(), r.end());
    for (size_t i = 0; i < all.size(); ++i)
        for (size_t j = i + 1; j < all.size(); ++j)
            if (std::llabs(all[i].first - all[j].first) <= 1 && std::llabs(all[i].second - all[j].second) <= 1) return false;
    return true;
}

// The rings as closed database paths and as Clipper paths, with their
// total perimeter.
struct OracleInputs {
    std::vector<KvelDB::Path*> paths;
    ClipperLib::Paths clipper;
    double perimeter = 0;
    explicit OracleInputs(const std::vector<Ring>& rings) {
        for (const Ring& ring : rings) {
            KvelDB::Path* p = KvelDB::patnew(int32_t(ring[0].first), int32_t(ring[0].second));
            for (size_t i = 1; i < ring.size(); ++i) KvelDB::patlin(p, int32_t(ring[i].first), int32_t(ring[i].second));
            KvelDB::patclose(p);
            paths.push_back(p);
            clipper.push_back(ToClipper(ring));
            perimeter += RingPerimeter(ring);
        }
    }
    ~OracleInputs() {
        for (KvelDB::Path* p : paths) KvelDB::objdel(p);
    }
};

// The area of the symmetric difference of two even-odd areas.
double XorArea(const ClipperLib::Paths& a, const ClipperLib::Paths& b) {
    ClipperLib::Clipper difference;
    difference.AddPaths(a, ClipperLib::ptSubject, true);
    difference.AddPaths(b, ClipperLib::ptClip, true);
    ClipperLib::Paths xorPaths;
    difference.Execute(ClipperLib::ctXor, xorPaths, ClipperLib::pftEvenOdd, ClipperLib::pftEvenOdd);
    double area = 0;
    for (const ClipperLib::Path& p : xorPaths) area += std::fabs(ClipperLib::Area(p));
    return area;
}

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
