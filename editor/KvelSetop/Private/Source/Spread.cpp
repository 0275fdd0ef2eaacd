#include "Spread.h"

#include <algorithm>
#include <utility>
#include <vector>

#include <cmath>
#include <limits>

#include "DBDuplicate.h"
#include "DBMeasures.h"
#include "DBPathCursor.h"
#include "DBPaths.h"
#include "NumberText.h"
#include "SetopOperations.h"

namespace KvelSetop {

namespace {

int32_t Sign(double v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }

// Truncation towards zero, clamped to 32 bits (not-a-number gives 0).
int32_t TruncateToInt(double v) {
    if (!(v == v)) return 0;
    if (v >= 2147483647.0) return std::numeric_limits<int32_t>::max();
    if (v <= -2147483648.0) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(v);
}

void MoveChildren(KvelDB::List* destination, KvelDB::List* source) {
    for (KvelDB::ChildCursor cursor = KvelDB::childfirst(source); KvelDB::Object* child = KvelDB::childnext(cursor);) {
        KvelDB::objunl(child);
        KvelDB::objapp(destination, child);
    }
}

// Boxes by where they lie: a grid of about one cell per box, each box
// entered in the cells it covers; a box covering many cells is kept aside
// and met by every question. A stroke of many dashes has many contours,
// and each meets only its neighbours.
class SpreadBoxGrid {
public:
    struct Box {
        int64_t top, left, bottom, right;
    };

    explicit SpreadBoxGrid(std::vector<Box> boxes) : fBoxes(std::move(boxes)) {
        if (fBoxes.empty()) return;
        fTop = fLeft = std::numeric_limits<int64_t>::max();
        int64_t bottom = std::numeric_limits<int64_t>::min(), right = bottom;
        for (const Box& box : fBoxes) {
            fTop = std::min(fTop, box.top);
            fLeft = std::min(fLeft, box.left);
            bottom = std::max(bottom, box.bottom);
            right = std::max(right, box.right);
        }
        fSide = std::max<int64_t>(1, static_cast<int64_t>(std::ceil(std::sqrt(double(fBoxes.size())))));
        fCellHeight = (bottom - fTop) / fSide + 1;
        fCellWidth = (right - fLeft) / fSide + 1;
        std::vector<size_t> counts(static_cast<size_t>(fSide * fSide) + 1, 0);
        for (int pass = 0; pass < 2; ++pass) {
            if (pass == 1) {
                size_t sum = 0;
                for (size_t& count : counts) {
                    const size_t here = count;
                    count = sum;
                    sum += here;
                }
                fStarts = counts;
                fEntries.resize(sum);
            }
            for (size_t i = 0; i < fBoxes.size(); ++i) {
                const Box& box = fBoxes[i];
                const int64_t r0 = (box.top - fTop) / fCellHeight, r1 = (box.bottom - fTop) / fCellHeight;
                const int64_t c0 = (box.left - fLeft) / fCellWidth, c1 = (box.right - fLeft) / fCellWidth;
                if ((r1 - r0 + 1) * (c1 - c0 + 1) > kMostCells) {
                    if (pass == 0) fWide.push_back(i);
                    continue;
                }
                for (int64_t r = r0; r <= r1; ++r)
                    for (int64_t c = c0; c <= c1; ++c) {
                        const auto cell = static_cast<size_t>(r * fSide + c);
                        if (pass == 0)
                            ++counts[cell];
                        else
                            fEntries[counts[cell]++] = i;
                    }
            }
        }
    }

    size_t Size() const { return fBoxes.size(); }

    // Every box holding the point.
    template <class Visit>
    void ForEachHolding(int64_t row, int64_t column, Visit visit) const {
        const auto holds = [&](size_t i) {
            const Box& box = fBoxes[i];
            return row >= box.top && row <= box.bottom && column >= box.left && column <= box.right;
        };
        for (size_t i : fWide)
            if (holds(i)) visit(i);
        if (fBoxes.empty() || row < fTop || column < fLeft) return;
        const int64_t r = (row - fTop) / fCellHeight, c = (column - fLeft) / fCellWidth;
        if (r >= fSide || c >= fSide) return;
        const auto cell = static_cast<size_t>(r * fSide + c);
        for (size_t k = fStarts[cell]; k < fStarts[cell + 1]; ++k)
            if (holds(fEntries[k])) visit(fEntries[k]);
    }

