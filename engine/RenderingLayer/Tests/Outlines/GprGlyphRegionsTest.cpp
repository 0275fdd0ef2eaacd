// The kept fill regions of glyphs: every region handed out is the one the
// scan converter makes of the outline where it stands, and an outline moved
// by whole pixels is converted once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GprGlyphRegions.h"
#include "ScanTestSupport.h"

namespace GlyphRegionsTest {
namespace {

using namespace ScanTest;
using GlyphElement = OutlineElement;

const ScanParams kGlyphFill(VOZOrivu::Private::kScanCentresKeepThin, 0.2f);
const RessRect kGlyphBounds{0, 0, 4000, 3000};

// A small "o": two rings of curves, the inner one reversed.
Outline GlyphRing(double cx, double cy, double r, double inner) {
    OutlineBuilder builder;
    for (const double radius : {r, inner}) {
        const double k = 0.5522847498 * radius;
        const double turn = radius == r ? 1 : -1;
        builder.MoveTo({cx + radius, cy});
        builder.CurveTo({cx + radius, cy + turn * k}, {cx + k, cy + turn * radius}, {cx, cy + turn * radius});
        builder.CurveTo({cx - k, cy + turn * radius}, {cx - radius, cy + turn * k}, {cx - radius, cy});
        builder.CurveTo({cx - radius, cy - turn * k}, {cx - k, cy - turn * radius}, {cx, cy - turn * radius});
        builder.CurveTo({cx + k, cy - turn * radius}, {cx + radius, cy - turn * k}, {cx + radius, cy});
        builder.ClosePath();
    }
    return builder.Take();
}

// A slanted stem thinner than a pixel, which the dropout pass keeps.
Outline GlyphStem(double x, double y, double height) {
    return Polygon({{x, y}, {x + 0.3, y}, {x + 3.3, y + height}, {x + 3, y + height}});
}

struct GlyphCase {
    const char* name;
    Outline (*make)(double dx, double dy);
};

const GlyphCase kGlyphCases[] = {
    {"small ring", [](double dx, double dy) { return GlyphRing(10.37 + dx, 12.61 + dy, 5.2, 3.1); }},
    {"tall ring", [](double dx, double dy) { return GlyphRing(40.37 + dx, 60.61 + dy, 45.2, 30.1); }},
    {"thin stem", [](double dx, double dy) { return GlyphStem(7.2131 + dx, 3.4377 + dy, 9.7); }},
    {"box", [](double dx, double dy) {
         return Polygon({{2.31 + dx, 3.67 + dy}, {9.13 + dx, 3.67 + dy}, {9.13 + dx, 8.29 + dy}, {2.31 + dx, 8.29 + dy}});
     }},
};

void ExpectSameGlyphRegion(const RessHandle& kept, const RessHandle& direct, const std::string& what) {
    EXPECT_EQ(Describe(kept), Describe(direct)) << what;
    ASSERT_EQ(static_cast<bool>(kept), static_cast<bool>(direct)) << what;
    if (kept) {
        EXPECT_TRUE(kept->Equals(*direct)) << what;
    }
}

TEST(GprGlyphRegions, CopiesMovedByWholePixelsTakeTheFirstOnesPixels) {
    for (const GlyphCase& c : kGlyphCases) {
        GprGlyphRegions regions;
        const auto expectConverted = [&](double dx, double dy, size_t kept) {
            const Outline outline = c.make(dx, dy);
            const std::string what =
                std::string(c.name) + " moved by " + std::to_string(dx) + ", " + std::to_string(dy);
            ExpectSameGlyphRegion(regions.FillRegion(outline, kGlyphBounds, kGlyphFill),
                                  VOZOrivu::Private::ScanConvertOutline(outline, kGlyphBounds, kGlyphFill), what);
            EXPECT_EQ(regions.KeptCount(), kept) << what;
        };
        // Copies within one power-of-two range of coordinates (1024 to
        // 2047 here) are one outline.
        const std::vector<std::pair<double, double>> moves = {{0, 0}, {1, 0}, {0, 7}, {313, 277}, {800, 855}, {3, 2}};
        for (const auto& move : moves) expectConverted(1024 + move.first, 1024 + move.second, 1);
        // In another range (256 to 511) the points round otherwise: another outline,
        // whose copies are one again.
        expectConverted(300, 1024, 2);
        expectConverted(301, 1030, 2);
        // A move by part of a pixel is another outline too.
        expectConverted(1024.25, 1024.5, 3);
    }
}

TEST(GprGlyphRegions, OutlinesThatCannotMoveExactlyAreConvertedWhereTheyStand) {
    GprGlyphRegions regions;
    // Past the bounds' rows: the bounds cut it.
    const Outline crossing = GlyphRing(50.5, 2.25, 5.2, 3.1);
    const RessRect band{0, 0, 4000, 5};
    ExpectSameGlyphRegion(regions.FillRegion(crossing, band, kGlyphFill),
                     VOZOrivu::Private::ScanConvertOutline(crossing, band, kGlyphFill), "crossing the band");
    // A start point far from the box: its difference to the box's corner
    // does not fit in a double.
    const Outline far = Raw({{GlyphElement::kMove, 0.1, 0.1},
                             {GlyphElement::kMove, 3000.5, 2000.5},
                             {GlyphElement::kLine, 3010.5, 2000.5},
                             {GlyphElement::kLine, 3010.5, 2010.5},
                             {GlyphElement::kClose, 3000.5, 2000.5}},
                            3000.5, 2000.5, 3010.5, 2010.5);
    ExpectSameGlyphRegion(regions.FillRegion(far, kGlyphBounds, kGlyphFill),
                     VOZOrivu::Private::ScanConvertOutline(far, kGlyphBounds, kGlyphFill), "far start point");
    // Beyond the converter's limit: clipped as it stands.
    const Outline huge = Polygon({{-300000, 10}, {300000, 10}, {300000, 20}, {-300000, 20}});
    ExpectSameGlyphRegion(regions.FillRegion(huge, kGlyphBounds, kGlyphFill),
                     VOZOrivu::Private::ScanConvertOutline(huge, kGlyphBounds, kGlyphFill), "beyond the limit");
    EXPECT_EQ(regions.KeptCount(), 0u);
}

}  // namespace
}  // namespace GlyphRegionsTest
