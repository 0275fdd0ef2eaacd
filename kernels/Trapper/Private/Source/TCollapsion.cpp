/*
 * Builds the places where two fills meet, gathers them in lists that can be measured and sampled,
 * and finds the boundaries that share a vertex with a given one. A place keeps handles to
 * boundaries and asks the map for fills, regions and points when needed, so its answers follow the
 * map. Lists cache their two total lengths until the next Append, and both sampling methods spread
 * their points over those totals. The walkers turn from half-edge to half-edge around a vertex
 * through the links of the cut chains and hand each boundary found back as a proximity pair with
 * the start boundary.
 */
#include "TCollapsion.h"

#include <cmath>

#include "TException.h"

namespace Trapper {

using GeoMapper::TCutChain;
using GeoMapper::TGraph;

// Boundaries.

bool SameBoundary(const TBoundary& a, const TBoundary& b) {
    // Two invalid boundaries count as the same; an invalid one never equals a valid one.
    if (!a.valid || !b.valid) return !a.valid && !b.valid;
    // Identity is that of the shared run object, not of the points, so two boundaries with equal
    // geometry still differ.
    return a.made == b.made;
}

namespace {

// The half-edge of the boundary's side: it runs towards that end.
void CLHalfEdge(const TBoundary& b, int32_t side, TCutChain*& c, int32_t& s) {
    // The last chain already runs towards the last end with lastSide; for the first end the first
    // chain has to be taken against its direction, hence 1 - firstSide.
    if (side) {
        c = b.last;
        s = b.lastSide;
    } else {
        c = b.first;
        s = 1 - b.firstSide;
    }
}

// Limit for walks along chain links: each chain has two half-edges, so a walk that takes more
// steps than this is caught in a loop. With 10 chains the limit is 24; without a chain or its list
// it is 4.
int64_t CLBound(const TCutChain* c) { return c && c->list ? 2 * int64_t(c->list->chainCount) + 4 : 4; }

}  // namespace

TGraph::TRegion BoundaryRegion(const TBoundary& b, int32_t side) {
    // An invalid boundary yields an empty region handle, which BoundaryFill turns into a null
    // fill.
    if (!b.valid || !b.first) return TGraph::TRegion();
    return GeoMapper::RegionOfSide(b.first, side ? b.firstSide : 1 - b.firstSide);
}

TFillRef BoundaryFill(const TBoundary& b, int32_t side) {
    const TGraph::TRegion region = BoundaryRegion(b, side);
    return region.node ? GeoMapper::RegionFill(*region.node) : nullptr;
}

bool TMapBoundaries::Next(TBoundary& boundary) {
    while (fRuns.Next()) {
        TCutChain* c = fRuns.currentChain;
        // Chains with a region missing on either side are skipped before a run is made of them, so
        // both fill lookups of a returned boundary have a region to start from.
        if (!GeoMapper::RegionOfSide(c, 0).node || !GeoMapper::RegionOfSide(c, 1).node) continue;
        boundary = GeoMapper::MakeRun(c);
        if (boundary.valid) return true;
    }
    return false;
}

// Side 0 reads the first point of the forward walk, side 1 the first point of the backward walk,
// which is the last end.
ADT::TIntPoint BoundaryEnd(const TBoundary& b, int32_t side) { return GeoMapper::RunFirstPoint(b, side == 0); }

bool IsNotExamined(const TBoundary& b) { return b.made && (b.made->flags & TCutChain::kNotExamined) != 0; }

// The flag sits in the shared run object, so every TBoundary that refers to the same run sees the
// change, although the parameter is const. Other flags are kept.
void SetNotExamined(const TBoundary& b, bool on) {
    if (!b.made) ADT_THROW_ACCESS();
    if (on)
        b.made->flags |= TCutChain::kNotExamined;
    else
        b.made->flags &= ~uint32_t(TCutChain::kNotExamined);
}

namespace {

// The point after the first of a walk that starts at p.
bool CLNextFrom(const TBoundary& b, bool forward, const ADT::TIntPoint& p, ADT::TIntPoint& next) {
    GeoMapper::TRunPointWalk walk(b, forward);
    ADT::TIntPoint q;
    // The walk must begin exactly at p; otherwise the direction taken from its second point would
    // belong to another corner.
    if (!walk.Next(q) || q.x != p.x || q.y != p.y) return false;
    return walk.Next(next);
}

bool CLUnit(double x, double y, double& ux, double& uy) {
    const double length = GeoMapper::MolerMorrison(x, y);
    // Written as a negated test so that a NaN length is refused along with zero, before the
    // division.
    if (!(length > 0)) return false;
    ux = x / length;
    uy = y / length;
    return true;
}

}  // namespace

// Takes one direction from P along this boundary and one along the boundary that NextRun gives,
// then moves x along their bisector. It leaves out untouched on failure, which lets SampleAt fall
// back to the vertex.
bool CornerOffset(const TBoundary& boundary, int32_t side, double x, ADT::TIntPoint& out) {
    if (!boundary.valid) return false;
    const ADT::TIntPoint p = BoundaryEnd(boundary, side);
    ADT::TIntPoint a, b;
    // The walk leads away from the end: forwards from end 0, backwards from end 1.
    if (!CLNextFrom(boundary, side == 0, p, a)) return false;
    TBoundary following;
    int32_t followingSide = 0;
    if (!GeoMapper::NextRun(boundary, side == 1, following, followingSide)) return false;
    if (!CLNextFrom(following, followingSide == 1, p, b)) return false;
    const double ax = double(a.x) - p.x, ay = double(a.y) - p.y, bx = double(b.x) - p.x, by = double(b.y) - p.y;
    if (GeoMapper::MolerMorrison(ax, ay) < 1 || GeoMapper::MolerMorrison(bx, by) < 1) return false;
    double ux = 0, uy = 0, vx = 0, vy = 0, dx = 0, dy = 0;
    if (!CLUnit(ax, ay, ux, uy) || !CLUnit(bx, by, vx, vy)) return false;
    bool ok;
    // Beyond 90 degrees the sum of the unit vectors shrinks towards zero, so the difference turned
    // by a right angle is used instead. For u = (1,0) and v = (-1,0) the sum is zero, while this
    // gives (0,-2), made (0,-1).
    if (ux * vx + uy * vy < 0)
        ok = CLUnit(uy - vy, vx - ux, dx, dy);
    else if (vx * uy - vy * ux >= 0)
        ok = CLUnit(ux + vx, uy + vy, dx, dy);
    else
        ok = CLUnit(-(ux + vx), -(uy + vy), dx, dy);
    if (!ok) return false;
    out.x = RoundToInt32(p.x + x * dx);
    out.y = RoundToInt32(p.y + x * dy);
    return true;
}

// Places.

TCollapsion TCollapsion::FillPair(TFillRef a, TFillRef b) {
    TCollapsion c;
    c.kind = kFillPair;
    c.firstFill = a;
    c.secondFill = b;
    return c;
}

TCollapsion TCollapsion::Boundary(const TBoundary& boundary, int32_t side) {
    TCollapsion c;
    c.kind = kBoundary;
    c.first = boundary;
    // Only the lowest bit is kept, so that 1 - side is always the opposite end.
    c.side = uint8_t(side & 1);
    return c;
}

TCollapsion TCollapsion::Proximity(const TBoundary& first, int32_t firstSide, const TBoundary& second,
                                   int32_t secondSide) {
    TCollapsion c;
    c.kind = kProximity;
    c.first = first;
    c.firstSide = uint8_t(firstSide & 1);
    c.second = second;
    c.secondSide = uint8_t(secondSide & 1);
    return c;
}

TFillRef TCollapsion::GetFirstFill() const {
    // A fill pair answers from its stored fills; the other kinds look the fill up through the
    // boundary, and get null if that is invalid.
    switch (kind) {
        case kFillPair: return firstFill;
        case kBoundary: return BoundaryFill(first, side);
        default: return BoundaryFill(first, firstSide);
    }
}

TFillRef TCollapsion::GetSecondFill() const {
    switch (kind) {
        case kFillPair: return secondFill;
        case kBoundary: return BoundaryFill(first, 1 - side);
        default: return BoundaryFill(second, secondSide);
    }
}

TGraph::TRegion TCollapsion::GetFirstRegion() const {
    switch (kind) {
        case kBoundary: return BoundaryRegion(first, side);
        case kProximity: return BoundaryRegion(first, firstSide);
        default: return TGraph::TRegion();
    }
}

TGraph::TRegion TCollapsion::GetSecondRegion() const {
    switch (kind) {
        case kBoundary: return BoundaryRegion(first, 1 - side);
        case kProximity: return BoundaryRegion(second, secondSide);
        default: return TGraph::TRegion();
    }
}

bool TCollapsion::GetSpan(TSpan& out) const {
    if (kind == kBoundary) {
        if (!first.valid) return false;
        // The span ends where the side points, so side 1 gives first end to last end and side 0
        // the reverse.
        out.start = BoundaryEnd(first, 1 - side);
        out.end = BoundaryEnd(first, side);
        return true;
    }
    if (kind == kProximity) {
        if (!second.valid) return false;
        out.start = out.end = BoundaryEnd(second, secondSide);
        return true;
    }
    return false;
}

// Strict comparison: order and sides count, so a place and its reversed copy differ unless it is a
// pair of two equal fills. Contains is the looser test.
bool TCollapsion::IsSame(const TCollapsion& o) const {
    if (kind != o.kind) return false;
    switch (kind) {
        case kFillPair: return firstFill == o.firstFill && secondFill == o.secondFill;
        case kBoundary: return SameBoundary(first, o.first) && side == o.side;
        default:
            return SameBoundary(first, o.first) && SameBoundary(second, o.second) && firstSide == o.firstSide &&
                   secondSide == o.secondSide;
    }
}

// When reversed, o must be a different object from this one, because its fields are read after
// ours have been overwritten.
void TCollapsion::CopyFrom(const TCollapsion& o, bool reversed) {
    *this = o;
    if (!reversed) return;
    switch (kind) {
        case kFillPair:
            firstFill = o.secondFill;
            secondFill = o.firstFill;
            break;
        case kBoundary: side = uint8_t(1 - o.side); break;
        default:
            first = o.second;
            firstSide = o.secondSide;
            second = o.first;
            secondSide = o.firstSide;
            break;
    }
}

// The list.

TCollapsionList::~TCollapsionList() = default;

void TCollapsionList::Append(const TCollapsion& element) {
    TList::Append(element);
    // A negative value marks a measure as not computed, since a real length is at least 0. Any
    // other way of changing the places must reset both too.
    fEdgeLength = -1.0;
    fWeightedLength = -1.0;
}

bool TCollapsionList::Contains(const TCollapsion& e) const {
    for (const Node* n = Head(); n; n = n->next) {
        const TCollapsion& c = n->value;
        if (c.kind != e.kind) continue;
        // The side is ignored here, so a boundary is found even if the list holds it in the
        // opposite direction. Fill pairs, in contrast, match only in the same order.
        if (e.kind == TCollapsion::kBoundary) {
            if (SameBoundary(c.first, e.first)) return true;
        } else if (e.kind == TCollapsion::kProximity) {
            const bool straight = SameBoundary(c.first, e.first) && c.firstSide == e.firstSide &&
                                  SameBoundary(c.second, e.second) && c.secondSide == e.secondSide;
            const bool crossed = SameBoundary(c.first, e.second) && c.firstSide == e.secondSide &&
                                 SameBoundary(c.second, e.first) && c.secondSide == e.firstSide;
            if (straight || crossed) return true;
        } else if (c.IsSame(e)) {
            return true;
        }
    }
    return false;
}

namespace {

bool CLIsEdge(const TCollapsion& c) { return c.kind == TCollapsion::kBoundary && c.first.valid; }

}  // namespace

double TCollapsionList::GetEdgeLength() const {
    // An empty list gives 0, which is cached like any other sum.
    if (fEdgeLength < 0) {
        double sum = 0;
        for (const Node* n = Head(); n; n = n->next)
            if (CLIsEdge(n->value)) sum += GeoMapper::RunLength(n->value.first);
        fEdgeLength = sum;
    }
    return fEdgeLength;
}

double TCollapsionList::GetWeightedLength() const {
    if (fWeightedLength < 0) {
        double sum = 0;
        for (const Node* n = Head(); n; n = n->next) {
            // The extra 1 gives places without length a share of the total as well: a boundary of
            // length 9 and a fill pair make 1 + 9 + 1 = 11.
            sum += 1;
            if (CLIsEdge(n->value)) sum += GeoMapper::RunLength(n->value.first);
        }
        fWeightedLength = sum;
    }
    return fWeightedLength;
}

namespace {

ADT::TIntPoint CLBetween(const ADT::TIntPoint& p, const ADT::TIntPoint& q, double t) {
    ADT::TIntPoint r;
    // The difference is taken in double, as two distant 32-bit coordinates could overflow an
    // integer subtraction.
    r.x = RoundToInt32(p.x + (double(q.x) - p.x) * t);
    r.y = RoundToInt32(p.y + (double(q.y) - p.y) * t);
    return r;
}

ADT::TIntPoint CLMoved(const ADT::TIntPoint& p, double dx, double dy) {
    ADT::TIntPoint r;
    r.x = RoundToInt32(p.x + dx);
    r.y = RoundToInt32(p.y + dy);
    return r;
}

void CLPut(TPointArray* out, const ADT::TIntPoint& p) {
    if (out) out->Append(p);
}

}  // namespace

// Walks all boundaries as one continuous line; walked carries over from one place to the next.
// Without any edge length, or with n below 1, out is left empty.
void TCollapsionList::SampleEvenly(int32_t n, TPointArray& out) const {
    out.Truncate(0);
    if (n < 1) return;
    const double total = GetEdgeLength();
    if (!(total > 0)) return;
    int32_t i = 0;
    double walked = 0;
    ADT::TIntPoint last{};
    for (const Node* node = Head(); node && i < n; node = node->next) {
        const TCollapsion& c = node->value;
        if (!CLIsEdge(c)) continue;
        GeoMapper::TRunPointWalk walk(c.first, c.side == 1);
        ADT::TIntPoint p, q;
        if (!walk.Next(p)) continue;
        last = p;
        while (i < n && walk.Next(q)) {
            const double length = GeoMapper::MolerMorrison(double(q.x) - p.x, double(q.y) - p.y);
            while (i < n && length > 0) {
                // Each point sits in the middle of its n-th part. With total 10 and n = 2 they lie
                // at 2.5 and 7.5; for segments of 4 and 6 the first falls at 2.5/4 of the first
                // segment and the second at 3.5/6 of the next. Segments of length 0 are passed
                // over, which also avoids dividing by them.
                const double at = (i + 0.5) * total / n;
                if (at > walked + length) break;
                out.Append(CLBetween(p, q, (at - walked) / length));
                ++i;
            }
            walked += length;
            p = q;
            last = q;
        }
    }
    // Rounding may leave the last places just past the end.
    for (; i < n; ++i) out.Append(last);
}

// Gives each place a stretch of 1 plus its length and assigns it the fractions that fall there.
// The fractions must not decrease, because neither the places nor the walk along a boundary are
// ever revisited. Every output given receives one point per fraction, so equal offsets in the
// outputs belong together.
void TCollapsionList::SampleAt(int32_t n, const double* fractions, TPointArray* onChain, double x,
                               TPointArray* firstSide, TPointArray* secondSide) const {
    if (n < 1 || !fractions) return;
    const double total = GetWeightedLength();
    int32_t i = 0;
    double before = 0;
    for (const Node* node = Head(); node && i < n; node = node->next) {
        const TCollapsion& c = node->value;
        const bool edge = CLIsEdge(c);
        const double length = edge ? GeoMapper::RunLength(c.first) : 0.0;
        const double weight = 1 + length;
        const bool lastPlace = node->next == nullptr;
        // The fractions within this place, as fractions of the place.
        int32_t end = i;
        while (end < n && (lastPlace || fractions[end] * total < before + weight)) ++end;
        if (c.kind == TCollapsion::kFillPair) {
            for (; i < end; ++i) {
                // Bare fills have no position; zero points keep the outputs in step.
                CLPut(onChain, ADT::TIntPoint{});
                CLPut(firstSide, ADT::TIntPoint{});
                CLPut(secondSide, ADT::TIntPoint{});
            }
        } else if (c.kind == TCollapsion::kProximity) {
            const ADT::TIntPoint p = BoundaryEnd(c.first, c.firstSide);
            ADT::TIntPoint a = p, b = p;
            // The first boundary's corner supplies one offset point and the second's the other;
            // where a corner has no direction the vertex itself is used. All fractions in this
            // place get the same three points.
            if (!CornerOffset(c.first, c.firstSide, x, a)) a = p;
            if (!CornerOffset(c.second, c.secondSide, x, b)) b = p;
            for (; i < end; ++i) {
                CLPut(onChain, p);
                CLPut(firstSide, a);
                CLPut(secondSide, b);
            }
        } else {
            GeoMapper::TRunPointWalk walk(c.first, c.side == 1);
            ADT::TIntPoint p, q;
            bool more = walk.Next(p);
            bool haveSegment = false;
            double walked = 0, segment = 0;
            for (; i < end; ++i) {
                // Position within the place, from 0 to 1, scaled to the boundary's length. With a
                // total of 11, fraction 0.5 is 5.5; in a first place of weight 10 this is u =
                // 0.55, or 4.95 along a boundary of length 9.
                double u = (fractions[i] * total - before) / weight;
                u = u < 0 ? 0 : u > 1 ? 1 : u;
                const double at = u * length;
                // Onwards to the segment that holds the place.
                while (more && (!haveSegment || at > walked + segment)) {
                    if (haveSegment) {
                        walked += segment;
                        p = q;
                    }
                    if (!walk.Next(q)) {
                        more = false;
                        break;
                    }
                    segment = GeoMapper::MolerMorrison(double(q.x) - p.x, double(q.y) - p.y);
                    haveSegment = true;
                }
                ADT::TIntPoint sample = p;
                double nx = 0, ny = 0;
                if (haveSegment) {
                    sample = segment > 0 ? CLBetween(p, q, std::min(1.0, (at - walked) / segment)) : p;
                    // Shorter segments keep a zero normal, so their side points coincide with the
                    // sample.
                    if (segment >= 1) {
                        // The left normal of the segment's direction.
                        nx = -(double(q.y) - p.y) / segment;
                        ny = (double(q.x) - p.x) / segment;
                    }
                }
                CLPut(onChain, sample);
                // For a segment from (0,0) to (10,0) the normal is (0,1), so x = 2 puts the first
                // side at y + 2 and the second at y - 2.
                CLPut(firstSide, CLMoved(sample, x * nx, x * ny));
                CLPut(secondSide, CLMoved(sample, -x * nx, -x * ny));
            }
        }
        before += weight;
    }
}

bool TCollapsionList::TCursor::Next(TCollapsion& out) {
    if (!fNode) return false;
    out.CopyFrom(fNode->value, false);
    fNode = fNode->next;
    return true;
}

// Walkers.

namespace {

// One step around the vertex at which the half-edge (c, s) ends, to the
// next half-edge that ends there. Mode 1: the chain after c on the
// half-edge's face starts at the vertex, its other side ends there. Mode 0
// turns the other way. False at a missing link.
bool CLTurn(TCutChain*& c, int32_t& s, int32_t mode) {
    const TCutChain* from = c;
    TCutChain* next;
    int32_t side;
    if (mode == 1) {
        next = from->side[s].next;
        side = next ? 1 - from->side[s].NextSide() : 0;
    } else {
        next = from->side[1 - s].previous;
        side = next ? from->side[1 - s].PreviousSide() : 0;
    }
    // The half-edge passed in stays unchanged when the link is missing. The two modes undo each
    // other, which TStepper::Start relies on to find its end.
    if (!next) return false;
    c = next;
    s = side;
    return true;
}

}  // namespace

// Sets up a turn around the vertex where (c, s) ends. ahead steps are taken and discarded at once;
// back tells how many steps before a full circle the walk stops, the half-edge there still being
// reported.
void TBoundaryWalker::TStepper::Start(TCutChain* c, int32_t s, int32_t stepMode, int32_t ahead, int32_t back) {
    active = c != nullptr;
    if (!active) return;
    mode = stepMode;
    steps = 0;
    bound = CLBound(c);
    startChain = c;
    startSide = s;
    chain = c;
    side = s;
    // The end lies `back` steps the other way from the start.
    endChain = c;
    endSide = s;
    for (int32_t i = 0; i < back; ++i)
        if (!CLTurn(endChain, endSide, 1 - mode)) {
            active = false;
            return;
        }
    for (int32_t i = 0; i < ahead; ++i) {
        TBoundary ignored;
        int32_t end;
        if (!Next(ignored, end)) return;
    }
}

bool TBoundaryWalker::TStepper::Next(TBoundary& boundary, int32_t& end) {
    if (!active) return false;
    // Links that never come back to the start or the end would loop forever, so too many steps
    // throw.
    if (++steps > bound) ADT_THROW_ACCESS();
    TCutChain* nc = chain;
    int32_t ns = side;
    // Back at the start half-edge the circle is complete; this also covers a half-edge with no
    // neighbour, which turns onto itself.
    if (!CLTurn(nc, ns, mode) || (nc == startChain && ns == startSide)) {
        active = false;
        return false;
    }
    chain = nc;
    side = ns;
    // Only later calls are stopped; the boundary at the end half-edge is still returned by this
    // one.
    if (chain == endChain && side == endSide) active = false;
    // Back along the boundary to the chain that heads it.
    TCutChain* c = chain;
    int32_t s = side;
    const int64_t limit = CLBound(c);
    for (int64_t k = 0; !GeoMapper::IsRunHead(c); ++k) {
        if (k > limit) ADT_THROW_ACCESS();
        TCutChain* previous = c->side[s].previous;
        if (!previous) {
            active = false;
            return false;
        }
        s = c->side[s].PreviousSide();
        c = previous;
    }
    boundary = GeoMapper::MakeRun(c);
    end = s;
    return boundary.valid != 0;
}

// A closed, invalid or not-to-be-examined start leaves both steppers inactive, so the first Next
// returns false.
TBoundaryWalker::TBoundaryWalker(const TBoundary& start, int32_t side, double limit, bool backward)
    : fStart(start), fSide(side & 1), fLimit(limit), fBackward(backward) {
    if (!start.valid || start.closed || IsNotExamined(start)) return;
    fVertex = BoundaryEnd(start, fSide);
    TCutChain* c;
    int32_t s;
    CLHalfEdge(start, fSide, c, s);
    TBoundary reached;
    int32_t end;
    if (!fBackward) {
        // With neighbours N1 to N4 in turning order, back = 2 makes N3 the end. N1 is consumed
        // here, only to look around its other end, so Next reports N2 and N3 as main results and
        // never the adjacent N1 and N4.
        fMain.Start(c, s, 0, 0, 2);
        if (fMain.Next(reached, end)) Spawn(reached, end);
    } else {
        // Here N1 is skipped and N4 is the end. Each boundary is held back in fKept until the ones
        // at its other end have been given out, so the first Next by the main stepper only fills
        // fKept.
        fMain.Start(c, s, 0, 1, 1);
        if (fMain.Next(reached, end)) {
            Spawn(reached, end);
            fKept = reached;
            fKeptEnd = end;
            fHaveKept = true;
        }
    }
}

// Prepares the look around the other end of a reached boundary. It goes one level deep only, as
// boundaries found by the secondary stepper do not spawn again.
void TBoundaryWalker::Spawn(const TBoundary& reached, int32_t end) {
    fSecondary.active = false;
    if (!(fLimit > 0) || reached.closed) return;
    const ADT::TIntPoint other = BoundaryEnd(reached, 1 - end);
    // If both ends lie on the same point, the other end would lead back to the vertex already
    // being walked.
    if (other.x == fVertex.x && other.y == fVertex.y) return;
    if (!(GeoMapper::RunLength(reached) < fLimit)) return;
    TCutChain* c;
    int32_t s;
    CLHalfEdge(reached, 1 - end, c, s);
    // Both calls leave out the first neighbour in mode 0 and list the same others, in opposite
    // orders: N2, N3, N4 forwards and N4, N3, N2 backwards.
    if (!fBackward)
        fSecondary.Start(c, s, 0, 1, 1);
    else
        fSecondary.Start(c, s, 1, 0, 2);
}

TCollapsion TBoundaryWalker::Pair(const TBoundary& reached, int32_t end) const {
    return TCollapsion::Proximity(fStart, fSide, reached, end);
}

bool TBoundaryWalker::Next(TCollapsion& out) {
    TBoundary reached;
    int32_t end;
    // The secondary stepper is emptied before the main one moves, because Spawn overwrites it.
    if (fSecondary.active && fSecondary.Next(reached, end)) {
        out = Pair(reached, end);
        return true;
    }
    if (!fBackward) {
        if (!fMain.Next(reached, end)) return false;
        Spawn(reached, end);
        out = Pair(reached, end);
        return true;
    }
    if (!fHaveKept) return false;
    // Copied first, since fKept is replaced by the newly reached boundary before the pair is made.
    const TBoundary kept = fKept;
    const int32_t keptEnd = fKeptEnd;
    if (fMain.Next(reached, end)) {
        Spawn(reached, end);
        fKept = reached;
        fKeptEnd = end;
    } else {
        // The last one kept is next to the start boundary, so it is dropped; only those at its
        // other end have been reported.
        fHaveKept = false;
        return false;
    }
    out = Pair(kept, keptEnd);
    return true;
}

}  // namespace Trapper