    // Every pair of overlapping boxes (a pair may come more than once),
    // unless that takes more than the budget of comparisons: then false,
    // and the pairs given so far are not all.
    template <class Visit>
    bool ForEachOverlap(size_t budget, Visit visit) const {
        const auto overlap = [&](size_t i, size_t j) {
            const Box& a = fBoxes[i];
            const Box& b = fBoxes[j];
            return a.top <= b.bottom && b.top <= a.bottom && a.left <= b.right && b.left <= a.right;
        };
        size_t spent = 0;
        for (size_t w : fWide) {
            spent += fBoxes.size();
            if (spent > budget) return false;
            for (size_t j = 0; j < fBoxes.size(); ++j)
                if (j != w && overlap(w, j)) visit(w, j);
        }
        for (size_t cell = 0; cell + 1 < fStarts.size(); ++cell) {
            const size_t begin = fStarts[cell], end = fStarts[cell + 1];
            spent += (end - begin) * (end - begin) / 2;
            if (spent > budget) return false;
            for (size_t a = begin; a < end; ++a)
                for (size_t b = a + 1; b < end; ++b)
                    if (overlap(fEntries[a], fEntries[b])) visit(fEntries[a], fEntries[b]);
        }
        return true;
    }

private:
    static constexpr int64_t kMostCells = 64;
    std::vector<Box> fBoxes;
    int64_t fTop = 0, fLeft = 0, fCellHeight = 1, fCellWidth = 1, fSide = 0;
    std::vector<size_t> fStarts;
    std::vector<size_t> fEntries;
    std::vector<size_t> fWide;
};

// A path's box with a unit of margin for curve extremes rounded into it.
SpreadBoxGrid::Box MarginBox(const KvelDB::Object* object) {
    return {int64_t(object->top) - 1, int64_t(object->left) - 1, int64_t(object->bottom) + 1,
            int64_t(object->right) + 1};
}

bool HasBox(const KvelDB::Object* object) { return object->top <= object->bottom && object->left <= object->right; }

}  // namespace

CSpread::~CSpread() {
    if (fContour != nullptr) KvelDB::objdel(fContour);
}

// Emitting

void CSpread::Place(double x, double y, int32_t* row, int32_t* column) const {
    const int32_t rx = RoundToInt(x);
    const int32_t ry = RoundToInt(y);
    if (!fTransformEnabled) {
        *row = rx;
        *column = ry;
        return;
    }
    const double* m = fTransform.m;
    *row = TruncateToInt(m[0] * rx + m[1] * ry + m[4]);
    *column = TruncateToInt(m[2] * rx + m[3] * ry + m[5]);
}

// A point the database cannot store (its row check refuses it) leaves the
// contour without it: such a contour is no offset and is dropped.
void CSpread::MarkIfUnstorable(int32_t row, int32_t column) {
    if (row > KvelDB::kMaxPointRow || row < -KvelDB::kMaxPointRow || column > KvelDB::kMaxPointRow ||
        column < -KvelDB::kMaxPointRow)
        fUnstorable = true;
}

void CSpread::EmitPoint(Vec q) {
    int32_t row = 0, column = 0;
    Place(q.x, q.y, &row, &column);
    MarkIfUnstorable(row, column);
    KvelDB::patlin(fContour, row, column);
    fLast = Vec{static_cast<double>(RoundToInt(q.x)), static_cast<double>(RoundToInt(q.y))};
    fEmitted = true;
}

void CSpread::AddCurve(const double record[8]) {
    const Vec start{record[1], record[0]};
    const Vec end{record[7], record[6]};
    const Vec span = Sub(end, start);
    const Vec reach = Sub(end, fLast);
    if (Dot(span, span) <= 25 || Dot(reach, reach) <= 25) {
        EmitPoint(end);
        return;
    }
    int32_t r1 = 0, c1 = 0, r2 = 0, c2 = 0, r3 = 0, c3 = 0;
    Place(record[3], record[2], &r1, &c1);
    Place(record[5], record[4], &r2, &c2);
    Place(end.x, end.y, &r3, &c3);
    MarkIfUnstorable(r1, c1);
    MarkIfUnstorable(r2, c2);
    MarkIfUnstorable(r3, c3);
    KvelDB::patcur(fContour, r1, c1, r2, c2, r3, c3);
    fLast = Vec{static_cast<double>(RoundToInt(end.x)), static_cast<double>(RoundToInt(end.y))};
    fEmitted = true;
}

// The arc around the centre from centre + from to centre + to, in as few
// equal cubics as keep it within the tolerance of the circle: one cubic of
// angle a strays (2/27) sin^6(a/4) / cos^2(a/4) of its radius outwards, 1.8 %
// for a half turn, so wide joins and caps of large strokes take several.
void CSpread::Arc(Vec centre, Vec u, Vec v) {
    const double cross = u.x * v.y - u.y * v.x;
    const double angle = std::atan2(cross, Dot(u, v));
    const double radius = std::sqrt(std::max(Dot(u, u), Dot(v, v)));
    const auto strays = [radius](double a) {
        const double s = std::sin(a / 4), c = std::cos(a / 4);
        return radius * (2.0 / 27.0) * std::pow(s, 6) / (c * c);
    };
    const double tolerance = fTolerance > 0 ? fTolerance : 1.0;
    int pieces = 1;
    while (pieces < 64 && strays(std::fabs(angle) / pieces) > tolerance) ++pieces;
    if (pieces == 1 || !std::isfinite(angle)) {
        ArcPiece(centre, u, v);
        return;
    }
    const double lu = std::sqrt(Dot(u, u)), lv = std::sqrt(Dot(v, v));
    const double turn = angle / pieces;
    const double ux = lu > 0 ? u.x / lu : 0, uy = lu > 0 ? u.y / lu : 0;
    Vec from = u;
    for (int i = 1; i <= pieces; ++i) {
        Vec to = v;
        if (i < pieces) {
            const double a = turn * i, length = lu + (lv - lu) * i / pieces;
            to = Vec{length * (ux * std::cos(a) - uy * std::sin(a)), length * (ux * std::sin(a) + uy * std::cos(a))};
        }
        ArcPiece(centre, from, to);
        from = to;
    }
}

// The arc as one cubic. Radius vectors that round to one point give just
// the end; a half turn is drawn as two quarter turns (the single-curve
// formula divides by |u + v|).
void CSpread::ArcPiece(Vec centre, Vec u, Vec v) {
    const double rx = std::round(v.x - u.x);
    const double ry = std::round(u.y - v.y);
    if (rx == 0 && ry == 0) {
        EmitPoint(Add(centre, v));
        return;
    }
    const Vec sum = Add(u, v);
    const double sum2 = Dot(sum, sum);
    const double u2 = Dot(u, u);
    if (!(sum2 > u2 * 1e-12)) {
        const Vec middle{u.y, -u.x};
        ArcPiece(centre, u, middle);
        ArcPiece(centre, middle, v);
        return;
    }
    // g is the cotangent of half the arc's angle, signed by its turn: the
    // bisector u + v over the chord v - u turned a quarter, taken from the
    // chord's larger component.
    const double g = std::fabs(rx) < std::fabs(ry) ? (u.x + v.x) / ry : (u.y + v.y) / rx;
    const double k = 8.0 / 3.0 * (std::sqrt(u2 / sum2) - 0.5) * g;
    const Vec p0 = Add(centre, u);
    const Vec p1 = Add(p0, Mul(k, Vec{u.y, -u.x}));
    const Vec p3 = Add(centre, v);
    const Vec p2 = Sub(p3, Mul(k, Vec{v.y, -v.x}));
    const double record[8] = {p0.y, p0.x, p1.y, p1.x, p2.y, p2.x, p3.y, p3.x};
    AddCurve(record);
}

// Joins

void CSpread::EmitLoop() {
    const Vec pp{static_cast<double>(fPrevX), static_cast<double>(fPrevY)};
    EmitPoint(Add(pp, Mul(fDistance, fNormalBefore)));
    EmitPoint(pp);
    EmitPoint(Add(pp, Mul(fDistance, fNormal)));
}

// A join point that lies behind the last emitted point (the segment before
// was shorter than its offsets) brings back the previous vertex's loop, so
// the winding fill sees the offset run through it.
void CSpread::LoopCheck(Vec q) {
    if (fSegments < 2) return;
    int32_t s = Sign((fLast.y - q.y) * fNormal.x - (fLast.x - q.x) * fNormal.y);
    if (fSideMode == kSideFirst) s = -s;
    if (s <= 0) return;
    const Vec a = Mul(fDistance, fNormalBefore);
    const Vec b = Mul(fDistance, fNormal);
    if (std::fabs(a.x - b.x) > 2 || std::fabs(a.y - b.y) > 2)
        EmitLoop();
    else
        fPendingLoop = true;
}

void CSpread::JoinPoint(Vec q) {
    if (fContinuing) {
        EmitUnlessRepeated(q);
        return;
    }
    LoopCheck(q);
    EmitPoint(q);
}

// A join that goes on from where a turn to a curve's tangent ended starts
// at that point: it is not emitted twice.
void CSpread::EmitUnlessRepeated(Vec q) {
    if (fContinuing && fEmitted && RoundToInt(q.x) == fLast.x && RoundToInt(q.y) == fLast.y) return;
    EmitPoint(q);
}

// A curve arriving at p: the offset of its last flattened piece ends at
// p + d·chordNormal, the curve's own offset at p + d·tangentNormal. Where
// the piece's end lies behind the curve's (the convex side), the arc
// between them goes on along the offset; where it lies ahead (the concave
// side), it overshoots the curve's end and is left out.
void CSpread::TurnToTangent(Vec p, double d, Vec chordNormal, Vec tangentNormal, Vec tangent) {
    const Vec from = Mul(d, chordNormal), to = Mul(d, tangentNormal);
    if (Dot(Sub(from, to), tangent) < 0 &&
        (RoundToInt(from.x) != RoundToInt(to.x) || RoundToInt(from.y) != RoundToInt(to.y))) {
        JoinPoint(Add(p, from));
        Arc(p, from, to);
    } else {
        JoinPoint(Add(p, to));
    }
}

// A curve leaving p, after p + d·tangentNormal: the offset of its first
// flattened piece starts at p + d·chordNormal, joined by the arc where
// that lies ahead; where it lies behind, the piece's offset goes on from
// the tangent's point.
void CSpread::TurnFromTangent(Vec p, double d, Vec tangentNormal, Vec chordNormal, Vec tangent) {
    const Vec from = Mul(d, tangentNormal), to = Mul(d, chordNormal);
    if (Dot(Sub(to, from), tangent) > 0 &&
        (RoundToInt(from.x) != RoundToInt(to.x) || RoundToInt(from.y) != RoundToInt(to.y)))
        Arc(p, from, to);
}

void CSpread::OuterJoin(Vec p, Vec pn, Vec n, Vec tp, Vec t, double L, bool smooth) {
    const double d = fDistance;
    const Vec first = Add(p, Mul(d, pn));
    const Vec second = Add(p, Mul(d, n));
    const double N = 1 + Dot(pn, n);
    if (smooth) {
        // Inside a curve the pieces meet round: a straight cut across the
        // turn stays inside the curve's offset by d (1 - cos(a/2)), which a
        // wide stroke round a tight bend makes hundreds of units.
        JoinPoint(first);
        const double tolerance = fTolerance > 0 ? fTolerance : 1.0;
        if (std::fabs(d) * (1 - std::sqrt(std::max(0.0, N / 2))) > tolerance)
            Arc(p, Mul(d, pn), Mul(d, n));
        else
            EmitPoint(second);
        return;
    }
    switch (fJoinStyle) {
        case kJoinRound:
            JoinPoint(first);
            if (N < 0.01) {
                Arc(p, Mul(d, pn), Mul(d, tp));
                Arc(p, Mul(d, tp), Mul(d, n));
            } else {
                Arc(p, Mul(d, pn), Mul(d, n));
            }
            return;
        case kJoinBevel:
            JoinPoint(first);
            EmitPoint(second);
            return;
        case kJoinSquare:
            if (N >= 1) {
                JoinPoint(Add(p, Mul(d / N, Add(pn, n))));
            } else {
                JoinPoint(Add(p, Mul(d, Add(pn, tp))));
                EmitPoint(Add(p, Mul(d, Sub(n, t))));
            }
            return;
        default:
            break;
    }
    const double limit = fMiterLimit;
    if (N > 0.0001 && limit * limit * N >= 2) {
        JoinPoint(Add(p, Mul(d / N, Add(pn, n))));
        return;
    }
    double E = 0;
    if (N < 0.0001)
        E = fJoinStyle == kJoinMiterBevel ? 0 : d * limit;
    else if (N > 1.9999 || fJoinStyle == kJoinMiterBevel)
        E = 0;
    else {
        const double difference = limit * 1.414213562 * std::sqrt(N) - N;
        E = difference < 0 ? 0 : std::fabs(d * difference / L);
    }
    JoinPoint(Add(first, Mul(E, tp)));
    EmitPoint(Sub(second, Mul(E, t)));
}

void CSpread::InnerJoin(Vec p, Vec pn, Vec n, Vec tp) {
    const double d = fDistance;
    const Vec dpn = Mul(d, pn);
    const Vec dn = Mul(d, n);
    if (RoundToInt(dpn.x) == RoundToInt(dn.x) && RoundToInt(dpn.y) == RoundToInt(dn.y)) {
        EmitUnlessRepeated(Add(p, dpn));
        return;
    }
    const double M = 1 + Dot(pn, n);
    if (M >= 1 && fCount < 2) {
        const Vec K = Mul(d / M, Add(pn, n));
        const Vec back{p.x - fPrevX, p.y - fPrevY};
        const Vec toLast = Sub(fLast, p);
        const int32_t lastSide = Sign(K.x * toLast.y - K.y * toLast.x);
        const int32_t travelSide = Sign(K.x * tp.y - K.y * tp.x);
        if (d * d <= Dot(back, back) && lastSide == -travelSide && lastSide != 0) {
            EmitPoint(Add(p, K));
            return;
        }
    }
    EmitUnlessRepeated(Add(p, dpn));
    if (pn.x != n.x || pn.y != n.y) {
        EmitPoint(p);
        if (fCount < 2) EmitPoint(Add(p, dn));
    }
}

void CSpread::AddVertex(int32_t x, int32_t y, int32_t code, bool noJoins) {
    const double dx = static_cast<double>(x) - fCurX;
    const double dy = static_cast<double>(y) - fCurY;
    const double length2 = dx * dx + dy * dy;
    if (length2 < 3) return;
    const double length = std::sqrt(length2);
    const Vec t = KeptBetweenTangents(Vec{dx / length, dy / length});
    const Vec n = fSideMode == kSideFirst ? Vec{-t.y, t.x} : Vec{t.y, -t.x};
    // A cut point of a curve (or a vertex the caller says lies inside one)
    // joins its pieces smoothly.
    const bool smooth = code != 0 || fInsideCurve;
    const Vec p{static_cast<double>(fCurX), static_cast<double>(fCurY)};
    if (fCount == 0) {
        fHaveStart = fHaveOut;
        fStartTangent = fOutTangent;
        if (fSideMode < kSideBoth || !fOpen) {
            if (fHaveStart) {
                const Vec startNormal = NormalOf(fStartTangent);
                EmitPoint(Add(p, Mul(fDistance, startNormal)));
                TurnFromTangent(p, fDistance, startNormal, n, fStartTangent);
            } else {
                EmitPoint(Add(p, Mul(fDistance, n)));
            }
        }
        fCount = 1;
    } else if (!noJoins && fInsideCurve && fHaveIn && fHaveOut) {
        InsideCurveJoin(p, n, t, NormalOf(fInTangent));
    } else if (!noJoins) {
        fBandOpen = false;
        // At a curve's end or start the join takes the curve's tangent
        // there: a miter multiplies any error of its direction.
        const Vec tp = fHaveIn ? fInTangent : fTravel;
        const Vec tn = fHaveOut ? fOutTangent : t;
        const Vec pn = fHaveIn ? NormalOf(tp) : fNormal;
        const Vec nn = fHaveOut ? NormalOf(tn) : n;
        if (fHaveIn) {
            TurnToTangent(p, fDistance, fNormal, pn, tp);
            fContinuing = true;
        }
        double L = pn.x * nn.y - pn.y * nn.x;
        if (std::fabs(L) < 1e-10) L = 0;
        const bool outer = fSideMode == kSideFirst ? L <= 0 : L >= 0;
        if (outer)
            OuterJoin(p, pn, nn, tp, tn, L, smooth);
        else
            InnerJoin(p, pn, nn, tp);
        fContinuing = false;
        // Closing, the contour began at the first curve's tangent point.
        if (fHaveOut && fCount < 2) TurnFromTangent(p, fDistance, nn, n, tn);
    }
    fHaveIn = false;
    fHaveOut = false;
    fPrevX = fCurX;
    fPrevY = fCurY;
    fCurX = x;
    fCurY = y;
    fNormalBefore = fNormal;
    fNormal = n;
    fTravel = t;
    fPrevCode = code;
    ++fSegments;
}

// A vertex p inside a curve, where the pieces before and after (normals
// fNormal and n, direction t after) meet, and the curve's own normal there
// is tangentNormal. On the side the bend turns away from, the pieces' offsets
// meet round. On the side it turns to, the edge passes the end of the
// curve's normal, and each piece's band, between the normals at its ends,
// is hinged at the path's points, so that the bands add up under the
// winding rule. Where the bend is tighter than the offset, the normals of a
// band cross before their ends: the band is then the triangle up to the
// crossing and the triangle beyond it, that one walked back so that it
// counts as covered too.
void CSpread::InsideCurveJoin(Vec p, Vec n, Vec t, Vec tangentNormal) {
    const double d = fDistance;
    double L = fNormal.x * n.y - fNormal.y * n.x;
    if (std::fabs(L) < 1e-10) L = 0;
    const bool outer = fSideMode == kSideFirst ? L <= 0 : L >= 0;
    if (outer) {
        fBandOpen = false;
        OuterJoin(p, fNormal, n, fTravel, t, L, true);
        return;
    }
    const Vec end = Add(p, Mul(d, tangentNormal));
    bool crossed = false;
    if (fBandOpen) {
        // The normal segments of the band: from its start's point to its
        // edge, and from p to end.
        const Vec u = Sub(fBandPoint, fBandCentre), v = Sub(end, p), w = Sub(p, fBandCentre);
        const double denominator = u.x * v.y - u.y * v.x;
        if (std::fabs(denominator) > 1e-12) {
            const double s = (w.x * v.y - w.y * v.x) / denominator;
            const double r = (w.x * u.y - w.y * u.x) / denominator;
            if (s > 0 && s < 1 && r > 0 && r < 1) {
                const Vec crossing = Add(fBandCentre, Mul(s, u));
                EmitPoint(crossing);
                EmitPoint(end);
                EmitPoint(fBandPoint);
                EmitPoint(crossing);
                EmitPoint(end);
                crossed = true;
            }
        }
    }
    if (!crossed) EmitUnlessRepeated(end);
    fBandOpen = true;
    fBandCentre = p;
    fBandPoint = end;
}

// The cap at the first vertex p of a walk along an open path, after the
// first segment gave its normal and direction.
void CSpread::Cap(Vec p) {
    const double w = fHalfWidth;
    Vec n = fNormal;
    Vec t = fTravel;
    if (fHaveStart) {
        // A curve ends here: the cap stands square to its tangent. The
        // other side arrives along the reversed tangent at p + (d - 2w)·n.
        const Vec startNormal = NormalOf(fStartTangent);
        TurnToTangent(p, fDistance - 2 * w, n, startNormal, Mul(-1, fStartTangent));
        n = startNormal;
        t = fStartTangent;
        fContinuing = true;
    }
    const Vec c = Add(p, Mul(fDistance - w, n));
    EmitUnlessRepeated(Sub(c, Mul(w, n)));
    fContinuing = false;
    switch (fCapStyleInUse) {
        case kCapSquare:
            EmitPoint(Sub(c, Mul(w, Add(n, t))));
            EmitPoint(Add(c, Mul(w, Sub(n, t))));
            EmitPoint(Add(c, Mul(w, n)));
            break;
        case kCapRound:
            Arc(c, Mul(-w, n), Mul(-w, t));
            Arc(c, Mul(-w, t), Mul(w, n));
            break;
        default:
            EmitPoint(Add(c, Mul(w, n)));
            break;
    }
    if (fHaveStart) TurnFromTangent(p, fDistance, n, fNormal, t);
}

// Walking one path

bool CSpread::BeginContour() {
    fContour = KvelDB::patbeg();
    fCount = 0;
    fSegments = 0;
    fPendingLoop = false;
    fEmitted = false;
    fUnstorable = false;
    fPrevCode = 0;
    fNormal = fNormalBefore = fTravel = Vec{};
    fHaveIn = fHaveOut = fHaveStart = fContinuing = false;
    fBandOpen = false;
    return fContour != nullptr;
}

// The start and end tangents, unit vectors in the walk's direction, of the
// curve the cursor is cutting, whose start (fromX, fromY) came before the
// first cut point (cutX, cutY). A control point on its end point gives way
// to the next one; a curve of coinciding points has none.
bool CSpread::CurveTangents(const KvelDB::PathCursor& cursor, int32_t fromX, int32_t fromY, int32_t cutX,
                            int32_t cutY, Vec* start, Vec* end) {
    Vec q[4];
    for (int k = 0; k < 4; ++k) q[k] = Vec{double(cursor.curve[2 * k]), double(cursor.curve[2 * k + 1])};
    const auto same = [](Vec a, int32_t x, int32_t y) { return a.x == x && a.y == y; };
    bool reversed = same(q[3], fromX, fromY) && !same(q[0], fromX, fromY);
    if (same(q[0], fromX, fromY) == same(q[3], fromX, fromY)) {
        // A closed curve (or a start on neither end): the first cut point
        // lies nearer the first control point it heads for.
        const Vec cut{double(cutX), double(cutY)};
        const Vec to1 = Sub(q[1], cut), to2 = Sub(q[2], cut);
        reversed = Dot(to2, to2) < Dot(to1, to1);
    }
    if (reversed) {
        std::swap(q[0], q[3]);
        std::swap(q[1], q[2]);
    }
    const auto unit = [](Vec v, Vec* out) {
        const double length = std::sqrt(Dot(v, v));
        if (!(length > 0)) return false;
        *out = Mul(1 / length, v);
        return true;
    };
    int a = 1;
    while (a < 3 && q[a].x == q[0].x && q[a].y == q[0].y) ++a;
    int b = 2;
    while (b > 0 && q[b].x == q[3].x && q[b].y == q[3].y) --b;
    return unit(Sub(q[a], q[0]), start) && unit(Sub(q[3], q[b]), end);
}

// The tangents the caller gave for the vertex, in the walk's direction;
// false where it gave none.
bool CSpread::GivenTangents(int32_t x, int32_t y, bool backward, Given* given) const {
    if (fTangentTable == nullptr) return false;
    const auto found = fTangentTable->find({x, y});
    if (found == fTangentTable->end()) return false;
    const SpreadTangent& at = found->second;
    given->inside = at.inside;
    // Walked backward, a curve ending here in the path's direction starts
    // here in the walk's.
    const bool in = backward ? at.out : at.in;
    const bool out = backward ? at.in : at.out;
    const double sign = backward ? -1 : 1;
    const auto unit = [](double x, double y, Vec* to) {
        const double length = std::sqrt(x * x + y * y);
        if (!(length > 0) || !std::isfinite(length)) return false;
        *to = Vec{x / length, y / length};
        return true;
    };
    if (in) {
        const double r = backward ? at.outRow : at.inRow, c = backward ? at.outColumn : at.inColumn;
        given->haveIn = unit(sign * r, sign * c, &given->in);
    }
    if (out) {
        const double r = backward ? at.inRow : at.outRow, c = backward ? at.inColumn : at.outColumn;
        given->haveOut = unit(sign * r, sign * c, &given->out);
    }
    return true;
}

// The tangents the caller gave for the vertex, for the join made there.
void CSpread::TakeTangents(int32_t x, int32_t y, bool backward) {
    fInsideCurve = false;
    Given given;
    if (!GivenTangents(x, y, backward, &given)) return;
    fInsideCurve = given.inside;
    if (given.haveIn) {
        fInTangent = given.in;
        fHaveIn = true;
    }
    if (given.haveOut) {
        fOutTangent = given.out;
        fHaveOut = true;
    }
}

// The segment from the current vertex to the next, as a piece of one
// curve: its direction is that of the chord between the rounded points,
// which for a short piece (the rest of a curve's step up to a dash's cut)
// turns outside the curve's own tangents at its two ends, and the wide
// stroke's offset there stands out by the width times that error. Kept
// between the two tangents, every offset point is a curve point moved along
// a normal the curve has near it.
CSpread::Vec CSpread::KeptBetweenTangents(Vec chord) const {
    if (!fHaveOut || !fHaveNextIn) return chord;
    const Vec a = fOutTangent, b = fNextInTangent;
    const double turn = std::atan2(a.x * b.y - a.y * b.x, Dot(a, b));
    // A cusp or a corner inside the piece: no one range of tangents.
    if (!(std::fabs(turn) < 1.5707963267948966)) return chord;
    const double at = std::atan2(a.x * chord.y - a.y * chord.x, Dot(a, chord));
    const double low = std::min(0.0, turn), high = std::max(0.0, turn);
    if (at >= low && at <= high) return chord;
    const double toA = std::fabs(at), toB = std::fabs(at - turn);
    return toA <= toB ? a : b;
}

void CSpread::Walk(const KvelDB::Path* path, bool backward) {
    KvelDB::PathCursor cursor;
    KvelDB::pcstart(cursor, path, backward, -1, fTolerance);
    int32_t x = 0, y = 0;
    int32_t code = KvelDB::pcnext(cursor, &x, &y);
    if (code == KvelDB::kPointEnded) return;
    const int32_t firstX = x, firstY = y, firstCode = code;
    fCurX = x;
    fCurY = y;
    fPrevX = x;
    fPrevY = y;
    fLast = Vec{static_cast<double>(x), static_cast<double>(y)};
    int32_t previousCode = code;
    int32_t lastX = x, lastY = y;
    bool haveFirstAdded = false;
    int32_t addedX = 0, addedY = 0;
    const bool capped = fOpen && fSideMode >= kSideBoth;
    fHaveIn = fHaveOut = fHaveStart = fContinuing = fHaveNextIn = false;
    fBandOpen = false;
    TakeTangents(x, y, backward);
    // The end tangent of the curve being cut, and whether the point to
    // come is that curve's end.
    Vec endTangent;
    bool endComes = false;
    int32_t outX = x, outY = y;
    // The tangent a segment arrives along at its end, as the vertex there
    // will take it.
    const auto arrival = [&](int32_t atX, int32_t atY, bool curveEnds) {
        Given given;
        fHaveNextIn = false;
        if (GivenTangents(atX, atY, backward, &given) && given.haveIn) {
            fNextInTangent = given.in;
            fHaveNextIn = true;
        } else if (curveEnds) {
            fNextInTangent = endTangent;
            fHaveNextIn = true;
        }
    };
    bool firstHaveNextIn = false;
    Vec firstNextIn;
    while ((code = KvelDB::pcnext(cursor, &x, &y)) != KvelDB::kPointEnded) {
        const bool curveEnds = endComes;
        endComes = false;
        if (code == KvelDB::kPointCutFirst) {
            Vec startTangent;
            if (CurveTangents(cursor, outX, outY, x, y, &startTangent, &endTangent)) {
                fOutTangent = startTangent;
                fHaveOut = true;
                endComes = cursor.remaining == 0;
            }
        } else if (code == KvelDB::kPointCutLast) {
            endComes = true;
        }
        outX = x;
        outY = y;
        if (x == lastX && y == lastY) {
            previousCode = code;
            if (curveEnds) {
                fInTangent = endTangent;
                fHaveIn = true;
            }
            TakeTangents(x, y, backward);
            continue;
        }
        const int32_t before = fCount;
        arrival(x, y, curveEnds);
        AddVertex(x, y, previousCode, false);
        if (curveEnds) {
            fInTangent = endTangent;
            fHaveIn = true;
        }
        TakeTangents(x, y, backward);
        if (before == 0 && fCount == 1) {
            haveFirstAdded = true;
            addedX = x;
            addedY = y;
            firstHaveNextIn = fHaveNextIn;
            firstNextIn = fNextInTangent;
            if (capped) Cap(Vec{static_cast<double>(firstX), static_cast<double>(firstY)});
        }
        lastX = x;
        lastY = y;
        previousCode = code;
    }
    if (!haveFirstAdded) return;
    if (!fOpen) {
        // A closed path whose last point is not its first still closes
        // there; the second pass over the first segment completes the ring.
        arrival(firstX, firstY, false);
        AddVertex(firstX, firstY, previousCode, false);
        TakeTangents(firstX, firstY, backward);
        fCount = 2;
        fOutTangent = fStartTangent;
        fHaveOut = fHaveStart;
        fHaveNextIn = firstHaveNextIn;
        fNextInTangent = firstNextIn;
        AddVertex(addedX, addedY, firstCode, false);
    } else if (fSideMode < kSideBoth) {
        fCount = 2;
        fHaveNextIn = firstHaveNextIn;
        fNextInTangent = firstNextIn;
        AddVertex(addedX, addedY, firstCode, true);
    }
    if (fOpen && fSegments >= 2 && fPendingLoop &&
        Sign(fNormalBefore.x * fNormal.y - fNormal.x * fNormalBefore.y) < 0)
        EmitLoop();
}

KvelDB::Sequence* CSpread::OffsetPath(const KvelDB::Path* path, int32_t a, int32_t b, int32_t sideMode, int32_t hole,
                                      int32_t orientation, int32_t capStyle) {
    if (path == nullptr) return nullptr;
    const KvelDB::Path* const original = path;
    // Tiny paths: a segment three times their extent, or a vertical stub
    // for a single point with round caps.
    KvelDB::Path* replacement = nullptr;
    {
        KvelDB::PathCursor cursor;
        KvelDB::pcstart(cursor, path, false, -1, fTolerance);
        int32_t r = 0, c = 0;
        if (KvelDB::pcnext(cursor, &r, &c) == KvelDB::kPointEnded) return nullptr;
        const int64_t r1 = r, c1 = c;
        bool tiny = true, other = false;
        int64_t r2 = r1, c2 = c1;
        while (KvelDB::pcnext(cursor, &r, &c) != KvelDB::kPointEnded) {
            if (std::llabs(r - r1) > 2 || std::llabs(c - c1) > 2) {
                tiny = false;
                break;
            }
            if (!other && (r != r1 || c != c1)) {
                other = true;
                r2 = r;
                c2 = c;
            }
        }
        if (tiny) {
            int64_t er = r1, ec = c1 + 3;
            if (other) {
                er = r1 + 3 * (r2 - r1);
                ec = c1 + 3 * (c2 - c1);
            } else if (capStyle != kCapRound) {
                return nullptr;
            }
            replacement = KvelDB::patnew(static_cast<int32_t>(r1), static_cast<int32_t>(c1));
            if (replacement == nullptr) return nullptr;
            KvelDB::patlin(replacement, static_cast<int32_t>(er), static_cast<int32_t>(ec));
            if (path->flags & KvelDB::kOpen) {
                KvelDB::patend(replacement);
                replacement->flags |= KvelDB::kOpen;
            } else {
                KvelDB::patclose(replacement);
            }
            path = replacement;
        }
    }
    struct DropReplacement {
        KvelDB::Path* path;
        ~DropReplacement() {
            if (path != nullptr) KvelDB::objdel(path);
        }
    } const drop{replacement};
    // A miter limit that is negative or not a number gives no miter.
    if (fJoinStyle == 0 && !(fMiterLimit >= 0)) {
        Operations::Instance().Notify(2);
        return nullptr;
    }
    KvelDB::Sequence* result = KvelDB::seqmake();
    if (result == nullptr) return nullptr;
    if ((sideMode != 0) == (hole != 0)) {
        // Moved inward by more than half its size the contour vanishes.
        const int64_t halfHeight = (static_cast<int64_t>(path->bottom) - path->top) / 2;
        const int64_t halfWidth = (static_cast<int64_t>(path->right) - path->left) / 2;
        if (halfHeight < a || halfWidth < a) return result;
    }
    const double savedDistance = fDistance;
    const int32_t savedSide = fSideMode;
    fDistance = a;
    fSideMode = sideMode;
    fHalfWidth = (static_cast<double>(a) + b) / 2;
    fCapStyleInUse = capStyle;
    if (orientation == -1) orientation = KvelDB::patorient(path);
    if (hole) orientation = orientation == 1 ? 0 : 1;
    fOpen = (path->flags & KvelDB::kOpen) != 0;
    fTangentTable = nullptr;
    if (fTangents != nullptr) {
        const auto found = fTangents->find(original);
        if (found != fTangents->end()) fTangentTable = &found->second;
    }
    fTransformEnabled = false;
    if (fTransformations != nullptr) {
        const auto found = fTransformations->find(original);
        if (found != fTransformations->end()) {
            fTransform = found->second;
            fTransformEnabled = true;
        }
    }
    bool failed = false;
    const auto finishContour = [&]() {
        if (!fEmitted || fUnstorable) {
            KvelDB::objdel(fContour);
        } else {
            KvelDB::patclose(fContour);
            KvelDB::objapp(result, fContour);
        }
        fContour = nullptr;
    };
    if (!BeginContour()) {
        failed = true;
    } else {
        Walk(path, orientation != 1);
        if (fOpen && sideMode == kSideBoth) {
            fSideMode = kSideReturn;
            fDistance = b;
            fCount = 0;
            fSegments = 0;
            fPendingLoop = false;
            fPrevCode = 0;
            Walk(path, orientation == 1);
            finishContour();
        } else {
            finishContour();
            if (!fOpen && sideMode == kSideBoth) {
                fSideMode = kSideSecond;
                fDistance = b;
                if (!BeginContour())
                    failed = true;
                else {
                    Walk(path, orientation == 1);
                    finishContour();
                }
            }
        }
    }
    fDistance = savedDistance;
    fSideMode = savedSide;
    fTransformEnabled = false;
    fTangentTable = nullptr;
    if (failed) {
        KvelDB::objdel(result);
        return nullptr;
    }
    return result;
}

// Nesting and orientation

// The closed contours of a list, by their boxes.
class CSpread::NestingGrid {
public:
    explicit NestingGrid(const KvelDB::List* container) : fGrid(Boxes(container, &fPaths)) {}

