// Seeded checks of the path cursors and measures against exact values and
// Boost.Geometry: the variant cursor and its count, the cyclic walker,
// flattened points on their curves, areas, orientation and point tests of
// random polygons, and paths of ten million points.
#include <gtest/gtest.h>

#include <boost/geometry.hpp>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "DBMeasures.h"
#include "DBPathCursor.h"
#include "DBPaths.h"
#include "Diagnostics.h"

using namespace KvelDB;

namespace {

namespace bg = boost::geometry;
using BgPoint = bg::model::d2::point_xy<double>;
using BgPolygon = bg::model::polygon<BgPoint, true, true>;

// Collects diagnostics while it lives. The handler keeps the address of texts, so the object has
// to be declared before the calls it watches; its destructor body unhooks the handler before texts
// is destroyed.
struct Reported {
    Reported() { KvelSys::SetDiagnosticHandler(&Collect, &texts); }
    ~Reported() { KvelSys::SetDiagnosticHandler(nullptr, nullptr); }
    static void Collect(void* data, const char* text) { static_cast<std::vector<std::string>*>(data)->push_back(text); }
    std::vector<std::string> texts;
};

// Two curves meeting at (3000, 0), then a line from (6000, 0) to (7000, 0). The joint between the
// curves is the point the variant cursor hands twice. The caller deletes the path.
Path* TwoCurves() {
    Path* path = patnew(0, 0);
    patcur(path, 0, 3000, 3000, 3000, 3000, 0);
    patcur(path, 3000, -3000, 6000, -3000, 6000, 0);
    patlin(path, 7000, 0);
    patend(path);
    return path;
}

std::vector<int32_t> Codes(const Path* path, bool backward, double tolerance) {
    RecCursor cursor;
    rcstart(cursor, path, backward, -1, tolerance);
    std::vector<int32_t> codes;
    int32_t row = 0, column = 0;
    // The ending code is not stored, so the size of the result is the number of points handed.
    for (int32_t code; (code = rcnext(cursor, &row, &column)) != kPointEnded;) codes.push_back(code);
    return codes;
}

}  // namespace

TEST(DBPathOracleTest, VariantCursorHandsSharedPointsTwice) {
    Path* path = TwoCurves();
    const std::vector<int32_t> codes = Codes(path, false, 1.0);
    EXPECT_EQ(static_cast<int64_t>(codes.size()), patcountrc(path, 1.0));
    // The one extra point is the joint (3000, 0), handed as the end of the first curve and again
    // as the start of the second.
    EXPECT_EQ(patcountrc(path, 1.0), patcount(path, 1.0) + 1);
    ASSERT_GE(codes.size(), 6u);
    EXPECT_EQ(codes.front(), 2);
    EXPECT_EQ(codes.back(), 0);
    size_t shared = 0;
    // A 3 followed at once by a 2 marks the joint. The search starts at 1, so 0 can stand for not
    // found.
    for (size_t i = 1; i < codes.size(); ++i)
        if (codes[i - 1] == 3 && codes[i] == 2) shared = i;
    EXPECT_NE(shared, 0u);
    EXPECT_EQ(Codes(path, true, 1.0).size(), codes.size());
    // The mode is set without naming a path or cursor, so it outlasts this loop and has to be
    // switched back before the checks that follow.
    setvtxmode(true);
    for (int32_t code : Codes(path, false, 1.0)) EXPECT_EQ(code, 0);
    setvtxmode(false);
    EXPECT_FALSE(vtxmode());
    RecCursor cursor;
    rcstart(cursor, path, false, 3, 1.0);
    int32_t out[8];
    int32_t row = 0, column = 0;
    rcnext(cursor, &row, &column);
    // The curve comes out as four row and column pairs: start, two controls, end. These are the
    // numbers TwoCurves gave for its first curve.
    rccurve(cursor, out);
    EXPECT_EQ(std::vector<int32_t>(out, out + 8), std::vector<int32_t>({0, 0, 0, 3000, 3000, 3000, 3000, 0}));
    objdel(path);
}

