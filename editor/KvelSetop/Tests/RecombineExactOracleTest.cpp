// The predicates against exact rational arithmetic: the same definitions
// computed with GMP, on random, collinear, coincident, zero-length, 1-unit
// and extreme segments.
#include <gmpxx.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>

#include "RecombinePredicates.h"
#include "RecombineTestSupport.h"

namespace {

using namespace KvelSetop;
using setoptest::Piece;

// Recomputes the segment predicates in unbounded integers and fractions and holds the tested
// versions to the results. Each Exact function mirrors one predicate down to its ties and
// rounding, so a change of rule on one side alone shows up as a mismatch. Generator draws segment
// pairs by category from one seeded stream, and CheckPair puts a pair through both sides; the
// first test loops over these two. The second test draws from a short table of extreme values and
// checks intersection points more loosely.
int SignOf(const mpz_class& v) { return sgn(v); }

// Gives 1 when the point lies at a higher column than the segment's line, -1 when lower and 0 when
// on it, for a segment whose rows increase. The int64_t parameters make the differences 64 bits
// wide, so 32-bit extremes cannot overflow before GMP takes over.
int ExactSide(const CSegment& s, int64_t r, int64_t c) {
    const mpz_class dr0 = mpz_class(std::to_string(s.row0 - r)), dr1 = mpz_class(std::to_string(s.row1 - r));
    const mpz_class dc0 = mpz_class(std::to_string(s.column0 - c)), dc1 = mpz_class(std::to_string(s.column1 - c));
    // A point level with an end is judged by that end's column alone, the second end first. This
    // also settles horizontal segments, where the product below would be 0: for (0,0)-(0,10) and
    // point (0,5), dc1 is 5 and the answer is -1.
    if (dr1 == 0) return -SignOf(dc1);
    if (dr0 == 0) return -SignOf(dc0);
    if (dr0 < 0 && dr1 > 0) {
        // Both ends lie on the same side of the point, so the sign is known; the product below
        // would give the same one.
        if (dc0 > 1 && dc1 > 1) return -1;
        if (dc0 < -1 && dc1 < -1) return 1;
    }
    return SignOf(mpz_class(dr0 * dc1 - dr1 * dc0));
}

mpz_class Z(int64_t v) { return mpz_class(std::to_string(v)); }

bool IsPoint(const CSegment& s) { return s.row0 == s.row1 && s.column0 == s.column1; }

// Both signs tell where q lies relative to p: positive means at higher columns. Whenever p's point
// is tested against q instead, the result is negated to keep that meaning.
RelationSigns ExactRelation(const CSegment& q, const CSegment& p) {
    // A zero-length segment has no direction to test against, so it must be the point and the
    // other segment the line. One side then serves for both ends.
    if (IsPoint(q)) {
        const int side = ExactSide(p, q.row0, q.column0);
        return {side, side};
    }
    if (IsPoint(p)) {
        const int side = -ExactSide(q, p.row0, p.column0);
        return {side, side};
    }
    RelationSigns r;
    // Of the two starts, the one in the greater row is tested against the other segment; on equal
    // rows, q's start is tested only if q ends first. With p (0,0)-(10,0) and q (2,5)-(8,5), q's
    // start is tested and a is 1.
    r.a = (q.row0 > p.row0 || (q.row0 == p.row0 && q.row1 < p.row1)) ? ExactSide(p, q.row0, q.column0)
                                                                       : -ExactSide(q, p.row0, p.column0);
    // Here the end in the greater row is tested, so it may lie past the other segment, whose line
    // is then extended. In the same example p's end (10,0) gives -1 against q, negated to 1.
    r.b = (q.row1 > p.row1 || (q.row1 == p.row1 && q.row0 < p.row0)) ? ExactSide(p, q.row1, q.column1)
                                                                       : -ExactSide(q, p.row1, p.column1);
    return r;
}

// The range checks must come before get_si, which keeps only the low bits of a value too big for
// it.
int32_t Clamp32(const mpz_class& v) {
    if (v > Z(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
    if (v < Z(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(v.get_si());
}

// Drops the fraction toward zero, so -7/2 gives -3 where Floor gives -4. The callers depend on the
// difference.
mpz_class Truncate(const mpq_class& v) {
    mpz_class q;
    mpz_tdiv_q(q.get_mpz_t(), v.get_num_mpz_t(), v.get_den_mpz_t());
    return q;
}

mpz_class Floor(const mpq_class& v) {
    mpz_class q;
    mpz_fdiv_q(q.get_mpz_t(), v.get_num_mpz_t(), v.get_den_mpz_t());
    return q;
}

mpz_class RoundHalfAway(const mpq_class& v) {
    const mpq_class half(1, 2);
    // Negative values are mirrored, rounded and mirrored back: -5/2 becomes Floor(3) and then -3,
    // where Floor(v + half) would give -2.
    return v >= 0 ? Floor(v + half) : mpz_class(-Floor(-v + half));
}

// The column of the lines' crossing, from the parameter along the first
// line, truncated toward zero past its start column.
int32_t ExactCrossing(const CSegment& q, const CSegment& p) {
    const mpz_class qdr = Z(q.row1) - Z(q.row0), qdc = Z(q.column1) - Z(q.column0);
    const mpz_class pdr = Z(p.row1) - Z(p.row0), pdc = Z(p.column1) - Z(p.column0);
    const mpz_class cross = qdr * pdc - qdc * pdr;
    // Also taken when either segment has zero length, which keeps the division below from having a
    // zero denominator.
    if (cross == 0) return kParallelColumn;
    mpq_class t(mpz_class((Z(p.row0) - Z(q.row0)) * pdc - (Z(p.column0) - Z(q.column0)) * pdr), cross);
    // GMP needs fractions in lowest terms with a positive denominator, and cross can be negative.
    t.canonicalize();
    mpq_class offset = t * mpq_class(qdc);
    offset.canonicalize();
    // The truncation works on the offset from q's start, so swapping q and p can change the
    // answer. For q (0,10)-(4,3) and p (2,0)-(2,20) the offset is -7/2, cut to -3, giving 7;
    // swapped, 13/2 is cut to 6.
    return Clamp32(Z(q.column0) + Truncate(offset));
}

// The row need not lie within the segment: the line is extended, which is why the result has to be
// clamped.
int32_t ExactColumnAt(const CSegment& s, int32_t row) {
    if (s.row0 == s.row1) return s.column1;
    if (s.column0 == s.column1) return s.column0;
    mpq_class step(mpz_class((Z(row) - Z(s.row0)) * (Z(s.column1) - Z(s.column0))), Z(s.row1) - Z(s.row0));
    step.canonicalize();
    // Halves go to the higher column, unlike in RoundHalfAway: a step of -5/2 gives -2, not -3.
    return Clamp32(Z(s.column0) + Floor(step + mpq_class(1, 2)));
}

struct ExactIntersection {
    // 0 means no contact, 1 a single point in row and column, and 2 a zero denominator, with no
    // point set.
    int found = 0;
    mpz_class row, column;
    bool coarse = false;
};

ExactIntersection ExactIntersect(const CSegment& q, const CSegment& p) {
    // The shift is part of the rounding rule, since halves round away from 5000000 and not from
    // zero: 4999997.5 becomes -2.5, then -3, and ends as 4999997. It also sets the size of the
    // terms behind coarse.
    const mpz_class shift = 5000000;
    const mpz_class qr0 = Z(q.row0) - shift, qc0 = Z(q.column0) - shift, qr1 = Z(q.row1) - shift, qc1 = Z(q.column1) - shift;
    const mpz_class pr0 = Z(p.row0) - shift, pc0 = Z(p.column0) - shift, pr1 = Z(p.row1) - shift, pc1 = Z(p.column1) - shift;
    const auto cross = [](const mpz_class& ar, const mpz_class& ac, const mpz_class& br, const mpz_class& bc,
                          const mpz_class& cr, const mpz_class& cc) { return mpz_class((br - ar) * (cc - ac) - (bc - ac) * (cr - ar)); };
    // Only two ends strictly on one side count as apart. A zero means an end on the line, so
    // segments that merely touch still meet.
    const auto apart = [](const mpz_class& a, const mpz_class& b) { return a != 0 && b != 0 && sgn(a) == sgn(b); };
    ExactIntersection e;
    if (apart(cross(qr0, qc0, qr1, qc1, pr0, pc0), cross(qr0, qc0, qr1, qc1, pr1, pc1))) return e;
    if (apart(cross(pr0, pc0, pr1, pc1, qr0, qc0), cross(pr0, pc0, pr1, pc1, qr1, qc1))) return e;
    const mpz_class den = (qr1 - qr0) * (pc1 - pc0) - (qc1 - qc0) * (pr1 - pr0);
    // Parallel lines get here only when collinear, as the tests above reject the others. Overlap
    // is not checked, so (0,0)-(1,1) and (5,5)-(6,6) also give 2.
    if (den == 0) {
        e.found = 2;
        return e;
    }
    mpq_class t(mpz_class((pr0 - qr0) * (pc1 - pc0) - (pc0 - qc0) * (pr1 - pr0)), den);
    t.canonicalize();
    e.found = 1;
    e.row = RoundHalfAway(mpq_class(qr0) + t * mpq_class(qr1 - qr0)) + shift;
    e.column = RoundHalfAway(mpq_class(qc0) + t * mpq_class(qc1 - qc0)) + shift;
    const mpz_class limit = mpz_class(1) << 40;
    const mpz_class termQ = qr0 * qc1 - qr1 * qc0, termP = pr0 * pc1 - pr1 * pc0;
    // Marks pairs where either line's constant term reaches 2^40; CheckPair then allows the point
    // to be one unit off.
    e.coarse = abs(termQ) >= limit || abs(termP) >= limit;
    return e;
}

struct Generator {
    // The fixed seed makes the engine give the same numbers on each run, so a failing pair can be
    // met again.
    std::mt19937_64 random{135};
    int64_t Uniform(int64_t lo, int64_t hi) { return std::uniform_int_distribution<int64_t>(lo, hi)(random); }
    int32_t Coordinate(int64_t range) { return static_cast<int32_t>(Uniform(-range, range)); }

    // A pair of segments of the given category.
    void Make(int category, CSegment& q, CSegment& p) {
        constexpr int64_t kRange = 40000000;
        switch (category) {
            case 0:
                q = Piece(Coordinate(kRange), Coordinate(kRange), Coordinate(kRange), Coordinate(kRange));
                p = Piece(Coordinate(kRange), Coordinate(kRange), Coordinate(kRange), Coordinate(kRange));
                break;
            case 1: {
                // Both on one line through a base point.
                const int64_t a = Uniform(-1000, 1000), b = Uniform(-1000, 1000);
                const int64_t br = Uniform(-1000000, 1000000), bc = Uniform(-1000000, 1000000);
                // With factors up to 30000 and steps up to 1000, points stay within 31000000 of
                // zero and fit int32_t. When a and b are both 0, all four ends coincide.
                const auto at = [&](int64_t s) { return std::pair<int32_t, int32_t>(int32_t(br + s * a), int32_t(bc + s * b)); };
                const auto q0 = at(Uniform(-30000, 30000)), q1 = at(Uniform(-30000, 30000));
                const auto p0 = at(Uniform(-30000, 30000)), p1 = at(Uniform(-30000, 30000));
                q = Piece(q0.first, q0.second, q1.first, q1.second);
                p = Piece(p0.first, p0.second, p1.first, p1.second);
                break;
            }
            case 2:
                q = Piece(Coordinate(kRange), Coordinate(kRange), Coordinate(kRange), Coordinate(kRange));
                p = Uniform(0, 1) ? q : Piece(q.row1, q.column1, q.row0, q.column0);
                break;
            case 3: {
                q = Piece(Coordinate(kRange), Coordinate(kRange), Coordinate(kRange), Coordinate(kRange));
                // Row and column are taken from q's start independently, so the point may share
                // its row, its column, both or neither.
                const int32_t r = Uniform(0, 1) ? q.row0 : Coordinate(kRange);
                const int32_t c = Uniform(0, 1) ? q.column0 : Coordinate(kRange);
                p = Piece(r, c, r, c);
                if (Uniform(0, 1)) std::swap(p, q);
                break;
            }
            case 4: {
                const int32_t r = Coordinate(kRange), c = Coordinate(kRange);
                q = Piece(r, c, r + 1, c + int32_t(Uniform(-1, 1)));
                p = Piece(r + int32_t(Uniform(-1, 1)), c + int32_t(Uniform(-1, 1)), r + int32_t(Uniform(0, 1)),
                          c + int32_t(Uniform(-1, 1)));
                break;
            }
            default: {
                const int32_t extremes[] = {-40000000, 40000000, -39999999, 39999999, 0};
                const auto e = [&] { return extremes[Uniform(0, 4)]; };
                q = Piece(e(), e(), e(), e());
                p = Piece(e(), e(), e(), e());
                break;
            }
        }
    }
};

// The ASSERT macros return from this function only, so the caller must look for a fatal failure
// itself.
void CheckPair(const CSegment& q, const CSegment& p, int category, int* coarseCount) {
    const RelationSigns r = Relation(q, p), er = ExactRelation(q, p);
    ASSERT_EQ(r.a, er.a) << category;
    ASSERT_EQ(r.b, er.b) << category;
    ASSERT_EQ(Side(q, p.row0, p.column0), ExactSide(q, p.row0, p.column0)) << category;
    // One column beside p's end probes the sign next to a likely zero, as when p repeats q.
    ASSERT_EQ(Side(q, p.row1, p.column1 + 1), ExactSide(q, p.row1, int64_t(p.column1) + 1)) << category;
    ASSERT_EQ(CrossingColumn(q, p), ExactCrossing(q, p)) << category;
    ASSERT_EQ(ColumnAt(q, p.row0), ExactColumnAt(q, p.row0)) << category;
    const IntersectResult i = Intersect(q, p);
    const ExactIntersection e = ExactIntersect(q, p);
    ASSERT_EQ(i.found, e.found) << category;
    if (i.found != 1) return;
    if (e.coarse) {
        ++*coarseCount;
        ASSERT_LE(abs(Z(i.row) - e.row), 1) << category << " " << q.row0 << "," << q.column0 << " " << q.row1 << ","
                                             << q.column1 << " / " << p.row0 << "," << p.column0 << " " << p.row1 << ","
                                             << p.column1;
        ASSERT_LE(abs(Z(i.column) - e.column), 1) << category;
    } else {
        ASSERT_EQ(Z(i.row), e.row) << category;
        ASSERT_EQ(Z(i.column), e.column) << category;
    }
}

TEST(RecombineExactOracle, PredicatesAgreeWithExactRationals) {
    Generator generator;
    int coarse = 0;
    for (int n = 0; n < 100000; ++n) {
        const int category = n % 6;
        CSegment q, p;
        generator.Make(category, q, p);
        CheckPair(q, p, category, &coarse);
        if (HasFatalFailure()) return;
    }
    // The 40-bit rule was exercised, not only the exact path.
    EXPECT_GT(coarse, 1000);
}

// Coordinates at the sentinels and at the ends of the 32-bit range go
// through every predicate without overflow: signs stay exact, crossing
// columns are the clamped exact ones, and intersection points stay inside
// both segments.
TEST(RecombineExactOracle, HostileCoordinatesThroughEveryPredicate) {
    // The lowest entry is one above the 32-bit minimum, so the negative of every value here still
    // fits.
    const int32_t values[] = {-kSentinelCoordinate,  kSentinelCoordinate, -40000000, 40000000,
                              std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::min() + 1, 0, 1};
    std::mt19937 random(31);
    const auto v = [&] { return values[std::uniform_int_distribution<size_t>(0, std::size(values) - 1)(random)]; };
    for (int n = 0; n < 20000; ++n) {
        CSegment q = Piece(v(), v(), v(), v());
        CSegment p = Piece(v(), v(), v(), v());
        const RelationSigns r = Relation(q, p), er = ExactRelation(q, p);
        ASSERT_EQ(r.a, er.a);
        ASSERT_EQ(r.b, er.b);
        ASSERT_EQ(CrossingColumn(q, p), ExactCrossing(q, p));
        ASSERT_EQ(ColumnAt(q, p.row1), ExactColumnAt(q, p.row1));
        const IntersectResult i = Intersect(q, p);
        // Only the kind of contact is compared with the exact answer; the point itself just has to
        // lie within the rows both segments cover.
        ASSERT_EQ(i.found, ExactIntersect(q, p).found);
        if (i.found == 1) {
            ASSERT_GE(i.row, std::max(std::min(q.row0, q.row1), std::min(p.row0, p.row1)));
            ASSERT_LE(i.row, std::min(std::max(q.row0, q.row1), std::max(p.row0, p.row1)));
        }
        q.queuePosition = -1;
        p.queuePosition = -1;
        q.kind = kEventStep;
        // No result is compared here, so this step only shows that the call gets through such
        // input.
        Classify(q, p, v());
    }
}

}  // namespace
