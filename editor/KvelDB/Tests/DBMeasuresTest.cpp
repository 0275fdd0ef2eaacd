// Path measures and point tests: areas, orientation, points inside, on and
// outside contours, nested frames and rectangles.
#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

#include "DBMeasures.h"
#include "DBPaths.h"

using namespace KvelDB;

namespace {

// Nothing is closed here: a caller who wants a closed contour repeats the first point at the end
// of the list. The open flag is set before patend, so it is in place when the path is finished.
Path* Polygon(std::initializer_list<std::pair<int32_t, int32_t>> points, bool open = false) {
    Path* path = patbeg();
    for (const auto& p : points) patlin(path, p.first, p.second);
    if (open) path->flags |= kOpen;
    patend(path);
    return path;
}

}  // namespace

TEST(DBMeasuresTest, SquareAreasAndOrientation) {
    Path* clockwise = Polygon({{0, 0}, {0, 10}, {10, 10}, {10, 0}, {0, 0}});
    // Twice the signed area. Row times next column minus next row times column gives 0 - 100 - 100
    // + 0 = -200 over the four edges; patarea halves this and drops the sign.
    EXPECT_EQ(patarea2(clockwise), -200);
    EXPECT_EQ(patarea(clockwise), 100);
    EXPECT_EQ(patorient(clockwise), 0);
    Path* other = Polygon({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
    EXPECT_EQ(patarea2(other), 200);
    EXPECT_EQ(patarea(other), 100);
    EXPECT_EQ(patorient(other), 1);
    const int32_t side = 20000000;
    Path* big = Polygon({{-side / 2, -side / 2}, {-side / 2, side / 2}, {side / 2, side / 2}, {side / 2, -side / 2},
                         {-side / 2, -side / 2}});
    EXPECT_EQ(patarea(big), 4e14);
    Path* open = Polygon({{0, 0}, {0, 10}, {10, 10}}, true);
    EXPECT_EQ(patarea(open), 0);
    EXPECT_EQ(patarea2(open), 0);
    // An open path has area 0 and gets the same orientation as a positive area.
    EXPECT_EQ(patorient(open), 1);
    for (Path* p : {clockwise, other, big, open}) objdel(p);
}

TEST(DBMeasuresTest, AreaOfAContourWindingOverTheFullRangeIsExact) {
    // Wound 300 times over the whole usable range: 64-bit sums overflow.
    const int32_t r = 40000000;
    Path* path = patbeg();
    for (int lap = 0; lap < 300; ++lap) {
        patlin(path, -r, -r);
        patlin(path, -r, r);
        patlin(path, r, r);
        patlin(path, r, -r);
    }
    // Each lap stops at (r, -r) and is closed by the next one's first point; this closes the last
    // lap.
    patlin(path, -r, -r);
    patend(path);
    // A lap encloses (2r)^2 = 6.4e15, so 300 laps make 1.92e18. A double holds this number
    // exactly, which allows the comparison without a margin.
    EXPECT_EQ(patarea(path), 300.0 * 4 * static_cast<double>(r) * r);
    objdel(path);
}

TEST(DBMeasuresTest, PointsInsideOnAndOutside) {
    Path* square = Polygon({{0, 0}, {0, 10}, {10, 10}, {10, 0}, {0, 0}});
    struct Case {
        // inPath tells the edge (-1) from the inside (1) and the outside (0), while inObject
        // counts the edge as inside.
        int32_t row, column, inPath, inObject;
    };
    const Case cases[] = {{5, 5, 1, 1},  {5, 15, 0, 0}, {5, 10, -1, 1}, {5, 0, -1, 1},
                          {0, 5, -1, 1}, {10, 10, -1, 1}, {11, 5, 0, 0}, {-1, -1, 0, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(ptinpath(c.row, c.column, square), c.inPath) << c.row << "," << c.column;
        EXPECT_EQ(ptinobj(square, c.row, c.column), c.inObject) << c.row << "," << c.column;
    }
    // A frame: two nested squares in one sequence.
    Sequence* frame = seqnew();
    objapp(frame, Polygon({{0, 0}, {0, 100}, {100, 100}, {100, 0}, {0, 0}}));
    objapp(frame, Polygon({{25, 25}, {25, 75}, {75, 75}, {75, 25}, {25, 25}}));
    EXPECT_EQ(ptinobj(frame, 10, 10), 1);
    // The point lies in both squares, and the second one cuts it out again. The inner square's own
    // edge, tested next, still belongs to the frame.
    EXPECT_EQ(ptinobj(frame, 50, 50), 0);
    EXPECT_EQ(ptinobj(frame, 25, 50), 1);
    EXPECT_EQ(ptinobj(frame, 200, 50), 0);
    objdel(frame);
    objdel(square);
}

TEST(DBMeasuresTest, RectanglesWithRepeatedCornersAndExtraPoints) {
    Path* plain = Polygon({{0, 0}, {0, 10}, {5, 10}, {5, 0}, {0, 0}});
    Path* repeated = Polygon({{0, 0}, {0, 10}, {0, 10}, {5, 10}, {5, 0}, {0, 0}, {0, 10}, {0, 0}});
    Path* extra = Polygon({{0, 0}, {0, 5}, {0, 10}, {5, 10}, {5, 0}, {0, 0}});
    Path* triangle = Polygon({{0, 0}, {0, 10}, {5, 10}, {0, 0}});
    EXPECT_EQ(isrect(plain), 1);
    EXPECT_EQ(isrect(repeated), 1);
    // The outline is the same as plain's, but (0, 5) is no corner, and one such point is enough to
    // refuse it.
    EXPECT_EQ(isrect(extra), 0);
    EXPECT_EQ(isrect(triangle), 0);
    Sequence* wrapped = seqnew();
    objapp(wrapped, plain);
    EXPECT_EQ(isrect(wrapped), 1);
    objapp(wrapped, Polygon({{0, 0}, {1, 1}}));
    EXPECT_EQ(isrect(wrapped), 0);
    // plain now belongs to wrapped and must not be deleted a second time.
    for (Object* o : std::initializer_list<Object*>{wrapped, repeated, extra, triangle}) objdel(o);
}
