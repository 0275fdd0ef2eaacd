/*
 * Checks a path buffer that stores drawing elements as packed bytes, one kind byte followed by
 * that kind's operands as doubles. The tests build paths with the Append and Set calls and read
 * them back either through Iterator, by way of Elements and ExpectElements, or through queries
 * such as CountPoints and CurrentPoint. A fault in the iterator therefore shows up in several
 * tests at once. Each test makes its own buffers, so no state passes between them.
 */
#include "GPathBuffer.h"

#include "GException.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <limits>
#include <vector>

namespace {

using Point = GPointBase<double>;
using Rect = GRectBase<double>;
using Matrix = GMatrixBase<double>;

// One element copied out of a buffer. The operands are empty for a close and for a byte that is no
// known kind.
struct Element {
    int32_t kind;
    std::vector<double> operands;
};

std::vector<Element> Elements(const GBuffer& path) {
    std::vector<Element> out;
    GPathBuffer::Iterator it(path);
    while (it.Next()) {
        Element e{it.Kind(), {}};
        for (int32_t i = 0; i < it.OperandCount(); ++i) e.operands.push_back(it.Operand(i));
        out.push_back(e);
    }
    return out;
}

// The size checks are ASSERTs because the loops index both lists. A failed ASSERT leaves only this
// helper, so the calling test goes on. With the default eps of 0 the operands must match exactly.
void ExpectElements(const GBuffer& path, const std::vector<Element>& expected, double eps = 0) {
    const std::vector<Element> actual = Elements(path);
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i) {
        EXPECT_EQ(actual[i].kind, expected[i].kind) << "element " << i;
        ASSERT_EQ(actual[i].operands.size(), expected[i].operands.size()) << "element " << i;
        for (size_t j = 0; j < actual[i].operands.size(); ++j) {
            // The difference of two equal infinities is NaN, which no tolerance accepts, so they
            // are compared directly.
            if (std::isinf(expected[i].operands[j])) {
                EXPECT_EQ(actual[i].operands[j], expected[i].operands[j]) << "element " << i << " operand " << j;
            } else {
                EXPECT_NEAR(actual[i].operands[j], expected[i].operands[j], eps) << "element " << i << " operand " << j;
            }
        }
    }
}

// Bytes of a little-endian IEEE double, written out by hand.
void AppendDoubleBytes(std::vector<uint8_t>& out, uint64_t bits) {
    // Lowest byte first: 1.0 goes out as six zero bytes, then F0 and 3F.
    for (int i = 0; i < 8; ++i) out.push_back(static_cast<uint8_t>(bits >> (8 * i)));
}

// The length is passed explicitly because the doubles contain zero bytes.
GBuffer BufferOfBytes(const std::vector<uint8_t>& bytes) {
    return GBuffer(bytes.data(), static_cast<int32_t>(bytes.size()));
}

TEST(GPathBufferTest, ElementsArePackedKindByteAndDoubles) {
    GPathBuffer path;
    path.AppendMoveTo(Point(1, 2));
    path.AppendLineTo(Point(-2, 0.5));
    path.AppendClose();
    std::vector<uint8_t> expected{1};
    AppendDoubleBytes(expected, 0x3FF0000000000000ull);  // 1.0
    AppendDoubleBytes(expected, 0x4000000000000000ull);  // 2.0
    expected.push_back(3);
    AppendDoubleBytes(expected, 0xC000000000000000ull);  // -2.0
    AppendDoubleBytes(expected, 0x3FE0000000000000ull);  // 0.5
    expected.push_back(7);
    // Two elements of 1 + 16 bytes and a one-byte close give 35, with no header or padding. This
    // must be an ASSERT, since the memcmp reads that many bytes from the path.
    ASSERT_EQ(path.Length(), 35);
    EXPECT_EQ(std::memcmp(path.Data(), expected.data(), expected.size()), 0);
    EXPECT_EQ(sizeof(GPathBuffer), sizeof(GBuffer));
}

