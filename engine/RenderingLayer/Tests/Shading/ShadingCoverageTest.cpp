// The region each kind of shading paints: outlines of bands, circles,
// hulls and lenses cut to the device rectangle, and the union of mesh
// triangles and patch outlines.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "GMatrixBase.h"
#include "RessImpl.h"
#include "ShadingCoverage.h"
#include "TriangleMeshShadingResolver.h"

using VOZOrivu::Private::Circle;
using VOZOrivu::Private::GourardShadedTriangle;
using VOZOrivu::Private::PatchInformation;
using VOZOrivu::Private::Point2D;
using VOZOrivu::Private::RessHandle;

// Named, not anonymous: the tests' helpers share one unity file.
namespace coveragetest {

// Left, top, right, bottom with exclusive ends, 100 x 100 pixels. ExpectPixels falls back to it,
// so a test that passes another rectangle to a coverage call has to pass it there too.
const int32_t kRect[4] = {0, 0, 100, 100};
const double kIdentity[6] = {1, 0, 0, 1, 0, 0};

// kEither marks pixels so near an edge that both answers are accepted; they are not compared at
// all.
enum Expect { kOut = 0, kIn = 1, kEither = 2 };

// Every pixel of the rectangle against what `classify` says of its centre
// in user space; none outside it.
void ExpectPixels(const RessHandle& region, const double deviceMatrix[6],
                  const std::function<Expect(double, double)>& classify, const int32_t rect[4] = kRect) {
    // The device matrix takes user space to device pixels; inverted, it takes pixel centres back
    // to where `classify` knows the shape. It must be invertible, so singular matrices are tested
    // without this helper.
    GMatrixBase<double> inverse(deviceMatrix[0], deviceMatrix[1], deviceMatrix[2], deviceMatrix[3], deviceMatrix[4],
                                deviceMatrix[5]);
    inverse.Invert();
    int wrong = 0;
    int64_t inside = 0;
    for (int32_t y = rect[1]; y < rect[3]; ++y) {
        for (int32_t x = rect[0]; x < rect[2]; ++x) {
            // The centre decides for the whole pixel: column 9 is judged at 9.5 and column 10 at
            // 10.5.
            const double cx = x + 0.5, cy = y + 0.5;
            const double u = inverse.a * cx + inverse.c * cy + inverse.e;
            const double v = inverse.b * cx + inverse.d * cy + inverse.f;
            const Expect e = classify(u, v);
            // A null region stands for nothing painted, so an expected empty result passes with or
            // without a region object.
            const bool in = region && region->Contains(x, y);
            // Counts the region's pixels inside the rectangle, kEither ones included, for the
            // comparison with Area below.
            inside += in;
            // The order matters: `wrong` grows only on a real mismatch. All mismatches are
            // counted, but just the first five are printed, so one misplaced shape does not flood
            // the log.
            if (e != kEither && in != (e == kIn) && ++wrong <= 5)
                ADD_FAILURE() << "pixel " << x << ", " << y << (in ? " is in" : " is out");
        }
    }
    if (region) {
        // The loop cannot see pixels outside the rectangle. An area larger than the count inside
        // gives them away.
        EXPECT_EQ(region->Area(), inside) << "pixels beyond the rectangle";
    }
    EXPECT_EQ(wrong, 0);
}

// Inside below `inner`, outside beyond `outer`.
Expect Band(double d, double inner, double outer) { return d < inner ? kIn : d > outer ? kOut : kEither; }

// Distance from a point to the segment, used for the hull of two equal circles. The ends must
// differ, as their squared distance is the divisor.
double SegmentDistance(double u, double v, double x0, double y0, double x1, double y1) {
    const double dx = x1 - x0, dy = y1 - y0;
    double t = ((u - x0) * dx + (v - y0) * dy) / (dx * dx + dy * dy);
    // Keeps the foot of the perpendicular on the segment. From (40, 0) to the segment (0, 0)-(30,
    // 0), t is 4/3, cut to 1, and the distance is 10, measured from the end point.
    t = std::min(std::max(t, 0.0), 1.0);
    return std::hypot(u - x0 - t * dx, v - y0 - t * dy);
}

// How far from an edge a pixel centre may lie and still go either way, in user units. The matrices
// it is used with only move or mirror, so it is the same distance in pixels; a scaling matrix
// would need another value.
const double kMargin = 0.75;

Expect Disc(double u, double v, double x, double y, double r) {
    return Band(std::hypot(u - x, v - y), r - kMargin, r + kMargin);
}

// Three-valued logic: an open pixel stays open when the shape is turned inside out, so the margin
// around a hole survives.
Expect Not(Expect e) { return e == kEither ? kEither : e == kIn ? kOut : kIn; }
// A definite kOut wins over kEither, since a pixel surely outside one shape is outside the
// intersection whatever the other says.
Expect And(Expect a, Expect b) {
    if (a == kOut || b == kOut) return kOut;
    return a == kIn && b == kIn ? kIn : kEither;
}

TEST(ShadingCoverageTest, Axial) {
    const double flip[6] = {1, 0, 0, -1, 0, 100};  // y down, as pages are
    struct Case {
        std::string name;
        Point2D p0, p1;
        bool start, end;
        const double* device;
        std::function<Expect(double, double)> inside;
    };
    // Bands along x are compared without a margin, as their edges fall between pixel centres. For
    // (20, 20)-(60, 60) the sum u + v runs from 40 to 120, so the band is |u + v - 80| < 40; a
    // margin of 0.75 in that sum is about 0.53 pixels across the band. With only the start flag u
    // + v < 120 remains, with only the end flag u + v > 40.
    const std::vector<Case> cases = {
        {"both flags: the rectangle", {40, 40}, {45, 41}, true, true, kIdentity, [](double, double) { return kIn; }},
        {"the band x = 0..10", {0, 0}, {10, 0}, false, false, kIdentity,
         [](double u, double) { return u < 10 ? kIn : kOut; }},
        {"the start flag: the same band", {0, 0}, {10, 0}, true, false, kIdentity,
         [](double u, double) { return u < 10 ? kIn : kOut; }},
        {"the end flag: full width", {0, 0}, {10, 0}, false, true, kIdentity, [](double, double) { return kIn; }},
        {"equal points without the end flag: empty", {20, 20}, {20, 20}, false, false, kIdentity,
         [](double, double) { return kOut; }},
        {"equal points with the start flag: empty", {20, 20}, {20, 20}, true, false, kIdentity,
         [](double, double) { return kOut; }},
        {"a diagonal band", {20, 20}, {60, 60}, false, false, kIdentity,
         [](double u, double v) { return Band(std::fabs(u + v - 80) - 40, -kMargin, kMargin); }},
        {"a diagonal band extended at its start", {20, 20}, {60, 60}, true, false, kIdentity,
         [](double u, double v) { return Band(u + v - 120, -kMargin, kMargin); }},
        {"a diagonal band extended at its end, y down", {20, 20}, {60, 60}, false, true, flip,
         [](double u, double v) { return Band(40 - u - v, -kMargin, kMargin); }},
        {"a flat band extended at its end, y down", {0, 30}, {0, 50}, false, true, flip,
         [](double, double v) { return Band(30 - v, -kMargin, kMargin); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The same device matrix goes to the coverage and to the check; with different ones the
        // expected shape would sit elsewhere.
        const RessHandle region = VOZOrivu::Private::axialCoverage(c.p0, c.p1, c.start, c.end, c.device, kRect);
        ExpectPixels(region, c.device, c.inside);
    }
    // The band of x = 0..10 is exactly the rectangle of columns 0..9.
    const RessHandle band = VOZOrivu::Private::axialCoverage({0, 0}, {10, 0}, false, false, kIdentity, kRect);
    // Stops here on a null region, which the next line would dereference.
    ASSERT_TRUE(band);
    EXPECT_EQ(band->Box(), (VOZOrivu::Private::RessRect{0, 0, 10, 100}));
    // Equal points with the end flag: the half plane from the point on.
    ExpectPixels(VOZOrivu::Private::axialCoverage({20, 20}, {20, 20}, false, true, kIdentity, kRect), kIdentity,
                 [](double u, double) { return u < 20 ? kOut : kIn; });
    // A device matrix that flattens everything paints nothing.
    const double singular[6] = {0, 0, 0, 0, 5, 5};
    EXPECT_FALSE(VOZOrivu::Private::axialCoverage({0, 0}, {10, 0}, false, false, singular, kRect));
}

TEST(ShadingCoverageTest, Radial) {
    // Moves the user origin to the middle of the rectangle, so a disc of radius 50 just fits.
    const double centre[6] = {1, 0, 0, 1, 50, 50};
    const double centreFlip[6] = {1, 0, 0, -1, 50, 50};
    // Puts the user origin at (30, 50): the stadium, from -10 to 40 in x, covers device columns 20
    // to 69.
    const double left[6] = {1, 0, 0, 1, 30, 50};
    struct Case {
        std::string name;
        Circle c0, c1;
        bool start, end;
        const double* device;
        std::function<Expect(double, double)> inside;
    };
    // What is painted is where the edge of some circle between the two passes. Nested circles
    // without flags leave the smaller disc open. Extending the larger one fills everything
    // outside, extending the smaller one fills the hole, and both flags fill the rectangle. The
    // nested pair here has centres 5 apart and radii 40 and 10, well within the difference of 30.
    const std::vector<Case> cases = {
        {"the stadium of (0, 0, 10) and (30, 0, 10)", {0, 0, 10}, {30, 0, 10}, false, false, left,
         [](double u, double v) { return Band(SegmentDistance(u, v, 0, 0, 30, 0), 10 - kMargin, 10 + kMargin); }},
        {"the disc of radius 50", {0, 0, 0}, {0, 0, 50}, false, false, centre,
         [](double u, double v) { return Disc(u, v, 0, 0, 50); }},
        // The converter keeps to the rectangle's rows; the region keeps to
        // its columns too.
        {"a disc beyond the rectangle", {0, 0, 0}, {0, 0, 80}, false, false, centre,
         [](double, double) { return kIn; }},
        {"the ring 20..50", {0, 0, 20}, {0, 0, 50}, false, false, centre,
         [](double u, double v) { return And(Disc(u, v, 0, 0, 50), Not(Disc(u, v, 0, 0, 20))); }},
        {"the hull less the lens of (0, 0, 20) and (10, 0, 20)", {0, 0, 20}, {10, 0, 20}, false, false, left,
         [](double u, double v) {
             // Only because the radii are equal is the hull the set of points within 20 of the
             // segment between the centres.
             const Expect hull = Band(SegmentDistance(u, v, 0, 0, 10, 0), 20 - kMargin, 20 + kMargin);
             // A point inside both end discs is inside each disc between them as well, so no
             // circle's edge reaches it and the lens stays unpainted.
             return And(hull, Not(And(Disc(u, v, 0, 0, 20), Disc(u, v, 10, 0, 20))));
         }},
        {"nested, the larger extended: the rectangle less the smaller disc", {0, 0, 40}, {5, 0, 10}, true, false,
         centre, [](double u, double v) { return Not(Disc(u, v, 5, 0, 10)); }},
        {"the same with y down", {0, 0, 40}, {5, 0, 10}, true, false, centreFlip,
         [](double u, double v) { return Not(Disc(u, v, 5, 0, 10)); }},
        {"the same, the larger the end circle", {5, 0, 10}, {0, 0, 40}, false, true, centreFlip,
         [](double u, double v) { return Not(Disc(u, v, 5, 0, 10)); }},
        {"nested, the smaller extended: the whole larger disc", {0, 0, 40}, {5, 0, 10}, false, true, centre,
         [](double u, double v) { return Disc(u, v, 0, 0, 40); }},
        {"nested, both extended: the rectangle", {0, 0, 40}, {5, 0, 10}, true, true, centre,
         [](double, double) { return kIn; }},
        // A cone widening to the end: extended, it runs on to the border.
        {"apart, the end extended", {-30, 0, 5}, {-10, 0, 10}, false, true, centre,
         [](double u, double v) {
             // The cone's apex lies at (-50, 0), its half angle asin(1/4).
             const double along = u + 50, across = std::fabs(v);
             // Signed distance from the cone's side, positive inside. At u = 0 `along` is 50, so
             // the side lies where |v| is about 12.9, and on the axis the depth is 12.5. Band
             // wants negative values inside, hence the sign change below.
             const double edge = (along * std::sin(std::asin(0.25)) - across * std::cos(std::asin(0.25)));
             // The sides touch the start circle at u = -30 - 5/4 = -31.25. To the left its round
             // end bounds the shape instead of the cone, so those pixels are left open.
             if (u < -31) return kEither;  // the start circle's own arc
             return Band(-edge, -kMargin, kMargin);
         }},
        // No area: at most the pixels the circle passes over.
        {"equal circles, no flags: no area", {0, 0, 10}, {0, 0, 10}, false, false, centre,
         [](double u, double v) { return std::fabs(std::hypot(u, v) - 10) > 1.5 ? kOut : kEither; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RessHandle region = VOZOrivu::Private::radialCoverage(c.c0, c.c1, c.start, c.end, c.device, kRect);
        ExpectPixels(region, c.device, c.inside);
    }
}

// Geometry without an answer gives an empty or whole region, never a NaN in
// a path or a crash.
TEST(ShadingCoverageTest, RadialWithoutAnAnswer) {
    const double centre[6] = {1, 0, 0, 1, 50, 50};
    // Sends each point to (50, 50), in the middle of the rectangle, so clipping alone cannot
    // explain an empty result.
    const double singular[6] = {0, 0, 0, 0, 50, 50};
    // Squaring or doubling it overflows to infinity, and the difference of two infinities is NaN.
    const double huge = std::numeric_limits<double>::max();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        std::string name;
        Circle c0, c1;
        bool start, end;
        const double* device;
        int expected;  // 0 empty, 1 the whole rectangle, 2 any region inside the rectangle
    };
    // The touching circles meet in one point: outside, the centres are 20 apart and the radii add
    // up to 20; inside, the distance 10 equals 20 - 10. A NaN centre and a negative radius must
    // give no region, while a radius of 1e300 with both flags must still fill the rectangle.
    const std::vector<Case> cases = {
        {"equal centres, equal radii, both flags", {0, 0, 10}, {0, 0, 10}, true, true, centre, 1},
        {"equal centres, equal radii, the start flag", {0, 0, 10}, {0, 0, 10}, true, false, centre, 2},
        {"two points at one centre", {0, 0, 0}, {0, 0, 0}, true, true, centre, 2},
        {"touching from outside", {-10, 0, 10}, {10, 0, 10}, false, false, centre, 2},
        {"touching from inside", {0, 0, 20}, {10, 0, 10}, true, false, centre, 2},
        {"a radius of the largest double", {0, 0, 10}, {5, 0, huge}, false, false, centre, 2},
        {"a radius of 1e300", {0, 0, 10}, {5, 0, 1e300}, true, true, centre, 1},
        {"a centre of the largest double", {huge, 0, 10}, {0, 0, 10}, true, true, centre, 2},
        {"a centre of no number", {nan, 0, 10}, {0, 0, 10}, false, false, centre, 0},
        {"a negative radius", {0, 0, -10}, {30, 0, 10}, false, false, centre, 0},
        {"a singular device matrix", {0, 0, 10}, {30, 0, 20}, true, true, singular, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RessHandle region = VOZOrivu::Private::radialCoverage(c.c0, c.c1, c.start, c.end, c.device, kRect);
        // Code 2 has no check of its own: a null region passes, and one that exists only has to
        // stay within bounds.
        if (c.expected == 0) { EXPECT_FALSE(region); }
        if (c.expected == 1) {
            ASSERT_TRUE(region);
            EXPECT_EQ(region->Area(), 100 * 100);
        }
        // Applies to each code, so even a whole region is held to the rectangle's borders.
        if (region) {
            const VOZOrivu::Private::RessRect& box = region->Box();
            EXPECT_TRUE(box.x0 >= 0 && box.y0 >= 0 && box.x1 <= 100 && box.y1 <= 100);
        }
    }
}

TEST(ShadingCoverageTest, FunctionBased) {
    // Maps the unit square of the domain to x 10 to 50 and y 30 to 50: 40 * 1 + 10 and 20 * 1 +
    // 30.
    const double matrix[6] = {40, 0, 0, 20, 10, 30};
    const double domain[4] = {0, 0, 1, 1};
    ExpectPixels(VOZOrivu::Private::functionBasedCoverage(matrix, domain, kIdentity, kRect), kIdentity,
                 [](double u, double v) { return u >= 10 && u < 50 && v >= 30 && v < 50 ? kIn : kOut; });
    // A sliver no pixel centre lies in still gives its row.
    const double sliver[6] = {40, 0, 0, 0.2, 10, 30.1};
    const RessHandle thin = VOZOrivu::Private::functionBasedCoverage(sliver, domain, kIdentity, kRect);
    ASSERT_TRUE(thin);
    EXPECT_TRUE(thin->Contains(20, 30));
    EXPECT_FALSE(thin->Contains(20, 31));
}

// The three numbers are indices into the vertex list that is passed along with the triangles.
std::shared_ptr<GourardShadedTriangle> Triangle(uint32_t a, uint32_t b, uint32_t c) {
    return std::make_shared<GourardShadedTriangle>(a, b, c, 1);
}

TEST(ShadingCoverageTest, Triangles) {
    // A grid of 50 x 25 squares of two triangles each, alternately wound.
    std::vector<Point2D> vertices;
    // 26 rows of 51 points, stored row by row: x from 10 to 60 in steps of 1, y from 20 to 70 in
    // steps of 2.
    for (int32_t y = 0; y <= 25; ++y)
        for (int32_t x = 0; x <= 50; ++x) vertices.emplace_back(10 + x, 20 + 2 * y);
    std::vector<std::shared_ptr<GourardShadedTriangle>> triangles;
    // Index of a grid point; a row holds 51 points, one more than its cells, so at(0, 1) is 51.
    const auto at = [](int32_t x, int32_t y) { return static_cast<uint32_t>(y * 51 + x); };
    for (int32_t y = 0; y < 25; ++y) {
        for (int32_t x = 0; x < 50; ++x) {
            // The two halves of a cell share its diagonal and turn in opposite directions. A union
            // that let opposite windings cancel, or that left gaps along shared edges, would show
            // as missing pixels inside the grid.
            triangles.push_back(Triangle(at(x, y), at(x + 1, y), at(x, y + 1)));
            triangles.push_back(Triangle(at(x + 1, y + 1), at(x + 1, y), at(x, y + 1)));
        }
    }
    ASSERT_EQ(triangles.size(), 2500u);
    using Batches = std::vector<std::pair<size_t, size_t>>;
    // Half-open index ranges of at most 1000 triangles, each starting where the last one ended.
    // The remainder makes a shorter last range, an exact 1000 adds no empty one, and no triangles
    // give no ranges.
    EXPECT_EQ(VOZOrivu::Private::TriangleBatches(2500), (Batches{{0, 1000}, {1000, 2000}, {2000, 2500}}));
    EXPECT_EQ(VOZOrivu::Private::TriangleBatches(1000), (Batches{{0, 1000}}));
    EXPECT_TRUE(VOZOrivu::Private::TriangleBatches(0).empty());
    const RessHandle grid = VOZOrivu::Private::triangleCoverage(vertices, triangles, kRect);
    ExpectPixels(grid, kIdentity, [](double u, double v) { return u > 10 && u < 60 && v > 20 && v < 70 ? kIn : kOut; });

    // A collinear triangle adds nothing, alone or beside another.
    const std::vector<Point2D> line = {{0, 0}, {50, 50}, {20, 20}, {60, 10}, {90, 10}, {60, 40}};
    EXPECT_FALSE(VOZOrivu::Private::triangleCoverage(line, {Triangle(0, 1, 2)}, kRect));
    const RessHandle one = VOZOrivu::Private::triangleCoverage(line, {Triangle(3, 4, 5)}, kRect);
    const RessHandle both = VOZOrivu::Private::triangleCoverage(line, {Triangle(0, 1, 2), Triangle(3, 4, 5)}, kRect);
    // Both are dereferenced below, so a missing one ends the test here.
    ASSERT_TRUE(one && both);
    EXPECT_EQ(both->Area(), one->Area());
    // Together with the equal areas this proves the two regions have the same pixels: the common
    // part is as large as each of them.
    EXPECT_TRUE(both->Intersect(*one)->Area() == one->Area());
}

TEST(ShadingCoverageTest, Patches) {
    // A regular patch of 2 x 2 cells over (10, 10)-(30, 30), then a folding
    // one of one cell over (50, 50)-(60, 60) whose triangles paint it.
    std::vector<Point2D> vertices;
    // Nine points, indices 0 to 8, row by row and 10 apart: (2 + 1) * (2 + 1) for two cells each
    // way.
    for (int32_t i = 0; i <= 2; ++i)
        for (int32_t j = 0; j <= 2; ++j) vertices.emplace_back(10 + 10 * j, 10 + 10 * i);
    // The second patch's corners follow directly as indices 9 to 12; its triangles below refer to
    // them by these numbers.
    for (const Point2D& p : {Point2D(50, 50), Point2D(60, 50), Point2D(50, 60), Point2D(60, 60)})
        vertices.push_back(p);
    std::vector<std::shared_ptr<GourardShadedTriangle>> triangles;
    // Eight entries, two for each of the four cells, hold the first patch's place so that the
    // second one's triangles start at index 8. All eight cover the same corner of the patch, so
    // painting them instead of the outline would leave most of it empty.
    for (int32_t k = 0; k < 8; ++k) triangles.push_back(Triangle(0, 1, 3));  // the regular patch's, unused
    triangles.push_back(Triangle(9, 10, 11));
    triangles.push_back(Triangle(12, 10, 11));
    // The patches share one vertex list and one triangle list, in this order. The first takes 9
    // vertices and 8 triangles, the second the remaining 4 and 2, so a change in cell counts has
    // to be matched in both lists.
    const std::vector<PatchInformation> patches = {{2, 2, false}, {1, 1, true}};
    ExpectPixels(VOZOrivu::Private::patchCoverage(patches, vertices, triangles, kRect), kIdentity,
                 [](double u, double v) {
                     return (u > 10 && u < 30 && v > 10 && v < 30) || (u > 50 && u < 60 && v > 50 && v < 60) ? kIn
                                                                                                            : kOut;
                 });
    // Wound the other way the outline paints the same.
    std::vector<Point2D> mirrored = vertices;
    // Mirroring reverses the direction of the outline and moves y from 10-30 to 70-90.
    for (Point2D& p : mirrored) p.y = 100 - p.y;
    // The triangle list is empty, which a patch without the folding flag has to cope with, as its
    // outline comes from the vertices. The four extra vertices belong to no patch here and must
    // paint nothing.
    ExpectPixels(VOZOrivu::Private::patchCoverage({{2, 2, false}}, mirrored, {}, kRect), kIdentity,
                 [](double u, double v) { return u > 10 && u < 30 && v > 70 && v < 90 ? kIn : kOut; });
}

}  // namespace coveragetest
