/*
 * Decides how two neighbouring pieces of the sweep lie to each other and what should happen next
 * to the left one. Classify takes two signs from Relation, which gets them from Side, and calls
 * Intersect only when exactly one of the signs is +1 and no touch is under way. The outcome is
 * stored in the segment as event kind, event row and cached point, which the cached lookups read
 * afterwards. Signs come from exact integers, while columns and points are rounded to whole units.
 */
#include "RecombinePredicates.h"

#include <algorithm>
#include <limits>

#include "NumberText.h"

namespace KvelSetop {

namespace {

using Wide = __int128;

int32_t SignOf(Wide value) { return value > 0 ? 1 : (value < 0 ? -1 : 0); }

// Saturates instead of wrapping, because a nearly parallel or extrapolated line can give a column
// far outside 32 bits.
int32_t ClampToInt32(Wide value) {
    if (value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (value < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

bool FitsInt64(Wide value) {
    return value >= std::numeric_limits<int64_t>::min() && value <= std::numeric_limits<int64_t>::max();
}

// n / d rounded to nearest, halves upwards, for dividends past 64 bits
// (the coordinates far outside the database limits).
Wide RoundedDivideWide(Wide n, Wide d) {
    // A positive divisor lets the floor correction below look at the sign of the dividend alone.
    if (d < 0) {
        n = -n;
        d = -d;
    }
    // floor((2n + d) / 2d)
    const Wide twice = 2 * n + d;
    const Wide divisor = 2 * d;
    Wide quotient = twice / divisor;
    // Division truncates toward zero, so a negative inexact quotient is one too high for a floor.
    // For -5 / 3, twice is -7 and the divisor 6: -1 is lowered to -2.
    if (twice % divisor != 0 && twice < 0) --quotient;
    return quotient;
}

// Halves away from zero: the numerator moves away from zero by half the
// divisor before a truncating division.
Wide DivideHalfAway(Wide n, Wide d) {
    if (d < 0) {
        n = -n;
        d = -d;
    }
    // 5 / 2 gives (5 + 1) / 2 = 3 and -5 / 2 gives (-5 - 1) / 2 = -3.
    return (n >= 0 ? n + d / 2 : n - d / 2) / d;
}

bool IsPoint(const CSegment& s) { return s.row0 == s.row1 && s.column0 == s.column1; }

bool IsTouchKind(int32_t kind) { return kind == kEventTouch || kind == kEventCollinear || kind == kEventTouchStep; }

// A cached point of (0, 0) reads as no cache, so an event there makes the cached lookups compute
// afresh.
void SetEvent(CSegment& q, int32_t kind, int32_t row, int32_t cachedColumn, int32_t cachedRow) {
    q.kind = kind;
    q.eventRow = row;
    q.cachedColumn = cachedColumn;
    q.cachedRow = cachedRow;
}

// Sets the event at the piece's own end. The step kinds are used while vertices remain, the final
// kinds once remaining is 0 or less.
void EndOfPiece(CSegment& q, bool touching) {
    const bool last = q.remaining <= 0;
    const int32_t kind = touching ? (last ? kEventTouch : kEventTouchStep) : (last ? kEventEnd : kEventStep);
    SetEvent(q, kind, q.row1, q.column1, q.row1);
}

// Cross product of (b - a) and (c - a), rows first.
Wide Cross(Wide ar, Wide ac, Wide br, Wide bc, Wide cr, Wide cc) { return (br - ar) * (cc - ac) - (bc - ac) * (cr - ar); }

}  // namespace

int32_t Side(const CSegment& s, int32_t row, int32_t column) {
    // The point becomes the origin; widening comes before subtracting, as a difference of two
    // 32-bit values can need 33 bits.
    const int64_t dr0 = static_cast<int64_t>(s.row0) - row;
    const int64_t dr1 = static_cast<int64_t>(s.row1) - row;
    const int64_t dc0 = static_cast<int64_t>(s.column0) - column;
    const int64_t dc1 = static_cast<int64_t>(s.column1) - column;
    // On the row of an end the columns are compared directly. A piece along one row is therefore
    // judged by its end column, not its start.
    if (dr1 == 0) return SignOf(-dc1);
    if (dr0 == 0) return SignOf(-dc0);
    // With the point's row strictly between the ends and both ends on one side of its column, the
    // sign is known without the products.
    if (dr0 < 0 && dr1 > 0) {
        if (dc0 > 1 && dc1 > 1) return -1;
        if (dc0 < -1 && dc1 < -1) return 1;
    }
    return SignOf(static_cast<Wide>(dr0) * dc1 - static_cast<Wide>(dr1) * dc0);
}

// Interpolates from the start and extrapolates for rows outside the piece. On (0,0)-(4,10), row 1
// gives 10 / 4 = 2.5, hence column 3. A piece along one row answers with its end column.
int32_t ColumnAt(const CSegment& s, int32_t row) {
    if (s.row0 == s.row1) return s.column1;
    if (s.column0 == s.column1) return s.column0;
    const Wide product = static_cast<Wide>(static_cast<int64_t>(row) - s.row0) * (static_cast<int64_t>(s.column1) - s.column0);
    const int64_t rows = static_cast<int64_t>(s.row1) - s.row0;
    const Wide step = FitsInt64(product) ? Wide(RoundedDivide(static_cast<int64_t>(product), rows))
                                         : RoundedDivideWide(product, rows);
    return ClampToInt32(s.column0 + step);
}

int32_t CachedColumnAt(const CSegment& s, int32_t row) {
    const bool cached = s.cachedColumn != 0 || s.cachedRow != 0;
    if (cached && s.cachedRow == row) return s.cachedColumn;
    return ColumnAt(s, row);
}

int32_t CrossingColumn(const CSegment& s, const CSegment& p) {
    // The product of three coordinate differences passes 64 bits for
    // differences beyond about two million units: 128 bits throughout.
    const Wide d = Wide(int64_t(s.row0) - s.row1) * (int64_t(p.column1) - p.column0) -
                   Wide(int64_t(p.row0) - p.row1) * (int64_t(s.column1) - s.column0);
    if (d == 0) return kParallelColumn;
    // n / d is the fraction of s at which its line meets p's line. For s (0,0)-(10,10) and p
    // (0,10)-(10,0), n is 100 and d is 200, so the column is 0 + 100 * 10 / 200 = 5. The fraction
    // is not held to 0..1.
    const Wide n = Wide(int64_t(p.column1) - p.column0) * s.row0 - Wide(int64_t(p.column1) - s.column0) * p.row0 +
                   Wide(int64_t(p.column0) - s.column0) * p.row1;
    return ClampToInt32(s.column0 + n * (int64_t(s.column1) - s.column0) / d);
}

int32_t CachedCrossingColumn(const CSegment& s, const CSegment& p) {
    const bool cached = s.cachedColumn != 0 || s.cachedRow != 0;
    if (cached && s.partnerAtClassification == &p) return s.cachedColumn;
    return CrossingColumn(s, p);
}

RelationSigns Relation(const CSegment& q, const CSegment& p) {
    // A point has no direction, so one comparison serves as both signs.
    if (IsPoint(q)) {
        const int32_t side = Side(p, q.row0, q.column0);
        return {side, side};
    }
    if (IsPoint(p)) {
        const int32_t side = -Side(q, p.row0, p.column0);
        return {side, side};
    }
    RelationSigns result;
    // The later start is tested against the other piece; when that start is p's, the sign is
    // negated to keep speaking of q.
    if (q.row0 > p.row0 || (q.row0 == p.row0 && q.row1 < p.row1))
        result.a = Side(p, q.row0, q.column0);
    else
        result.a = -Side(q, p.row0, p.column0);
    // The later end can lie beyond the other piece, whose line is then extended. A sign change
    // thus does not prove that the pieces themselves meet.
    if (q.row1 > p.row1 || (q.row1 == p.row1 && q.row0 < p.row0))
        result.b = Side(p, q.row1, q.column1);
    else
        result.b = -Side(q, p.row1, p.column1);
    return result;
}

IntersectResult Intersect(const CSegment& q, const CSegment& p) {
    // Rounding is relative to this shifted origin: a row of 2.5 is -4999997.5 here, rounds to
    // -4999998 and returns as 2.
    constexpr int64_t kShift = 5000000;
    const Wide qr0 = Wide(q.row0) - kShift, qc0 = Wide(q.column0) - kShift;
    const Wide qr1 = Wide(q.row1) - kShift, qc1 = Wide(q.column1) - kShift;
    const Wide pr0 = Wide(p.row0) - kShift, pc0 = Wide(p.column0) - kShift;
    const Wide pr1 = Wide(p.row1) - kShift, pc1 = Wide(p.column1) - kShift;
    IntersectResult result;
    const auto apart = [](Wide first, Wide second) { return first != 0 && second != 0 && (first > 0) == (second > 0); };
    // Both ends strictly on one side of the other's line rule out a meeting; an end exactly on the
    // line does not. The test is needed in both directions.
    if (apart(Cross(qr0, qc0, qr1, qc1, pr0, pc0), Cross(qr0, qc0, qr1, qc1, pr1, pc1))) return result;
    if (apart(Cross(pr0, pc0, pr1, pc1, qr0, qc0), Cross(pr0, pc0, pr1, pc1, qr1, qc1))) return result;
    const Wide denominator = (qr0 - qr1) * (pc0 - pc1) - (qc0 - qc1) * (pr0 - pr1);
    // All four ends lie on one line here, though the pieces need not overlap.
    if (denominator == 0) {
        result.found = 2;
        return result;
    }
    const Wide termQ = qr0 * qc1 - qr1 * qc0;
    const Wide termP = pr0 * pc1 - pr1 * pc0;
    const Wide dqr = qr0 - qr1, dqc = qc0 - qc1, dpr = pr0 - pr1, dpc = pc0 - pc1;
    const auto exactCoordinate = [&](Wide dq, Wide dp) { return DivideHalfAway(termQ * dp - dq * termP, denominator); };
    // Cross terms past 40 bits are divided by 8 (truncating) and the
    // quotient scaled back by 8, applied to the numerator before the one
    // rounding division so that the result keeps its unit grid. The
    // truncation moves the quotient by less than 7 (|dp| + |dq|) / |den|:
    // where that could reach a unit (nearly parallel pieces) the exact
    // quotient is taken instead, so the point is never more than one unit
    // from the exact one. Nothing here leaves 128 bits.
    constexpr Wide kLimit = Wide(1) << 40;
    const auto needsMore = [](Wide term) { return term >= kLimit || term <= -kLimit; };
    const bool coarse = needsMore(termQ) || needsMore(termP);
    const Wide magnitude = denominator < 0 ? -denominator : denominator;
    const auto coordinate = [&](Wide dq, Wide dp) {
        const Wide drift = 8 * ((dq < 0 ? -dq : dq) + (dp < 0 ? -dp : dp));
        if (!coarse || drift > magnitude) return exactCoordinate(dq, dp);
        return DivideHalfAway(((termQ / 8) * dp - dq * (termP / 8)) * 8, denominator);
    };
    Wide row = coordinate(dqr, dpr) + kShift;
    Wide column = coordinate(dqc, dpc) + kShift;
    const auto clampInto = [](Wide value, int32_t a, int32_t b) {
        return std::min<Wide>(std::max<Wide>(value, std::min(a, b)), std::max(a, b));
    };
    // Rounding can step just outside a piece. Since the pieces meet, their ranges overlap, so the
    // second clamp keeps the point inside the first range, and the casts below cannot overflow.
    row = clampInto(clampInto(row, q.row0, q.row1), p.row0, p.row1);
    column = clampInto(clampInto(column, q.column0, q.column1), p.column0, p.column1);
    result.found = 1;
    result.row = static_cast<int32_t>(row);
    result.column = static_cast<int32_t>(column);
    return result;
}

void Classify(CSegment& q, CSegment& p, int32_t row) {
    q.partnerAtClassification = &p;
    if (p.queuePosition == 0) {
        EndOfPiece(q, false);
        return;
    }
    const RelationSigns relation = Relation(q, p);
    // The previous kind is the state carried over, so it must be read before SetEvent replaces it.
    const bool touching = IsTouchKind(q.kind);
    if (relation.a == 0 && relation.b == 0) {
        if (touching) {
            // A running overlap lasts until the nearer end: with q ending at row 10 and p at row
            // 6, the event is p's end at row 6.
            if (p.row1 >= q.row1)
                EndOfPiece(q, true);
            else
                SetEvent(q, kEventTouch, p.row1, p.column1, p.row1);
        } else if (row == q.row1 || row == p.row1) {
            // One of the pieces ends at this row, so no common stretch lies ahead.
            EndOfPiece(q, false);
        } else {
            SetEvent(q, kEventCollinear, row, ColumnAt(q, row), row);
        }
        return;
    }
    if (touching) {
        // The old touch row is behind the sweep, so the touch moves on to q's own end or, if that
        // comes first, to p's event.
        if ((relation.b == 1 || q.kind == kEventTouch) && row > q.eventRow) {
            if (q.remaining != 0)
                EndOfPiece(q, true);
            else if (q.row1 <= p.eventRow)
                SetEvent(q, kEventTouch, q.row1, p.column1, p.row1);
            else
                SetEvent(q, kEventTouch, p.eventRow, p.cachedColumn, p.cachedRow);
        } else {
            int32_t column = CrossingColumn(q, p);
            // The parallel marker is no real column and must not reach the cache.
            if (column == kParallelColumn) column = ColumnAt(q, row);
            SetEvent(q, kEventTouch, row, column, row);
        }
        return;
    }
    // q is right of its right neighbour at both places, so the order is already wrong.
    if (relation.a == 1 && relation.b == 1) {
        SetEvent(q, kEventCrossNow, row, ColumnAt(q, row), row);
    } else if (relation.b == 1) {
        // q ends up right of p. For q (0,0)-(10,10) and p (0,10)-(10,0) the signs are (-1, +1) and
        // the crossing is (5,5): an event at row 5, or at once if the sweep has passed it.
        const IntersectResult crossing = Intersect(q, p);
        if (crossing.found != 1)
            EndOfPiece(q, false);
        else if (crossing.row >= row)
            SetEvent(q, kEventCrossLater, crossing.row, crossing.column, crossing.row);
        else
            SetEvent(q, kEventCrossNow, row, ColumnAt(q, row), row);
    } else if (relation.a == 1) {
        const IntersectResult crossing = Intersect(q, p);
        // q starts on the wrong side and comes back. While the crossing is still ahead the order
        // is wrong now; otherwise it has already righted itself.
        if (crossing.found == 1 && crossing.row > row)
            SetEvent(q, kEventCrossNow, row, ColumnAt(q, row), row);
        else
            EndOfPiece(q, false);
    } else {
        EndOfPiece(q, false);
    }
}

}  // namespace KvelSetop