TEST(GPathBufferTest, EveryElementKindAppendsAndWalks) {
    GPathBuffer path;
    path.AppendMoveTo(Point(1, 2));
    path.AppendRect(3, 4, 5, 6);
    path.AppendLineTo(Point(7, 8));
    path.AppendCurveTo(Point(1, 1), Point(2, 2), Point(3, 3));
    path.AppendCurveV(Point(4, 4), Point(5, 5));
    path.AppendCurveY(Point(6, 6), Point(7, 7));
    path.AppendClose();
    // Each size is one kind byte plus eight per operand: a rectangle has four, 1 + 32 = 33, and a
    // full curve six, 1 + 48 = 49.
    EXPECT_EQ(path.Length(), 17 + 33 + 17 + 49 + 33 + 33 + 1);
    ExpectElements(path, {{1, {1, 2}},
                          {2, {3, 4, 5, 6}},
                          {3, {7, 8}},
                          {4, {1, 1, 2, 2, 3, 3}},
                          {5, {4, 4, 5, 5}},
                          {6, {6, 6, 7, 7}},
                          {7, {}}});
    // Kinds 0 and 8 lie just outside the valid range and still have size 1, which is what lets a
    // walk step over an unknown byte.
    for (int32_t kind = 0; kind <= 8; ++kind) {
        const int32_t sizes[] = {1, 17, 33, 17, 49, 33, 33, 1, 1};
        EXPECT_EQ(GPathBuffer::ElementSize(kind), sizes[kind]);
    }

    GPathBuffer::Iterator it(path);
    ASSERT_TRUE(it.Next());
    ASSERT_TRUE(it.Next());
    EXPECT_EQ(it.Kind(), GPathBuffer::kRect);
    EXPECT_EQ(it.RectCorner0().x, 3);
    EXPECT_EQ(it.RectCorner0().y, 4);
    // A rectangle is stored as corner, width and height, so the opposite corner is 3 + 5 = 8 and 4
    // + 6 = 10.
    EXPECT_EQ(it.RectCorner1().x, 8);
    EXPECT_EQ(it.RectCorner1().y, 10);
    // ElementOffset is the start of the current element, right after the 17-byte move. Offset is
    // where the next one starts, 17 + 33 = 50.
    EXPECT_EQ(it.ElementOffset(), 17);
    EXPECT_EQ(it.Offset(), 50);
}

TEST(GPathBufferTest, GrowthAndReplacement) {
    GPathBuffer path;
    path.AppendClose();
    EXPECT_EQ(path.Capacity(), 126);
    for (int i = 0; i < 7; ++i) path.AppendLineTo(Point(i, i));  // 120 bytes
    EXPECT_EQ(path.Capacity(), 126);
    // 120 + 17 = 137 bytes no longer fit into 126, so this append has to grow the buffer.
    path.AppendLineTo(Point(0, 0));
    EXPECT_EQ(path.Capacity(), 252);

    // The Set calls replace the whole path, so the length falls from 137 to 17.
    path.SetMoveTo(Point(3, 4));
    EXPECT_EQ(path.Length(), 17);
    ExpectElements(path, {{1, {3, 4}}});
    path.SetRect(1, 2, 3, 4);
    ExpectElements(path, {{2, {1, 2, 3, 4}}});
    // A Rect holds two corners, while the element holds a corner and a size: 11 - 1 = 10 and 7 - 2
    // = 5.
    path.SetRect(Rect(1, 2, 11, 7));
    ExpectElements(path, {{2, {1, 2, 10, 5}}});
    const double inf = std::numeric_limits<double>::infinity();
    // One infinite edge makes both sizes infinite: the height is expected as infinity too,
    // although 10 - 0 alone would give 10.
    path.SetRect(Rect(-inf, 0, 10, 10));
    ExpectElements(path, {{2, {-inf, 0, inf, inf}}});

    // A buffer cut to its exact size still takes the largest element.
    path.SetMoveTo(Point(1, 1));
    path.ShrinkToFit();
    EXPECT_EQ(path.Capacity(), 17);
    path.AppendCurveTo(Point(1, 2), Point(3, 4), Point(5, 6));
    ExpectElements(path, {{1, {1, 1}}, {4, {1, 2, 3, 4, 5, 6}}});
    path.ShrinkToFit();
    EXPECT_EQ(path.Capacity(), path.Length());
    ExpectElements(path, {{1, {1, 1}}, {4, {1, 2, 3, 4, 5, 6}}});
}