TEST(DBPathOracleTest, VariantCursorReportsCurvesWithoutAStepCount) {
    Reported reported;
    Path* path = TwoCurves();
    RecCursor cursor;
    rcstart(cursor, path, false, -1, 0.0);
    std::vector<std::pair<int32_t, int32_t>> points;
    int32_t row = 0, column = 0;
    while (rcnext(cursor, &row, &column) != kPointEnded) points.emplace_back(row, column);
    // One report for each of the two curves. The walk still goes on to the last stored point,
    // (7000, 0).
    EXPECT_EQ(reported.texts, (std::vector<std::string>{"WAAAAAAY OFF....", "WAAAAAAY OFF...."}));
    EXPECT_EQ(points.back(), std::make_pair(7000, 0));
    objdel(path);
}

TEST(DBPathOracleTest, WalkerCyclesThroughItsPoints) {
    Path* closed = patnew(0, 0);
    patlin(closed, 0, 10);
    patcur(closed, 500, 10, 500, 0, 1000, 0);
    patlin(closed, 0, 0);
    patend(closed);
    // The path is closed, so its last point repeats the first and the cycle has one point fewer
    // than the count.
    const int32_t c = static_cast<int32_t>(patcount(closed, 1.0)) - 1;
    for (bool backward : {false, true}) {
        PathWalker walker;
        // The start lies past the cycle on purpose: c + 2 has to wrap to point 2.
        pwstart(walker, closed, backward, c + 2, false, false);
        std::vector<int32_t> numbers;
        int32_t row = 0, column = 0, code = 0;
        for (int i = 0; i < 3 * c; ++i) numbers.push_back(pwnext(walker, &row, &column, &code));
        EXPECT_EQ(numbers[0], 2);
        // The second remainder lifts negative values into range. With c = 5, going backward at i =
        // 3, 2 - 3 = -1 gives (-1 + 5) % 5 = 4.
        for (int i = 0; i < 3 * c; ++i) EXPECT_EQ(numbers[i], ((backward ? 2 - i : 2 + i) % c + c) % c) << i;
        pwstart(walker, closed, backward, -1, true, true);
        int32_t handed = 0;
        // With these arguments the walk has to end by itself, shown by a number outside 0 to c -
        // 1, after one round at most.
        while (true) {
            const int32_t number = pwnext(walker, &row, &column, &code);
            if (number < 0 || number >= c) break;
            ++handed;
        }
        EXPECT_LE(handed, c);
        EXPECT_GE(handed, 1);
    }
    objdel(closed);
}

TEST(DBPathOracleTest, FlattenedPointsLieOnTheirCurves) {
    std::mt19937 random(38105);
    std::uniform_int_distribution<int32_t> place(-20000000, 20000000);
    std::uniform_int_distribution<int32_t> near(-20000, 20000);
    int samples = 0;
    for (int round = 0; round < 10000; ++round) {
        const bool big = round % 10 == 0;
        auto at = [&]() { return big ? place(random) : near(random); };
        // A braced list is evaluated left to right, so the random draws reach the coordinates in a
        // fixed order.
        const int32_t p[8] = {at(), at(), at(), at(), at(), at(), at(), at()};
        Path* path = patnew(p[0], p[1]);
        patcur(path, p[2], p[3], p[4], p[5], p[6], p[7]);
        const bool backward = round % 2 == 1;
        if (round % 3 == 0) path->flags |= kReversed;
        patend(path);
        const double tolerance = round % 4 == 0 ? 1.0 : 10.0;
        const CubicCurve curve{{double(p[0]), double(p[1]), double(p[2]), double(p[3]), double(p[4]), double(p[5]),
                                double(p[6]), double(p[7])}};
        PathCursor cursor;
        pcstart(cursor, path, backward, -1, tolerance);
        int32_t row = 0, column = 0;
        int32_t cut = 0;
        // The path holds a single curve, so cut runs through its intermediate points without a
        // reset; the stored points are passed over.
        for (int32_t code; (code = pcnext(cursor, &row, &column)) != kPointEnded;) {
            if (code == kPointStored) continue;
            ++cut;
            const int32_t n = cursor.steps;
            // Walking backward and a reversed segment cancel each other, so only one of the two
            // without the other runs against the stored order.
            const bool againstStored = backward != ((path->head->flags & kReversed) != 0);
            // The cuts are taken as evenly spaced in the parameter. With n = 4 the first cut is at
            // 0.25 along the stored order and at 0.75 against it.
            const double t = againstStored ? double(n - cut) / n : double(cut) / n;
            const CubicPoint exact = cubat(curve, t);
            // The handed coordinates are integers while the curve point is not, so one unit is
            // allowed on top of the tolerance.
            ASSERT_LE(std::hypot(row - exact.first, column - exact.second), tolerance + 1) << round << " " << cut;
            ++samples;
        }
        objdel(path);
    }
    // Without this the test would pass even if the cursor gave only stored points, since the
    // distance check would never run.
    EXPECT_GT(samples, 10000);
}