    // Every closed contour whose box holds the point.
    template <class Visit>
    void ForEachAround(int32_t row, int32_t column, Visit visit) const {
        fGrid.ForEachHolding(row, column, [&](size_t i) { visit(fPaths[i]); });
    }

private:
    static std::vector<SpreadBoxGrid::Box> Boxes(const KvelDB::List* container, std::vector<const KvelDB::Path*>* paths) {
        std::vector<SpreadBoxGrid::Box> boxes;
        for (const KvelDB::Object* other = container->head; other != nullptr; other = other->next) {
            if (!(other->flags & KvelDB::kPath) || (other->flags & (KvelDB::kOpen | KvelDB::kExcluded)) ||
                !HasBox(other))
                continue;
            paths->push_back(static_cast<const KvelDB::Path*>(other));
            boxes.push_back(MarginBox(other));
        }
        return boxes;
    }

    std::vector<const KvelDB::Path*> fPaths;
    SpreadBoxGrid fGrid;
};

bool CSpread::IsNested(const KvelDB::List* container, const KvelDB::Path* path) const {
    return IsNested(NestingGrid(container), path);
}

bool CSpread::IsNested(const NestingGrid& grid, const KvelDB::Path* path) const {
    // The path's points are walked once; each other contour around its
    // first point then judges the first of them not on its boundary.
    std::vector<std::pair<int32_t, int32_t>> points;
    {
        KvelDB::PathCursor cursor;
        KvelDB::pcstart(cursor, path, false, -1, fTolerance);
        int32_t r = 0, c = 0;
        while (KvelDB::pcnext(cursor, &r, &c) != KvelDB::kPointEnded) points.emplace_back(r, c);
    }
    if (points.empty()) return false;
    bool parity = false;
    grid.ForEachAround(points.front().first, points.front().second, [&](const KvelDB::Path* closed) {
        if (closed == path) return;
        for (const auto& point : points) {
            const int32_t inside = KvelDB::ptinpath(point.first, point.second, closed);
            if (inside < 0) continue;
            if (inside > 0) parity = !parity;
            break;
        }
    });
    return parity;
}

void CSpread::FixOrientation(KvelDB::List* container, int32_t hole) {
    if (container == nullptr) return;
    // Nesting is judged on the contours as they stand: a reversed copy has
    // the same points, so every judgement is made before any is replaced.
    std::vector<KvelDB::Path*> wrong;
    {
        const NestingGrid grid(container);
        for (KvelDB::Object* child = container->head; child != nullptr; child = child->next) {
            if (!(child->flags & KvelDB::kPath)) continue;
            auto* path = static_cast<KvelDB::Path*>(child);
            const bool nested = IsNested(grid, path);
            const bool negative = KvelDB::patorient(path) == 0;
            if ((nested != negative) != (hole != 0)) wrong.push_back(path);
        }
    }
    for (KvelDB::Path* path : wrong) {
        KvelDB::Path* reversed = KvelDB::patcopydir(path, -1, false);
        if (reversed == nullptr) continue;
        KvelDB::patclose(reversed);
        InsertBeside(path, reversed);
        KvelDB::objdel(path);
    }
}

// Spreading

KvelDB::Sequence* CSpread::OffsetPass(const KvelDB::Path* path, int32_t a, int32_t b, int32_t sideMode, int32_t hole,
                                      int32_t orientation, int32_t capStyle, int32_t passOrientation,
                                      bool discardFailed) {
    KvelDB::SpatialTree* tree = KvelDB::treenew();
    if (tree == nullptr) return nullptr;
    KvelDB::Sequence* contours = OffsetPath(path, a, b, sideMode, hole, orientation, capStyle);
    if (contours != nullptr) KvelDB::objapp(tree, contours);
    fCallBack.RunSpreadPass(tree, discardFailed, passOrientation, true);
    KvelDB::objdel(tree);
    return fCallBack.TakeResult();
}

KvelDB::Sequence* CSpread::SpreadChild(const NestingGrid& input, KvelDB::Path* child, int32_t sideMode, int32_t first,
                                       int32_t second, int32_t capStyle, int32_t orientation, bool discardFailed) {
    KvelDB::Sequence* collected = KvelDB::seqmake();
    if (collected == nullptr) return nullptr;
    const bool open = (child->flags & KvelDB::kOpen) != 0;
    const auto pass = [&](int32_t a, int32_t b, int32_t side, int32_t hole, int32_t fixHole) {
        KvelDB::Sequence* result = OffsetPass(child, a, b, side, hole, orientation, capStyle, hole == 0 ? 1 : 0, discardFailed);
        if (result == nullptr) return;
        FixOrientation(result, fixHole);
        MoveChildren(collected, result);
        KvelDB::objdel(result);
    };
    if (open || sideMode == kSideFirst || sideMode == kSideSecond) {
        const int32_t hole = sideMode == kSideBoth ? 0 : (IsNested(input, child) ? 1 : 0);
        pass(first, second, sideMode, hole, hole);
    } else {
        const int32_t hole = IsNested(input, child) ? 1 : 0;
        pass(second, second, kSideFirst, hole, hole ? 0 : 1);
        pass(first, first, kSideSecond, hole, hole);
    }
    return collected;
}

KvelDB::Sequence* CSpread::SpreadPath(KvelDB::Path* path, int32_t sideMode, int32_t first, int32_t second,
                                      int32_t capStyle, int32_t orientation, bool keepZeroOffsets, bool discardFailed) {
    const bool open = (path->flags & KvelDB::kOpen) != 0;
    if (open || sideMode == kSideFirst || sideMode == kSideSecond || first == second)
        return OffsetPath(path, first, second, sideMode, 0, orientation, capStyle);
    KvelDB::SpatialTree* tree = KvelDB::treenew();
    if (tree == nullptr) return nullptr;
    KvelDB::Object* inner = nullptr;
    if (second == 0 && keepZeroOffsets) {
        inner = orientation == 1 ? KvelDB::objdupv(path, false) : KvelDB::patcopydir(path, -1, true);
    } else {
        inner = OffsetPath(path, second, second, kSideFirst, 0, orientation, capStyle);
    }
    if (inner != nullptr) KvelDB::objapp(tree, inner);
    fCallBack.RunSpreadPass(tree, discardFailed, 1, true);
    if (inner != nullptr) KvelDB::objdel(inner);
    KvelDB::Sequence* outer = OffsetPath(path, first, first, kSideSecond, 0, orientation, capStyle);
    if (outer != nullptr) KvelDB::objapp(tree, outer);
    if (fCallBack.Result() != nullptr) fCallBack.RunSpreadPass(tree, discardFailed, -1, false);
    KvelDB::objdel(tree);
    KvelDB::Sequence* result = fCallBack.TakeResult();
    FixOrientation(result, 0);
    return result;
}

KvelDB::Sequence* CSpread::Spread(KvelDB::Object*& input, int16_t newAttribute, int16_t oldAttribute, int32_t sideMode,
                                  int32_t firstDistance, int32_t secondDistance, int32_t joinStyle, int32_t capStyle,
                                  double miterLimit, int32_t orientation, bool keepZeroOffsets, bool discardFailed,
                                  const SpreadTransformations* transformations, const double* tolerance) {
    if (input == nullptr || (input->flags & KvelDB::kExcluded)) return KvelDB::seqmake();
    fMiterLimit = miterLimit;
    fJoinStyle = joinStyle;
    fTransformations = transformations;
    fTolerance = tolerance != nullptr ? *tolerance : 1.0;
    KvelDB::SpatialTree* tree = KvelDB::treenew();
    if (tree == nullptr) return nullptr;
    KvelDB::Sequence* parts = nullptr;
    if (input->flags & KvelDB::kSequence) {
        auto* list = static_cast<KvelDB::List*>(input);
        KvelDB::Sequence* collecting = KvelDB::seqmake();
        if (collecting == nullptr) {
            KvelDB::objdel(tree);
            return nullptr;
        }
        const NestingGrid nesting(list);
        for (KvelDB::Object* child = list->head; child != nullptr; child = child->next) {
            if (!(child->flags & KvelDB::kPath) ||
                (child->flags & (KvelDB::kHidden | KvelDB::kLocked | KvelDB::kExcluded)))
                continue;
            if ((sideMode == kSideFirst || sideMode == kSideSecond) && (child->flags & KvelDB::kOpen)) continue;
            child->flags |= KvelDB::kTouched;
            KvelDB::Sequence* contours = SpreadChild(nesting, static_cast<KvelDB::Path*>(child), sideMode, firstDistance,
                                                     secondDistance, capStyle, orientation, discardFailed);
            if (contours == nullptr) continue;
            MoveChildren(collecting, contours);
            KvelDB::objdel(contours);
        }
        parts = collecting;
    } else if (input->flags & KvelDB::kPath) {
        KvelDB::Sequence* contours = SpreadPath(static_cast<KvelDB::Path*>(input), sideMode, firstDistance,
                                                secondDistance, capStyle, orientation, keepZeroOffsets, discardFailed);
        if (contours != nullptr) KvelDB::objapp(tree, contours);
    }
    if (newAttribute != oldAttribute) {
        KvelDB::Object* replacement = nullptr;
        if (input->flags & KvelDB::kPath) {
            replacement = KvelDB::objdupe(input);
        } else if (KvelDB::Sequence* copies = KvelDB::seqmake()) {
            auto* list = static_cast<KvelDB::List*>(input);
            for (KvelDB::ChildCursor cursor = KvelDB::childfirst(list); KvelDB::Object* child = KvelDB::childnext(cursor);) {
                if (child->flags & KvelDB::kExcluded) continue;
                if (KvelDB::Object* copy = KvelDB::objdupe(child)) KvelDB::objapp(copies, copy);
                Operations::Instance().ExcludeObject(child);
            }
            replacement = copies;
        }
        if (replacement != nullptr) {
            KvelDB::putattr(replacement, newAttribute);
            InsertBeside(input, replacement);
            if (input->flags & KvelDB::kPath) Operations::Instance().ExcludeObject(input);
            input = replacement;
            KvelDB::unselobj(replacement);
        }
    }
    fTransformations = nullptr;
    if (parts != nullptr) {
        KvelDB::objdel(tree);
        return UniteByParts(parts, discardFailed);
    }
    fCallBack.RunSpreadPass(tree, discardFailed, 1, true);
    KvelDB::objdel(tree);
    return fCallBack.TakeResult();
}

// The contours of the children's strokes cleaned together, in groups that
// touch none of the others: the groups' results lie apart, so together they
// are the result of the whole, and the clean-up meets only contours that
// may overlap. The contours are deleted.
KvelDB::Sequence* CSpread::UniteByParts(KvelDB::Sequence* contours, bool discardFailed) {
    std::vector<KvelDB::Object*> paths;
    std::vector<SpreadBoxGrid::Box> boxes;
    for (KvelDB::Object* at = contours->head; at != nullptr; at = at->next) {
        paths.push_back(at);
        boxes.push_back(HasBox(at) ? MarginBox(at) : SpreadBoxGrid::Box{0, 0, -1, -1});
    }
    std::vector<size_t> group(paths.size());
    for (size_t i = 0; i < group.size(); ++i) group[i] = i;
    const auto find = [&group](size_t i) {
        while (group[i] != i) i = group[i] = group[group[i]];
        return i;
    };
    const SpreadBoxGrid grid(std::move(boxes));
    // Boxes crowded past this many comparisons are cleaned as one group.
    const size_t budget = 64 * paths.size() + 4096;
    const bool apart = paths.size() > 1 && grid.ForEachOverlap(budget, [&](size_t a, size_t b) {
        const size_t ra = find(a), rb = find(b);
        if (ra != rb) group[std::max(ra, rb)] = std::min(ra, rb);
    });
    const auto clean = [&](KvelDB::Object* sequence) -> KvelDB::Sequence* {
        KvelDB::SpatialTree* tree = KvelDB::treenew();
        if (tree == nullptr) {
            KvelDB::objdel(sequence);
            return nullptr;
        }
        KvelDB::objapp(tree, sequence);
        fCallBack.RunSpreadPass(tree, discardFailed, 1, true);
        KvelDB::objdel(tree);
        return fCallBack.TakeResult();
    };
    if (!apart) return clean(contours);
    std::vector<KvelDB::Sequence*> members(paths.size(), nullptr);
    std::vector<size_t> order;
    bool failed = false;
    for (size_t i = 0; i < paths.size(); ++i) {
        const size_t root = find(i);
        if (members[root] == nullptr) {
            members[root] = KvelDB::seqmake();
            if (members[root] == nullptr) {
                failed = true;
                break;
            }
            order.push_back(root);
        }
        KvelDB::objunl(paths[i]);
        KvelDB::objapp(members[root], paths[i]);
    }
    KvelDB::objdel(contours);
    KvelDB::Sequence* result = nullptr;
    for (size_t root : order) {
        KvelDB::Sequence* cleaned = failed ? nullptr : clean(members[root]);
        if (failed) KvelDB::objdel(members[root]);
        if (cleaned == nullptr) {
            failed = true;
            continue;
        }
        if (result == nullptr) {
            result = cleaned;
        } else {
            MoveChildren(result, cleaned);
            KvelDB::objdel(cleaned);
        }
    }
    if (failed) {
        if (result != nullptr) KvelDB::objdel(result);
        return nullptr;
    }
    return result != nullptr ? result : KvelDB::seqmake();
}

// Front end

KvelDB::Sequence* Spread(KvelDB::Object* path, int32_t distance) {
    if (path == nullptr) return nullptr;
    CSpread spread;
    const double tolerance = 1.0;
    return spread.Spread(path, 0, 0, kSideFirst, distance, 0, kJoinSquare, 0, 4.0, -1, false, false, nullptr,
                         &tolerance);
}

void RemoveThinPath(KvelDB::Object*& path, int32_t width) {
    if (path == nullptr) return;
    KvelDB::Sequence* result = Spread(path, static_cast<int32_t>((static_cast<int64_t>(width) + 1) >> 1));
    // No result is no proof the path is thin: it stays.
    if (result == nullptr || !(result->flags & KvelDB::kPlain) || result->head != nullptr) {
        if (result != nullptr) KvelDB::objdel(result);
        return;
    }
    KvelDB::objdel(result);
    KvelDB::objdel(path);
    path = nullptr;
}

KvelDB::Sequence* OffsetOutlines(const KvelDB::Object* input, int32_t distance, int32_t joinStyle, int32_t capStyle,
                                 double miterLimit, double tolerance) {
    KvelDB::Sequence* result = KvelDB::seqmake();
    if (result == nullptr || input == nullptr) return result;
    CSpread spread;
    spread.SetJoin(joinStyle, miterLimit);
    spread.SetTolerance(tolerance);
    const auto offset = [&](const KvelDB::Path* path) {
        KvelDB::Sequence* contours = spread.OffsetPath(path, distance, distance, kSideBoth, 0, 0, capStyle);
        if (contours == nullptr) return;
        MoveChildren(result, contours);
        KvelDB::objdel(contours);
    };
    if (input->flags & KvelDB::kPath) {
        offset(static_cast<const KvelDB::Path*>(input));
    } else if (input->flags & KvelDB::kList) {
        KvelDB::DeepCursor cursor;
        cursor.start(static_cast<const KvelDB::List*>(input), KvelDB::kPath, KvelDB::kExcluded, 0, KvelDB::kExcluded, 0);
        while (KvelDB::Object* object = cursor.advance()) offset(static_cast<const KvelDB::Path*>(object));
        cursor.stop();
    }
    return result;
}

}  // namespace KvelSetop
