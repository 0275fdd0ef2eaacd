// The front end's set operations, normalisation and box clip against
// Clipper on the same seeded inputs: the area of the symmetric difference
// at most the inputs' perimeter times one unit, and the same contour and
// hole counts (after Clipper's normalisation of our contours) where no two
// vertices lie within a unit, no vertex lies that near another contour's
// edge and no contours touch.
#include <clipper.hpp>
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "ClipperOracleSupport.h"
#include "DBDuplicate.h"
#include "KvelDB.h"
#include "SetopOperations.h"

namespace {

using namespace setoptest;
using KvelSetop::Operations;

KvelDB::Sequence* SequenceOf(const std::vector<KvelDB::Path*>& paths, size_t from, size_t to) {
    KvelDB::Sequence* s = KvelDB::seqmake();
    for (size_t i = from; i < to; ++i) KvelDB::objapp(s, KvelDB::objdupe(paths[i]));
    return s;
}

// Every contour below a result, as Clipper paths.
ClipperLib::Paths ContoursOf(const KvelDB::Object* result) {
    ClipperLib::Paths out;
    if (result == nullptr) return out;
    KvelDB::DeepCursor cursor;
    cursor.start(static_cast<const KvelDB::List*>(result), KvelDB::kPath, 0, 0, 0, 0);
    while (KvelDB::Object* o = cursor.advance()) {
        const Ring ring = RingOf(static_cast<KvelDB::Path*>(o));
        if (ring.size() >= 3) out.push_back(ToClipper(ring));
    }
    cursor.stop();
    return out;
}

ClipperLib::Paths ClipperRun(ClipperLib::ClipType type, const ClipperLib::Paths& subject, const ClipperLib::Paths& clip,
                             ClipperLib::PolyFillType fill) {
    if (subject.empty() && clip.empty()) return {};
    ClipperLib::Clipper clipper;
    clipper.AddPaths(subject, ClipperLib::ptSubject, true);
    if (!clip.empty()) clipper.AddPaths(clip, ClipperLib::ptClip, true);
    ClipperLib::PolyTree tree;
    clipper.Execute(type, tree, fill, fill);
    ClipperLib::Paths out;
    ClipperLib::PolyTreeToPaths(tree, out);
    return out;
}

double AreaOf(const ClipperLib::Paths& paths) {
    double a = 0;
    for (const ClipperLib::Path& p : paths) a += ClipperLib::Area(p);
    return std::fabs(a);
}

struct Counts {
    size_t contours = 0;
    int holes = 0;
};

Counts CountsOf(const ClipperLib::Paths& normal) {
    Counts c;
    c.contours = normal.size();
    for (const ClipperLib::Path& p : normal) c.holes += !ClipperLib::Orientation(p);
    return c;
}

struct Tally {
    int compared = 0;
    int countsDiffer = 0;
    int countsUnexplained = 0;
    int areaBeyond = 0;
};

// Ours against Clipper's: the area bound always, the counts where the
// inputs allow.
void Compare(const char* what, int n, int category, const ClipperLib::Paths& ours, const ClipperLib::Paths& expected,
             double perimeter, bool countable, Tally& tally) {
    const double xorArea = XorArea(ours, expected);
    if (xorArea > perimeter + 1.0) {
        ++tally.areaBeyond;
        std::printf("%s case %d category %d: symmetric difference %.1f, perimeter %.1f\n", what, n, category, xorArea, perimeter);
    }
    if (!countable) return;
    const ClipperLib::Paths normal = ClipperRun(ClipperLib::ctUnion, ours, {}, ClipperLib::pftEvenOdd);
    const Counts a = CountsOf(normal), b = CountsOf(expected);
    ++tally.compared;
    if (a.contours != b.contours || a.holes != b.holes) {
        // Where pieces of the area touch, contours stay apart here and
        // Clipper joins them (or makes a hole through the point).
        ++tally.countsDiffer;
        if (!ContoursTouch(ours) && !ContoursTouch(expected)) {
            ++tally.countsUnexplained;
            std::printf("%s case %d category %d: %zu contours %d holes, Clipper %zu, %d\n", what, n, category, a.contours,
                        a.holes, b.contours, b.holes);
        }
    }
}

// No vertex lies closer than the diagonal of a unit square to an edge of
// another contour: rounding a crossing point to whole units moves it by up
// to half that diagonal, so nearer than that the two can bound a region
// that the rounding closes or opens.
bool VerticesClearOfEdges(const std::vector<Ring>& rings) {
    for (size_t i = 0; i < rings.size(); ++i)
        for (const auto& v : rings[i])
            for (size_t j = 0; j < rings.size(); ++j) {
                if (j == i) continue;
                const Ring& ring = rings[j];
                for (size_t k = 0; k < ring.size(); ++k) {
                    const auto& a = ring[k];
                    const auto& b = ring[(k + 1) % ring.size()];
                    const double dr = double(b.first - a.first), dc = double(b.second - a.second);
                    const double length2 = dr * dr + dc * dc;
                    double u = length2 > 0 ? ((v.first - a.first) * dr + (v.second - a.second) * dc) / length2 : 0;
                    u = u < 0 ? 0 : u > 1 ? 1 : u;
                    const double er = v.first - (a.first + u * dr), ec = v.second - (a.second + u * dc);
                    if (er * er + ec * ec < 2.0) return false;
                }
            }
    return true;
}

TEST(SetopClipperOracle, FrontEndAgainstClipper) {
    InputGenerator generator(262);
    Operations& ops = Operations::Instance();
    // The box clip's own tally apart: its corner test and its cut points
    // round differently where a contour passes within a unit of the box's
    // top left corner.
    Tally tally, boxTally;
    int overlapsCompared = 0;
    int overlapsSliver = 0;
    for (int n = 0; n < 10000; ++n) {
        const int category = n % 8;
        std::vector<Ring> rings = generator.Make(category);
        if (rings.size() < 2) {
            std::vector<Ring> more = generator.Make(category);
            rings.insert(rings.end(), more.begin(), more.end());
        }
        OracleInputs inputs(rings);
        const size_t half = rings.size() / 2;
        ClipperLib::Paths a(inputs.clipper.begin(), inputs.clipper.begin() + long(half));
        ClipperLib::Paths b(inputs.clipper.begin() + long(half), inputs.clipper.end());
        KvelDB::Sequence* first = SequenceOf(inputs.paths, 0, half);
        KvelDB::Sequence* second = SequenceOf(inputs.paths, half, inputs.paths.size());
        const double perimeter = inputs.perimeter;
        const bool countable = category != 1 && category != 7 && VerticesApart(rings) && VerticesClearOfEdges(rings);
        const int op = n % 5;
        KvelDB::Sequence* result = nullptr;
        ClipperLib::Paths expected;
        const char* what = "";
        if (op == 0) {
            what = "UniteObjects";
            result = ops.UniteObjects(first, second);
            expected = ClipperRun(ClipperLib::ctUnion, a, b, ClipperLib::pftEvenOdd);
        } else if (op == 1) {
            what = "Subtract";
            result = ops.Subtract(first, second);
            expected = ClipperRun(ClipperLib::ctDifference, b, a, ClipperLib::pftEvenOdd);
        } else if (op == 2) {
            what = "IntersectObjects";
            result = ops.IntersectObjects(first, second);
            expected = ClipperRun(ClipperLib::ctIntersection, a, b, ClipperLib::pftEvenOdd);
        } else if (op == 3) {
            const int rule = (n / 5) % 3;
            what = rule == 0 ? "NormaliseByFillRule 0" : rule == 1 ? "NormaliseByFillRule 1" : "NormaliseByFillRule 2";
            KvelDB::Sequence* all = SequenceOf(inputs.paths, 0, inputs.paths.size());
            result = KvelSetop::NormaliseByFillRule(all, rule);
            KvelDB::objdel(all);
            // Rows grow downwards here and upwards in Clipper's sense of
            // orientation: our positive winding is its negative.
            const ClipperLib::PolyFillType fill =
                rule == 0 ? ClipperLib::pftEvenOdd : rule == 1 ? ClipperLib::pftNonZero : ClipperLib::pftNegative;
            expected = ClipperRun(ClipperLib::ctUnion, inputs.clipper, {}, fill);
        } else {
            what = "BoxClip";
            KvelDB::Sequence* all = SequenceOf(inputs.paths, 0, inputs.paths.size());
            const int64_t t = all->top + (all->bottom - all->top) / 4, l = all->left + (all->right - all->left) / 3;
            const int64_t bo = all->bottom - (all->bottom - all->top) / 5, r = all->right - (all->right - all->left) / 4;
            int32_t simple = 0;
            result = ops.BoxClip(all, int32_t(t), int32_t(l), int32_t(bo), int32_t(r), &simple);
            KvelDB::objdel(all);
            const ClipperLib::Path box = {{l, t}, {r, t}, {r, bo}, {l, bo}};
            expected = ClipperRun(ClipperLib::ctIntersection, inputs.clipper, ClipperLib::Paths(1, box), ClipperLib::pftEvenOdd);
        }
        // Overlaps beside every case: true where Clipper's intersection has
        // area beyond the rounding, false where it has none at all, and in
        // every case true exactly when our own intersection encloses area:
        // operands that only touch do not overlap.
        {
            const bool overlaps = ops.Overlaps(first, second);
            KvelDB::Sequence* common = ops.IntersectObjects(first, second);
            bool enclosing = false;
            for (const ClipperLib::Path& contour : ContoursOf(common)) enclosing = enclosing || ClipperLib::Area(contour) != 0;
            if (common != nullptr) KvelDB::objdel(common);
            EXPECT_EQ(overlaps, enclosing) << "Overlaps case " << n;
            const double clipperCommon = AreaOf(ClipperRun(ClipperLib::ctIntersection, a, b, ClipperLib::pftEvenOdd));
            if (clipperCommon > perimeter + 1.0) {
                EXPECT_TRUE(overlaps) << "Overlaps case " << n;
                ++overlapsCompared;
            } else if (clipperCommon == 0 && overlaps) {
                // A sliver of common area that Clipper's rounding of the
                // crossings closed up.
                ++overlapsSliver;
                std::printf("Overlaps case %d category %d: a sliver where Clipper finds no common area\n", n, category);
            }
        }
        const ClipperLib::Paths ours = ContoursOf(result);
        Compare(what, n, category, ours, expected, perimeter, countable, op == 4 ? boxTally : tally);
        if (result != nullptr) KvelDB::objdel(result);
        KvelDB::objdel(first);
        KvelDB::objdel(second);
    }
    // Of 8000 set-operation cases and 2000 box clips.
    EXPECT_EQ(tally.areaBeyond, 0);
    EXPECT_EQ(tally.countsUnexplained, 0);
    EXPECT_EQ(boxTally.areaBeyond, 0);
    EXPECT_EQ(boxTally.countsUnexplained, 0);
    EXPECT_GT(tally.compared + boxTally.compared, 1500);
    EXPECT_GT(overlapsCompared, 1000);
    EXPECT_LE(overlapsSliver, 2);
    std::printf("counts compared %d, differing where contours touch %d; overlaps compared %d\n",
                tally.compared + boxTally.compared, tally.countsDiffer + boxTally.countsDiffer, overlapsCompared);
}

}  // namespace
