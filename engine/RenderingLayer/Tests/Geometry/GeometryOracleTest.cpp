// The curve operations against exact rational arithmetic, and the limit
// clipping against shapely's polygon intersection (curve_oracle.py and
// clip_oracle.py beside this file, run once per test for all cases).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "OvTestSupport.h"
#include "Outline.h"
#include "RenderGeometry.h"

using namespace VOZOrivu::Private;

namespace {

constexpr double kOracleLimit = kOutlineLimit;
constexpr double kOraclePi = 3.14159265358979323846;

// Hexadecimal notation carries the double exactly, 0.5 as 0x1p-1, so the script computes on the
// same bits as the code under test. A shortened decimal would add an error of its own.
std::string OracleHex(double v) {
    char text[64];
    std::snprintf(text, sizeof text, "%a", v);
    return text;
}

std::string OraclePython() { return ovtest::HaveTool("/usr/bin/python3") ? "/usr/bin/python3" : "python3"; }

// Runs an oracle script of this folder on the input text; false (and the
// reason) when it cannot run.
bool RunOracle(const std::string& script, const std::string& input, std::string& output, std::string& reason) {
    const ovtest::ScratchDir dir;
    const std::string in = dir.File("in.txt");
    const std::string out = dir.File("out.txt");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the tool opens it.
    std::ofstream(in) << input;
    ovtest::ToolStreams streams;
    streams.input = in;
    streams.output = out;
    const int rc =
        ovtest::RunTool({OraclePython(), ovtest::SourceFile("engine/RenderingLayer/Tests/Geometry/" + script)}, streams);
    // Read while the scratch directory still exists, and before the return code is looked at.
    output = ovtest::ReadFileBytes(out);
    // A script that stops with an error counts as one that cannot run: both tests then skip and do
    // not fail.
    if (rc != 0) {
        reason = script + " failed (" + std::to_string(rc) + ")";
        return false;
    }
    return true;
}

// The signed area a closed outline encloses, exactly for its curves.
double OracleSignedArea(const Outline& o) {
    double area = 0;
    Point2D start, current;
    const auto cross = [](const Point2D& a, const Point2D& b) { return a.x * b.y - a.y * b.x; };
    for (size_t i = 0; i < o.elements.size(); ++i) {
        const OutlineElement& e = o.elements[i];
        if (e.kind == OutlineElement::kMove) {
            // A new subpath first closes the one before it with a straight line. If that one
            // already ended at its start, the term is the cross product of a point with itself,
            // which is 0.
            area += cross(current, start) / 2;
            start = current = e.Point();
        } else if (e.kind == OutlineElement::kLine || e.kind == OutlineElement::kClose) {
            area += cross(current, e.Point()) / 2;
            current = e.Point();
        } else if (i + 2 < o.elements.size()) {
            // A curve takes three elements in a row: two control points and the end. Its start is
            // the current point.
            const Point2D p[4] = {current, e.Point(), o.elements[i + 1].Point(), o.elements[i + 2].Point()};
            // The weights are the integral of (x dy - y dx) / 2 over a cubic. For a straight side
            // with its control points at the thirds they add up to half the cross product of the
            // ends, the same as the line case above.
            area += 0.3 * cross(p[0], p[1]) + 0.15 * cross(p[0], p[2]) + 0.05 * cross(p[0], p[3]) +
                    0.15 * cross(p[1], p[2]) + 0.15 * cross(p[1], p[3]) + 0.3 * cross(p[2], p[3]);
            current = p[3];
            // Together with the loop's own step this moves past all three elements of the curve.
            i += 2;
        }
    }
    area += cross(current, start) / 2;
    return area;
}

// Random shapes that reach past the limit: star polygons, ellipses of four
// curves, and convex polygons whose sides bulge out as curves.
class OracleShapeMaker {
public:
    // One seed gives one series of shapes. The numbers are drawn in sequence from a single
    // generator, so adding, removing or reordering a draw changes the shapes that follow.
    explicit OracleShapeMaker(uint32_t seed) : fRandom(seed) {}