// GetPoint writes the point and returns the kind of element it belongs to, or returns 0 and leaves
// p alone when the index is out of range. A rectangle gives four points, the first reported as a
// move and the others as lines.
TEST(GPathBufferTest, PointsInPathOrder) {
    GPathBuffer empty;
    Point p(-1, -1);
    EXPECT_EQ(empty.CountPoints(), 0);
    EXPECT_EQ(empty.GetPoint(0, p), 0);
    EXPECT_EQ(p.x, -1);

    GPathBuffer rect;
    rect.SetRect(0, 0, 10, 5);
    EXPECT_EQ(rect.CountPoints(), 4);
    EXPECT_EQ(rect.GetPoint(2, p), 3);
    EXPECT_EQ(p.x, 10);
    EXPECT_EQ(p.y, 5);
    const double corners[4][2] = {{0, 0}, {10, 0}, {10, 5}, {0, 5}};
    for (int32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(rect.GetPoint(i, p), i == 0 ? 1 : 3);
        EXPECT_EQ(p.x, corners[i][0]);
        EXPECT_EQ(p.y, corners[i][1]);
    }

    GPathBuffer path;
    path.AppendMoveTo(Point(1, 2));
    path.AppendCurveTo(Point(9, 9), Point(8, 8), Point(3, 4));
    path.AppendClose();
    path.AppendRect(10, 20, 1, 1);
    path.AppendCurveV(Point(9, 9), Point(5, 6));
    // The move gives one point, each curve only its end point, the close none and the rectangle
    // four, so the valid indices are 0 to 6.
    EXPECT_EQ(path.CountPoints(), 1 + 1 + 4 + 1);
    EXPECT_EQ(path.GetPoint(1, p), 4);
    EXPECT_EQ(p.x, 3);
    EXPECT_EQ(path.GetPoint(2, p), 1);
    EXPECT_EQ(p.x, 10);
    EXPECT_EQ(path.GetPoint(6, p), 5);
    EXPECT_EQ(p.x, 5);
    EXPECT_EQ(p.y, 6);
    // Neither failed lookup touches p, so x is still 5 from index 6.
    EXPECT_EQ(path.GetPoint(7, p), 0);
    EXPECT_EQ(path.GetPoint(-1, p), 0);
    EXPECT_EQ(p.x, 5);

    EXPECT_EQ(path.FirstPoint().x, 1);
    EXPECT_EQ(path.FirstPoint().y, 2);
    EXPECT_EQ(rect.FirstPoint().x, 0);
}

// A close takes the pen back to the start of its subpath, here (1, 2), and not to the last end
// point. On an empty path the pen is at 0.
TEST(GPathBufferTest, CurrentPointFollowsThePen) {
    GPathBuffer path;
    EXPECT_EQ(path.CurrentPoint().x, 0);
    path.AppendMoveTo(Point(1, 2));
    path.AppendLineTo(Point(3, 4));
    EXPECT_EQ(path.CurrentPoint().x, 3);
    path.AppendCurveY(Point(0, 0), Point(5, 6));
    EXPECT_EQ(path.CurrentPoint().y, 6);
    path.AppendClose();
    EXPECT_EQ(path.CurrentPoint().x, 1);
    EXPECT_EQ(path.CurrentPoint().y, 2);
    path.AppendRect(7, 8, 10, 10);
    EXPECT_EQ(path.CurrentPoint().x, 7);
    // No move follows the rectangle, so its corner (7, 8) is still the subpath start that the
    // close returns to.
    path.AppendCurveTo(Point(0, 0), Point(0, 0), Point(-1, -2));
    path.AppendClose();
    EXPECT_EQ(path.CurrentPoint().x, 7);
    EXPECT_EQ(path.CurrentPoint().y, 8);
}

