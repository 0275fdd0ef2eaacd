// The geometry value helpers: comparisons under the engine tolerance,
// arithmetic with infinities, vectors, rounding, rectangles and the text
// forms.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

#include "GASCIIEncoding.h"
#include "GGeometryValues.h"
#include "GNumerics.h"
#include "GString.h"

namespace {


const double kInfinite = std::numeric_limits<double>::infinity();

std::string Ascii(const GString& text) { return text.ToStdString(GASCIIEncoding::Instance()); }

}  // namespace

// The values bracket the default limit: a difference of 1e-5 still counts as equal, 2e-5 no longer
// does. Points, matrices and rectangles are compared field by field, so one field that is off,
// such as 6 against 6.1, makes the whole value unequal.
TEST(GGeometryValuesTest, ComparisonsUnderTheEngineTolerance) {
    EXPECT_TRUE(GIsEqualDoubleDefault(1, 1 + 1e-5));
    EXPECT_FALSE(GIsEqualDoubleDefault(1, 1 + 2e-5));
    EXPECT_TRUE(GPointBase<double>(1, 2).IsEqual(GPointBase<double>(1 + 1e-5, 2 - 1e-5)));
    EXPECT_FALSE(GPointBase<double>(1, 2).IsEqual(GPointBase<double>(1, 2.001)));
    EXPECT_TRUE(IsZeroPoint(GPointBase<double>(1e-5, -1e-5)));
    EXPECT_FALSE(IsZeroPoint(GPointBase<double>(0, 1e-3)));
    EXPECT_TRUE(GMatrixBase<double>(1, 0, 0, 1, 5, 6).IsEqual(GMatrixBase<double>(1, 1e-6, 0, 1, 5, 6)));
    EXPECT_FALSE(GMatrixBase<double>(1, 0, 0, 1, 5, 6).IsEqual(GMatrixBase<double>(1, 0, 0, 1, 5, 6.1)));
    EXPECT_TRUE(GRectBase<double>(1e-6, 0, 0, -1e-6).IsZero());
    EXPECT_FALSE(GRectBase<double>(0, 0, 1e-3, 0).IsZero());
    {
        // With the relative switch on, the difference is measured against the size of the values:
        // 0.5 / 1000 is 0.0005, below 1e-3. The scope object restores the former setting at the
        // closing brace, and the check after the block relies on that.
        GEngineToleranceScope relative({1e-3, true});
        EXPECT_TRUE(GIsEqualDoubleDefault(1000, 1000.5));
        EXPECT_TRUE(GPointBase<double>(1000, 0).IsEqual(GPointBase<double>(1000.5, 0)));
    }
    EXPECT_FALSE(GIsEqualDoubleDefault(1000, 1000.5));
}

// A matrix is invertible when its determinant a*d - b*c is far enough from zero; the second one
// has 1*4 - 2*2 = 0. The limit lies between 1e-10 and 1e-8, much finer than the default tolerance
// of about 1e-5, under which even 1e-8 would pass for zero.
TEST(GGeometryValuesTest, InvertibleMatricesAreTestedAbsolutely) {
    EXPECT_TRUE(IsInvertibleMatrix(GMatrixBase<double>(2, 0, 0, 3, 1, 1)));
    EXPECT_FALSE(IsInvertibleMatrix(GMatrixBase<double>(1, 2, 2, 4, 0, 0)));
    EXPECT_FALSE(IsInvertibleMatrix(GMatrixBase<double>(1e-5, 0, 0, 1e-5, 0, 0)));  // determinant 1e-10
    EXPECT_TRUE(IsInvertibleMatrix(GMatrixBase<double>(1e-4, 0, 0, 1e-4, 0, 0)));   // 1e-8: above the limit
    // A relative switch left on by the caller would call every tiny
    // determinant "equal" to nothing; the test ignores it and puts it back.
    GEngineToleranceScope callers({0.5, true});
    // The determinant is 1e-12. Measured relatively it differs from zero by its whole size, which
    // exceeds 0.5, so a test that followed the caller's setting would accept this matrix.
    EXPECT_FALSE(IsInvertibleMatrix(GMatrixBase<double>(1e-6, 0, 0, 1e-6, 0, 0)));
    EXPECT_TRUE(IsInvertibleMatrix(GMatrixBase<double>(1e-4, 0, 0, 1e-4, 0, 0)));
    EXPECT_EQ(GGetEngineTolerance().tolerance, 0.5);
    EXPECT_TRUE(GGetEngineTolerance().relative);
}