    Outline Make(int kind) {
        const double cx = Uniform(-450000, 450000);
        const double cy = Uniform(-450000, 450000);
        // Uniform in the logarithm, so small and large shapes are equally common: half the radii
        // lie below about 109545, the geometric mean of 20000 and 600000.
        const double radius = std::exp(Uniform(std::log(20000.0), std::log(600000.0)));
        OutlineBuilder b;
        if (kind == 0) {
            // Gaps between the angles below a half turn keep the polygon
            // simple: it is star-shaped around the centre.
            const int n = static_cast<int>(Uniform(4, 13));
            std::vector<double> angles;
            // Neighbouring angles are at most 1.8 / n of a turn apart. With the smallest n, 4,
            // that is 162 degrees; with 3 it could be 216 and the centre might fall outside.
            for (int i = 0; i < n; ++i) angles.push_back(2 * kOraclePi * (i + 0.8 * Uniform(0, 1)) / n);
            for (int i = 0; i < n; ++i) {
                const double r = radius * Uniform(0.2, 1);
                const Point2D p(cx + r * std::cos(angles[i]), cy + r * std::sin(angles[i]));
                if (i == 0)
                    b.MoveTo(p);
                else
                    b.LineTo(p);
            }
        } else if (kind == 1) {
            const double rx = radius, ry = radius * Uniform(0.2, 1), turn = Uniform(0, kOraclePi);
            // Takes a point of the unit circle to the ellipse: scaled by rx and ry, turned, then
            // moved to the centre.
            const auto map = [&](double u, double v) {
                return Point2D(cx + rx * u * std::cos(turn) - ry * v * std::sin(turn),
                               cy + rx * u * std::sin(turn) + ry * v * std::cos(turn));
            };
            // About 0.5523, the control length that puts the middle of a quarter curve on the
            // circle: (4 + 3k) / 8 = 0.7071 in both coordinates.
            const double k = 4.0 / 3 * (std::sqrt(2.0) - 1);
            b.MoveTo(map(1, 0));
            b.CurveTo(map(1, k), map(k, 1), map(0, 1));
            b.CurveTo(map(-k, 1), map(-1, k), map(-1, 0));
            b.CurveTo(map(-1, -k), map(-k, -1), map(0, -1));
            b.CurveTo(map(k, -1), map(1, -k), map(1, 0));
        } else {
            const int n = static_cast<int>(Uniform(3, 9));
            std::vector<double> angles;
            for (int i = 0; i < n; ++i) angles.push_back(Uniform(0, 2 * kOraclePi));
            // Corners on one circle taken in order of angle form a convex polygon that runs
            // counter-clockwise, which the outward direction below relies on.
            std::sort(angles.begin(), angles.end());
            std::vector<Point2D> pts;
            for (double a : angles) pts.emplace_back(cx + radius * std::cos(a), cy + radius * std::sin(a));
            b.MoveTo(pts[0]);
            for (int i = 0; i < n; ++i) {
                const Point2D p = pts[i], q = pts[(i + 1) % n];
                // Outward for counter-clockwise corners: to the right of p->q.
                const double bulge = Uniform(0, 0.05);
                // The side's direction turned clockwise by a quarter: a side going right by 1 gets
                // an offset of (0, -bulge), which is outside. Both control points move by up to 5
                // percent of the side's length.
                const double nx = (q.y - p.y) * bulge, ny = -(q.x - p.x) * bulge;
                b.CurveTo(Point2D(p.x + (q.x - p.x) / 3 + nx, p.y + (q.y - p.y) / 3 + ny),
                          Point2D(p.x + 2 * (q.x - p.x) / 3 + nx, p.y + 2 * (q.y - p.y) / 3 + ny), q);
            }
        }
        b.ClosePath();
        return b.Take();
    }

    double Uniform(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(fRandom); }

private:
    std::mt19937 fRandom;
};

// The text that clip_oracle.py reads: S starts a shape, then one line per move, line, curve or
// close. A curve's three points share one line, and a close is written without its point.
std::string OracleShapeText(const Outline& o) {
    std::string s = "S\n";
    for (size_t i = 0; i < o.elements.size(); ++i) {
        const OutlineElement& e = o.elements[i];
        if (e.kind == OutlineElement::kMove || e.kind == OutlineElement::kLine) {
            s += (e.kind == OutlineElement::kMove ? "M " : "L ") + OracleHex(e.x) + " " + OracleHex(e.y) + "\n";
        } else if (e.kind == OutlineElement::kCurve) {
            s += "C";
            for (int k = 0; k < 3; ++k) s += " " + OracleHex(o.elements[i + k].x) + " " + OracleHex(o.elements[i + k].y);
            s += "\n";
            i += 2;
        } else {
            s += "Z\n";
        }
    }
    return s;
}

// A closed shape of one curve, made from a curve whose second half meets
// the line x = 0 at about 0.0283836 and 0.0283827, in that order, moved so
// that the line is the limit's left edge x = -L.
Outline OracleDecreasingCrossings() {
    const double xy[8] = {2.7473417173580943,  -0.33381643863847743, -1.3863978345919232, -0.38038691428762217,
                          0.90542125442697596, -0.3373274576722185,  -1.1706631133525631, 0.68915020566253116};
    Point2D p[4];
    // A crossing's parameter does not change when the curve is scaled and shifted along with the
    // line, except for rounding. That rounding could still swap two values this close, so
    // FixtureCrossingsComeDecreasing checks the order on the moved curve.
    for (int i = 0; i < 4; ++i) p[i] = Point2D(xy[2 * i] * 100000 - kOracleLimit, xy[2 * i + 1] * 100000);
    OutlineBuilder b;
    b.MoveTo(p[0]);
    b.CurveTo(p[1], p[2], p[3]);
    b.ClosePath();
    return b.Take();
}

// Compared without a tolerance: a coordinate merely close to the limit does not count as lying on
// it.
bool OracleOnLimit(double v) { return std::fabs(v) == kOracleLimit; }

}  // namespace