// The last element decides: a close or a rectangle counts as closed, and an empty path does not.
TEST(GPathBufferTest, IsClosedAndRectCorners) {
    GPathBuffer path;
    EXPECT_FALSE(path.IsClosed());
    path.AppendMoveTo(Point(0, 0));
    path.AppendLineTo(Point(1, 0));
    EXPECT_FALSE(path.IsClosed());
    path.AppendClose();
    EXPECT_TRUE(path.IsClosed());
    GPathBuffer rect;
    rect.SetRect(0, 0, 1, 1);
    EXPECT_TRUE(rect.IsClosed());

    GTable<Point> corners;
    // This leftover point must disappear, because RectCorners replaces the content of the table.
    // Otherwise the count would be 5.
    corners.Append(Point(99, 99));
    GPathBuffer::RectCorners(Rect(1, 2, 3, 4), corners);
    ASSERT_EQ(corners.Count(), 4);
    // The Rect above names the corners (1, 2) and (3, 4), unlike SetRect with four numbers, where
    // the last two are width and height.
    const double expected[4][2] = {{1, 2}, {3, 2}, {3, 4}, {1, 4}};
    for (int32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(corners[i].x, expected[i][0]);
        EXPECT_EQ(corners[i].y, expected[i][1]);
    }
}

TEST(GPathBufferTest, OpenLastSubpath) {
    GPathBuffer path;
    path.AppendMoveTo(Point(0, 0));
    path.AppendLineTo(Point(1, 0));
    path.AppendLineTo(Point(1, 1));
    path.AppendClose();
    path.OpenLastSubpath();
    ExpectElements(path, {{1, {0, 0}}, {3, {1, 0}}, {3, {1, 1}}});

    GPathBuffer rect;
    rect.SetRect(1, 2, 3, 4);
    rect.OpenLastSubpath();
    // A rectangle has no close byte to drop, so it is rewritten as a move and three lines, with
    // the fourth side left out.
    ExpectElements(rect, {{1, {1, 2}}, {3, {4, 2}}, {3, {4, 6}}, {3, {1, 6}}});
    EXPECT_FALSE(rect.IsClosed());

    // Closes after a rectangle go, then the rectangle opens.
    GPathBuffer mixed;
    mixed.AppendMoveTo(Point(5, 5));
    mixed.AppendRect(0, 0, 1, 1);
    for (int i = 0; i < 1000; ++i) mixed.AppendClose();
    mixed.OpenLastSubpath();
    ExpectElements(mixed, {{1, {5, 5}}, {1, {0, 0}}, {3, {1, 0}}, {3, {1, 1}}, {3, {0, 1}}});

    // 16 bytes or less stay as they are, even when closed.
    GBuffer closes(std::string(16, '\x07').c_str());
    GPathBuffer small(closes);
    small.OpenLastSubpath();
    EXPECT_EQ(small.Length(), 16);
    GPathBuffer moveClose;
    moveClose.AppendMoveTo(Point(1, 1));
    moveClose.AppendClose();
    // At 17 + 1 = 18 bytes this path is just over the limit, so its close goes and 17 bytes
    // remain.
    moveClose.OpenLastSubpath();
    EXPECT_EQ(moveClose.Length(), 17);
    // With nothing but closes every byte goes, and the path ends up empty.
    GPathBuffer allCloses(GBuffer(std::string(40, '\x07').c_str()));
    allCloses.OpenLastSubpath();
    EXPECT_EQ(allCloses.Length(), 0);
}

TEST(GPathBufferTest, TransformMapsEveryPoint) {
    GPathBuffer rect;
    rect.SetRect(1, 2, 3, 4);
    // This maps (x, y) to (-y, x), so (1, 2) goes to (-2, 1). The result is written as a move,
    // three lines and a close, because corner, width and height cannot describe a turned rectangle
    // in general.
    const Matrix quarterTurn(0, 1, -1, 0, 0, 0);  // 90 degrees counter-clockwise
    rect.Transform(quarterTurn);
    ExpectElements(rect, {{1, {-2, 1}}, {3, {-2, 4}}, {3, {-6, 4}}, {3, {-6, 1}}, {7, {}}});

    GPathBuffer path;
    path.AppendMoveTo(Point(1, 0));
    path.AppendLineTo(Point(0, 1));
    path.AppendCurveTo(Point(1, 1), Point(2, 2), Point(3, 3));
    path.AppendCurveV(Point(4, 5), Point(6, 7));
    path.AppendCurveY(Point(8, 9), Point(10, 11));
    path.AppendClose();
    const int32_t capacity = path.Capacity();
    // x becomes 2x + 10 and y becomes 3y + 20, for control points as well: (4, 5) goes to (18,
    // 35).
    const Matrix m(2, 0, 0, 3, 10, 20);
    path.Transform(m);
    // A rectangle grows from 33 bytes to 4 * 17 + 1 = 69 when it is transformed, so three times
    // the old capacity has room even for a path of rectangles only.
    EXPECT_EQ(path.Capacity(), 3 * capacity);
    ExpectElements(path, {{1, {12, 20}},
                          {3, {10, 23}},
                          {4, {12, 23, 14, 26, 16, 29}},
                          {5, {18, 35, 22, 41}},
                          {6, {26, 47, 30, 53}},
                          {7, {}}});

    GPathBuffer empty;
    empty.Transform(m);
    EXPECT_EQ(empty.Length(), 0);
}

