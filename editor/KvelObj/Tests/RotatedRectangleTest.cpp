/*
 * Checks rectangles that carry an angle, parallelograms given by three corners, and the classing
 * and clipping of points and segments against a plain rectangle. A RotatedRectangle holds an
 * unrotated rectangle and an angle about the origin, so a point from outside has to be turned back
 * by that angle before it can be compared with the rectangle. Cases worked out by hand come first;
 * then ClipSegment runs on 100000 generated segments whose exact answers come from a Python
 * script, exchanged through a text file and captured output.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "OvTestSupport.h"
#include "RotatedRectangle.h"

namespace {

using namespace KvelObj;

TEST(RotatedRectangleTest, RotatedRectangles) {
    const Rectangle plain(0, 0, 10, 20);
    const RotatedRectangle level(plain, 0);
    EXPECT_EQ(level.GetBounds(), plain);
    EXPECT_EQ(level.AnchorPoint(Anchor::kCenter), GetCenter(plain));
    EXPECT_EQ(level.AnchorPoint(Anchor::kTopMiddle), Point(5, 20));
    // Anchors run from 0 to 8; a number outside that range gives the origin, not an error.
    EXPECT_EQ(level.AnchorPoint(9), Point(0, 0));
    EXPECT_EQ(level.AnchorPoint(-1), Point(0, 0));

    // The turn is about the origin, not the centre: (x, y) goes to (-y, x), so the centre (50, 25)
    // lands on (-25, 50). The point (25, 50) lies on the other side of the y axis and is outside.
    const RotatedRectangle turned(Rectangle(0, 0, 100, 50), M_PI / 2);
    EXPECT_TRUE(turned.Contains(Point(-25, 50)));
    EXPECT_FALSE(turned.Contains(Point(25, 50)));
    EXPECT_EQ(turned.GetBounds(), Rectangle(-50, 0, 50, 100));
    // Anchors are numbered row by row from the top left of the unrotated rectangle. Anchor 0 is
    // its corner (0, 50), which turns into (-50, 0); anchor 8 is (100, 0), which turns into (0,
    // 100).
    const Point expected[9] = {{-50, 0}, {-50, 50}, {-50, 100}, {-25, 0}, {-25, 50},
                               {-25, 100}, {0, 0},   {0, 50},    {0, 100}};
    for (int32_t anchor = 0; anchor < 9; ++anchor) EXPECT_EQ(turned.AnchorPoint(anchor), expected[anchor]) << anchor;

    RotatedRectangle grown(Rectangle(0, 0, 10, 10), M_PI / 2);
    // Turned back by a quarter, (-5, 30) is (30, 5) in the rectangle's own frame. The width
    // therefore grows to 30, while y = 5 already lies within the height.
    grown.Extend(Point(-5, 30));
    EXPECT_EQ(grown.GetRectangle(), Rectangle(0, 0, 30, 10));
    EXPECT_TRUE(RotatedRectangle(Rectangle(0, 0, 0, 5), 1).IsEmpty());
}

TEST(RotatedRectangleTest, Unite) {
    RotatedRectangle empty(Rectangle(0, 0, 0, 0), 1.0);
    const RotatedRectangle other(Rectangle(5, 5, 10, 10), 0.5);
    // An empty rectangle takes over the other's angle along with its rectangle; a non-empty one
    // keeps its own angle.
    empty.Unite(other);
    EXPECT_EQ(empty.GetRectangle(), other.GetRectangle());
    EXPECT_EQ(empty.GetAngle(), 0.5);

    RotatedRectangle same(Rectangle(0, 0, 10, 10), 0.5);
    same.Unite(other);
    EXPECT_EQ(same.GetRectangle(), Rectangle(0, 0, 15, 15));
    // A negative width counts as empty, so uniting with it changes nothing, even though its corner
    // lies far outside.
    same.Unite(RotatedRectangle(Rectangle(100, 100, -1, 5), 2.0));
    EXPECT_EQ(same.GetRectangle(), Rectangle(0, 0, 15, 15));
    EXPECT_EQ(same.GetAngle(), 0.5);

    // Another angle: the other's corners are mapped into this frame, so that
    // the united box holds them.
    RotatedRectangle frame(Rectangle(0, 0, 10, 10), M_PI / 2);
    const RotatedRectangle level(Rectangle(0, 0, 10, 10), 0);
    // Turned back, (x, y) becomes (y, -x), so the level box covers x from 0 to 10 and y from -10
    // to 0 in this frame. Joined with the box from 0 to 10, that gives y = -10 and a height of 20.
    frame.Unite(level);
    EXPECT_EQ(frame.GetRectangle(), Rectangle(0, -10, 10, 20));
    EXPECT_EQ(frame.GetAngle(), M_PI / 2);
    // Anchors 0, 2, 6 and 8 are the four corners. The comparison includes the right and top edges
    // because mapped corners lie exactly on them, such as (10, 10) at (10, -10).
    for (const int32_t anchor : {0, 2, 6, 8}) {
        const Point inFrame = Rotation(-M_PI / 2).Apply(level.AnchorPoint(anchor));
        const Rectangle& r = frame.GetRectangle();
        EXPECT_TRUE(r.x <= inFrame.x && inFrame.x <= r.Right() && r.y <= inFrame.y && inFrame.y <= r.Top()) << anchor;
    }
}

TEST(RotatedRectangleTest, Parallelograms) {
    // The three points are top left, top right and bottom right. The fourth corner follows as
    // first + third - second: (0, 10) + (10, 0) - (10, 10) = (0, 0).
    const Parallelogram p(Point(0, 10), Point(10, 10), Point(10, 0));
    const Point expected[9] = {{0, 10}, {5, 10}, {10, 10}, {0, 5}, {5, 5}, {10, 5}, {0, 0}, {5, 0}, {10, 0}};
    for (int32_t anchor = 0; anchor < 9; ++anchor) EXPECT_EQ(p.AnchorPoint(anchor), expected[anchor]) << anchor;
    EXPECT_EQ(p.AnchorPoint(9), Point(0, 0));
    // The bottom left is (0, 0) + (4, -1) - (3, 0) = (1, -1), so the slant carries over to the
    // derived corner.
    const Parallelogram slanted(Point(0, 0), Point(3, 0), Point(4, -1));
    EXPECT_EQ(slanted.AnchorPoint(Anchor::kBottomLeft), Point(1, -1));
    EXPECT_EQ(slanted.AnchorPoint(Anchor::kCenter), Point(2, -1));  // (2, -0.5) away from zero
    const Parallelogram moved = p.Transform(Transformation::Translation(5, -5));
    EXPECT_EQ(moved.AnchorPoint(Anchor::kBottomLeft), Point(5, -5));
    EXPECT_EQ(moved.AnchorPoint(Anchor::kTopRight), Point(15, 5));
}

TEST(RotatedRectangleTest, RegionCodesAndClipping) {
    const Rectangle r(0, 0, 10, 10);
    struct Code {
        Point p;
        // The code is 3 * row + column, counted from the top left, with 4 for the inside. The left
        // and bottom edges belong to the rectangle and the right and top edges do not: (0, 0)
        // gives 4 but (10, 9) gives 5.
        int32_t code;
    } const codes[] = {{{-1, 10}, 0}, {{5, 10}, 1}, {{10, 10}, 2}, {{-1, 5}, 3}, {{0, 0}, 4},
                       {{10, 9}, 5},  {{-1, -1}, 6}, {{9, -1}, 7}, {{10, -1}, 8}};
    for (const Code& c : codes) EXPECT_EQ(RegionCode(r, c.p), c.code) << c.p.x << " " << c.p.y;

    struct Clip {
        // For an invisible segment, ca and cb repeat the ends as given, since ClipSegment then
        // leaves them alone. The second case has ends in different regions, yet its line x + y =
        // -1 passes just outside the corner (0, 0).
        Point a, b;
        bool visible;
        Point ca, cb;
    } const clips[] = {
        {{-5, 5}, {15, 5}, true, {0, 5}, {10, 5}},
        {{-5, 4}, {4, -5}, false, {-5, 4}, {4, -5}},
        {{-5, -5}, {-1, 20}, false, {-5, -5}, {-1, 20}},
        {{5, -5}, {5, 15}, true, {5, 0}, {5, 10}},
        {{15, 5}, {-5, 5}, true, {10, 5}, {0, 5}},
        {{2, 3}, {7, 8}, true, {2, 3}, {7, 8}},
    };
    for (const Clip& c : clips) {
        const ClippedSegment got = ClipSegment(r, c.a, c.b);
        EXPECT_EQ(got.visible, c.visible) << c.a.x << " " << c.a.y;
        EXPECT_EQ(got.a, c.ca) << c.a.x << " " << c.a.y;
        EXPECT_EQ(got.b, c.cb) << c.a.x << " " << c.a.y;
    }
    const ClippedSegment onEmpty = ClipSegment(Rectangle(0, 0, 0, 10), Point(-5, 5), Point(5, 5));
    EXPECT_FALSE(onEmpty.visible);
    EXPECT_EQ(onEmpty.a, Point(-5, 5));
}

// Random and boundary-hugging segments beside exact clipping with fractions.
TEST(RotatedRectangleTest, ClippingAgreesWithExactClipping) {
    const std::string python = ovtest::FindTool("/usr/bin/python3");
    if (python.empty()) GTEST_SKIP() << "needs python3";
    // A fixed seed, so that a failing case comes up again on the next run.
    std::mt19937 random(38115);
    auto uniform = [&random](int32_t low, int32_t high) {
        return std::uniform_int_distribution<int32_t>(low, high)(random);
    };
    struct Case {
        Rectangle r;
        Point a, b;
    };
    std::vector<Case> cases;
    for (int32_t i = 0; i < 100000; ++i) {
        const Rectangle r(uniform(-100, 100), uniform(-100, 100), uniform(1, 100), uniform(1, 100));
        // Both edges and the values one unit to either side of them, where a half-open comparison
        // is most easily off by one.
        const int32_t xs[] = {r.x, static_cast<int32_t>(r.Right()), r.x - 1, static_cast<int32_t>(r.Right()) - 1,
                              r.x + 1, static_cast<int32_t>(r.Right()) + 1};
        const int32_t ys[] = {r.y, static_cast<int32_t>(r.Top()), r.y - 1, static_cast<int32_t>(r.Top()) - 1,
                              r.y + 1, static_cast<int32_t>(r.Top()) + 1};
        auto end = [&]() {
            switch (uniform(0, 3)) {
                case 0: return Point(uniform(-300, 300), uniform(-300, 300));
                case 1: return Point(xs[uniform(0, 5)], uniform(r.y - 50, static_cast<int32_t>(r.Top()) + 50));
                case 2: return Point(uniform(r.x - 50, static_cast<int32_t>(r.Right()) + 50), ys[uniform(0, 5)]);
                default: return Point(xs[uniform(0, 5)], ys[uniform(0, 5)]);
            }
        };
        const Point a = end();
        // About one segment in 21 is a single point, which has no direction to clip along.
        const Point b = uniform(0, 20) == 0 ? a : end();
        cases.push_back({r, a, b});
    }
    ovtest::ScratchDir dir;
    {
        // The inner scope closes the stream, so the whole file is written before the script reads
        // it.
        std::ofstream in(dir.File("segments.txt"));
        for (const Case& c : cases)
            in << c.r.x << " " << c.r.y << " " << c.r.width << " " << c.r.height << " " << c.a.x << " " << c.a.y << " "
               << c.b.x << " " << c.b.y << "\n";
    }
    std::string output;
    ASSERT_EQ(ovtest::RunToolCapture(
                  {python, ovtest::SourceFile("editor/KvelObj/Tests/clip_segment_oracle.py"), dir.File("segments.txt")},
                  output),
              0)
        << output;
    std::istringstream lines(output);
    // The script may write a coordinate as a fraction, such as 7/2, or as a whole number without a
    // slash.
    auto fraction = [](const std::string& text) {
        const size_t slash = text.find('/');
        if (slash == std::string::npos) return std::stod(text);
        return std::stod(text.substr(0, slash)) / std::stod(text.substr(slash + 1));
    };
    int32_t visible = 0, farOnly = 0;
    for (const Case& c : cases) {
        std::string line;
        // The script answers with one line for each case in the same order, so a missing line
        // fails here rather than shifting later comparisons.
        ASSERT_TRUE(std::getline(lines, line));
        std::istringstream fields(line);
        int32_t exactVisible = 0, far = 0;
        fields >> exactVisible;
        const ClippedSegment got = ClipSegment(c.r, c.a, c.b);
        const std::string where = line + " for " + std::to_string(c.r.x) + " " + std::to_string(c.r.y) + " " +
                                  std::to_string(c.r.width) + " " + std::to_string(c.r.height) + " " +
                                  std::to_string(c.a.x) + " " + std::to_string(c.a.y) + " " + std::to_string(c.b.x) +
                                  " " + std::to_string(c.b.y);
        // An invisible case is settled by the first field alone; the flag and coordinates are read
        // only past this point.
        if (!exactVisible) {
            ASSERT_FALSE(got.visible) << where;
            continue;
        }
        fields >> far;
        // What lies on the right or top edge alone is outside the half-open
        // rectangle: either answer holds there.
        if (far && !got.visible) {
            ++farOnly;
            continue;
        }
        ASSERT_TRUE(got.visible) << where;
        std::string v[4];
        fields >> v[0] >> v[1] >> v[2] >> v[3];
        // ClipSegment returns whole coordinates and the script exact ones, so each may differ by
        // up to one unit.
        ASSERT_NEAR(got.a.x, fraction(v[0]), 1.0) << where;
        ASSERT_NEAR(got.a.y, fraction(v[1]), 1.0) << where;
        ASSERT_NEAR(got.b.x, fraction(v[2]), 1.0) << where;
        ASSERT_NEAR(got.b.y, fraction(v[3]), 1.0) << where;
        ++visible;
    }
    // These floors keep the test from passing on segments that mostly miss, and make sure that the
    // lenient edge case really occurs.
    EXPECT_GT(visible, 20000);
    EXPECT_GT(farOnly, 100);
}

}  // namespace