TEST(GGeometryValuesTest, ExtendedArithmetic) {
    struct Product {
        double a, b, product;
    };
    // Zero times infinity is defined as 0 here, where plain double arithmetic gives NaN.
    const Product products[] = {{-kInfinite, 0, 0}, {0, kInfinite, 0}, {kInfinite, -2, -kInfinite}, {-kInfinite, -3, kInfinite},
                                {kInfinite, kInfinite, kInfinite}, {2, 3, 6}};
    for (const Product& p : products) EXPECT_EQ(MultiplyExtended(p.a, p.b), p.product) << p.a << " " << p.b;
    // Opposite infinities have no sum: the call returns false and must leave its output alone,
    // which the start value 42 makes visible.
    double sum = 42;
    EXPECT_FALSE(AddExtended(kInfinite, -kInfinite, sum));
    EXPECT_FALSE(AddExtended(-kInfinite, kInfinite, sum));
    EXPECT_EQ(sum, 42);
    EXPECT_TRUE(AddExtended(kInfinite, 5, sum));
    EXPECT_EQ(sum, kInfinite);
    EXPECT_TRUE(AddExtended(2, 3, sum));
    EXPECT_EQ(sum, 5);

    GPointBase<double> p(kInfinite, 2);
    // y is 0 * inf + 1 * 2 + 4 = 6. Without the rule that zero times infinity is 0, the infinite x
    // would turn y into NaN.
    TransformPointExtended(p, GMatrixBase<double>(1, 0, 0, 1, 3, 4));
    EXPECT_EQ(p.x, kInfinite);
    EXPECT_EQ(p.y, 6);
    // x: +inf + -inf is undefined and keeps the old value; y = 0 * inf + 1 * 2.
    GPointBase<double> q(kInfinite, 2);
    TransformPointExtended(q, GMatrixBase<double>(1, 0, 0, 1, -kInfinite, 0));
    EXPECT_EQ(q.x, kInfinite);
    EXPECT_EQ(q.y, 2);
}

TEST(GGeometryValuesTest, VectorsAndRounding) {
    struct Row {
        double x, y, nx, ny;
    };
    // Two rows do not follow plain division by the length: the zero vector becomes (0, -1), and
    // (1e-4, 1e-4), about 1.4e-4 long, is too short and comes back unchanged. For (3, 4) the
    // length is 5, giving (0.6, 0.8).
    const Row rows[] = {{0, 5, 0, 1}, {0, -2, 0, -1}, {0, 0, 0, -1}, {3, 0, 1, 0}, {-3, 0, -1, 0},
                        {3, 4, 0.6, 0.8}, {1e-4, 1e-4, 1e-4, 1e-4}};
    for (const Row& row : rows) {
        GPointBase<double> v(row.x, row.y);
        NormalizeVector(v);
        EXPECT_NEAR(v.x, row.nx, 1e-12) << row.x << " " << row.y;
        EXPECT_NEAR(v.y, row.ny, 1e-12) << row.x << " " << row.y;
    }
    EXPECT_EQ(RoundHalfAwayFromZero(2.5), 3);
    EXPECT_EQ(RoundHalfAwayFromZero(-2.5), -3);
    EXPECT_EQ(RoundHalfAwayFromZero(2.4), 2);
    EXPECT_EQ(RoundHalfAwayFromZero(-0.4), 0);
}

