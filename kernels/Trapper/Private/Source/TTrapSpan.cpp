/*
 * Groups places that trap alike into a doubly linked span, tests which decisions may share one,
 * and prepares its ends for drawing. The free predicates read an action's effective values against
 * the parameters, and TrapsAt asks the rules for a decision before applying them. ExtendEnds looks
 * at the runs around an end vertex and may hang one extra node beyond either end; these extensions
 * are owned by the span but lie outside its First to Last list, so only the cursor and the
 * accessors reach them. SetCaps gives no cut cap to an extended end, so extensions have to be
 * settled before it runs.
 */
#include "TTrapSpan.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "TException.h"
#include "TRuleTable.h"

namespace Trapper {

namespace {

// Side 1 means the span passes the run from its first point to its last; any other side means the
// reverse. Every choice of a run end below rests on this.
bool TSForward(const TCollapsion& place) { return place.side == 1; }

int32_t TSEndStyle(const TAction& a, const TEngineParameters& p) { return a.GetEndCaps(p); }

}  // namespace

// Kind bits alone are not enough: an action that is not valid makes no trap whatever its flags
// say.
bool MakesTrap(const TAction& a) {
    return a.IsValid() && (a.flags & (TAction::kTrap | TAction::kPullback | TAction::kReverse)) != 0;
}

// Any side other than 1 is handled as side 0. With direction 1, for example, side 0 gives true and
// side 1 gives false.
bool TrapsOnSide(const TAction& a, int32_t side, const TEngineParameters& p) {
    const int32_t d = a.GetDirection(p);
    return d == 3 || d == 4 || (side == 1 ? d == 2 : d == 1);
}

bool IsCentred(const TAction& a, const TEngineParameters& p) {
    const int32_t d = a.GetDirection(p);
    return d == 3 || d == 4;
}

namespace {

// Reverse hides the other two kinds: an action with both the trap and the reverse bit has only t3
// set. Trap and pullback do not exclude each other, so t1 and t2 can both be true.
struct TSKinds {
    bool t1, t2, t3;
    explicit TSKinds(const TAction& a)
        : t1((a.flags & TAction::kTrap) && !(a.flags & TAction::kReverse)),
          t2((a.flags & TAction::kPullback) && !(a.flags & TAction::kReverse)),
          t3((a.flags & TAction::kReverse) != 0) {}
};

}  // namespace

// Pullback is compared only when neither action is t1. A plain trap and a trap with pullback
// therefore pass here, although CompatibleForGrouping tells them apart.
bool CompatibleStrict(const TAction& l, const TAction& r) {
    const TSKinds a(l), b(r);
    if (a.t1 != b.t1) return false;
    if (!a.t1) {
        if (a.t2 != b.t2) return false;
        if (a.t2 && l.pullbackInk != r.pullbackInk) return false;
    }
    // When both are t1 neither can be t3, so this comparison decides something only for the
    // remaining kinds.
    return a.t3 == b.t3;
}

// A reverse action has t1 and t2 false, so it groups with another reverse action whatever their
// pullback inks are. The ink counts only when both are t2.
bool CompatibleForGrouping(const TAction& l, const TAction& r) {
    const TSKinds a(l), b(r);
    if (a.t1 != b.t1 || a.t2 != b.t2) return false;
    return !a.t2 || l.pullbackInk == r.pullbackInk;
}

bool CompatibleToMerge(const TAction& l, const TAction& r, TFillRef a, TFillRef b, TFillRef c,
                       const TSpanContext& context) {
    const TEngineParameters& p = context.parameters;
    // These conditions hold in every mode, even when b and c are the same fill.
    if (TrapsOnSide(l, 1, p) != TrapsOnSide(r, 1, p) || !CompatibleStrict(l, r)) return false;
    if (b == c) return true;
    switch (p.nonCompetingMode) {
        // A dark a accepts any pair. Otherwise b and c have to be both dark or both not dark: with
        // a not dark, b dark and c not dark, the merge is refused.
        case 1: return context.database.IsDark(a) || context.database.IsDark(b) == context.database.IsDark(c);
        case 2: return false;
        default: return true;
    }
}

bool TrapsAt(const TCollapsion& place, TFillRef first, TFillRef second, int32_t side, TAction& out,
             const TSpanContext& context) {
    // The rules write into out before the tests, so a caller that gets false must not take out for
    // a usable trap.
    context.rules.Decide(out, first, second, &place);
    return MakesTrap(out) && TrapsOnSide(out, side, context.parameters) &&
           out.GetDistance(context.parameters) > 0;
}

bool FillsCompatible(TFillRef a, TFillRef b, int32_t mode, const TSpanContext& context) {
    // The mode only opens or closes the test; modes 0 to 4 all give the same answer.
    if (mode < 0 || mode > 4) return false;
    TDataBase& db = context.database;
    // The same fill is answered by the database alone, without the ink counts that two different
    // fills need.
    if (a == b) return db.MergesWithItself(a);
    return db.SameFill(a, b) && db.InkCount(a) > 0 && db.InkCount(b) > 0;
}

// Leaves out untouched when it returns false. The step always leads from the chosen end into the
// run, which gives the callers a direction pointing inwards.
bool EndDirection(const TBoundary& run, bool fromLastEnd, ADT::TIntSegment& out) {
    if (!run.valid) return false;
    GeoMapper::TRunPointWalk walk(run, !fromLastEnd);
    ADT::TIntPoint first, p;
    if (!walk.Next(first)) return false;
    while (walk.Next(p)) {
        // Repeated points at the end are passed over because a zero step has no direction, and
        // SetCaps divides by the length of the step.
        if (p.x == first.x && p.y == first.y) continue;
        // The difference of two 32-bit coordinates can need 33 bits: from -2147483648 to
        // 2147483647 it is 4294967295. It is formed in 64 bits and checked before it is narrowed.
        const int64_t dx = int64_t(p.x) - first.x, dy = int64_t(p.y) - first.y;
        if (dx < INT32_MIN || dx > INT32_MAX || dy < INT32_MIN || dy > INT32_MAX) ADT_THROW_ACCESS();
        out.x = first.x;
        out.y = first.y;
        out.dx = int32_t(dx);
        out.dy = int32_t(dy);
        return true;
    }
    return false;
}

// Spans.

TSpanNode* TCollapsionSpan::Append(const TCollapsion& place, const TAction& action) {
    // The initialisers follow the field order place, action, next, previous, so the old tail
    // becomes the new node's previous. In an empty span the node becomes both first and last.
    TSpanNode* node = new TSpanNode{place, action, nullptr, fLast};
    if (fLast)
        fLast->next = node;
    else
        fFirst = node;
    fLast = node;
    return node;
}

TSpanNode* TCollapsionSpan::Prepend(const TCollapsion& place, const TAction& action) {
    TSpanNode* node = new TSpanNode{place, action, fFirst, nullptr};
    if (fFirst)
        fFirst->previous = node;
    else
        fLast = node;
    fFirst = node;
    return node;
}

// Takes ownership of the node and deletes the one it replaces; null just removes it. The node must
// not also be in the list, or it would be deleted twice.
void TCollapsionSpan::SetStartExtension(TSpanNode* node) {
    // Without this test, setting the extension already held would delete it and keep a dangling
    // pointer.
    if (node == fStartExtension) return;
    delete fStartExtension;
    fStartExtension = node;
}

void TCollapsionSpan::SetEndExtension(TSpanNode* node) {
    if (node == fEndExtension) return;
    delete fEndExtension;
    fEndExtension = node;
}

void TCollapsionSpan::DropExtensions() {
    SetStartExtension(nullptr);
    SetEndExtension(nullptr);
    // From here on ExtendEnds makes no new extensions and ShortSpan no longer discards the span,
    // until SetFixed(false).
    fFixed = true;
}

// Does nothing on an empty span, and clears both ends when the only node goes. Extensions stay,
// while pointers to the removed node become invalid.
void TCollapsionSpan::RemoveFirst() {
    TSpanNode* node = fFirst;
    if (!node) return;
    fFirst = node->next;
    if (fFirst)
        fFirst->previous = nullptr;
    else
        fLast = nullptr;
    delete node;
}

void TCollapsionSpan::RemoveLast() {
    TSpanNode* node = fLast;
    if (!node) return;
    fLast = node->previous;
    if (fLast)
        fLast->next = nullptr;
    else
        fFirst = nullptr;
    delete node;
}

// Leaves every pointer null, so the destructor finds nothing more to delete after an explicit call
// and the span can be filled again. The fixed flag keeps its value.
void TCollapsionSpan::Destroy() {
    SetStartExtension(nullptr);
    SetEndExtension(nullptr);
    while (fFirst) {
        TSpanNode* next = fFirst->next;
        delete fFirst;
        fFirst = next;
    }
    fLast = nullptr;
}

TCollapsionSpan::TCursor::TCursor(const TCollapsionSpan& span) : fSpan(span) {}

// The stage tells what to try next: 0 the start extension, 1 the first node, 2 the following
// nodes, 3 the end extension, 4 finished. A stage with nothing to give falls through to the next
// turn of the loop, so an empty span with only an end extension still yields that one node.
TSpanNode* TCollapsionSpan::TCursor::Next() {
    for (;;) {
        switch (fStage) {
            case 0:
                fStage = 1;
                if (fSpan.fStartExtension) return fSpan.fStartExtension;
                break;
            case 1:
                fNode = fSpan.fFirst;
                fStage = 2;
                if (fNode) return fNode;
                fStage = 3;
                break;
            case 2:
                // The link is read only now, so the node returned last must still exist when Next
                // is called again.
                fNode = fNode ? fNode->next : nullptr;
                if (fNode) return fNode;
                fStage = 3;
                break;
            case 3:
                fStage = 4;
                if (fSpan.fEndExtension) return fSpan.fEndExtension;
                break;
            default: return nullptr;
        }
    }
}

// Looks only at the outermost node of the list. A proximity place there gives false even if a
// boundary follows further in, and an extension is not considered.
bool TCollapsionSpan::EndPoint(bool atEnd, ADT::TIntPoint& out) const {
    const TSpanNode* node = atEnd ? fLast : fFirst;
    if (!node || node->place.kind != TCollapsion::kBoundary || !node->place.first.valid) return false;
    const bool forward = TSForward(node->place);
    // A place of side 1 starts at the run's first point and ends at its last; for the other side
    // the two are exchanged.
    out = GeoMapper::RunFirstPoint(node->place.first, atEnd ? !forward : forward);
    return true;
}

// For a run from (0, 0) to (10, 0) with side 1 the start direction is (10, 0), while
// EndDirectionOf gives (-10, 0): both point from their end into the span.
bool TCollapsionSpan::StartDirection(ADT::TIntPoint& out, const TEngineParameters& p) const {
    if (!fFirst || fStartExtension || TSEndStyle(fFirst->action, p) != 3) return false;
    if (fFirst->place.kind != TCollapsion::kBoundary) return false;
    ADT::TIntSegment s;
    if (!EndDirection(fFirst->place.first, !TSForward(fFirst->place), s)) return false;
    out = ADT::TIntPoint{s.dx, s.dy};
    return true;
}

bool TCollapsionSpan::EndDirectionOf(ADT::TIntPoint& out, const TEngineParameters& p) const {
    if (!fLast || fEndExtension || TSEndStyle(fLast->action, p) != 3) return false;
    if (fLast->place.kind != TCollapsion::kBoundary) return false;
    ADT::TIntSegment s;
    if (!EndDirection(fLast->place.first, TSForward(fLast->place), s)) return false;
    out = ADT::TIntPoint{s.dx, s.dy};
    return true;
}

bool ShortSpan(const TCollapsionSpan& span, const TSpanContext& context) {
    if (span.IsFixed()) return false;
    const TEngineParameters& p = context.parameters;
    int64_t widest = 0;
    // The cursor includes the extensions, so they count towards both the widest reach and the
    // length.
    TCollapsionSpan::TCursor nodes(span);
    for (TSpanNode* n = nodes.Next(); n; n = nodes.Next()) {
        int64_t reach = n->action.GetDistance(p);
        // A centred trap spreads its distance over both sides. With a distance of 200 and a factor
        // of 2, the limit is 200 when centred and 400 otherwise.
        if (IsCentred(n->action, p)) reach /= 2;
        widest = std::max(widest, reach);
    }
    const double limit = p.chainLengthFactor * double(widest);
    double sum = 0;
    TCollapsionSpan::TCursor again(span);
    for (TSpanNode* n = again.Next(); n; n = again.Next()) {
        if (n->place.kind != TCollapsion::kBoundary || !n->place.first.valid) continue;
        sum += GeoMapper::RunLength(n->place.first);
        // Stops measuring as soon as the span is long enough. A length equal to the limit still
        // counts as short.
        if (sum > limit) return false;
    }
    // A span without any boundary length is discarded at once, without asking whether something
    // continues it.
    if (sum == 0) return true;
    // A boundary beyond an end that goes on trapping the same way keeps
    // the span.
    const TSpanNode* first = span.First();
    if (!first) return true;
    // Decides the run that follows beyond the given end afresh and compares it with the first
    // node's action at both ends. A run that cannot be found or traps differently does not save
    // the span.
    auto continues = [&](const TSpanNode* end, bool beyondEnd) {
        if (!end || end->place.kind != TCollapsion::kBoundary || !end->place.first.valid) return false;
        const bool forward = TSForward(end->place);
        TBoundary next;
        int32_t side = 0;
        if (!GeoMapper::NextRun(end->place.first, beyondEnd ? forward : !forward, next, side) || !next.valid)
            return false;
        const TCollapsion place = TCollapsion::Boundary(next, side);
        TAction action;
        return TrapsAt(place, place.GetFirstFill(), place.GetSecondFill(), 1, action, context) &&
               CompatibleStrict(action, first->action);
    };
    return !continues(span.First(), false) && !continues(span.Last(), true);
}

namespace {

bool TSSameRegion(const GeoMapper::TGraph::TRegion& a, const GeoMapper::TGraph::TRegion& b) {
    return a.valid == b.valid && a.node == b.node;
}

bool TSSamePoint(const ADT::TIntPoint& a, const ADT::TIntPoint& b) { return a.x == b.x && a.y == b.y; }

// The runs that meet `run` at the vertex of its chosen end, one turn
// around the vertex starting next to the run, without the run itself;
// the turn starts on the side of `startRegion` when it can. A run with
// both ends at the vertex stops the turn: it cannot be told which way it
// leaves.
std::vector<TBoundary> TSRunsAround(const TBoundary& run, bool atLastEnd, const GeoMapper::TGraph::TRegion& startRegion) {
    std::vector<TBoundary> around;
    const ADT::TIntPoint vertex = BoundaryEnd(run, atLastEnd ? 1 : 0);
    TBoundary at = run;
    bool fromEnd = atLastEnd;
    // The number of turns is bounded by the chains in the run's list, so a graph whose turn never
    // comes back to the starting run throws instead of looping forever.
    const int64_t bound = run.first && run.first->list ? 2 * int64_t(run.first->list->chainCount) + 4 : 4;
    for (int64_t steps = 0;; ++steps) {
        if (steps > bound) ADT_THROW_ACCESS();
        GeoMapper::TRunWindow window(at, fromEnd, 1, 0, 1);
        TBoundary next;
        int32_t side = 0;
        // Meeting the starting run again completes the turn.
        if (!window.Take(next, side) || !next.valid || SameBoundary(next, run)) break;
        const bool lastAt = TSSamePoint(BoundaryEnd(next, 1), vertex);
        const bool firstAt = TSSamePoint(BoundaryEnd(next, 0), vertex);
        if (lastAt == firstAt) break;
        around.push_back(next);
        at = next;
        // The next window has to start from the end that lies at the vertex, otherwise the walk
        // would wander off along the run.
        fromEnd = lastAt;
    }
    // Turn the other way round when the first run met lies away from the
    // start region.
    if (!around.empty()) {
        const TBoundary& near = around.front();
        if (!TSSameRegion(BoundaryRegion(near, 0), startRegion) && !TSSameRegion(BoundaryRegion(near, 1), startRegion))
            std::reverse(around.begin(), around.end());
    }
    return around;
}

// A run met at the vertex as a place in the span's direction: leaving
// the vertex beyond the span's end, arriving at it before its start.
TCollapsion TSPlaceAt(const TBoundary& run, const ADT::TIntPoint& vertex, bool beyondEnd) {
    // The caller passes only runs with exactly one end at the vertex, so a run whose last end is
    // elsewhere has its first end there.
    const int32_t vertexEnd = TSSamePoint(BoundaryEnd(run, 1), vertex) ? 1 : 0;
    // A run whose last end is at the vertex gets side 0 beyond the span's end, which leads away
    // from the vertex, and side 1 before its start, which leads towards it.
    return TCollapsion::Boundary(run, beyondEnd ? 1 - vertexEnd : vertexEnd);
}

struct TSCandidate {
    bool found = false;
    TCollapsion place;
    TAction action;
};

// Looks for the one run that can carry the span around its end vertex; found stays false when
// there is none. Only an open run whose end style is 3 qualifies, since a closed run has no end to
// go around.
TSCandidate TSExtension(const TSpanNode& node, bool atEnd, const TSpanContext& context) {
    TSCandidate none;
    const TEngineParameters& p = context.parameters;
    if (node.action.GetEndCaps(p) != 3 || !node.place.first.valid || node.place.first.closed) return none;
    const bool forward = TSForward(node.place);
    // The span runs towards the end its place's side selects.
    const bool vertexIsLast = atEnd ? forward : !forward;
    const ADT::TIntPoint vertex = BoundaryEnd(node.place.first, vertexIsLast ? 1 : 0);
    const std::vector<TBoundary> around = TSRunsAround(node.place.first, vertexIsLast, node.place.GetFirstRegion());
    TSCandidate candidate;
    int32_t idle = 0;
    size_t visited = 0;
    for (; visited < around.size(); ++visited) {
        const TCollapsion place = TSPlaceAt(around[visited], vertex, atEnd);
        TAction action;
        context.rules.Decide(action, place.GetFirstFill(), place.GetSecondFill(), &place);
        const bool makes = MakesTrap(action);
        if (makes && TrapsOnSide(action, 1, p) && action.GetDistance(p) > 0) {
            // The run next to the span's own must not trap, and a second trapping run would leave
            // the continuation ambiguous.
            if (visited == 0 || candidate.found) return none;
            // The trap has to keep spreading into the same second region as the node it continues.
            if (!TSSameRegion(place.GetSecondRegion(), node.place.GetSecondRegion())) return none;
            candidate.found = true;
            candidate.place = place;
            candidate.action = action;
        } else if (makes) {
            return none;
        } else if (++idle == 2) {
            return none;
        }
    }
    if (!candidate.found) return none;
    if (around.size() == 3) {
        // The pair across the vertex has to trap the same way too.
        const TCollapsion across =
            atEnd ? TCollapsion::Proximity(around[0], TSSamePoint(BoundaryEnd(around[0], 1), vertex) ? 1 : 0,
                                           around[2], TSSamePoint(BoundaryEnd(around[2], 1), vertex) ? 1 : 0)
                  : TCollapsion::Proximity(node.place.first, vertexIsLast ? 1 : 0, around[1],
                                           TSSamePoint(BoundaryEnd(around[1], 1), vertex) ? 1 : 0);
        TAction action;
        if (!TrapsAt(across, across.GetFirstFill(), across.GetSecondFill(), 1, action, context)) return none;
    }
    return candidate;
}

// Searches inwards from the chosen end and skips proximity places, which have no single run to
// extend.
TSpanNode* TSFirstBoundaryNode(const TCollapsionSpan& span, bool fromEnd) {
    for (TSpanNode* n = fromEnd ? span.Last() : span.First(); n; n = fromEnd ? n->previous : n->next)
        if (n->place.kind == TCollapsion::kBoundary) return n;
    return nullptr;
}

}  // namespace

void ExtendEnds(TCollapsionSpan& span, const TSpanContext& context) {
    if (span.IsFixed()) return;
    TSCandidate end, start;
    // Both candidates are worked out before anything in the span changes, so neither depends on
    // the other's extension.
    if (const TSpanNode* last = TSFirstBoundaryNode(span, true)) end = TSExtension(*last, true, context);
    if (const TSpanNode* first = TSFirstBoundaryNode(span, false)) start = TSExtension(*first, false, context);
    // The old extensions go first, because the cursor in turnsBack would otherwise visit them as
    // part of the span.
    span.SetStartExtension(nullptr);
    span.SetEndExtension(nullptr);
    // Extensions that face each other with exchanged regions would trap against one another, so
    // both are given up.
    if (start.found && end.found &&
        (TSSameRegion(end.place.GetSecondRegion(), start.place.GetFirstRegion()) ||
         TSSameRegion(end.place.GetFirstRegion(), start.place.GetSecondRegion()))) {
        start.found = end.found = false;
    }
    // An extension into a region the span itself has on its other side
    // would trap back into the span's own fills.
    auto turnsBack = [&](const TSCandidate& c) {
        TCollapsionSpan::TCursor nodes(span);
        for (TSpanNode* n = nodes.Next(); n; n = nodes.Next())
            if (TSSameRegion(n->place.GetSecondRegion(), c.place.GetFirstRegion()) ||
                TSSameRegion(n->place.GetFirstRegion(), c.place.GetSecondRegion()))
                return true;
        return false;
    };
    if (start.found && turnsBack(start)) start.found = false;
    if (end.found && turnsBack(end)) end.found = false;
    if (start.found) {
        // Places outside the boundary that the extension was derived from are then dropped, so
        // that the two become neighbours. That boundary was found above, so the trimming stops
        // there and never empties the list.
        span.SetStartExtension(new TSpanNode{start.place, start.action, nullptr, nullptr});
        while (span.First() && span.First()->place.kind != TCollapsion::kBoundary) span.RemoveFirst();
    }
    if (end.found) {
        span.SetEndExtension(new TSpanNode{end.place, end.action, nullptr, nullptr});
        while (span.Last() && span.Last()->place.kind != TCollapsion::kBoundary) span.RemoveLast();
    }
}

void RoundDot(int32_t x, int32_t y, double r, ADT::TVectorContourEngine& contour) {
    if (!std::isfinite(r)) ADT_THROW_ACCESS();
    int64_t n = 4;
    // The side count keeps the gap between chord and circle within half a unit: r = 10 gives 9.9,
    // so 10 sides, and r = 100 gives 31.4, so 32. Smaller radii, negative ones included, keep the
    // 4 sides.
    if (r >= 4) {
        const double steps = std::ceil(M_PI / std::acos(1.0 - 0.5 / r));
        // The comparison is made in double before the conversion, because for a huge r the arc
        // cosine becomes 0 and the step count infinite, which has no integer value.
        n = std::max<int64_t>(4, steps < double(Offset::TEngine::kMaxArcSteps) ? int64_t(steps)
                                                                                : Offset::TEngine::kMaxArcSteps);
    }
    auto vertex = [&](int64_t k, int32_t& vx, int32_t& vy) {
        const double angle = double(k) * 2.0 * M_PI / double(n);
        // The offset is rounded before the centre is added, so equal radii give the same shape at
        // every centre. A vertex outside 32 bits throws.
        vx = RoundToInt32(double(x) + std::nearbyint(r * std::cos(angle)));
        vy = RoundToInt32(double(y) + std::nearbyint(r * std::sin(angle)));
    };
    int32_t vx, vy;
    vertex(0, vx, vy);
    contour.MoveTo(vx, vy);
    // Runs up to n inclusive, so the last line returns to the first vertex and the outline has no
    // gap.
    for (int64_t k = 1; k <= n; ++k) {
        vertex(k, vx, vy);
        contour.LineTo(vx, vy);
    }
}

void SetCaps(const TCollapsionSpan& span, Offset::TEngine& offset, double r, ADT::TVectorContourEngine& contour,
             const TSpanContext& context) {
    const TEngineParameters& p = context.parameters;
    for (bool atEnd : {false, true}) {
        const TSpanNode* node = atEnd ? span.Last() : span.First();
        // An empty span leaves both caps of the offset engine as they were. Otherwise both are
        // set, with butt as the fallback.
        if (!node) continue;
        int32_t style = Offset::TEngine::kButtCap;
        ADT::TDoublePoint direction{0, 0};
        bool haveDirection = false;
        double limit = -1.0;
        const int32_t endStyle = node->action.GetEndCaps(p);
        if (endStyle == 2) {
            ADT::TIntPoint at;
            if (r > 0) {
                // The dot supplies the rounding here, so the band itself keeps its butt cap.
                // Without a boundary at the end no dot is drawn.
                if (span.EndPoint(atEnd, at)) RoundDot(at.x, at.y, r, contour);
            } else {
                style = Offset::TEngine::kRoundCap;
            }
        } else if (endStyle == 3 && !(atEnd ? span.EndExtension() : span.StartExtension())) {
            ADT::TIntPoint d;
            if (atEnd ? span.EndDirectionOf(d, p) : span.StartDirection(d, p)) {
                style = Offset::TEngine::kCutCap;
                // The length cannot be 0, since EndDirection skips coinciding points. A step of
                // (30, 40) has length 50 and gives (0.6, 0.8).
                const double length = std::hypot(double(d.x), double(d.y));
                direction = ADT::TDoublePoint{d.x / length, d.y / length};
                haveDirection = true;
                limit = p.capExtension;
            }
        }
        if (atEnd)
            offset.SetEndCap(style, haveDirection ? &direction : nullptr, limit);
        else
            offset.SetStartCap(style, haveDirection ? &direction : nullptr, limit);
    }
}

}  // namespace Trapper
