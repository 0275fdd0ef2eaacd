// Rectangles between the framework's edge order and the Windows order.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "Rectangles.h"

using KvelSys::TemplateRectangle;
using KvelSys::WinRect;

namespace {

// Arguments follow the Windows order: left, top, right, bottom.
WinRect Win(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    WinRect r;
    r.left = left;
    r.top = top;
    r.right = right;
    r.bottom = bottom;
    return r;
}

// Arguments follow the framework's order, top, left, bottom, right, so the same four numbers mean
// different edges here and in Win.
template <typename T>
TemplateRectangle<T> Rect(T top, T left, T bottom, T right) {
    TemplateRectangle<T> r;
    r.top = top;
    r.left = left;
    r.bottom = bottom;
    r.right = right;
    return r;
}

}  // namespace

TEST(RectanglesTest, DoublesTruncateTowardZero) {
    const double big = 1e12;
    const double nan = std::nan("");
    const int32_t low = std::numeric_limits<int32_t>::min();
    const int32_t high = std::numeric_limits<int32_t>::max();
    struct Case {
        TemplateRectangle<double> in;
        WinRect out;
    };
    // In the first row -2.5 becomes -2, where rounding down would give -3. In the last, values
    // beyond 32 bits stop at the nearest limit and a NaN becomes 0.
    const std::vector<Case> cases = {
        {Rect(10.7, -2.5, 20.2, 30.9), Win(-2, 10, 30, 20)},
        {Rect(-0.9, 0.9, -1.0, 1.0), Win(0, 0, 1, -1)},
        {Rect(-big, big, nan, 2147483647.5), Win(high, low, high, 0)},
    };
    for (const Case& c : cases) EXPECT_EQ(KvelSys::RectToWinRect(c.in), c.out);
}

// Only the order within each pair changes: 1, 2, 3, 4 becomes 2, 1, 4, 3.
TEST(RectanglesTest, IntegerRectanglesSwapTheirPairs) {
    EXPECT_EQ(KvelSys::IntRectToWinRect(Rect<int32_t>(1, 2, 3, 4)), Win(2, 1, 4, 3));
    const std::vector<WinRect> rects = {Win(-2, 10, 30, 20), Win(std::numeric_limits<int32_t>::min(), 0,
                                                                 std::numeric_limits<int32_t>::max(), -7)};
    // A double holds every 32-bit integer exactly, so the way there and back loses nothing, even
    // at the limits. The second rectangle has its bottom at -7, above its top, and must not be put
    // in order.
    for (const WinRect& r : rects) {
        const TemplateRectangle<double> doubles = KvelSys::WinRectToRect(r);
        EXPECT_EQ(doubles, Rect<double>(r.top, r.left, r.bottom, r.right));
        EXPECT_EQ(KvelSys::RectToWinRect(doubles), r);
    }
}
