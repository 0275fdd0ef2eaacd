#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>

#include "CompoundSetops.h"
#include "OffsetEngine.h"
#include "SetopOracle.h"

namespace {

using namespace kvelobjtest;

std::unique_ptr<Compound> COOffset(const Compound& c, int32_t d, int32_t join, const double* limit = nullptr) {
    return std::unique_ptr<Compound>(OffsetCompound(c, d, join, limit));
}

// Past the limit the engine bevels a miter where Clipper squares it off, so
// miters are compared on single stars, whose corners stay within the limit.
constexpr double kMiterLimit = 50.0;

// Clipper rounds its offset vertices to integers as it goes, which at a
// distance of one unit moves some of them by tens of units; it works on
// the input scaled by 64 (with the arc tolerance scaled alike), and the
// areas compared are those of its scale.
constexpr int64_t kScale = 64;

ClipperLib::Paths ClipperOffsetOf(const ClipperLib::Paths& in, double d, ClipperLib::JoinType join) {
    ClipperLib::ClipperOffset offset(kMiterLimit, double(kScale));
    offset.AddPaths(Scaled(EvenOdd(in), kScale), join, ClipperLib::etClosedPolygon);
    ClipperLib::Paths out;
    offset.Execute(out, d * kScale);
    return out;
}

// The area covered by one of our result and Clipper's, in square units.
double OffsetXor(const ClipperLib::Paths& ours, const ClipperLib::Paths& clipper) {
    return XorArea(Scaled(ours, kScale), clipper) / double(kScale * kScale);
}

TEST(CompoundOffset, SideModeFillRuleAndJoinKinds) {
    // Zero counts as growing.
    EXPECT_EQ(OffsetSideMode(0), 4u);
    EXPECT_EQ(OffsetFillRule(0, false), 12);
    EXPECT_EQ(OffsetFillRule(0, true), 102);
    EXPECT_EQ(OffsetSideMode(-1), 3u);
    EXPECT_EQ(OffsetFillRule(-1, false), 13);
    EXPECT_EQ(OffsetFillRule(-1, true), 103);
    EXPECT_EQ(OffsetSideMode(5), 4u);
    EXPECT_EQ(OffsetJoinKind(1), Offset::TEngine::kBevel);
    EXPECT_EQ(OffsetJoinKind(1), 2);
    EXPECT_EQ(OffsetJoinKind(2), 1);
    for (int32_t t : {0, 3, -1}) EXPECT_EQ(OffsetJoinKind(t), 0) << t;
}

TEST(CompoundOffset, ZeroAndUnitDistances) {
    const auto square = MakeCompound({Box(0, 0, 1000, 1000)});
    const auto same = COOffset(*square, 0, 0);
    EXPECT_EQ(XorArea(ToPaths(*same), ToPaths(*square)), 0);
    // -1 shrinks by one unit on every side.
    const auto shrunk = COOffset(*square, -1, 2);
    EXPECT_EQ(XorArea(ToPaths(*shrunk), ToPaths(Rings{Box(1, 1, 999, 999)})), 0);
    const auto grown = COOffset(*square, 1, 2);
    EXPECT_EQ(XorArea(ToPaths(*grown), ToPaths(Rings{Box(-1, -1, 1001, 1001)})), 0);
}

TEST(CompoundOffset, CompoundWithoutOutlinesGivesAnEmptyCompound) {
    Ready();
    Compound empty;
    for (int32_t d : {-10, 0, 10}) {
        const auto r = COOffset(empty, d, 0);
        ASSERT_NE(r, nullptr);
        EXPECT_TRUE(r->IsEmpty());
    }
    // Shrunk away entirely.
    const auto square = MakeCompound({Box(0, 0, 100, 100)});
    const auto gone = COOffset(*square, -60, 0);
    ASSERT_NE(gone, nullptr);
    EXPECT_TRUE(gone->IsEmpty());
}

TEST(CompoundOffset, JoinLimitPointer) {
    // Spikes of about 20 times the distance at the base corners: mitered
    // under a limit of 50, bevelled under the engine's 4 or 2.
    const auto spike = MakeCompound({{{0, 0}, {10000, 0}, {5000, 500}}});
    const double low = 2.0, high = 50.0, zero = 0.0, negative = -3.0;
    const double engine = Area(ToPaths(*COOffset(*spike, 500, 2)));
    EXPECT_EQ(Area(ToPaths(*COOffset(*spike, 500, 2, nullptr))), engine);
    EXPECT_EQ(Area(ToPaths(*COOffset(*spike, 500, 2, &zero))), engine);
    EXPECT_EQ(Area(ToPaths(*COOffset(*spike, 500, 2, &negative))), engine);
    EXPECT_EQ(Area(ToPaths(*COOffset(*spike, 500, 2, &low))), engine);
    const ClipperLib::Paths far = ToPaths(*COOffset(*spike, 500, 2, &high));
    EXPECT_GT(Area(far), engine + 5e6);
    EXPECT_LE(OffsetXor(far, ClipperOffsetOf(ToPaths(*spike), 500, ClipperLib::jtMiter)), Perimeter(far));
}

TEST(CompoundOffset, HoleShrinksWhenGrowing) {
    const auto ring = MakeCompound({Box(0, 0, 1000, 1000), Box(300, 300, 700, 700)});
    const auto grown = COOffset(*ring, 100, 2);
    EXPECT_EQ(Counts(ToPaths(*grown)), (ContourCounts{1, 1}));
    EXPECT_EQ(Area(ToPaths(*grown)), 1200.0 * 1200 - 200.0 * 200);
    const auto closed = COOffset(*ring, 250, 2);
    EXPECT_EQ(Counts(ToPaths(*closed)), (ContourCounts{1, 0}));
    const auto shrunk = COOffset(*ring, -100, 2);
    EXPECT_EQ(Area(ToPaths(*shrunk)), 800.0 * 800 - 600.0 * 600);
}

// Random simple polygons (stars around a centre) and overlapping pairs.
Rings CORandomShape(std::mt19937& rng, int32_t scale, int n = 0) {
    Rings rings;
    if (n == 0) n = 1 + int(rng() % 3);
    for (int k = 0; k < n; ++k) {
        const int m = 3 + int(rng() % 12);
        const double cx = double(rng() % 1000) * scale / 1000.0, cy = double(rng() % 1000) * scale / 1000.0;
        Ring r;
        for (int i = 0; i < m; ++i) {
            const double a = 2 * M_PI * i / m, rad = (0.4 + double(rng() % 600) / 1000.0) * scale / 2;
            r.push_back(Point(int32_t(std::lround(cx + rad * std::cos(a))), int32_t(std::lround(cy + rad * std::sin(a)))));
        }
        rings.push_back(r);
    }
    return rings;
}

TEST(CompoundOffset, AgreesWithClipperOffset) {
    std::mt19937 rng(20261229);
    int cases = 0;
    for (int i = 0; i < 60; ++i) {
        const bool star = i % 2 == 0;
        const Rings shape = CORandomShape(rng, 100000, star ? 1 : 0);
        const auto c = MakeCompound(shape);
        const ClipperLib::Paths in = ToPaths(*c);
        for (int32_t d : {1, -1, 100, -100, 10000, -10000}) {
            for (const auto& [join, clipperJoin] :
                 {std::pair<int32_t, ClipperLib::JoinType>{0, ClipperLib::jtRound}, {2, ClipperLib::jtMiter}}) {
                if (join == 2 && !star) continue;
                const ClipperLib::Paths got = ToPaths(*COOffset(*c, d, join, &kMiterLimit));
                const ClipperLib::Paths expected = ClipperOffsetOf(in, d, clipperJoin);
                const double bound = 2 * std::max(Perimeter(got), Perimeter(expected) / kScale) + 4;
                EXPECT_LE(OffsetXor(got, expected), bound) << i << " d " << d << " join " << join;
                ++cases;
            }
        }
    }
    EXPECT_EQ(cases, 540);
}

TEST(CompoundOffset, BevelLiesBetweenRoundAndMiter) {
    std::mt19937 rng(7);
    for (int i = 0; i < 40; ++i) {
        const auto c = MakeCompound(CORandomShape(rng, 100000, 1));
        for (int32_t d : {100, 10000, -100, -10000}) {
            const ClipperLib::Paths round = ToPaths(*COOffset(*c, d, 0));
            const ClipperLib::Paths bevel = ToPaths(*COOffset(*c, d, 1));
            const ClipperLib::Paths miter = ToPaths(*COOffset(*c, d, 2, &kMiterLimit));
            const double slack = 2 * Perimeter(round) + 4;
            // Growing: bevel within round within miter; shrinking the other
            // way round (the joins sit at the concave corners).
            const ClipperLib::Paths& inner = d > 0 ? bevel : miter;
            const ClipperLib::Paths& outer = d > 0 ? miter : bevel;
            EXPECT_LE(Area(Clip(ClipperLib::ctDifference, inner, round)), slack) << i << " " << d;
            EXPECT_LE(Area(Clip(ClipperLib::ctDifference, round, outer)), slack) << i << " " << d;
            EXPECT_LE(Area(inner), Area(round) + slack) << i << " " << d;
            EXPECT_LE(Area(round), Area(outer) + slack) << i << " " << d;
        }
    }
}

}  // namespace