namespace {

struct RandomShape {
    std::vector<std::pair<int32_t, int32_t>> points;  // closed: last = first
    // False turns off the point tests for this shape; area and orientation are still compared.
    bool simple;
};

// Kinds 0 and 1 give fixed shapes at scales of 40000000 and 3; other kinds give 3 to 22 points
// around the origin. A variation is then inserted after the first point, and the ring is closed
// last.
RandomShape RandomPolygon(std::mt19937& random, int kind) {
    RandomShape polygon{{}, true};
    auto& pts = polygon.points;
    const double scale = kind == 0 ? 40000000 : kind == 1 ? 3 : 1000 + static_cast<double>(random() % 100000);
    if (kind <= 1) {
        // Rectangles and triangles at the ends of the range and of 1 unit.
        const int32_t s = static_cast<int32_t>(scale);
        if (random() % 2) pts = {{-s, -s}, {-s, s}, {s, s}, {s, -s}};
        else pts = {{-s, -s}, {s, 0}, {-s, s}};
    } else {
        const int k = 3 + static_cast<int>(random() % 20);
        std::vector<double> angles;
        for (int i = 0; i < k; ++i) angles.push_back(std::uniform_real_distribution<double>(0, 2 * M_PI)(random));
        // Sorted angles order the points around the origin; unsorted ones would let the edges
        // cross at random.
        std::sort(angles.begin(), angles.end());
        for (double a : angles) {
            const double r = scale * std::uniform_real_distribution<double>(0.5, 1.0)(random);
            pts.emplace_back(static_cast<int32_t>(r * std::sin(a)), static_cast<int32_t>(r * std::cos(a)));
        }
    }
    // Reversing half of the shapes gives both answers of the orientation check work to do.
    if (random() % 2) std::reverse(pts.begin(), pts.end());
    // Degenerate forms: repeated points, collinear runs, spikes.
    const int degenerate = static_cast<int>(random() % 4);
    if (degenerate == 1) pts.insert(pts.begin() + 1, pts[1]);
    if (degenerate == 2) {
        // Copies, because the insertion may move the elements of the vector.
        const auto a = pts[0], b = pts[1];
        pts.insert(pts.begin() + 1, {a.first + (b.first - a.first) / 2, a.second + (b.second - a.second) / 2});
        // Halving truncates. From (0, 0) to (4, 6) the midpoint (2, 3) lies on the edge, but to
        // (5, 6) it is also (2, 3), which lies off it and changes the shape.
        polygon.simple = (b.first - a.first) % 2 == 0 && (b.second - a.second) % 2 == 0;
    }
    if (degenerate == 3) {
        const auto a = pts[0];
        // A spike out to an offset of (7, 3) and straight back encloses no area, so the area check
        // still holds.
        pts.insert(pts.begin() + 1, {{a.first + 7, a.second + 3}, a});
        polygon.simple = false;
    }
    pts.push_back(pts.front());
    return polygon;
}

}  // namespace