// Guards the first shape of LimitClippingMatchesShapely. If the crossings came out in rising
// order, that test would still pass but no longer cover the case.
TEST(GeometryOracleTest, FixtureCrossingsComeDecreasing) {
    const Outline o = OracleDecreasingCrossings();
    // Element 0 is the move and elements 1 to 3 are the curve.
    const CubicBezier c(o.elements[0].Point(), o.elements[1].Point(), o.elements[2].Point(), o.elements[3].Point());
    double t[4];
    // The curve's y values stay within about 69000 of zero, so this segment covers the whole part
    // of the edge it can meet.
    const int32_t n = c.LineCrossingsSplit(Segment2D(-kOracleLimit, -100000000, -kOracleLimit, 100000000), t);
    ASSERT_GE(n, 2);
    bool decreasing = false;
    for (int32_t i = 0; i + 1 < n; ++i) decreasing = decreasing || t[i] > t[i + 1];
    EXPECT_TRUE(decreasing);
}

TEST(GeometryOracleTest, CurvesMatchExactArithmetic) {
    std::mt19937 random(20261229);
    std::uniform_real_distribution<double> unit(0, 1);
    const int kCurves = 1000;
    std::vector<CubicBezier> curves;
    std::vector<std::array<double, 4>> args;
    std::vector<double> scales;
    std::string input;
    for (int i = 0; i < kCurves; ++i) {
        // The exponent runs from -3 to 6, so the curves range in size from 0.001 to 1000000.
        const double scale = std::pow(10.0, static_cast<int>(unit(random) * 10) - 3);
        CubicBezier c;
        for (Point2D& p : c.p) p = Point2D((unit(random) * 2 - 1) * scale, (unit(random) * 2 - 1) * scale);
        // The first number is the parameter for PointAt, all of the other three go to Blossom, and
        // the second and third also bound SubCurve. They are not sorted, so pieces that run
        // backwards are covered too.
        const std::array<double, 4> a = {unit(random), unit(random), unit(random), unit(random)};
        curves.push_back(c);
        args.push_back(a);
        scales.push_back(scale);
        for (const Point2D& p : c.p) input += OracleHex(p.x) + " " + OracleHex(p.y) + " ";
        input += OracleHex(a[0]) + " " + OracleHex(a[1]) + " " + OracleHex(a[2]) + " " + OracleHex(a[3]) + "\n";
    }
    std::string output, reason;
    if (!RunOracle("curve_oracle.py", input, output, reason)) GTEST_SKIP() << reason;
    std::istringstream lines(output);
    std::string line;
    int checked = 0;
    for (int i = 0; i < kCurves && std::getline(lines, line); ++i) {
        std::istringstream fields(line);
        std::vector<double> want;
        // Fields are read as words and converted by strtod, which accepts hexadecimal floats.
        // Reading them from a stream straight into a double is not dependable for that notation.
        std::string f;
        while (fields >> f) want.push_back(std::strtod(f.c_str(), nullptr));
        // Fourteen points of two coordinates: one from PointAt, one from Blossom, and four each
        // from SubCurve and the two halves. The order in which got is filled must match the
        // script's output.
        ASSERT_EQ(want.size(), 28u) << line;
        const CubicBezier& c = curves[i];
        const std::array<double, 4>& a = args[i];
        std::vector<Point2D> got;
        got.push_back(c.PointAt(a[0]));
        got.push_back(c.Blossom(a[1], a[2], a[3]));
        const CubicBezier sub = c.SubCurve(a[1], a[2]);
        got.insert(got.end(), sub.p.begin(), sub.p.end());
        CubicBezier h1, h2;
        c.SplitHalves(h1, h2);
        got.insert(got.end(), h1.p.begin(), h1.p.end());
        got.insert(got.end(), h2.p.begin(), h2.p.end());
        // Relative to the size of the curve: its coordinates lie within
        // +-scale.
        const double tolerance = 1e-12 * scales[i];
        for (size_t k = 0; k < got.size(); ++k) {
            EXPECT_NEAR(got[k].x, want[2 * k], tolerance) << "curve " << i << " value " << k;
            EXPECT_NEAR(got[k].y, want[2 * k + 1], tolerance) << "curve " << i << " value " << k;
        }
        ++checked;
    }
    // The loop also ends when the output runs out of lines, so a shortened output fails here.
    EXPECT_EQ(checked, kCurves);
}