TEST(GPathBufferTest, DamagedBuffers) {
    // A byte that is no element kind reads as kind 0 and is stepped over.
    GPathBuffer path;
    path.AppendMoveTo(Point(1, 2));
    path.AppendByte(0);
    path.AppendByte(200);
    path.AppendLineTo(Point(3, 4));
    ExpectElements(path, {{1, {1, 2}}, {0, {}}, {0, {}}, {3, {3, 4}}});
    EXPECT_EQ(path.CountPoints(), 2);
    Point p;
    EXPECT_EQ(path.GetPoint(1, p), 3);
    EXPECT_EQ(p.x, 3);
    EXPECT_EQ(path.CurrentPoint().x, 3);
    // Transform writes the path anew and drops the unknown bytes on the way, even when no point
    // moves.
    path.Transform(Matrix());
    ExpectElements(path, {{1, {1, 2}}, {3, {3, 4}}});
    // The stray byte is now the last element, so the path is not closed. Opening it later removes
    // only the close and keeps this byte: 34 + 1 = 35.
    path.AppendByte(9);
    EXPECT_FALSE(path.IsClosed());
    path.AppendClose();
    path.OpenLastSubpath();
    EXPECT_EQ(path.Length(), 35);

    // An element cut short by the end of the data is an engine error, for
    // every operation that walks it; the buffer stays as it was.
    std::vector<uint8_t> bytes{1};
    AppendDoubleBytes(bytes, 0x3FF0000000000000ull);
    AppendDoubleBytes(bytes, 0x3FF0000000000000ull);
    // Kind 4 needs 48 operand bytes and only 8 follow, which makes 17 + 1 + 8 = 26 bytes in all.
    bytes.push_back(4);
    AppendDoubleBytes(bytes, 0x3FF0000000000000ull);
    GPathBuffer cut(BufferOfBytes(bytes));
    const auto expectTruncated = [](const std::function<void()>& action) {
        try {
            action();
            ADD_FAILURE() << "no exception";
        } catch (const GException& e) {
            EXPECT_EQ(e.GetID(), 2453);
        }
    };
    expectTruncated([&] { cut.CountPoints(); });
    // The buffer has one whole point, so index 3 forces the walk into the cut element instead of
    // ending early.
    expectTruncated([&] { cut.GetPoint(3, p); });
    expectTruncated([&] { cut.CurrentPoint(); });
    expectTruncated([&] { cut.IsClosed(); });
    expectTruncated([&] { cut.OpenLastSubpath(); });
    expectTruncated([&] { cut.Transform(Matrix()); });
    // An empty buffer gives FirstPoint the same error, while GetPoint on an empty path just
    // returns 0.
    expectTruncated([] { GPathBuffer().FirstPoint(); });
    EXPECT_EQ(cut.Length(), 26);
    expectTruncated([&] {
        GPathBuffer::Iterator it(cut);
        while (it.Next()) {
        }
    });

    // A path without a first point has none to give.
    GPathBuffer closeOnly;
    closeOnly.AppendClose();
    // The data is whole here, but its first element holds no point, so FirstPoint throws and does
    // not make one up.
    EXPECT_THROW(closeOnly.FirstPoint(), GSimpleException);
}

}  // namespace