TEST(DBPathOracleTest, MeasuresAgreeWithBoostGeometry) {
    std::mt19937 random(38107);
    for (int round = 0; round < 10000; ++round) {
        const RandomShape polygon = RandomPolygon(random, round % 10 == 0 ? 0 : round % 10 == 1 ? 1 : 2);
        Path* path = patbeg();
        BgPolygon reference;
        for (const auto& p : polygon.points) {
            patlin(path, p.first, p.second);
            // Boost takes x first, so the column goes in front of the row. BgPolygon is declared
            // clockwise and closed, which makes a clockwise ring's area positive and needs the
            // repeated last point.
            bg::append(reference.outer(), BgPoint(p.second, p.first));
        }
        patend(path);
        const double area = bg::area(reference);
        // The path's area is unsigned and cut to a whole number: -12.5 from Boost has to match 12.
        // The largest rectangle has 80000000 squared = 6.4e15, below 2^53, so a double holds it
        // exactly.
        ASSERT_EQ(patarea(path), std::floor(std::fabs(area))) << round;
        // A ring without area has no direction to compare.
        if (area != 0) {
            ASSERT_EQ(patorient(path), area > 0 ? 1 : 0) << round << " " << area;
        }
        if (polygon.simple) {
            for (int probe = 0; probe < 8; ++probe) {
                int32_t row, column;
                if (probe < 2) {
                    // The closing copy of the first point is left out of the draw. Probe 0 hits a
                    // vertex exactly, probe 1 the place one column beyond it.
                    const auto& v = polygon.points[random() % (polygon.points.size() - 1)];
                    row = v.first;
                    column = v.second + (probe == 1 ? 1 : 0);
                } else {
                    // The range reaches one unit past the box on both sides: for rows 0 to 10 the
                    // remainder is 0 to 12, giving -1 to 11.
                    row = path->top + static_cast<int32_t>(random() % (uint32_t(path->bottom - path->top) + 3)) - 1;
                    column = path->left + static_cast<int32_t>(random() % (uint32_t(path->right - path->left) + 3)) - 1;
                }
                // covered_by counts the border as inside, so ptinpath has to accept points on
                // edges and vertices too.
                const bool covered = bg::covered_by(BgPoint(column, row), reference);
                std::string shape;
                for (const auto& q : polygon.points) shape += " " + std::to_string(q.first) + "," + std::to_string(q.second);
                ASSERT_EQ(ptinpath(row, column, path) != 0, covered) << round << " " << row << "," << column << shape;
            }
        }
        objdel(path);
    }
}

TEST(DBPathOracleTest, TenMillionPointsAndAMillionCurves) {
    Path* lines = patnew(0, 0);
    // Neighbouring points always differ in column, so none is dropped as a repeat: the start,
    // 9999999 points here and the closing one make 10000001.
    for (int32_t i = 1; i < 10000000; ++i) patlin(lines, (i & 1) ? i / 2 : -i / 2, i % 2000);
    patlin(lines, 0, 0);
    patend(lines);
    EXPECT_EQ(patcount(lines, 1.0), 10000001);
    PathCursor cursor;
    pcstart(cursor, lines, false, -1, 1.0);
    int64_t walked = 0;
    int32_t row = 0, column = 0;
    while (pcnext(cursor, &row, &column) != kPointEnded) ++walked;
    EXPECT_EQ(walked, 10000001);
    // The zigzag crosses itself, so only the sign is checked.
    EXPECT_GE(patarea(lines), 0);
    objdel(lines);

    Path* curves = patnew(0, 0);
    // Each curve swings between rows 10 and -10 at most and advances ten columns, ending at column
    // 10000000.
    for (int32_t i = 0; i < 1000000; ++i) patcur(curves, 10, (i + 1) * 10 - 5, -10, (i + 1) * 10 - 2, 0, (i + 1) * 10);
    patlin(curves, 100, 0);
    patlin(curves, 0, 0);
    patend(curves);
    // The number of cuts depends on the flattening, so the backward walk is held against the count
    // and not against a literal.
    const int64_t count = patcount(curves, 1.0);
    pcstart(cursor, curves, true, -1, 1.0);
    walked = 0;
    while (pcnext(cursor, &row, &column) != kPointEnded) ++walked;
    EXPECT_EQ(walked, count);
    EXPECT_GT(patarea(curves), 0);
    // The line back from (0, 10000000) to (100, 0) is near row 99.95 at column 5000, and the
    // curves stay within ten rows of 0, so row 50 lies well inside.
    EXPECT_EQ(ptinpath(50, 5000, curves), 1);
    objdel(curves);
}
