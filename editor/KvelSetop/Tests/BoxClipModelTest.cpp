#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

#include "BoxClipModel.h"
#include "DBMeasures.h"
#include "DBPathCursor.h"
#include "DBPaths.h"
#include "KvelDB.h"
#include "RecombineTestSupport.h"
#include "SetopOperations.h"

namespace {

using namespace KvelSetop;
using setoptest::AbsArea;
using setoptest::Children;
using setoptest::Polygon;
using setoptest::Square;
using Points = std::vector<std::pair<int32_t, int32_t>>;

KvelDB::Sequence* SequenceOf(std::vector<KvelDB::Path*> paths) {
    KvelDB::Sequence* s = KvelDB::seqmake();
    for (KvelDB::Path* p : paths) KvelDB::objapp(s, p);
    return s;
}

Points PointsOf(const KvelDB::Path* path) {
    Points out;
    KvelDB::PathCursor cursor;
    KvelDB::pcstart(cursor, path, false, -1, 1.0);
    int32_t r = 0, c = 0;
    while (KvelDB::pcnext(cursor, &r, &c) >= 0) out.push_back({r, c});
    return out;
}

bool HasPoint(const Points& points, int32_t row, int32_t column) {
    for (const auto& p : points)
        if (p.first == row && p.second == column) return true;
    return false;
}

TEST(BoxClipModel, InputInsideTheBoxIsCopiedAndSimpleLeftAlone) {
    KvelDB::Sequence* input = SequenceOf({Square(10, 10, 20), Square(40, 40, 10)});
    int32_t simple = 7;
    KvelDB::Sequence* out = Operations::Instance().BoxClip(input, 0, 0, 100, 100, &simple);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(simple, 7);
    EXPECT_EQ(Children(out), 2u);
    EXPECT_DOUBLE_EQ(AbsArea(out), 500.0);
    EXPECT_EQ(Operations::Instance().BoxClip(nullptr, 0, 0, 1, 1, &simple), nullptr);
    KvelDB::objdel(out);
    KvelDB::objdel(input);
}

TEST(BoxClipModel, APathGivenDirectlyIsCutAsAOnePathSequence) {
    // Crossing the box: cut rather than lost.
    KvelDB::Path* path = Square(-50, -50, 100);
    int32_t simple = 7;
    KvelDB::Sequence* out = Operations::Instance().BoxClip(path, 0, 0, 100, 100, &simple);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(Children(out), 1u);
    EXPECT_DOUBLE_EQ(AbsArea(out), 2500.0);
    EXPECT_EQ(simple, 0);
    KvelDB::objdel(out);
    // Inside the box: its copy in a sequence.
    KvelDB::Path* small = Square(10, 10, 5);
    out = Operations::Instance().BoxClip(small, 0, 0, 100, 100, &simple);
    ASSERT_EQ(Children(out), 1u);
    EXPECT_DOUBLE_EQ(AbsArea(out), 25.0);
    KvelDB::objdel(out);
    KvelDB::objdel(small);
    KvelDB::objdel(path);
}

TEST(BoxClipModel, ASquareAroundTheBoxGivesTheBox) {
    KvelDB::Sequence* input = SequenceOf({Square(-100, -100, 400)});
    int32_t simple = 0;
    KvelDB::Sequence* out = Operations::Instance().BoxClip(input, 0, 0, 100, 50, &simple);
    EXPECT_EQ(simple, 1);
    ASSERT_EQ(Children(out), 1u);
    EXPECT_DOUBLE_EQ(AbsArea(out), 5000.0);
    EXPECT_TRUE(KvelDB::isrect(out->head));
    KvelDB::objdel(out);
    // A square beside the box (no crossing, corner outside): nothing.
    KvelDB::objdel(input);
}

TEST(BoxClipModel, ACornerPieceTakesTheBoxCorner) {
    // Over the box's bottom right corner: one entry, one exit, and the
    // corner (100, 100) closes the piece.
    KvelDB::Sequence* input = SequenceOf({Square(60, 70, 100)});
    int32_t simple = 7;
    KvelDB::Sequence* out = Operations::Instance().BoxClip(input, 0, 0, 100, 100, &simple);
    EXPECT_EQ(simple, 0);
    ASSERT_EQ(Children(out), 1u);
    EXPECT_DOUBLE_EQ(AbsArea(out), 40.0 * 30.0);
    EXPECT_TRUE(HasPoint(PointsOf(static_cast<KvelDB::Path*>(out->head)), 100, 100));
    KvelDB::objdel(out);
    // And over the top left corner (the walk's own corner).
    KvelDB::Sequence* other = SequenceOf({Square(-30, -20, 50)});
    out = Operations::Instance().BoxClip(other, 0, 0, 100, 100, &simple);
    ASSERT_EQ(Children(out), 1u);
    EXPECT_DOUBLE_EQ(AbsArea(out), 20.0 * 30.0);
    KvelDB::objdel(out);
    KvelDB::objdel(other);
    KvelDB::objdel(input);
}

TEST(BoxClipModel, AContourTouchingTheBoxFromOutsideGivesNothing) {
    KvelDB::Sequence* input = SequenceOf({Square(20, 100, 30)});
    int32_t simple = 0;
    KvelDB::Sequence* out = Operations::Instance().BoxClip(input, 0, 0, 100, 100, &simple);
    EXPECT_EQ(Children(out), 0u);
    EXPECT_EQ(simple, 1);
    KvelDB::objdel(out);
    KvelDB::objdel(input);
}

TEST(BoxClipModel, ASegmentAcrossTheBoxGivesAnEntryAndAClampedExit) {
    // A triangle whose long edges run through the box from the left of it
    // to below it, with every vertex outside.
    KvelDB::Sequence* input = SequenceOf({Polygon({{-50, -50}, {150, 60}, {150, 150}})});
    int32_t simple = 7;
    KvelDB::Sequence* out = Operations::Instance().BoxClip(input, 0, 0, 100, 100, &simple);
    ASSERT_EQ(Children(out), 1u);
    EXPECT_EQ(simple, 0);
    // Against the even-odd area of the inside part, measured on a grid.
    const double area = AbsArea(out);
    EXPECT_GT(area, 0.0);
    double grid = 0;
    KvelDB::Path* triangle = static_cast<KvelDB::Path*>(input->head);
    for (int r = 0; r < 100; ++r)
        for (int c = 0; c < 100; ++c) grid += KvelDB::ptinpath(r, c, triangle) != 0 ? 1 : 0;
    EXPECT_NEAR(area, grid, 400.0);
    KvelDB::objdel(out);
    KvelDB::objdel(input);
}

TEST(BoxClipModel, PiecesMeetingAtOnePointOfASide) {
    // Two triangles with a common vertex on the top side, both reaching down
    // into the box: two contours, each its own triangle's inside part.
    KvelDB::Sequence* input =
        SequenceOf({Polygon({{-50, 50}, {50, 0}, {50, 40}}), Polygon({{-50, 50}, {50, 60}, {50, 100}})});
    int32_t simple = 7;
    KvelDB::Sequence* out = Operations::Instance().BoxClip(input, 0, 0, 100, 100, &simple);
    EXPECT_EQ(Children(out), 2u);
    EXPECT_EQ(simple, 0);
    KvelDB::objdel(out);
    // Fully coincident pieces (the same contour twice): the addresses
    // decide; the boundary stretches between them are empty, so the two
    // pieces close on each other and cancel, as the even-odd fill has it.
    KvelDB::Sequence* twice = SequenceOf({Square(-50, 20, 100), Square(-50, 20, 100)});
    out = Operations::Instance().BoxClip(twice, 0, 0, 100, 100, &simple);
    EXPECT_EQ(Children(out), 1u);
    EXPECT_DOUBLE_EQ(AbsArea(out), 0.0);
    KvelDB::objdel(out);
    KvelDB::objdel(twice);
    KvelDB::objdel(input);
}

TEST(BoxClipModel, TheCornerOnAContourIsTestedFurtherAlongTheTop) {
    // The square's left edge runs through (top, left).
    KvelDB::Sequence* input = SequenceOf({Square(-50, 0, 300), Square(150, 150, 10)});
    int32_t simple = 7;
    KvelDB::Sequence* out = Operations::Instance().BoxClip(input, 0, 0, 100, 100, &simple);
    ASSERT_EQ(Children(out), 1u);
    EXPECT_DOUBLE_EQ(AbsArea(out), 100.0 * 100.0);
    KvelDB::objdel(out);
    KvelDB::objdel(input);
    // The top edge lies on a contour along its whole length: the test stops
    // at the box's right edge and the crossings on the top side decide.
    KvelDB::Sequence* along = SequenceOf({Polygon({{0, -50}, {0, 150}, {50, 150}, {50, -50}})});
    out = Operations::Instance().BoxClip(along, 0, 0, 100, 100, &simple);
    EXPECT_DOUBLE_EQ(AbsArea(out), 50.0 * 100.0);
    KvelDB::objdel(out);
    KvelDB::objdel(along);
}

TEST(BoxClipModel, AHoleAcrossTheBoxStaysAHole) {
    // A ring whose hole's right part lies in the box.
    KvelDB::Sequence* input = SequenceOf({Square(-100, -100, 400), Square(20, -50, 60)});
    int32_t simple = 7;
    KvelDB::Sequence* out = Operations::Instance().BoxClip(input, 0, 0, 100, 100, &simple);
    double signedArea = 0;
    for (const KvelDB::Object* o = out->head; o != nullptr; o = o->next)
        signedArea += std::fabs(KvelDB::patarea(static_cast<const KvelDB::Path*>(o)));
    // The box less the hole's part inside it, as a single contour.
    ASSERT_EQ(Children(out), 1u);
    EXPECT_DOUBLE_EQ(signedArea, 100.0 * 100.0 - 60.0 * 10.0);
    KvelDB::objdel(out);
    KvelDB::objdel(input);
}

TEST(BoxClipModel, AContourPassingJustOutsideTheCornerMakesNoCrossing) {
    // The first triangle's edge from (736, 207) to (786, 188) meets the top
    // row 752 at column 200.92, a twelfth of a unit left of the corner
    // (752, 201), and the left column above the top: it misses the box. Cut
    // points rounded as they came would have put an entry and an exit at the
    // corner while the corner test, exact, found the corner outside: the
    // walk then took the box's outside for its inside. The second triangle
    // cuts off a small piece at the bottom left corner.
    KvelDB::Sequence* input = SequenceOf({Polygon({{786, 188}, {746, 162}, {736, 207}}),
                                          Polygon({{786, 188}, {803, 281}, {800, 178}})});
    int32_t simple = 7;
    KvelDB::Sequence* out = Operations::Instance().BoxClip(input, 752, 201, 790, 252, &simple);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(simple, 0);
    ASSERT_EQ(Children(out), 1u);
    // The piece (788.4, 201), (790, 209.9), (790, 201): about 7 square units.
    EXPECT_GT(AbsArea(out), 2.0);
    EXPECT_LT(AbsArea(out), 14.0);
    for (const auto& p : PointsOf(static_cast<KvelDB::Path*>(out->head))) {
        EXPECT_GE(p.first, 752);
        EXPECT_LE(p.first, 790);
        EXPECT_GE(p.second, 201);
        EXPECT_LE(p.second, 252);
    }
    KvelDB::objdel(out);
    KvelDB::objdel(input);
    // Alone, the first triangle gives nothing at all.
    KvelDB::Sequence* alone = SequenceOf({Polygon({{786, 188}, {746, 162}, {736, 207}})});
    out = Operations::Instance().BoxClip(alone, 752, 201, 790, 252, &simple);
    EXPECT_EQ(Children(out), 0u);
    EXPECT_EQ(simple, 1);
    KvelDB::objdel(out);
    KvelDB::objdel(alone);
}

TEST(BoxClipModel, ACrossingJustRightOfTheCornerCountsForTheCornerTest) {
    // The square's left edge runs from (-50, 0) to (150, 1): it meets the
    // top row at column 0.25, so the corner (0, 0) lies outside and the
    // square's part in the box is the box less a sliver.
    KvelDB::Sequence* input = SequenceOf({Polygon({{-50, 0}, {-50, 300}, {150, 300}, {150, 1}})});
    int32_t simple = 7;
    KvelDB::Sequence* out = Operations::Instance().BoxClip(input, 0, 0, 100, 100, &simple);
    ASSERT_EQ(Children(out), 1u);
    EXPECT_NEAR(AbsArea(out), 100.0 * 100.0 - 0.5 * (0.25 + 0.75) * 100.0, 100.0);
    KvelDB::objdel(out);
    KvelDB::objdel(input);
}

TEST(BoxClipModel, AContourAlongTheWholeTopEdgeSendsTheCornerTestDownTheLeftEdge) {
    // The square's top edge covers the box's top edge and its right edge the
    // box's right edge; the bow tie's diagonal runs through the corner
    // (25, 75). No point of the top edge lies off a contour, so the corner's
    // parity comes from the left edge below it.
    KvelDB::Sequence* input = SequenceOf({Polygon({{0, 0}, {100, 100}, {100, 0}, {0, 100}}),
                                          Polygon({{25, 25}, {25, 75}, {75, 75}, {75, 25}})});
    int32_t simple = 7;
    KvelDB::Sequence* out = Operations::Instance().BoxClip(input, 25, 33, 80, 75, &simple);
    ASSERT_NE(out, nullptr);
    // The result's even-odd parity against the bow tie's and the square's
    // together at every whole point strictly inside the box and off every
    // contour.
    int compared = 0, differing = 0;
    for (int r = 26; r < 80; ++r)
        for (int c = 34; c < 75; ++c) {
            if (r == c || r + c == 100 || r == 75 || r == 25 || c == 75) continue;
            const bool bow = (r < 50) ? (c > r && c < 100 - r) : (c < r && c > 100 - r);
            const bool square = r > 25 && r < 75 && c > 25 && c < 75;
            int ours = 0;
            bool on = false;
            for (const KvelDB::Object* o = out->head; o != nullptr; o = o->next) {
                const int32_t in = KvelDB::ptinpath(r, c, static_cast<const KvelDB::Path*>(o));
                if (in < 0) on = true;
                ours ^= in > 0 ? 1 : 0;
            }
            if (on) continue;
            ++compared;
            differing += (ours != 0) != (bow != square) ? 1 : 0;
        }
    EXPECT_GT(compared, 1500);
    EXPECT_EQ(differing, 0);
    KvelDB::objdel(out);
    KvelDB::objdel(input);
}

TEST(BoxClipModel, HostileInputs) {
    int32_t simple = 7;
    // An empty sequence, and one holding only an empty sequence.
    KvelDB::Sequence* empty = KvelDB::seqmake();
    KvelDB::Sequence* out = Operations::Instance().BoxClip(empty, 0, 0, 100, 100, &simple);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(Children(out), 0u);
    KvelDB::objdel(out);
    KvelDB::Sequence* nested = KvelDB::seqmake();
    KvelDB::objapp(nested, empty);
    out = Operations::Instance().BoxClip(nested, 0, 0, 100, 100, &simple);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(AbsArea(out), 0.0);
    KvelDB::objdel(out);
    KvelDB::objdel(nested);
    // Coordinates at the ends of the range and a box of the whole range: the
    // crossing arithmetic must not overflow.
    KvelDB::Sequence* wide = SequenceOf({Polygon({{INT32_MIN + 1, INT32_MIN + 1}, {INT32_MAX - 1, 0}, {0, INT32_MAX - 1}})});
    out = Operations::Instance().BoxClip(wide, -1000, -1000, 1000, 1000, &simple);
    ASSERT_NE(out, nullptr);
    EXPECT_LE(AbsArea(out), 2000.0 * 2000.0);
    KvelDB::objdel(out);
    out = Operations::Instance().BoxClip(wide, INT32_MIN + 2, INT32_MIN + 2, INT32_MAX - 2, INT32_MAX - 2, &simple);
    ASSERT_NE(out, nullptr);
    KvelDB::objdel(out);
    KvelDB::objdel(wide);
    // A degenerate box (a single point) and an inverted one.
    KvelDB::Sequence* square = SequenceOf({Square(-50, -50, 100)});
    out = Operations::Instance().BoxClip(square, 10, 10, 10, 10, &simple);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(AbsArea(out), 0.0);
    KvelDB::objdel(out);
    out = Operations::Instance().BoxClip(square, 20, 20, 10, 10, &simple);
    ASSERT_NE(out, nullptr);
    KvelDB::objdel(out);
    KvelDB::objdel(square);
    // A contour of 10^6 points zigzagging across the box: every tooth is
    // its own piece, and the result holds their area.
    std::vector<std::pair<int32_t, int32_t>> teeth;
    const int32_t n = 500000;
    for (int32_t i = 0; i < n; ++i) {
        teeth.push_back({-10, 2 * i});
        teeth.push_back({110, 2 * i + 1});
    }
    teeth.push_back({200, 2 * n});
    teeth.push_back({200, 0});
    KvelDB::Sequence* comb = SequenceOf({Polygon(teeth)});
    out = Operations::Instance().BoxClip(comb, 0, 100, 100, 2 * n - 100, &simple);
    ASSERT_NE(out, nullptr);
    EXPECT_GT(Children(out), 1000u);
    EXPECT_LE(AbsArea(out), 100.0 * double(2 * n));
    KvelDB::objdel(out);
    KvelDB::objdel(comb);
}

// Asked for after its destruction at exit, the model is a dead reference.
void AskAfterExit() {
    try {
        GetBoxClipModel();
    } catch (const std::logic_error& e) {
        if (std::string(e.what()) == "Dead Reference Detected") _exit(3);
        _exit(4);
    }
    _exit(5);
}

TEST(BoxClipModelDeathTest, AskingAfterExitDestructionIsADeadReference) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            // Registered first, so run after the model's destruction.
            std::atexit(AskAfterExit);
            GetBoxClipModel();
            std::exit(0);
        },
        ::testing::ExitedWithCode(3), "");
}

}  // namespace
