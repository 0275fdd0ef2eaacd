/*
 * Reads the half-edge links of chains at the level of whole runs. MakeRun widens a head chain to a
 * run, TRunPointWalk turns a run into rounded points, and the box, length, box test and drawing
 * functions are loops over that walk. The envelope part asks a selector about the regions on both
 * sides of a chain and follows the runs where the answers differ into closed outlines. A half-edge
 * is a chain with a side: side 1 reads the vertices upward, side 0 downward. Runs and walks hold
 * bare chain pointers, so the chains must stay in place while they are used.
 */
#include "TBoundaryRun.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "TChainWalk.h"
#include "TException.h"
#include "TPointMeasure.h"

namespace GeoMapper {

namespace {

// Two steps per chain cover each half-edge once, and 4 more leave slack; 10 chains give 24. A null
// chain or one without a list gets 4.
int64_t BRBound(const TCutChain* c) { return c && c->list ? 2 * int64_t(c->list->chainCount) + 4 : 4; }

// A joint of two chains only: the chain after side s is the one before
// the other side.
bool BRJoint(const TCutChain* chain, int32_t side) {
    // Where three or more chains meet, the chain after this side and the one before the other side
    // differ, so a run ends there. A chain linked to itself is not counted as a joint either.
    const TCutChain* q = chain->side[side].next;
    return q && q != chain && chain->side[1 - side].previous == q;
}

void BRRaise(uint16_t& to, uint16_t v) {
    if (v > to) to = v;
}

}  // namespace

// Grows the run from c in both directions. The side number may change from chain to chain, so each
// step carries the side that faces like the one it started on.
TGraph::TRun MakeRun(TCutChain* c) {
    TGraph::TRun run;
    if (!c || !IsRunHead(c)) return run;
    run.made = c;
    run.valid = 1;
    run.counter1 = c->side[1].level;
    run.counter0 = c->side[0].level;
    const int64_t bound = BRBound(c);
    // Forward through the joints at the end of side 1.
    TCutChain* chain = c;
    int32_t side = 1;
    for (int64_t steps = 0; BRJoint(chain, side); ++steps) {
        if (steps > bound) ADT_THROW_ACCESS();
        TCutChain* q = chain->side[side].next;
        const int32_t qs = chain->side[side].NextSide();
        // Back at the head: the forward walk has seen the whole ring, so the backward walk is left
        // out, as it would only pass the same chains again.
        if (q == c) {
            run.first = c;
            run.firstSide = 1;
            run.last = chain;
            run.lastSide = uint8_t(side);
            run.closed = 1;
            return run;
        }
        // The side entered on faces like side 1 of c, whatever its own number is, so its level
        // goes to counter1 and the opposite one to counter0.
        BRRaise(run.counter1, q->side[qs].level);
        BRRaise(run.counter0, q->side[1 - qs].level);
        chain = q;
        side = qs;
    }
    run.last = chain;
    run.lastSide = uint8_t(side);
    // Backward through the joints at the other end.
    chain = c;
    side = 0;
    for (int64_t steps = 0; BRJoint(chain, side); ++steps) {
        if (steps > bound) ADT_THROW_ACCESS();
        TCutChain* q = chain->side[side].next;
        const int32_t qs = chain->side[side].NextSide();
        // This walk left c on side 0, so the two counters change places compared with the forward
        // walk.
        BRRaise(run.counter0, q->side[qs].level);
        BRRaise(run.counter1, q->side[1 - qs].level);
        chain = q;
        side = qs;
    }
    run.first = chain;
    // The walk reached this chain against the run's direction; the other side is the one that
    // leads forward from it.
    run.firstSide = uint8_t(1 - side);
    return run;
}

// The cast only fits the pointer into the handle, whose chain is not const. A null chain gives a
// handle marked not valid.
TGraph::TRegion RegionOfSide(const TCutChain* c, int32_t side) {
    TGraph::TChainRef ref;
    ref.valid = c != nullptr;
    ref.chain = const_cast<TCutChain*>(c);
    ref.side = side & 1;
    return TGraph::GetRegionOnSide(ref, true);
}

TFill* FillOfSide(const TCutChain* c, int32_t side) {
    const TGraph::TRegion region = RegionOfSide(c, side);
    return region.node ? RegionFill(*region.node) : nullptr;
}

bool NextAlongContour(TCutChain*& c, int32_t& s) {
    TGraph::TBoundaryIteratorBase base;
    return base.NextAfter(c, s);
}

// Steps over previous links until a run head or the starting half-edge comes up; the latter ends
// the search on a ring without another head. On a missing link it returns false and leaves c and s
// as they were.
bool PreviousAlongContour(TCutChain*& c, int32_t& s) {
    if (!c) return false;
    TCutChain* const start = c;
    const int32_t startSide = s;
    const int64_t bound = BRBound(c);
    TCutChain* chain = c;
    int32_t side = s;
    for (int64_t steps = 0;; ++steps) {
        if (steps > bound) ADT_THROW_ACCESS();
        // The reference stays on the half-edge being left, so PreviousSide below still reads the
        // old record after chain has moved.
        const TChainSide& record = chain->side[side];
        chain = record.previous;
        side = record.PreviousSide();
        if (!chain) return false;
        if ((chain == start && side == startSide) || IsRunHead(chain)) break;
    }
    c = chain;
    s = side;
    return true;
}

// Zero steps succeed at once. When a step fails, the steps before it have already been applied to
// c and s.
bool AdvanceAlongContour(TCutChain*& c, int32_t& s, int64_t n) {
    for (int64_t i = 0; i < (n < 0 ? -n : n); ++i)
        if (!(n > 0 ? NextAlongContour(c, s) : PreviousAlongContour(c, s))) return false;
    return true;
}

// Both directions follow next links: backward leaves from the first chain on its opposite side, so
// it goes along the contour that faces the other way.
bool NextRun(const TGraph::TRun& run, bool forward, TGraph::TRun& out, int32_t& side) {
    // Clearing comes first, so out must not be the same object as run: its valid flag would be
    // lost before the test below.
    out = TGraph::TRun();
    if (!run.valid) return false;
    TCutChain* c = forward ? run.last : run.first;
    int32_t s = forward ? run.lastSide : 1 - run.firstSide;
    if (!NextAlongContour(c, s)) return false;
    out = MakeRun(c);
    side = s;
    return out.valid != 0;
}

// Run point walk.

TRunPointWalk::TRunPointWalk(const TGraph::TRun& run, bool forward) : fRun(run) {
    if (!run.valid || !run.first) {
        fDone = true;
        return;
    }
    fBound = BRBound(run.first);
    if (forward) {
        fChain = run.first;
        fSide = run.firstSide;
        fStopChain = run.last;
        fStopSide = run.lastSide;
    } else {
        // The same half-edges turned round: start at the last chain on the side opposite to
        // lastSide, stop at the first chain likewise.
        fChain = run.last;
        fSide = 1 - run.lastSide;
        fStopChain = run.first;
        fStopSide = 1 - run.firstSide;
    }
    fDone = !NextChain();
}

// Sets up the points of the current chain (after the first, its first
// point is the joint already given).
bool TRunPointWalk::NextChain() {
    const int32_t lo = fChain->FirstValidIndex(), hi = fChain->LastVertexIndex();
    fIndex = fSide == 1 ? lo : hi;
    fRemaining = hi >= lo ? hi - lo + 1 : 0;
    // Chains share their joint vertex. With vertices 0 to 3 and then 0 to 2, both on side 1, the
    // walk gives four points and then only vertices 1 and 2. In a closed run the starting joint
    // therefore comes again as the last point.
    if (!fFirstChain && fRemaining > 0) {
        fIndex += fSide == 1 ? 1 : -1;
        --fRemaining;
    }
    fFirstChain = false;
    return true;
}

bool TRunPointWalk::Next(ADT::TIntPoint& point) {
    int32_t tag;
    bool reversed;
    return Next(point, tag, reversed);
}

bool TRunPointWalk::Next(ADT::TIntPoint& point, int32_t& tag, bool& reversed) {
    while (!fDone) {
        if (fRemaining > 0) {
            point = RoundToIntPoint(fChain->Vertex(fIndex));
            // The segment that ends here runs from the previous vertex.
            const int32_t lo = fChain->FirstValidIndex(), hi = fChain->LastVertexIndex();
            // No segment of this chain ends at the vertex where the walk enters it; the point then
            // keeps tag 0 and reversed true.
            const bool atStart = fSide == 1 ? fIndex == lo : fIndex == hi;
            tag = 0;
            reversed = true;
            if (!atStart) {
                // Segment k joins vertices k and k + 1. Arriving at vertex 3 on side 1 uses
                // segment 2, on side 0 segment 3.
                const int32_t segment = fSide == 1 ? fIndex - 1 : fIndex;
                // Tags are looked up on integer chains only; points of other chains keep the
                // defaults.
                if (const auto* ic = dynamic_cast<const TIntCutChain*>(fChain))
                    TIntChainSegmentIterator::TagOf(*ic, segment, fSide == 1, tag, reversed);
            }
            fIndex += fSide == 1 ? 1 : -1;
            --fRemaining;
            return true;
        }
        // Tested once the chain's points are used up, so the stop chain is still given in full.
        // The side has to match as well as the chain.
        if (fChain == fStopChain && fSide == fStopSide) {
            fDone = true;
            return false;
        }
        if (++fSteps > fBound) ADT_THROW_ACCESS();
        const TChainSide& record = fChain->side[fSide];
        TCutChain* next = record.next;
        const int32_t nextSide = record.NextSide();
        if (!next) {
            fDone = true;
            return false;
        }
        fChain = next;
        fSide = nextSide;
        NextChain();
    }
    return false;
}

// Gives (0, 0) for a run without points, which can't be told from a real point there.
ADT::TIntPoint RunFirstPoint(const TGraph::TRun& run, bool forward) {
    TRunPointWalk walk(run, forward);
    ADT::TIntPoint p{0, 0};
    walk.Next(p);
    return p;
}

ADT::TIntBox RunBox(const TGraph::TRun& run) {
    ADT::TIntBox box;
    box.xMin = INT32_MAX;
    box.xMax = INT32_MIN;
    box.yMin = INT32_MAX;
    box.yMax = INT32_MIN;
    TRunPointWalk walk(run, true);
    ADT::TIntPoint p;
    while (walk.Next(p)) {
        box.xMin = std::min(box.xMin, p.x);
        box.xMax = std::max(box.xMax, p.x);
        box.yMin = std::min(box.yMin, p.y);
        box.yMax = std::max(box.yMax, p.y);
    }
    return box;
}

// A box of one point is not empty, since its limits are equal; only crossed limits count.
bool IsEmptyBox(const ADT::TIntBox& box) { return box.xMin > box.xMax || box.yMin > box.yMax; }

namespace {

enum : int { kBRBelow = 1, kBRAbove = 2, kBRLeft = 4, kBRRight = 8 };

// The comparisons are strict, so a point on the border has code 0 and counts as inside.
int BRCode(const ADT::TIntPoint& p, const ADT::TIntBox& b) {
    int code = 0;
    if (p.y < b.yMin) code |= kBRBelow;
    if (p.y > b.yMax) code |= kBRAbove;
    if (p.x < b.xMin) code |= kBRLeft;
    if (p.x > b.xMax) code |= kBRRight;
    return code;
}

// Positive when (x, y) lies left of the direction from p to q, 0 on the line. Coordinate
// differences can need 33 bits, so their products may not fit 64 bits.
int BRSign(const ADT::TIntPoint& p, const ADT::TIntPoint& q, int64_t x, int64_t y) {
    const __int128 v = __int128(int64_t(q.x) - p.x) * (y - p.y) - __int128(int64_t(q.y) - p.y) * (x - p.x);
    return v > 0 ? 1 : v < 0 ? -1 : 0;
}

}  // namespace

bool SegmentMeetsBox(const ADT::TIntPoint& p, const ADT::TIntPoint& q, const ADT::TIntBox& box) {
    if (IsEmptyBox(box)) return false;
    const int a = BRCode(p, box), b = BRCode(q, box);
    // An end in the box settles it. Two ends beyond the same border can't meet it, and two ends
    // beyond opposite borders with no other bit set must cross it.
    if (a == 0 || b == 0) return true;
    if (a & b) return false;
    if ((a | b) == (kBRBelow | kBRAbove) || (a | b) == (kBRLeft | kBRRight)) return true;
    // The diagonal across the segment's direction.
    const bool rising = (int64_t(q.x) - p.x) * (int64_t(q.y) - p.y) >= 0;
    // The line misses the box when both corners of this diagonal lie strictly on one side. For the
    // box 0 to 10 in x and y and the segment (-5, 5) to (5, 17), the corners (0, 10) and (10, 0)
    // both give -1: a miss. With (5, 15) as the end the first gives 0, and touching the corner
    // counts as meeting.
    const int s1 = rising ? BRSign(p, q, box.xMin, box.yMax) : BRSign(p, q, box.xMin, box.yMin);
    const int s2 = rising ? BRSign(p, q, box.xMax, box.yMin) : BRSign(p, q, box.xMax, box.yMax);
    return !(s1 == s2 && s1 != 0);
}

bool RunMeetsBox(const TGraph::TRun& run, const ADT::TIntBox& box) {
    TRunPointWalk walk(run, true);
    ADT::TIntPoint p, q;
    if (!walk.Next(p)) return false;
    bool single = true;
    while (walk.Next(q)) {
        single = false;
        if (SegmentMeetsBox(p, q, box)) return true;
        p = q;
    }
    // Only a run of a single point gets here undecided; longer runs had their points tested as
    // segment ends.
    return single && BRCode(p, box) == 0 && !IsEmptyBox(box);
}

// Each round keeps p * p + q * q the same while q shrinks towards 0, so p tends to the length. For
// 3 and 4, p goes from 4 to about 4.9863 and then to 5 within a millionth. Dividing by the larger
// value keeps the ratio at most 1.
double MolerMorrison(double a, double b) {
    double p = std::fabs(a), q = std::fabs(b);
    if (p < q) std::swap(p, q);
    // Both values are 0 here, and the division below would give NaN.
    if (p == 0) return 0;
    for (int round = 0; round < 4; ++round) {
        const double r = (q / p) * (q / p);
        const double s = r / (4 + r);
        p += 2 * s * p;
        q *= s;
    }
    return p;
}

double RunLength(const TGraph::TRun& run) {
    TRunPointWalk walk(run, true);
    ADT::TIntPoint p, q;
    double length = 0;
    if (!walk.Next(p)) return 0;
    while (walk.Next(q)) {
        length += MolerMorrison(double(q.x) - p.x, double(q.y) - p.y);
        p = q;
    }
    return length;
}

// Several runs can make one contour: begin on the first, end on the last. Without begin the first
// point is dropped, as the engine is expected to stand on that joint already.
void DrawRun(const TGraph::TRun& run, ADT::TVectorContourEngine& engine, bool forward, bool begin, bool end) {
    TRunPointWalk walk(run, forward);
    ADT::TIntPoint p;
    int32_t tag;
    bool reversed;
    bool first = true;
    while (walk.Next(p, tag, reversed)) {
        if (first) {
            first = false;
            if (begin) {
                engine.SetOpen(!run.closed);
                engine.MoveTo(p);
            }
            continue;
        }
        engine.SetSegmentTag(tag, reversed);
        engine.LineTo(p);
    }
    if (end) {
        if (run.closed)
            engine.Close();
        else
            engine.EndOpen();
    }
}

TGraph::TBoundaryBoxCache::TBoundaryBoxCache(int32_t capacity)
    : fCache(capacity < 2 ? 2 : capacity, ADT::TIntBox{INT32_MAX, INT32_MIN, INT32_MAX, INT32_MIN}) {}

// The chain pointer is the whole key, and a hit is returned without looking at the run again. The
// cache must therefore not be kept while chains change.
ADT::TIntBox TGraph::TBoundaryBoxCache::Get(const TRun& run) {
    ADT::TIntBox box;
    if (run.made && fCache.Get(run.made, box)) return box;
    box = RunBox(run);
    if (run.made && !IsEmptyBox(box)) fCache.Put(run.made, box);
    return box;
}

// Windows.

TRunWindow::TRunWindow(const TGraph::TRun& run, bool fromEnd, int32_t mode, int32_t count, int32_t n) : fMode(mode) {
    // An invalid or closed run leaves the window empty, as a closed one has no end to start from.
    if (!run.valid || run.closed) return;
    fBound = BRBound(run.first);
    fChain = fromEnd ? run.last : run.first;
    fSide = fromEnd ? run.lastSide : 1 - run.firstSide;
    // During the first loop the stop marks the origin, so coming back round to it within count
    // steps makes the window empty.
    fStop = fChain;
    fStopSide = fSide;
    fEmpty = false;
    for (int32_t i = 0; i < count && !fEmpty; ++i)
        if (!Step(fChain, fSide) || (fChain == fStop && fSide == fStopSide)) fEmpty = true;
    fStop = fChain;
    fStopSide = fSide;
    for (int32_t i = 0; i < n && !fEmpty; ++i)
        if (!Step(fStop, fStopSide) || (fStop == fChain && fStopSide == fSide)) fEmpty = true;
    // With n of 0 the stop never leaves the start, and nothing is to be taken.
    if (!fEmpty && fStop == fChain && fStopSide == fSide) fEmpty = true;
}

// In mode 1 the change of side makes the half-edge point back at the vertex just passed, so
// repeated steps turn round that vertex. Mode 0 stays on one contour. A missing link leaves c and
// s untouched.
bool TRunWindow::Step(TCutChain*& c, int32_t& s) const {
    if (fMode == 1) {
        const TChainSide& record = c->side[s];
        if (!record.next) return false;
        s = 1 - record.NextSide();
        c = record.next;
    } else {
        const TChainSide& record = c->side[s];
        if (!record.previous) return false;
        s = record.PreviousSide();
        c = record.previous;
    }
    return true;
}

// Steps before it reports, so the start itself is not given but the stop is: with n of 1, one run
// comes out.
bool TRunWindow::Take(TGraph::TRun& run, int32_t& side) {
    if (fEmpty) return false;
    TCutChain* c = fChain;
    int32_t s = fSide;
    if (!Step(c, s)) {
        fEmpty = true;
        return false;
    }
    // Remembered now, because the search for a head below may move away from the stop.
    const bool last = c == fStop && s == fStopSide;
    // On to the first run head over previous links.
    for (int64_t steps = 0; !IsRunHead(c); ++steps) {
        if (steps > fBound) ADT_THROW_ACCESS();
        const TChainSide& record = c->side[s];
        if (!record.previous) {
            fEmpty = true;
            return false;
        }
        s = record.PreviousSide();
        c = record.previous;
    }
    fChain = c;
    fSide = s;
    run = MakeRun(c);
    side = s;
    if (last || (c == fStop && s == fStopSide)) fEmpty = true;
    return run.valid != 0;
}

// The envelope.

bool TGraph::TEnvelope::IsOnEnvelope(const TCutChain* c, int32_t s) const {
    return c && selector.SelectRegion(RegionOfSide(c, s)) && !selector.SelectRegion(RegionOfSide(c, 1 - s));
}

// Expects (c, s) to be on the envelope. It passes chains that are not run heads and returns at the
// next head; the out values are set even when the result is false.
bool TGraph::TEnvelope::NextOnEnvelope(TCutChain* c, int32_t s, TCutChain*& outChain, int32_t& outSide,
                                       const TCutChain* start, int32_t startSide) const {
    const int64_t bound = BRBound(c);
    int64_t steps = 0;
    for (;;) {
        if (++steps > bound) ADT_THROW_ACCESS();
        const TChainSide& record = c->side[s];
        TCutChain* q = record.next;
        int32_t qs = record.NextSide();
        if (!q) ADT_THROW_ACCESS();
        // Turn round the vertex while the region across is selected too.
        while (selector.SelectRegion(RegionOfSide(q, 1 - qs))) {
            if (++steps > bound) ADT_THROW_ACCESS();
            const TChainSide& across = q->side[1 - qs];
            TCutChain* r = across.next;
            if (!r) ADT_THROW_ACCESS();
            // Leaving on the far side of the inner chain leads to the next chain round the same
            // vertex. Chains with selected regions on both sides are skipped this way.
            qs = across.NextSide();
            q = r;
        }
        c = q;
        s = qs;
        if (IsRunHead(c)) break;
    }
    outChain = c;
    outSide = s;
    return !(c == start && s == startSide);
}

bool TGraph::TEnvelope::OutsideSelected() const {
    TRegion root(graph.UnboundedRegion());
    return selector.SelectRegion(root);
}

// Gives an empty region when there is no envelope, whether nothing or everything is selected.
TGraph::TRegion TGraph::TEnvelope::FirstRegionInside() const {
    TBoundaryIterator runs(*this);
    if (!runs.Next()) return TRegion();
    return RegionOfSide(runs.currentChain, runs.currentSide);
}

TGraph::TEnvelope::TBoundaryIterator::TBoundaryIterator(const TEnvelope& envelope) : fEnvelope(envelope) {
    const TIntMap* map = envelope.graph.GetMap();
    fNextChain = map && map->chains ? map->chains->firstChain : nullptr;
}

TGraph::TEnvelope::TBoundaryIterator::~TBoundaryIterator() { delete fRegionWalk; }

bool TGraph::TEnvelope::TBoundaryIterator::NextFromRegion() {
    while (fRegionWalk->Next()) {
        if (fEnvelope.IsOnEnvelope(fRegionWalk->currentChain, fRegionWalk->currentSide)) {
            currentChain = fRegionWalk->currentChain;
            currentSide = fRegionWalk->currentSide;
            return true;
        }
    }
    return false;
}

// A selector naming one region or a set only needs those regions' boundaries walked; otherwise all
// chains of the map are scanned.
bool TGraph::TEnvelope::TBoundaryIterator::Next() {
    const TRegionSelector& selector = fEnvelope.selector;
    if (const TRegion* one = selector.OneRegion()) {
        if (!fStarted) {
            fStarted = true;
            fRegionWalk = new TRegion::TBoundaryIterator(*one);
        }
        return NextFromRegion();
    }
    if (const std::vector<TRegion>* set = selector.RegionSet()) {
        for (;;) {
            if (fRegionWalk && NextFromRegion()) return true;
            if (fSetPosition >= set->size()) return false;
            delete fRegionWalk;
            // Cleared before the new walk is made: if that throws, the destructor must not delete
            // the old one again.
            fRegionWalk = nullptr;
            fRegionWalk = new TRegion::TBoundaryIterator((*set)[fSetPosition++]);
        }
    }
    while (fNextChain) {
        TCutChain* c = fNextChain;
        fNextChain = c->next;
        if (!IsRunHead(c)) continue;
        const bool in1 = selector.SelectRegion(RegionOfSide(c, 1));
        const bool in0 = selector.SelectRegion(RegionOfSide(c, 0));
        // Equal answers mean the run lies inside or outside the selection, not on its outline.
        if (in1 == in0) continue;
        currentChain = c;
        currentSide = in1 ? 1 : 0;
        return true;
    }
    return false;
}

TGraph::TEnvelope::TContour::TBoundaryIterator::TBoundaryIterator(const TEnvelope& envelope, TCutChain* start,
                                                                 int32_t side)
    : startChain(start), startSide(side), fEnvelope(envelope) {}

// The first call gives the start itself, later ones follow the envelope until it comes back there.
bool TGraph::TEnvelope::TContour::TBoundaryIterator::Next() {
    if (fDone || !startChain) return false;
    if (!fStarted) {
        fStarted = true;
        currentChain = startChain;
        currentSide = uint8_t(startSide);
        return true;
    }
    if (++fSteps > BRBound(startChain)) ADT_THROW_ACCESS();
    TCutChain* c;
    int32_t s;
    if (!fEnvelope.NextOnEnvelope(currentChain, currentSide, c, s, startChain, startSide)) {
        fDone = true;
        return false;
    }
    currentChain = c;
    currentSide = uint8_t(s);
    return true;
}

TGraph::TEnvelope::TContourEnumerator::TContourEnumerator(const TEnvelope& envelope)
    : fEnvelope(envelope), fRuns(envelope) {}

// Walks a new contour to its end at once and marks all its half-edges, so of three runs on one
// contour only the first found is returned. Keys use the chain's serial, not its address.
bool TGraph::TEnvelope::TContourEnumerator::Next(TCutChain*& start, int32_t& startSide) {
    while (fRuns.Next()) {
        TCutChain* c = fRuns.currentChain;
        const int32_t s = fRuns.currentSide;
        if (fVisited.count({c->serial, s})) continue;
        TEnvelope::TContour::TBoundaryIterator walk(fEnvelope, c, s);
        while (walk.Next()) fVisited.insert({walk.currentChain->serial, int32_t(walk.currentSide)});
        start = c;
        startSide = s;
        return true;
    }
    return false;
}

// Joins the runs of each contour: only the first run's first point makes a move, and the first
// point of later runs is the joint already drawn.
void TGraph::TEnvelope::Draw(ADT::TVectorContourEngine& engine) const {
    TContourEnumerator contours(*this);
    TCutChain* start;
    int32_t side;
    while (contours.Next(start, side)) {
        TContour::TBoundaryIterator walk(*this, start, side);
        bool first = true;
        while (walk.Next()) {
            const TRun run = MakeRun(walk.currentChain);
            // The run's forward direction walks its head on side 1.
            const bool forward = walk.currentSide == 1;
            TRunPointWalk points(run, forward);
            ADT::TIntPoint p;
            int32_t tag;
            bool reversed;
            bool firstPoint = true;
            while (points.Next(p, tag, reversed)) {
                if (firstPoint) {
                    firstPoint = false;
                    if (first) {
                        engine.SetOpen(false);
                        engine.MoveTo(p);
                        first = false;
                    }
                    continue;
                }
                engine.SetSegmentTag(tag, reversed);
                engine.LineTo(p);
            }
        }
        // A contour that gave no points was never begun, so there is nothing to close.
        if (!first) engine.Close();
    }
}

}  // namespace GeoMapper