TEST(GGeometryValuesTest, Rectangles) {
    GRectBase<double> spanned;
    // The corners may come in either order; the smaller x and y become left and bottom.
    spanned.SetFromCorners(GPointBase<double>(5, -1), GPointBase<double>(2, 3));
    EXPECT_EQ(spanned.left, 2);
    EXPECT_EQ(spanned.bottom, -1);
    EXPECT_EQ(spanned.right, 5);
    EXPECT_EQ(spanned.top, 3);
    EXPECT_TRUE(RectContainsPoint(spanned, 2, 3));
    EXPECT_TRUE(spanned.ContainsPoint(GPointBase<double>(4, 0)));
    EXPECT_FALSE(RectContainsPoint(spanned, 5.01, 0));
    EXPECT_EQ(spanned.Width(), 3);
    EXPECT_EQ(spanned.Height(), 4);
    EXPECT_EQ(GRectBase<double>(-kInfinite, 0, 1, 1).Width(), kInfinite);
    EXPECT_EQ(GRectBase<double>(0, 0, 1, kInfinite).Height(), kInfinite);

    // The empty rectangle grown to (0, 0) becomes the tiny square; to (3, 4)
    // the point itself.
    GRectBase<double> origin;
    origin.IncludePoint(0, 0);
    EXPECT_EQ(origin.left, -1.6e-8);
    EXPECT_EQ(origin.top, 1.6e-8);
    GRectBase<double> point;
    // The first point replaces the empty rectangle. Joining it with a corner at zero would leave
    // left and bottom at 0.
    point.IncludePoint(3, 4);
    EXPECT_EQ(point.left, 3);
    EXPECT_EQ(point.bottom, 4);
    EXPECT_EQ(point.right, 3);
    EXPECT_EQ(point.top, 4);
}

TEST(GGeometryValuesTest, TextForms) {
    GString text;
    // Numbers keep 15 significant digits, so 12345.678901234567 is rounded to ten decimals, while
    // 1e-20 stays in exponent form and does not collapse to 0.
    MatrixToText(GMatrixBase<double>(1, 0.5, -2, 1e-20, 12345.678901234567, 0), text);
    EXPECT_EQ(Ascii(text), "1 0.5 -2 1e-20 12345.6789012346 0");
    GMatrixBase<double> m(9, 9, 9, 9, 9, 9);
    MatrixFromText(m, text);
    EXPECT_EQ(m.c, -2);
    EXPECT_EQ(m.d, 1e-20);
    MatrixFromText(m, GString(""));
    EXPECT_TRUE(m.IsEqual(GMatrixBase<double>()));
    EXPECT_EQ(m.a, 1);
    EXPECT_EQ(m.e, 0);

    GPointBase<double> p(7, 7);
    PointToText(GPointBase<double>(-1.25, 3), text);
    EXPECT_EQ(Ascii(text), "-1.25 3");
    PointFromText(p, text);
    EXPECT_EQ(p.x, -1.25);
    EXPECT_EQ(p.y, 3);
    PointFromText(p, GString(""));
    EXPECT_EQ(p.x, 0);
    EXPECT_EQ(p.y, 0);

    RectToText(GRectBase<double>(-kInfinite, -kInfinite, kInfinite, kInfinite), text);
    EXPECT_EQ(Ascii(text), "NegInf NegInf PosInf PosInf");
    GRectBase<double> r;
    RectFromText(r, text);
    EXPECT_EQ(r.left, -kInfinite);
    EXPECT_EQ(r.bottom, -kInfinite);
    EXPECT_EQ(r.right, kInfinite);
    EXPECT_EQ(r.top, kInfinite);
    RectToText(GRectBase<double>(1, 2.5, 3, 4), text);
    EXPECT_EQ(Ascii(text), "1 2.5 3 4");
    RectFromText(r, text);
    EXPECT_EQ(r.bottom, 2.5);
    EXPECT_EQ(r.top, 4);
    // Not four parts: the empty rectangle. Infinities only on their sides.
    for (const char* bad : {"1 2 3", "1 2 3 4 5", "", "1  2 3 4"}) {
        // The double space in the last text makes an empty part between 1 and 2, so it counts as
        // five parts, not four.
        GRectBase<double> z(9, 9, 9, 9);
        RectFromText(z, GString(bad));
        EXPECT_TRUE(z.IsEmpty()) << bad;
    }
    // PosInf on the left and NegInf on the right are each read as 0, while the other two parts are
    // still used: a misplaced word does not void the whole text.
    RectFromText(r, GString("PosInf 0 NegInf 1"));
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.right, 0);
    EXPECT_EQ(r.top, 1);
}
