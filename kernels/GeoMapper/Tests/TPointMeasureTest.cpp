// Exact measures on point references: the rational rules they rest on,
// floors and ceilings taken to 32 bits (and refused beyond), squared
// distances, the null reference as the origin and the majority turn test,
// with GMP's rationals as the oracle on frame-sized, one-unit and 40-word
// points.
#include <gmpxx.h>
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "TException.h"
#include "TPointMeasure.h"

namespace {

using ADT::TBigInt;
using ADT::TRational;
using ADT::TRatPoint;
using GeoMapper::TPointRef;

// The conversion goes through text, so GMP and the tested integer type share no limb layout, and
// the oracle stays independent of how TBigInt stores its value.
mpz_class Z(const TBigInt& v) { return mpz_class(v.GetValue().str()); }
// Carries a TRational into GMP by its value. The terms may have a common factor, as the 6/4 in
// RationalRules has, and GMP's comparisons need canonical form, so 6/4 must become 3/2 before any
// equality test.
mpq_class Q(const TRational& r) {
    mpq_class q(Z(r.Numerator()), Z(r.Denominator()));
    q.canonicalize();
    return q;
}
TBigInt B(const mpz_class& z) { return TBigInt(TBigInt::Value(z.get_str())); }

// Numerator and denominator are compared separately, without Q, so this test pins the stored terms
// and not just the value: 1/3 + 1/3 must come out as 2/3, where plain cross-multiplication would
// leave 6/9.
TEST(GMPointMeasure, RationalRules) {
    const TRational third = TRational::FromIntegers(1, 3);
    const TRational s = TRational::Add(third, third);
    EXPECT_EQ(s.Numerator(), TBigInt(2));
    EXPECT_EQ(s.Denominator(), TBigInt(3));
    const TRational t = TRational::Add(TRational::FromIntegers(1, 2), third);
    EXPECT_EQ(t.Numerator(), TBigInt(5));
    EXPECT_EQ(t.Denominator(), TBigInt(6));
    // The argument is the object being changed, so the addition must not read a term it has
    // already overwritten. Equal denominators are kept and the result isn't reduced: 3/4 + 3/4 is
    // 6/4, not 3/2.
    TRational a = TRational::FromIntegers(3, 4);
    a.AddInPlace(a);
    EXPECT_EQ(a.Numerator(), TBigInt(6));
    EXPECT_EQ(a.Denominator(), TBigInt(4));
    struct Row {
        int n, d, floor, ceiling;
    } rows[] = {{-7, 2, -4, -3}, {7, -2, -4, -3}, {6, 3, 2, 2}, {7, 2, 3, 4}, {-6, -3, 2, 2}};
    // Negative rows tell flooring from truncation: -7/2 is -3.5, so the floor is -4 and the
    // ceiling -3, while truncation would give -3 for both. 7/-2 is the same value with its sign in
    // the denominator. Whole values such as -6/-3 must give 2 both ways.
    for (const Row& r : rows) {
        const TRatPoint p(TBigInt(r.n), TBigInt(r.n), TBigInt(r.d));
        const TPointRef ref{nullptr, &p};
        EXPECT_EQ(GeoMapper::FloorX(ref), r.floor) << r.n << "/" << r.d;
        EXPECT_EQ(GeoMapper::CeilingX(ref), r.ceiling) << r.n << "/" << r.d;
        EXPECT_EQ(GeoMapper::FloorY(ref), r.floor);
        EXPECT_EQ(GeoMapper::CeilingY(ref), r.ceiling);
    }
}

TEST(GMPointMeasure, FrameWideSquaredDistanceIsExact) {
    // This is 2^29 - 1, so the ends lie 2^30 - 2 apart. The square of that needs more significant
    // bits than a double holds, hence the comparison as rationals.
    const int32_t m = 536870911;
    const ADT::TIntPoint a{-m, 0}, b{m, 0};
    const TRational d = GeoMapper::SquaredDistance(TPointRef{&a, nullptr}, TPointRef{&b, nullptr});
    EXPECT_EQ(Q(d), mpq_class(mpz_class(1073741822) * mpz_class(1073741822)));
    // Differences beyond 32 bits are computed wide too.
    const ADT::TIntPoint c{INT32_MIN, INT32_MIN}, e{INT32_MAX, INT32_MAX};
    // Each difference is 2^32 - 1, and the sum of the two squares is close to 2^65, which
    // overflows even a 64-bit integer.
    const TRational far = GeoMapper::SquaredDistance(TPointRef{&c, nullptr}, TPointRef{&e, nullptr});
    EXPECT_EQ(Q(far), mpq_class(2 * mpz_class("4294967295") * mpz_class("4294967295")));
    EXPECT_NEAR(double(GeoMapper::Distance(TPointRef{&a, nullptr}, TPointRef{&b, nullptr})), 1073741822.0, 1e-3);
}

TEST(GMPointMeasure, NullReferenceIsTheOrigin) {
    const TPointRef origin;
    const ADT::TIntPoint p{3, 4};
    const TRatPoint r = GeoMapper::AsRatPoint(origin);
    EXPECT_EQ(r.X(), TBigInt(0));
    EXPECT_EQ(r.Y(), TBigInt(0));
    EXPECT_EQ(r.W(), TBigInt(1));
    EXPECT_EQ(Q(GeoMapper::XOf(origin)), 0);
    EXPECT_EQ(Q(GeoMapper::YOf(origin)), 0);
    EXPECT_EQ(GeoMapper::FloorX(origin), 0);
    EXPECT_EQ(GeoMapper::CeilingY(origin), 0);
    EXPECT_EQ(GeoMapper::RoundToIntPoint(origin).x, 0);
    EXPECT_EQ(Q(GeoMapper::SquaredDistance(origin, TPointRef{&p, nullptr})), 25);
    // The overload taking a TRatPoint must agree, with a default-constructed point also standing
    // at the origin: 3*3 + 4*4 = 25.
    EXPECT_EQ(Q(GeoMapper::SquaredDistance(TPointRef{&p, nullptr}, TRatPoint())), 25);
    const ADT::TIntPoint right{10, 0}, up{0, 10}, left{-10, 0};
    // From the origin: right, then up, then left, all counter-clockwise.
    EXPECT_TRUE(GeoMapper::MajorityLeft(origin, TPointRef{&right, nullptr}, TPointRef{&up, nullptr},
                                        TPointRef{&left, nullptr}));
    // Reversing the order turns both left turns into right turns. The third pair, right and left,
    // is collinear with the origin and counts as no left turn either way, so the call above passes
    // with exactly two of three and this one has none.
    EXPECT_FALSE(GeoMapper::MajorityLeft(origin, TPointRef{&left, nullptr}, TPointRef{&up, nullptr},
                                         TPointRef{&right, nullptr}));
}

// A half goes toward positive infinity, not away from zero: -5/2 + 1/2 = -2 stays -2, and -1/2
// becomes 0, where rounding away from zero would give -3 and -1.
TEST(GMPointMeasure, RoundingHalvesUpward) {
    struct Row {
        int n, d, r;
    } rows[] = {{5, 2, 3}, {-5, 2, -2}, {-7, 2, -3}, {7, 3, 2}, {-1, 2, 0}};
    for (const Row& row : rows) {
        const TRatPoint p(TBigInt(row.n), TBigInt(0), TBigInt(row.d));
        EXPECT_EQ(GeoMapper::RoundX(TPointRef{nullptr, &p}), row.r) << row.n << "/" << row.d;
    }
}

// Seeded: exact points of small terms (either sign of w, halves, values
// at the 32-bit edge) and of terms past 62 bits round as GMP's
// floor(v + 1/2); past 32 bits they are refused.
TEST(GMPointMeasure, RoundingAgreesWithGmpOnSmallAndLongTerms) {
    std::mt19937_64 random(27002);
    // The oracle computes floor(c/w + 1/2). It canonicalizes before adding because w may be
    // negative or share a factor with c, and GMP's rational arithmetic expects reduced terms with
    // a positive denominator.
    auto expected = [](const mpz_class& c, const mpz_class& w) {
        mpq_class v(c, w);
        v.canonicalize();
        v += mpq_class(1, 2);
        mpz_class f;
        mpz_fdiv_q(f.get_mpz_t(), v.get_num_mpz_t(), v.get_den_mpz_t());
        return f;
    };
    for (int32_t i = 0; i < 4000; ++i) {
        mpz_class w = mpz_class(int64_t(random() % 1000) + 1);
        if (i % 4 == 1) w = mpz_class(2);
        if (i % 4 == 2) w *= mpz_class(int64_t(random() % 1000000)) + 1;
        if (i % 8 == 3) w = -w;
        // Every third round draws the whole part from the full 32-bit range, the others from -1000
        // to 999.
        const int64_t span = i % 3 == 0 ? (int64_t(1) << 31) : 1000;
        // Builds x as k*w + j with j from -2 to 2, which puts x/w at or close to the whole number
        // k. With w = 2 an odd j gives an exact half: k = 7, j = 1 makes 15/2, which must round to
        // 8.
        mpz_class x = mpz_class(int64_t(random() % uint64_t(2 * span)) - span) * w + int64_t(random() % 5) - 2;
        // The sign flips so that one round covers both sides of zero. With w = 2 the added 1 also
        // flips the parity, so exactly one of the two coordinates is a half.
        mpz_class y = -x + 1;
        // Rounds with i % 16 == 5 also have i % 4 == 1, so w is 2 here. Scaling all three terms by
        // 2^70 leaves the point where it was, and the expected result with it.
        if (i % 16 == 5) {
            // Terms past one limb: the rational path.
            x *= mpz_class(1) << 70;
            y *= mpz_class(1) << 70;
            w *= mpz_class(1) << 70;
        }
        const TRatPoint p(B(x), B(y), B(w));
        const TPointRef ref{nullptr, &p};
        const mpz_class rx = expected(x, w), ry = expected(y, w);
        // Each expected value is paired with its own function, so x and y go through the same
        // check; whether a result or an exception is due depends on the rounded value, not on the
        // size of the terms.
        for (const auto& [r, f] : {std::make_pair(rx, &GeoMapper::RoundX), std::make_pair(ry, &GeoMapper::RoundY)}) {
            if (r < INT32_MIN || r > INT32_MAX) {
                EXPECT_THROW(f(ref), ADT::TAccessException) << x.get_str() << "/" << w.get_str();
            } else {
                EXPECT_EQ(f(ref), r.get_si()) << x.get_str() << "/" << w.get_str();
            }
        }
    }
}

TEST(GMPointMeasure, ValuesBeyond32BitsAreRefused) {
    // X is far outside the range, while Y is -2^31 - 1, just one below INT32_MIN, so the lower
    // bound is tested at its first refused value.
    const TRatPoint big(B(mpz_class(1) << 40), B(-(mpz_class(1) << 31) - 1), TBigInt(1));
    const TPointRef ref{nullptr, &big};
    EXPECT_THROW(GeoMapper::FloorX(ref), ADT::TAccessException);
    EXPECT_THROW(GeoMapper::CeilingX(ref), ADT::TAccessException);
    EXPECT_THROW(GeoMapper::FloorY(ref), ADT::TAccessException);
    EXPECT_THROW(GeoMapper::RoundToIntPoint(ref), ADT::TAccessException);
    // Both extremes themselves must still be accepted, so the range check has to be inclusive.
    const TRatPoint edge(TBigInt(INT32_MAX), TBigInt(INT32_MIN), TBigInt(1));
    EXPECT_EQ(GeoMapper::FloorX(TPointRef{nullptr, &edge}), INT32_MAX);
    EXPECT_EQ(GeoMapper::CeilingY(TPointRef{nullptr, &edge}), INT32_MIN);
}

// One random reference: an integer point across the frame, an exact point
// within one unit of the origin, or a 40-word exact point near the frame.
struct RandomRef {
    // For a filled object, ref points at integer or exact inside that same object. Fill it in
    // place and don't copy it: a copy's ref would still point into the source.
    ADT::TIntPoint integer;
    TRatPoint exact;
    TPointRef ref;
    // The same point as canonical GMP rationals, which the expected results are computed from.
    mpq_class x, y;
};

// Fills one reference and its GMP twin. Kind 0 is an integer point, kind 1 an exact point with
// small terms, and any other value an exact point with long terms.
void MakeRandom(std::mt19937_64& rng, int kind, RandomRef& out) {
    auto word = [&]() { return mpz_class(std::to_string(rng() >> 32)); };
    auto wide = [&](int words) {
        mpz_class v = 0;
        for (int i = 0; i < words; ++i) v = (v << 32) + word();
        return v;
    };
    const int32_t m = 536870910;
    if (kind == 0) {
        out.integer.x = int32_t(int64_t(rng() % (2ULL * m + 1)) - m);
        out.integer.y = int32_t(int64_t(rng() % (2ULL * m + 1)) - m);
        out.ref = TPointRef{&out.integer, nullptr};
        out.x = out.integer.x;
        out.y = out.integer.y;
        return;
    }
    mpz_class w, x, y;
    if (kind == 1) {
        // The denominator is 1 to 7 with either sign and never zero. Terms are left unreduced, so
        // pairs such as 6/4 or 3/-6 reach the tested code as they are.
        w = mpz_class(int(rng() % 7) + 1) * ((rng() & 1) ? 1 : -1);
        x = mpz_class(int(rng() % 15) - 7);
        y = mpz_class(int(rng() % 15) - 7);
    } else {
        // Adding 1 keeps the denominator from being zero.
        w = wide(40) + 1;
        if (rng() & 1) w = -w;
        // A whole number of the frame times w, plus or minus a remainder one word shorter than w,
        // typically puts x/w a tiny step off an integer. A floor or ceiling that dropped low words
        // would then land on the wrong side.
        x = w * mpz_class(int64_t(rng() % (2ULL * m + 1)) - m) + wide(39) * ((rng() & 1) ? 1 : -1);
        y = w * mpz_class(int64_t(rng() % (2ULL * m + 1)) - m) + wide(39) * ((rng() & 1) ? 1 : -1);
    }
    out.exact = TRatPoint(B(x), B(y), B(w));
    out.ref = TPointRef{nullptr, &out.exact};
    // out.exact keeps the raw terms; only the oracle's copies are reduced, which GMP needs for the
    // arithmetic and comparisons that follow.
    out.x = mpq_class(x, w);
    out.y = mpq_class(y, w);
    out.x.canonicalize();
    out.y.canonicalize();
}

// Gives 1 for a left turn at m on the way from a to c, -1 for a right turn and 0 for collinear
// points. With a = (0,0), m = (10,0), c = (0,10) the cross product is 10*0 - (-10)*10 = 100, so
// the result is 1.
int MpqTurn(const RandomRef& a, const RandomRef& m, const RandomRef& c) {
    const mpq_class cross = (m.x - c.x) * (m.y - a.y) - (m.y - c.y) * (m.x - a.x);
    return sgn(cross);
}

TEST(GMPointMeasure, SeededAgainstGmp) {
    std::mt19937_64 rng(20261229);
    // Four points a round: 10^5 points.
    const int n = 25000;
    RandomRef r[4];
    for (int i = 0; i < n; ++i) {
        // 40-word points are few: each costs far more than the others.
        for (int k = 0; k < 4; ++k) MakeRandom(rng, rng() % 64 == 0 ? 2 : int(rng() % 2), r[k]);
        const mpq_class d = (r[0].x - r[1].x) * (r[0].x - r[1].x) + (r[0].y - r[1].y) * (r[0].y - r[1].y);
        ASSERT_EQ(Q(GeoMapper::SquaredDistance(r[0].ref, r[1].ref)), d) << i;
        // Passing the second point as a TRatPoint takes the other overload, which must give the
        // same value.
        ASSERT_EQ(Q(GeoMapper::SquaredDistance(r[0].ref, GeoMapper::AsRatPoint(r[1].ref))), d) << i;
        mpz_class f, c;
        // GMP's fdiv rounds down and cdiv rounds up whatever the sign, unlike C++ integer
        // division.
        mpz_fdiv_q(f.get_mpz_t(), r[0].x.get_num_mpz_t(), r[0].x.get_den_mpz_t());
        mpz_cdiv_q(c.get_mpz_t(), r[0].x.get_num_mpz_t(), r[0].x.get_den_mpz_t());
        ASSERT_EQ(GeoMapper::FloorX(r[0].ref), f.get_si()) << i;
        ASSERT_EQ(GeoMapper::CeilingX(r[0].ref), c.get_si()) << i;
        mpz_fdiv_q(f.get_mpz_t(), r[1].y.get_num_mpz_t(), r[1].y.get_den_mpz_t());
        mpz_cdiv_q(c.get_mpz_t(), r[1].y.get_num_mpz_t(), r[1].y.get_den_mpz_t());
        ASSERT_EQ(GeoMapper::FloorY(r[1].ref), f.get_si()) << i;
        ASSERT_EQ(GeoMapper::CeilingY(r[1].ref), c.get_si()) << i;
        // The three turns go round r[0] in a cycle: 1 to 2, 2 to 3, 3 to 1. A collinear turn
        // counts as not left, and at least two of the three must be left.
        const int left = (MpqTurn(r[0], r[1], r[2]) > 0) + (MpqTurn(r[0], r[2], r[3]) > 0) + (MpqTurn(r[0], r[3], r[1]) > 0);
        ASSERT_EQ(GeoMapper::MajorityLeft(r[0].ref, r[1].ref, r[2].ref, r[3].ref), left >= 2) << i;
    }
}

}  // namespace
