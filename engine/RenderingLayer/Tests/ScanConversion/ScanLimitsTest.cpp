// The converter at and beyond the coordinate limit, the thin-shape pass of
// kind 6, and hostile outlines: each ends in a region or the converter's
// exception, without wrapping, hanging or undefined arithmetic.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "HairlineRegion.h"
#include "ScanTestSupport.h"
#include "VOZOrivuException.h"

namespace ScanTest {
namespace {

using E = OutlineElement;
constexpr double L = 262139;

// The region, or "failed" for the converter's exception.
std::string Outcome(const Outline& outline, int32_t kind, const RessRect& bounds = kAllRows) {
    try {
        const RessHandle region = Convert(outline, kind, 0.2f, bounds);
        return region ? "region" : "empty";
    } catch (const VOZOrivu::Exception& failure) {
        EXPECT_EQ(failure.Text(), "Scan-conversion of path failed");
        return "failed";
    }
}

std::vector<RessSpan> Row(const RessHandle& region, int32_t y) {
    std::vector<RessSpan> spans;
    if (region) region->AppendRowSpans(y, spans);
    return spans;
}

TEST(ScanLimits, PositionsAndSlopesNearTheLimit) {
    // A nearly horizontal edge across the whole limit: 2^31 units of x over
    // 82 units of y, a slope of 10^11 units per row.
    const Outline wedge = Polygon({{-L, 10.49}, {L, 10.51}, {L, 20}, {-L, 20}});
    const RessHandle centres = Convert(wedge, 5);
    ASSERT_TRUE(centres);
    // Row 10's centre line is crossed at x = 0.
    ASSERT_EQ(Row(centres, 10).size(), 1u);
    EXPECT_EQ(Row(centres, 10)[0].x0, -262139);
    EXPECT_NEAR(Row(centres, 10)[0].x1, 0, 1);
    EXPECT_EQ(Row(centres, 15), (std::vector<RessSpan>{{-262139, 262139}}));

    const RessHandle filled = Convert(wedge, 0);
    ASSERT_TRUE(filled);
    EXPECT_EQ(Row(filled, 10), (std::vector<RessSpan>{{-262139, 262139}}));
    EXPECT_EQ(Row(filled, 19), (std::vector<RessSpan>{{-262139, 262139}}));

    // A triangle over the whole square of the limit: half its area.
    const Outline triangle = Polygon({{-L, -L}, {L, -L + 1}, {L, L}});
    const RessHandle half = Convert(triangle, 0);
    ASSERT_TRUE(half);
    const double side = 2 * L;
    EXPECT_NEAR(static_cast<double>(half->Area()), side * side / 2, side * 4);
    EXPECT_TRUE(half->Contains(262000, -262000));
    EXPECT_FALSE(half->Contains(-262000, 262000));
    const RessHandle halfCentres = Convert(triangle, 5);
    ASSERT_TRUE(halfCentres);
    EXPECT_NEAR(static_cast<double>(halfCentres->Area()), side * side / 2, side * 2);
}

TEST(ScanLimits, DirectConversionBeyondTheLimitIsClipped) {
    // A square from x = -300000 (with points along its sides, so not a
    // rectangle): clipped to the limit, not wrapped.
    const Outline square = Polygon({{-300000, 0}, {-150000, 0}, {0, 0}, {0, 100}, {-150000, 100}, {-300000, 100}});
    const RessHandle region = Convert(square, 0);
    ASSERT_TRUE(region);
    EXPECT_EQ(Row(region, 50), (std::vector<RessSpan>{{-262139, 0}}));
    EXPECT_EQ(region->Box(), (RessRect{-262139, 0, 0, 100}));
    // A point at 3e9 pixels: beyond 32 bits of units.
    const Outline spike = Polygon({{0, 0}, {3e9, 10}, {0, 20}});
    for (const int32_t kind : {0, 1, 5, 6}) {
        SCOPED_TRACE(kind);
        const RessHandle clipped = Convert(spike, kind);
        ASSERT_TRUE(clipped);
        EXPECT_GE(clipped->Box().x0, -1);
        EXPECT_LE(clipped->Box().x1, 262140);
    }
    // Points beyond the limit under a box that claims otherwise are
    // refused, not wrapped.
    const Outline lying = Raw({E(E::kMove, 0, 0), E(E::kLine, 3e9, 10), E(E::kLine, 0, 20), E(E::kClose, 0, 0)},
                              0, 0, 10, 20);
    EXPECT_EQ(Outcome(lying, 0), "failed");
    EXPECT_EQ(Outcome(lying, 5), "failed");
}

TEST(ScanLimits, KeepThinDropoutPass) {
    // A sliver 0.3 pixel tall rising one row over 20 columns: pixel
    // centres find it in a few columns only; kind 6 adds, column by
    // column, the pixel between its two boundaries where they pass within
    // a pixel of each other over the column's centre. The pixel counts as
    // already in the region when the region holds the pixel of that column
    // whose row holds the boundary's y (in units, shifted to a row).
    const Outline sliver = Polygon({{0.2, 5.1}, {20.2, 6.9}, {20.2, 7.2}, {0.2, 5.4}});
    EXPECT_EQ(Describe(Convert(sliver, 5)), "5..5:[1,5) 6..6:[12,16)");
    EXPECT_EQ(Describe(Convert(sliver, 6)), "5..5:[0,9) 6..6:[9,20)");
    // The pass finds the same pixels drawn the other way round.
    const Outline reversed = Polygon({{0.2, 5.4}, {20.2, 7.2}, {20.2, 6.9}, {0.2, 5.1}});
    EXPECT_EQ(Describe(Convert(reversed, 6)), "5..5:[0,9) 6..6:[9,20)");
    // Shapes of 40 rows or more get no pass.
    const Outline tall = Polygon({{0.2, 5.1}, {20.2, 46.9}, {20.2, 47.2}, {0.2, 5.4}});
    const RessHandle tallRegion = Convert(tall, 6);
    ASSERT_TRUE(tallRegion);
    EXPECT_EQ(Row(tallRegion, 5).size(), 1u);
}

TEST(ScanLimits, HostileOutlines) {
    // 10^6 edges: a wavy circle, and a star whose rows cross a third of
    // its spikes each.
    {
        const auto ring = [](int n, double inner, double outer) {
            OutlineBuilder builder;
            for (int i = 0; i < n; ++i) {
                const double angle = 2 * M_PI * i / n;
                const double r = (i % 2) ? outer : inner;
                const Point2D p{300 + r * std::cos(angle), 300 + r * std::sin(angle)};
                if (i == 0) builder.MoveTo(p); else builder.LineTo(p);
            }
            builder.ClosePath();
            return builder.Take();
        };
        const Outline wavy = ring(1000000, 249.7, 250.3);
        const RessHandle region = Convert(wavy, 0);
        ASSERT_TRUE(region);
        EXPECT_TRUE(region->Contains(300, 300));
        EXPECT_GE(region->Box().x0, 49);
        EXPECT_LE(region->Box().x1, 551);
        for (const int32_t kind : {1, 5, 6}) EXPECT_EQ(Outcome(wavy, kind), "region") << kind;
        EXPECT_EQ(Outcome(ring(1000000, 60, 200), 0), "region");
        // A hairline of 10^5 segments.
        EXPECT_EQ(VOZOrivu::Private::HairlineRegion(ring(100000, 199.7, 200.3), 0.2, ScanConverter::Instance()), 0);
        EXPECT_TRUE(ScanConverter::Instance().Result());
        ScanConverter::Instance().SetResult(RessHandle());
    }
    // 10^5 overlapping triangles.
    {
        OutlineBuilder builder;
        for (int i = 0; i < 100000; ++i) {
            const double dx = (i % 97) * 0.37;
            const double dy = (i % 89) * 0.29;
            builder.MoveTo({10 + dx, 10 + dy});
            builder.LineTo({60 + dx, 12 + dy});
            builder.LineTo({30 + dx, 40 + dy});
            builder.ClosePath();
        }
        const Outline many = builder.Take();
        EXPECT_EQ(Outcome(many, 1), "region");
        EXPECT_EQ(Outcome(many, 5), "region");
    }
    // Points on the limit, as a rectangle and as a polygon.
    {
        OutlineBuilder builder;
        builder.AddRect(-L, -L, L, L);
        const RessHandle all = Convert(builder.Take(), 0);
        ASSERT_TRUE(all);
        EXPECT_EQ(all->Box(), (RessRect{-262139, -262139, 262139, 262139}));
        const Outline polygon = Polygon({{-L, -L}, {0, -L}, {L, -L}, {L, L}, {-L, L}});
        for (const int32_t kind : {0, 1, 5, 6}) EXPECT_EQ(Outcome(polygon, kind), "region") << kind;
    }
    // Curves with control points on the limit, and beyond it.
    for (const double reach : {L, 4 * L, 1e12}) {
        SCOPED_TRACE(reach);
        OutlineBuilder builder;
        builder.MoveTo({-L, 0});
        builder.CurveTo({reach, reach}, {-reach, reach}, {L, 0});
        builder.CurveTo({L, -reach}, {-L, -L}, {-L, 0});
        builder.ClosePath();
        const Outline curved = builder.Take();
        for (const int32_t kind : {0, 1, 5, 6}) {
            const std::string outcome = Outcome(curved, kind);
            EXPECT_TRUE(outcome == "region" || outcome == "failed") << kind << " " << outcome;
        }
    }
    // A hairline across the whole square of the limit.
    {
        const Outline diagonal = Polygon({{-L, -L}, {L, L - 0.5}}, false);
        ASSERT_EQ(VOZOrivu::Private::HairlineRegion(diagonal, 0.2, ScanConverter::Instance()), 0);
        const RessHandle line = ScanConverter::Instance().Result();
        ASSERT_TRUE(line);
        EXPECT_TRUE(line->Contains(-262139, -262139));
        EXPECT_TRUE(line->Contains(0, 0) || line->Contains(-1, 0) || line->Contains(1, 0));
        EXPECT_LT(line->Area(), 4 * 262139);
        ScanConverter::Instance().SetResult(RessHandle());
    }
    // Numbers that are none, infinities and a flatness of 0.
    {
        const double nan = std::numeric_limits<double>::quiet_NaN();
        const double inf = std::numeric_limits<double>::infinity();
        for (const double bad : {nan, inf, -inf, 1e300}) {
            const Outline outline = Polygon({{0, 0}, {bad, 10}, {0, 20}});
            for (const int32_t kind : {0, 1, 5, 6}) {
                const std::string outcome = Outcome(outline, kind);
                EXPECT_TRUE(outcome != "") << kind;
            }
            const Outline raw =
                Raw({E(E::kMove, 0, 0), E(E::kLine, bad, 10), E(E::kLine, 0, 20), E(E::kClose, 0, 0)}, 0, 0, 1, 20);
            EXPECT_EQ(Outcome(raw, 0), "failed");
        }
        OutlineBuilder builder;
        builder.MoveTo({0, 0});
        builder.CurveTo({100, 300}, {200, -300}, {300, 0});
        builder.ClosePath();
        const Outline wave = builder.Take();
        // A flatness of nothing flattens to the least piece; a huge one
        // makes the curve its chord, which here has no area.
        for (const float flatness : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()}) {
            EXPECT_TRUE(ScanConverter::Instance().Convert(wave, kAllRows, ScanParams(0, flatness)));
        }
        EXPECT_FALSE(ScanConverter::Instance().Convert(wave, kAllRows, ScanParams(0, 1e30f)));
    }
}

}  // namespace
}  // namespace ScanTest