TEST(GeometryOracleTest, LimitClippingMatchesShapely) {
    const int kShapes = 1000;
    OracleShapeMaker maker(5150);
    std::vector<Outline> shapes;
    std::string input;
    // First a curve that LineCrossingsSplit crosses with the edge x = -L
    // twice in decreasing order (one crossing found from both starts), then
    // the random shapes.
    shapes.push_back(OracleDecreasingCrossings());
    input += OracleShapeText(shapes.back());
    for (int i = 1; i < kShapes; ++i) {
        // The three kinds take turns from shape 1 on, 333 of each, and shape 0 is the fixed curve.
        shapes.push_back(maker.Make(i % 3));
        input += OracleShapeText(shapes.back());
    }
    std::string output, reason;
    if (!RunOracle("clip_oracle.py", input, output, reason)) GTEST_SKIP() << reason;
    std::istringstream lines(output);
    int checked = 0, crossing = 0;
    for (int i = 0; i < kShapes; ++i) {
        double whole = 0, inside = 0;
        // Two areas per shape, in input order: the whole shape and its part within the limit.
        ASSERT_TRUE(lines >> whole >> inside) << "oracle output ends at shape " << i;
        const Outline& shape = shapes[i];
        if (shape.ExceedsLimit()) ++crossing;

        Outline fill = shape;
        fill.ClipToLimit(false);
        const double area = std::fabs(OracleSignedArea(fill));
        // Checks the area formula and the text sent to the script with no clipping involved, so a
        // mismatch in the next line alone points to ClipToLimit. The added 1 gives room where the
        // area is near 0; for an area of 1e10 the tolerance is 10001.
        EXPECT_NEAR(std::fabs(OracleSignedArea(shape)), whole, 1e-6 * whole + 1) << "unclipped " << i;
        EXPECT_NEAR(area, inside, 1e-6 * inside + 1) << "shape " << i << " of kind " << i % 3 << ", whole " << whole;
        for (const OutlineElement& e : fill.elements) {
            // Control points are checked as well. A cubic stays within the hull of its four
            // points, so the whole curve then lies within the limit.
            ASSERT_LE(std::fabs(e.x), kOracleLimit) << "shape " << i;
            ASSERT_LE(std::fabs(e.y), kOracleLimit) << "shape " << i;
        }
        // A shape that lies wholly outside may leave nothing. Whatever is left has to start with a
        // move and end closed.
        if (!fill.elements.empty()) {
            EXPECT_EQ(fill.elements.front().kind, OutlineElement::kMove);
            EXPECT_EQ(fill.elements.back().kind, OutlineElement::kClose);
        }

        // Stroked: nothing runs along the limit.
        Outline stroke = shape;
        // The same shape clipped for stroking: the border pieces that a fill needs to enclose its
        // area would be drawn as visible lines here.
        stroke.ClipToLimit(true);
        Point2D current;
        for (size_t k = 0; k < stroke.elements.size(); ++k) {
            const OutlineElement& e = stroke.elements[k];
            ASSERT_LE(std::fabs(e.x), kOracleLimit) << "shape " << i;
            ASSERT_LE(std::fabs(e.y), kOracleLimit) << "shape " << i;
            if (e.kind == OutlineElement::kLine || e.kind == OutlineElement::kClose) {
                // A segment runs along an edge when both its ends have the same coordinate there.
                // Touching the edge with one end is allowed: from (-L, 0) to (0, 5) passes, to
                // (-L, 5) does not.
                EXPECT_FALSE((OracleOnLimit(current.x) && current.x == e.x) || (OracleOnLimit(current.y) && current.y == e.y))
                    << "shape " << i << ": a segment on the limit to (" << e.x << ", " << e.y << ")";
            } else if (e.kind == OutlineElement::kCurve) {
                const OutlineElement& end = stroke.elements[k + 2];
                // A curve lies along an edge if all four of its points do. One that merely starts
                // and ends there may bow inwards and is allowed.
                EXPECT_FALSE(OracleOnLimit(current.x) && current.x == end.x && e.x == end.x &&
                             stroke.elements[k + 1].x == end.x)
                    << "shape " << i;
                EXPECT_FALSE(OracleOnLimit(current.y) && current.y == end.y && e.y == end.y &&
                             stroke.elements[k + 1].y == end.y)
                    << "shape " << i;
                k += 2;
                current = end.Point();
                // Skips the assignment at the end of the loop, which would make the first control
                // point the current point.
                continue;
            }
            current = e.Point();
        }
        ++checked;
    }
    EXPECT_EQ(checked, kShapes);
    EXPECT_GT(crossing, kShapes / 2);  // most of them need clipping
}
