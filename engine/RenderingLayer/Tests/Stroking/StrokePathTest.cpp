/*
 * Feeds short paths straight into StrokePath and inspects the polygons it emits for segments, caps
 * and joins. The main test is a table: a case gives the matrix, the pen and the limit, a function
 * that draws and a function that checks. The loop gives each case its own PolygonSink and stroker,
 * draws, flushes, tests rules common to all cases and only then runs the case's own check. Many
 * checks rely on the order of emission, so a polygon's index tells which piece it is. A second
 * test makes calls that are illegal before a moveto and compares the exception texts.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "StrokePath.h"
#include "StrokeTestSupport.h"
#include "VOZOrivuException.h"

namespace strokepathtest {

using stroketest::Box;
using stroketest::BoxOf;
using stroketest::Polygon;
using stroketest::PolygonSink;
using VOZOrivu::Private::Point2D;
using VOZOrivu::Private::StrokePath;

const double kIdentity[4] = {1, 0, 0, 1};

// Caps are 0 butt, 1 round, 2 square; joins are 0 miter, 1 round, 2 bevel. Points given to draw
// are already transformed, and the matrix shapes only the pen: with x scaled by 2, a dot drawn at
// (20, 5) stays centred there.
struct StrokerCase {
    const char* name;
    double matrix[4];
    // Half the line width: with w = 1 a horizontal segment covers y from -1 to 1.
    double w;
    int cap, join;
    double miterLimit;
    std::function<void(StrokePath&)> draw;
    std::function<void(const std::vector<Polygon>&)> check;
};

// Starts a new subpath and leaves it open, so its ends get caps unless the caller closes it. Two
// equal points still make a Lineto, which is how the zero-length cases are drawn.
void Line(StrokePath& s, std::initializer_list<Point2D> points) {
    bool first = true;
    for (const Point2D& p : points) {
        if (first) s.Moveto(p.x, p.y);
        else s.Lineto(p.x, p.y);
        first = false;
    }
}

// The join polygons of a two-segment line: whatever is neither of the two
// segment quads (4 points each, emitted first and last).
size_t PolygonsWithSize(const std::vector<Polygon>& polygons, size_t n) {
    size_t count = 0;
    for (const Polygon& p : polygons) count += p.size() == n;
    return count;
}

TEST(StrokePathTest, EdgeCases) {
    const double r2 = std::sqrt(2.0) / 2;
    const double g = 10 * 3.14159265358979 / 180;  // a gentle 10 degree turn
    const std::vector<StrokerCase> cases = {
        {"length 10 butt segment is one quad", {1, 0, 0, 1}, 1, 0, 0, 10,
         [](StrokePath& s) { Line(s, {{0, 0}, {10, 0}}); },
         [](const std::vector<Polygon>& p) {
             ASSERT_EQ(p.size(), 1u);
             // Vertex order and starting corner are part of the expectation, not just the shape.
             // The shoelace sum over these points is +40, twice the area of 20, which is the
             // positive orientation the loop asks of all polygons.
             const Polygon expected = {{0, 1}, {0, -1}, {10, -1}, {10, 1}};
             ASSERT_EQ(p[0].size(), 4u);
             for (size_t i = 0; i < 4; ++i) {
                 EXPECT_DOUBLE_EQ(p[0][i].x, expected[i].x) << i;
                 EXPECT_DOUBLE_EQ(p[0][i].y, expected[i].y) << i;
             }
         }},
        {"square caps reach one unit beyond each end", {1, 0, 0, 1}, 1, 2, 0, 10,
         [](StrokePath& s) { Line(s, {{0, 0}, {10, 0}}); },
         [](const std::vector<Polygon>& p) {
             // The body and one polygon for each cap. A square cap adds w = 1 along the line, so x
             // runs from 0 - 1 to 10 + 1.
             ASSERT_EQ(p.size(), 3u);
             const Box b = BoxOf(p);
             EXPECT_DOUBLE_EQ(b.x0, -1);
             EXPECT_DOUBLE_EQ(b.x1, 11);
             EXPECT_DOUBLE_EQ(b.y0, -1);
             EXPECT_DOUBLE_EQ(b.y1, 1);
         }},
        {"round caps are two half discs", {1, 0, 0, 1}, 1, 1, 0, 10,
         [](StrokePath& s) { Line(s, {{0, 0}, {10, 0}}); },
         [](const std::vector<Polygon>& p) {
             ASSERT_EQ(p.size(), 3u);
             // Polygon 0 is the body, 1 the cap at x = 10 and 2 the cap at x = 0. All cap vertices
             // must lie on the unit circle around their end point and on its outer side.
             for (size_t i = 1; i < 3; ++i) {
                 EXPECT_GT(p[i].size(), 4u);
                 const double cx = i == 1 ? 10 : 0;  // the end cap comes first
                 for (const Point2D& q : p[i]) {
                     EXPECT_NEAR(std::hypot(q.x - cx, q.y), 1, 1e-9);
                     EXPECT_TRUE(i == 1 ? q.x >= 10 - 1e-9 : q.x <= 1e-9);
                 }
             }
         }},
        {"zero-length line with round caps is a disc", {1, 0, 0, 1}, 1, 1, 0, 10,
         [](StrokePath& s) { Line(s, {{5, 5}, {5, 5}}); },
         [](const std::vector<Polygon>& p) {
             // Round pieces stay within a third of a pixel of the circle.
             ASSERT_EQ(p.size(), 1u);
             for (const Point2D& q : p[0]) EXPECT_NEAR(std::hypot(q.x - 5, q.y - 5), 1, 1e-9);
             const Box b = BoxOf(p);
             // The x extremes are vertices and so exact. The y extremes may fall between two
             // vertices, where the chord runs inside the circle, hence the wider tolerance.
             EXPECT_NEAR(b.x0, 4, 1e-9);
             EXPECT_NEAR(b.x1, 6, 1e-9);
             EXPECT_NEAR(b.y0, 4, 1.0 / 3);
             EXPECT_NEAR(b.y1, 6, 1.0 / 3);
         }},
        {"zero-length line with butt caps draws nothing", {1, 0, 0, 1}, 1, 0, 1, 10,
         [](StrokePath& s) { Line(s, {{5, 5}, {5, 5}}); },
         [](const std::vector<Polygon>& p) { EXPECT_TRUE(p.empty()); }},
        {"zero-length line with square caps draws nothing", {1, 0, 0, 1}, 1, 2, 1, 10,
         [](StrokePath& s) { Line(s, {{5, 5}, {5, 5}}); },
         [](const std::vector<Polygon>& p) { EXPECT_TRUE(p.empty()); }},
        {"moveto closepath with round joins is a disc", {1, 0, 0, 1}, 1, 0, 1, 10,
         [](StrokePath& s) {
             // Closed without a segment, the subpath takes its shape from the join and not the
             // cap: butt caps with round joins give a disc here, while the next case, round caps
             // with miter joins, gives nothing.
             s.Moveto(5, 5);
             s.Closepath();
         },
         [](const std::vector<Polygon>& p) { EXPECT_EQ(p.size(), 1u); }},
        {"moveto closepath with miter joins draws nothing", {1, 0, 0, 1}, 1, 1, 0, 10,
         [](StrokePath& s) {
             s.Moveto(5, 5);
             s.Closepath();
         },
         [](const std::vector<Polygon>& p) { EXPECT_TRUE(p.empty()); }},
        {"right angle, miter limit 1.4: bevel", {1, 0, 0, 1}, 1, 0, 0, 1.4,
         [](StrokePath& s) { Line(s, {{0, 0}, {10, 0}, {10, 10}}); },
         [](const std::vector<Polygon>& p) {
             // Two segment quads with the join between them. At a right angle the miter length is
             // 1/sin(45°), about 1.414 times the line width, which is over 1.4 and so gives a
             // triangle; the next case allows 1.5 and gets four points.
             ASSERT_EQ(p.size(), 3u);
             EXPECT_EQ(p[1].size(), 3u);
         }},
        {"right angle, miter limit 1.5: miter", {1, 0, 0, 1}, 1, 0, 0, 1.5,
         [](StrokePath& s) { Line(s, {{0, 0}, {10, 0}, {10, 10}}); },
         [](const std::vector<Polygon>& p) {
             ASSERT_EQ(p.size(), 3u);
             ASSERT_EQ(p[1].size(), 4u);
             // The path turns left, so the outer edges are y = -1 and x = 11, and they meet at
             // (11, -1).
             EXPECT_NEAR(p[1][2].x, 11, 1e-12);  // the miter point
             EXPECT_NEAR(p[1][2].y, -1, 1e-12);
         }},
        {"collinear segments get no join", {1, 0, 0, 1}, 1, 0, 1, 10,
         [](StrokePath& s) { Line(s, {{0, 0}, {5, 0}, {10, 0}}); },
         [](const std::vector<Polygon>& p) {
             EXPECT_EQ(p.size(), 2u);
             EXPECT_EQ(PolygonsWithSize(p, 4), 2u);
         }},
        {"turning straight back, round join: a half disc", {1, 0, 0, 1}, 1, 0, 1, 10,
         [](StrokePath& s) { Line(s, {{0, 0}, {10, 0}, {5, 0}}); },
         [](const std::vector<Polygon>& p) {
             // The pen swings around the turning point (10, 0), so the piece reaches from x = 10
             // to 11 over the full height. The miter and bevel cases below add nothing for the
             // same path: parallel edges never meet in a miter, and a bevel triangle there would
             // have no area.
             ASSERT_EQ(p.size(), 3u);
             const Box b = BoxOf({p[1]});
             EXPECT_NEAR(b.x1, 11, 1.0 / 3);
             EXPECT_NEAR(b.x0, 10, 1e-9);
             EXPECT_NEAR(b.y0, -1, 1e-9);
             EXPECT_NEAR(b.y1, 1, 1e-9);
         }},
        {"turning straight back, miter join: nothing", {1, 0, 0, 1}, 1, 0, 0, 10,
         [](StrokePath& s) { Line(s, {{0, 0}, {10, 0}, {5, 0}}); },
         [](const std::vector<Polygon>& p) { EXPECT_EQ(p.size(), 2u); }},
        {"turning straight back, bevel join: nothing", {1, 0, 0, 1}, 1, 0, 2, 10,
         [](StrokePath& s) { Line(s, {{0, 0}, {10, 0}, {5, 0}}); },
         [](const std::vector<Polygon>& p) { EXPECT_EQ(p.size(), 2u); }},
        {"a 10 degree turn is bevelled under the default miter limit", {1, 0, 0, 1}, 1, 0, 0, 10,
         [g](StrokePath& s) { Line(s, {{0, 0}, {10, 0}, {10 + 10 * std::cos(g), 10 * std::sin(g)}}); },
         [](const std::vector<Polygon>& p) {
             // The miter ratio of this turn is 1/sin(85°), about 1.004, so the limit of 10 would
             // allow a miter. The triangle is expected because the turn is gentle, not because the
             // limit was passed.
             ASSERT_EQ(p.size(), 3u);
             EXPECT_EQ(p[1].size(), 3u);
         }},
        {"x scaled by 2: a round dot is an ellipse twice as wide as tall", {2, 0, 0, 1}, 1, 1, 0, 10,
         [](StrokePath& s) { Line(s, {{20, 5}, {20, 5}}); },
         [](const std::vector<Polygon>& p) {
             ASSERT_EQ(p.size(), 1u);
             // Dividing the x offset by 2 undoes the matrix, after which the vertices must lie on
             // the unit circle again.
             for (const Point2D& q : p[0]) EXPECT_NEAR(std::hypot((q.x - 20) / 2, q.y - 5), 1, 1e-9);
             const Box b = BoxOf(p);
             EXPECT_NEAR(b.x0, 18, 1e-9);
             EXPECT_NEAR(b.x1, 22, 1e-9);
             EXPECT_NEAR(b.y0, 4, 1.0 / 3);
             EXPECT_NEAR(b.y1, 6, 1.0 / 3);
         }},
        {"x scaled by 2: the round end cap is half an ellipse", {2, 0, 0, 1}, 1, 1, 0, 10,
         [](StrokePath& s) { Line(s, {{0, 0}, {20, 0}}); },
         [](const std::vector<Polygon>& p) {
             ASSERT_EQ(p.size(), 3u);
             for (const Point2D& q : p[1]) EXPECT_NEAR(std::hypot((q.x - 20) / 2, q.y), 1, 1e-9);
             const Box b = BoxOf({p[1]});
             // Half of an ellipse that is 4 wide and 2 high, so the cap measures 2 in both
             // directions.
             EXPECT_NEAR(b.x1 - b.x0, 2, 1.0 / 3);
             EXPECT_NEAR(b.y1 - b.y0, 2, 1e-9);
             const Box all = BoxOf(p);
             EXPECT_NEAR(all.x0, -2, 1.0 / 3);
             EXPECT_NEAR(all.x1, 22, 1.0 / 3);
         }},
        {"a matrix of determinant 0 draws nothing", {0, 0, 0, 0}, 1, 1, 1, 10,
         [](StrokePath& s) {
             // One closed and one open subpath, so that both the joins and the caps meet a matrix
             // without an inverse.
             Line(s, {{0, 0}, {0, 0}, {0, 0}});
             s.Closepath();
             Line(s, {{0, 0}, {0, 0}});
         },
         [](const std::vector<Polygon>& p) { EXPECT_TRUE(p.empty()); }},
        {"a singular matrix that is not zero draws nothing", {1, 2, 2, 4}, 1, 1, 1, 10,
         [](StrokePath& s) { Line(s, {{0, 0}, {3, 6}, {1, 2}}); },
         [](const std::vector<Polygon>& p) { EXPECT_TRUE(p.empty()); }},
        {"a short last chord parallel to the end tangent stays a small polygon", {1, 0, 0, 1}, 1, 0, 1, 10,
         [](StrokePath& s) {
             // The test plays the flattener: CurveStart gets the control points, the Linetos are
             // the chords, CurveEnd finishes. The last chord is only 0.1 long and runs along the
             // end tangent, so nothing may stick out of the plain 3 by 2 rectangle.
             const Point2D c[4] = {{0, 0}, {1, 0}, {2, 0}, {3, 0}};
             s.Moveto(0, 0);
             s.CurveStart(c);
             s.Lineto(2.9, 0);
             s.Lineto(3, 0);
             s.CurveEnd();
         },
         [](const std::vector<Polygon>& p) {
             ASSERT_FALSE(p.empty());
             const Box b = BoxOf(p);
             EXPECT_GE(b.x0, -1e-9);
             EXPECT_LE(b.x1, 3 + 1e-9);
             EXPECT_GE(b.y0, -1 - 1e-9);
             EXPECT_LE(b.y1, 1 + 1e-9);
         }},
        {"a short last chord turning back against the end tangent stays near it", {1, 0, 0, 1}, 1, 0, 1, 10,
         [](StrokePath& s) {
             // The chords overshoot to 3.2 and come back to 3. The round pen at the turn may reach
             // 3.2 + 1 = 4.2, which is the bound checked below.
             const Point2D c[4] = {{0, 0}, {2, 0}, {4, 0}, {3, 0}};
             s.Moveto(0, 0);
             s.CurveStart(c);
             s.Lineto(3.2, 0);
             s.Lineto(3, 0);
             s.CurveEnd();
         },
         [](const std::vector<Polygon>& p) {
             const Box b = BoxOf(p);
             EXPECT_GE(b.x0, -1e-9);
             EXPECT_LE(b.x1, 4.2 + 1e-9);
             EXPECT_GE(b.y0, -1 - 1e-9);
             EXPECT_LE(b.y1, 1 + 1e-9);
         }},
    };
    (void)r2;
    (void)kIdentity;
    for (const StrokerCase& c : cases) {
        SCOPED_TRACE(c.name);
        PolygonSink sink;
        StrokePath stroker(c.matrix, c.w, c.cap, c.join, c.miterLimit, sink);
        c.draw(stroker);
        // Most draw functions leave their last subpath open, so the input has to be ended before
        // the sink is read.
        stroker.Flush();
        EXPECT_EQ(sink.misuse, 0);
        for (const Polygon& poly : sink.polygons) {
            for (const Point2D& q : poly) ASSERT_TRUE(std::isfinite(q.x) && std::isfinite(q.y));
            // One orientation for all: the nonzero union is the stroke.
            if (c.matrix[0] * c.matrix[3] - c.matrix[1] * c.matrix[2] > 0) {
                EXPECT_GE(stroketest::SignedArea2(poly), -1e-9);
            }
        }
        // A failed ASSERT in check leaves only that function, so the remaining cases still run.
        // The ASSERT on finite coordinates above ends the whole test.
        c.check(sink.polygons);
    }
}

// The three calls share one stroker that never gets a Moveto, so the first two lack a current
// point. Curveto is refused because curves must arrive as chords.
TEST(StrokePathTest, MisuseThrowsTheStrokersTexts) {
    PolygonSink sink;
    StrokePath stroker(kIdentity, 1, 0, 0, 10, sink);
    const struct {
        std::function<void()> call;
        const char* text;
    } misuse[] = {
        {[&] { stroker.Lineto(1, 1); }, "Illegal lineto in StrokePath::Lineto()"},
        {[&] { stroker.Closepath(); }, "Illegal closepath in StrokePath::Closepath()"},
        {[&] { stroker.Curveto(0, 0, 1, 1, 2, 2); }, "Unflattened path escaped into StrokePath"},
    };
    for (const auto& m : misuse) {
        try {
            m.call();
            // Reached only if the call returned without throwing.
            ADD_FAILURE() << m.text;
        } catch (const VOZOrivu::Exception& e) {
            EXPECT_EQ(e.Text(), m.text);
        }
    }
}

}  // namespace strokepathtest
