/*
 * Draws the traps of a planar map; constructing a builder performs the complete run. For each
 * boundary side handed in, Collect strings neighbouring boundaries that trap alike into spans and
 * notes the regions on both hands, Widen adds regions the traps may flow on into, and Draw paints
 * bands clipped to those regions into a stack, builds a graph from it and gives that to the
 * database. Sides that have entered a collected span are remembered by run, so that a later call
 * skips them. Regions are told apart by their contour node, and the node and run tables hold for
 * one graph only.
 */
#include "TTrapBuilder.h"

#include <algorithm>
#include <cmath>

#include "OffsetEngine.h"
#include "TCentreBand.h"
#include "TContourEngine.h"
#include "TException.h"
#include "TPointLocator.h"

namespace Trapper {

namespace {

using GeoMapper::TCutChain;
using GeoMapper::TGraph;

bool TBSameRegion(const TGraph::TRegion& a, const TGraph::TRegion& b) {
    return a.valid == b.valid && a.node == b.node;
}

bool TBSamePoint(const ADT::TIntPoint& a, const ADT::TIntPoint& b) { return a.x == b.x && a.y == b.y; }

// Side 1 takes bit 1 and side 0 takes bit 2, so one byte per run records both; 3 means that both
// sides are done.
uint8_t TBSideBit(int32_t side) { return side == 1 ? 1 : 2; }

// The run met along the contour of the place's first region beyond its end
// (or before its start), as a place with that region first; false where
// the contour turns into a run whose sides cannot be told apart.
bool TBContinue(const TCollapsion& place, bool beyondEnd, TCollapsion& out) {
    const TBoundary& run = place.first;
    TCutChain* c;
    int32_t s;
    if (place.side) {
        c = run.last;
        s = run.lastSide;
    } else {
        c = run.first;
        s = 1 - run.firstSide;
    }
    if (!(beyondEnd ? GeoMapper::NextAlongContour(c, s) : GeoMapper::PreviousAlongContour(c, s))) return false;
    const TBoundary next = GeoMapper::MakeRun(c);
    // A closed run has no end at which another boundary could take over, so it cannot continue a
    // place.
    if (!next.valid || next.closed) return false;
    const TGraph::TRegion region = place.GetFirstRegion();
    const ADT::TIntPoint vertex = BoundaryEnd(run, beyondEnd ? place.side : 1 - place.side);
    // Which side of the neighbour has the wanted region first is not known, so both are tried. A
    // run with that region on both hands fails the test either way, and the function then returns
    // false.
    for (int32_t side : {1, 0}) {
        const TCollapsion candidate = TCollapsion::Boundary(next, side);
        if (!TBSameRegion(candidate.GetFirstRegion(), region) || TBSameRegion(candidate.GetSecondRegion(), region))
            continue;
        // Continuing beyond the end it starts at the vertex, before the
        // start it ends there.
        if (!TBSamePoint(BoundaryEnd(next, beyondEnd ? 1 - side : side), vertex)) continue;
        out = candidate;
        return true;
    }
    return false;
}

// Feeds the points of a span's boundary places, in the span's direction,
// each vertex once, scaled.
class TBPolyline {
public:
    TBPolyline(ADT::TContourEngine& engine, double scale) : fEngine(engine), fScale(scale) {}
    void Add(const TCollapsion& place) {
        if (place.kind != TCollapsion::kBoundary || !place.first.valid) return;
        // Side 1 walks the run forwards and side 0 backwards, which is the direction of the place.
        GeoMapper::TRunPointWalk walk(place.first, place.side == 1);
        ADT::TIntPoint p;
        while (walk.Next(p)) {
            // Neighbouring places share the vertex where they meet. The copy is recognised by its
            // unscaled integer coordinates and dropped, as it would otherwise give the engine a
            // segment of no length.
            if (fCount && TBSamePoint(p, fLast)) continue;
            const ADT::TDoublePoint q{p.x * fScale, p.y * fScale};
            // Whichever of Add and AddPoints delivers the first point opens the line; after that
            // both only extend it, so they can be called in turn.
            if (fCount++ == 0)
                fEngine.MoveTo(q);
            else
                fEngine.LineTo(q);
            fLast = p;
            fLastDouble = q;
        }
    }
    // Points in engine units, joined on to the line.
    void AddPoints(const std::vector<ADT::TDoublePoint>& points) {
        for (const ADT::TDoublePoint& d : points) {
            const ADT::TDoublePoint q{d.x * fScale, d.y * fScale};
            if (fCount && q.x == fLastDouble.x && q.y == fLastDouble.y) continue;
            if (fCount++ == 0)
                fEngine.MoveTo(q);
            else
                fEngine.LineTo(q);
            fLastDouble = q;
            // Add compares integer points, so the last point is kept rounded as well: when the
            // context before a span ends on the span's first vertex, that vertex is not fed twice.
            fLast = ADT::TIntPoint{RoundToInt32(d.x), RoundToInt32(d.y)};
        }
    }
    // The number of points fed, without the dropped copies. Callers end the line only when it is
    // above 1, since one point has no direction to offset from.
    int64_t Count() const { return fCount; }

private:
    ADT::TDoublePoint fLastDouble{0, 0};
    ADT::TContourEngine& fEngine;
    double fScale;
    int64_t fCount = 0;
    ADT::TIntPoint fLast{0, 0};
};

// Whether the receiving region of the place lies to the left of its
// direction, probed beside the middle of its longest segment; -1 when the
// place is too short to tell.
int32_t TBProbeLeft(const GeoMapper::TGraph& graph, const TCollapsion& place) {
    GeoMapper::TRunPointWalk walk(place.first, place.side == 1);
    ADT::TIntPoint p, q, a{0, 0}, b{0, 0};
    double longest = -1;
    if (!walk.Next(p)) return -1;
    while (walk.Next(q)) {
        const double l = std::hypot(double(q.x) - p.x, double(q.y) - p.y);
        if (l > longest) {
            longest = l;
            a = p;
            b = q;
        }
        p = q;
    }
    // The probes lie 2 units off the segment and are rounded to whole units, so beside a very
    // short segment they could land past its ends. A walk of a single point leaves longest at -1
    // and is turned away here too.
    if (!(longest >= 8)) return -1;
    const double mx = 0.5 * (double(a.x) + b.x), my = 0.5 * (double(a.y) + b.y);
    // The unit normal is the direction turned a quarter to the left, with y upwards. A segment
    // from (0, 0) to (10, 0) has the normal (0, 1), so the first probe is at (5, 2) and the second
    // at (5, -2).
    const double nx = -(double(b.y) - a.y) / longest, ny = (double(b.x) - a.x) / longest;
    const double probe = 2.0;
    TGraph::TRegion left;
    TGraph::TPointLocator(graph).Locate(
        ADT::TIntPoint{RoundToInt32(mx + probe * nx), RoundToInt32(my + probe * ny)}, left);
    if (TBSameRegion(left, place.GetSecondRegion())) return 1;
    // Missing the receiving region on the left does not prove that it is on the right, because a
    // third region may be narrower than the probe distance. The other side is probed as well, and
    // if neither matches the answer stays open.
    TGraph::TRegion right;
    TGraph::TPointLocator(graph).Locate(
        ADT::TIntPoint{RoundToInt32(mx - probe * nx), RoundToInt32(my - probe * ny)}, right);
    return TBSameRegion(right, place.GetSecondRegion()) ? 0 : -1;
}

}  // namespace

// The chain a band is drawn through: offset in scaled units, scaled back,
// into the element's path.
// Bands are raw offset outlines that may fold over: non-zero winding.
GeoMapper::Input::TPath* TBBandPath(GeoMapper::Input::TPath& path) {
    // The function is called from the initialiser of TBBandWriter's first member, so the rule is
    // set before any point can reach the path.
    path.fillRule = 11;
    return &path;
}

// The members form a chain: the offset engine feeds the transformer, which feeds the stripper,
// which writes to the path. Each is built with the address of the one declared before it, so the
// order of declaration matters, and a copy of the object would still point into the one it was
// copied from.
struct TBBandWriter {
    TBBandWriter(GeoMapper::Input::TPath& path, double grow)
        : strip(TBBandPath(path)), back(&strip, 0, 0, grow, 0, 0, grow), offset(&back) {}
    ADT::TCurveStripper strip;
    // Undoes the shrinking of the points fed in: with a geometry scale of 4, x = 400 is offset as
    // 100 and written to the path as 400 again.
    ADT::TContourTransformer back;
    Offset::TEngine offset;
};

int32_t TrapJoin(const TAction& action, const TEngineParameters& p, double& limit) {
    // Round and bevel joins return with this -1; only the mitred case puts a real limit in its
    // place.
    limit = -1.0;
    switch (action.GetCorners(p)) {
        case 1: return Offset::TEngine::kRound;
        case 3: return Offset::TEngine::kBevel;
        default: {
            const double own = action.miterLimit;
            // A decision's own limit counts only above 0.1. One of 2.5 is used as it is, while 0
            // falls back to the limit of the parameters.
            limit = own > 0.1 ? own : p.miterLimit;
            return Offset::TEngine::kClippedMiter;
        }
    }
}

// At most half of the neighbouring boundary is followed, so two spans that follow it from its two
// ends meet in the middle at the latest. A boundary of 30 with an extension of 4 and a width of 5
// gives min(15, 20) = 15.
double ContextLength(double boundaryLength, double capExtension, double w) {
    return std::max(0.0, std::min(0.5 * boundaryLength, capExtension * w));
}

std::vector<ADT::TDoublePoint> ContextPart(const TCollapsion& context, bool followsEnd, double length) {
    std::vector<ADT::TDoublePoint> points;
    if (context.kind != TCollapsion::kBoundary || !context.first.valid) return points;
    // Walked away from the span: forward after its end, backward before
    // its start.
    GeoMapper::TRunPointWalk walk(context.first, followsEnd ? context.side == 1 : context.side != 1);
    ADT::TIntPoint p;
    if (!walk.Next(p)) return points;
    ADT::TDoublePoint last{double(p.x), double(p.y)};
    // The vertex shared with the span is part of the result even for a length of 0, which returns
    // this point alone. TBPolyline drops the copy, and DrawCentre ignores a part of fewer than two
    // points.
    points.push_back(last);
    double walked = 0;
    while (walked < length && walk.Next(p)) {
        const ADT::TDoublePoint q{double(p.x), double(p.y)};
        const double segment = GeoMapper::MolerMorrison(q.x - last.x, q.y - last.y);
        // Repeated points are passed over, which also keeps the division below from a zero
        // segment.
        if (!(segment > 0)) continue;
        // The segment that reaches the length is cut there. With a length of 10, 6 already walked
        // and a segment of 8, t is 4 / 8, and the last point falls on the middle of the segment.
        if (walked + segment >= length) {
            const double t = (length - walked) / segment;
            points.push_back(ADT::TDoublePoint{last.x + t * (q.x - last.x), last.y + t * (q.y - last.y)});
            walked = length;
            break;
        }
        walked += segment;
        points.push_back(q);
        last = q;
    }
    // In the span's direction.
    if (!followsEnd) std::reverse(points.begin(), points.end());
    return points;
}

// Region records.

TRP_TSpanRegionInfo* TTrapBuilder::TRegionTable::Find(const TRegion& region) {
    auto it = index.find(region.node);
    return it == index.end() ? nullptr : &records[it->second];
}

TRP_TSpanRegionInfo& TTrapBuilder::TRegionTable::Get(const TRegion& region, bool source, bool& added) {
    added = false;
    auto it = index.find(region.node);
    // A known region keeps the role it was entered with, whatever source says now. Collect
    // therefore has AcceptSpan check the roles before it registers a further span.
    if (it != index.end()) return records[it->second];
    added = true;
    // The position is read before the record is appended, and the node is appended to order in the
    // same step. So order[i] and records[i] describe the same region, which the loops that walk
    // both by index rely on.
    index.emplace(region.node, records.size());
    order.push_back(region.node);
    records.emplace_back();
    records.back().source = source;
    return records.back();
}

// The call.

TTrapBuilder::TTrapBuilder(TDataBase& database, TRuleTable& rules, const TEngineParameters& parameters, int32_t mode)
    : fDataBase(database), fRules(rules), fParameters(parameters), fMode(mode) {
    const double f = parameters.geometryScale;
    // A scale within 0.001 of 1 counts as 1, so 1.0005 leaves the shrink and grow factors at their
    // initial values. Beyond that, an infinite, zero or negative scale is refused before its
    // reciprocal is taken.
    if (std::fabs(f - 1.0) > 0.001) {
        if (!std::isfinite(f) || !(f > 0)) ADT_THROW_ACCESS();
        fUnscaled = false;
        fShrink = 1.0 / f;
        fGrow = f;
    }
    RunTrapCall(
        database, parameters, mode,
        [&](GeoMapper::TGraph& graph) {
            // State tied to one graph is renewed here: the receiving hand, the done sides, which
            // are keyed by run, and the region boxes, which are keyed by node. An old entry could
            // otherwise be taken for a run or node of the new graph.
            fGraph = &graph;
            fReceivingHand = -1;
            fRules.Prepare(graph);
            fDoneSides.clear();
            fRegionBoxes.clear();
        },
        [&](GeoMapper::TGraph& graph, const TBoundary& run, int32_t side) { HandleSide(graph, run, side); });
    // The tables and the pointer refer to a graph of the run that is now over. The attributes are
    // kept, because elements were created with pointers to them.
    fDoneSides.clear();
    fRegionBoxes.clear();
    fGraph = nullptr;
}

TTrapBuilder::~TTrapBuilder() = default;

bool TTrapBuilder::IsDone(const TBoundary& run, int32_t side) const {
    auto it = fDoneSides.find(run.made);
    return it != fDoneSides.end() && (it->second & TBSideBit(side));
}

void TTrapBuilder::RecordDone(const TCollapsionSpan& span) {
    for (TSpanNode* n = span.First(); n; n = n->next)
        if (n->place.kind == TCollapsion::kBoundary) fDoneSides[n->place.first.made] |= TBSideBit(n->place.side);
}

std::unique_ptr<TCollapsionSpan> TTrapBuilder::BuildSpan(const TBoundary& run, int32_t side) {
    if (!run.valid || IsDone(run, side)) return nullptr;
    const TSpanContext context{fDataBase, fRules, fParameters};
    const TCollapsion start = TCollapsion::Boundary(run, side);
    // The decision at the start is the reference for the whole span. Each neighbour is compared
    // with it and not with the boundary before, so that small differences cannot add up along the
    // contour.
    TAction reference;
    if (!TrapsAt(start, start.GetFirstFill(), start.GetSecondFill(), 1, reference, context)) return nullptr;
    std::unique_ptr<TCollapsionSpan> span(new TCollapsionSpan());
    span->Append(start, reference);
    // A boundary that is not examined stays a span of its own. Its fixed mark is read later: it
    // does not ask Draw for a grown limit, and in clip mode 1 DrawPullbacks clips its band to a
    // box.
    if (IsNotExamined(run)) {
        span->SetFixed(true);
        return span;
    }
    // Along the spreading region's contour both ways while the boundaries
    // trap the same way; a contour that comes round to the start is one
    // span.
    const int64_t bound = run.first && run.first->list ? 2 * int64_t(run.first->list->chainCount) + 4 : 4;
    for (bool forward : {true, false}) {
        TCollapsion at = start;
        for (int64_t steps = 0;; ++steps) {
            // No contour should need more steps than twice the chains of the list plus 4, which is
            // 24 for 10 chains. Going past that ends in an exception instead of a walk without
            // end.
            if (steps > bound) ADT_THROW_ACCESS();
            TCollapsion next;
            if (!TBContinue(at, forward, next)) break;
            // Coming round to the start closes the contour, and a side taken by an earlier span
            // must not be trapped again; both end the walk in this direction.
            if (SameBoundary(next.first, run) || IsDone(next.first, next.side)) break;
            // On a contour that closes, the backward walk would meet the boundaries the forward
            // walk has just appended. Comparing with every node keeps a boundary from entering the
            // span twice.
            bool inSpan = false;
            for (TSpanNode* n = span->First(); n && !inSpan; n = n->next)
                inSpan = SameBoundary(n->place.first, next.first);
            if (inSpan || IsNotExamined(next.first)) break;
            TAction action;
            if (!TrapsAt(next, next.GetFirstFill(), next.GetSecondFill(), 1, action, context) ||
                !CompatibleStrict(action, reference))
                break;
            if (forward)
                span->Append(next, action);
            else
                span->Prepend(next, action);
            at = next;
        }
    }
    return span;
}

bool TTrapBuilder::AcceptSpan(const TCollapsionSpan& span, TRegionTable& regions) {
    TCollapsionSpan::TCursor nodes(span);
    for (TSpanNode* n = nodes.Next(); n; n = nodes.Next()) {
        // A region that is not in the table yet suits either role. Refused is a span in which a
        // region would have to receive although it spreads elsewhere in this table, or the
        // reverse.
        const TRP_TSpanRegionInfo* first = regions.Find(n->place.GetFirstRegion());
        if (first && !first->source) return false;
        const TRP_TSpanRegionInfo* second = regions.Find(n->place.GetSecondRegion());
        if (second && second->source) return false;
    }
    return true;
}

void TTrapBuilder::Register(const TCollapsionSpan& span, TRegionTable& regions) {
    const TEngineParameters& p = fParameters;
    TCollapsionSpan::TCursor nodes(span);
    for (TSpanNode* n = nodes.Next(); n; n = nodes.Next()) {
        bool added;
        regions.Get(n->place.GetFirstRegion(), true, added);
        TRP_TSpanRegionInfo& receiving = regions.Get(n->place.GetSecondRegion(), false, added);
        bool joined = false;
        // Nodes that trap into the same region in the same way share a group, judged by the
        // group's first node. The number of groups steers the drawing: with one, the region can be
        // drawn together with others that trap alike; with two or more, Draw divides it into
        // shares.
        for (std::vector<TSpanNode*>& group : receiving.groups) {
            const TAction& a = group.front()->action;
            if (a.HasEqualSettings(n->action) && a.GetEndCaps(p) == n->action.GetEndCaps(p) &&
                CompatibleForGrouping(a, n->action)) {
                group.push_back(n);
                joined = true;
                break;
            }
        }
        if (!joined) receiving.groups.push_back({n});
    }
}

void TTrapBuilder::Collect(const TBoundary& run, int32_t side, TSpanList& spans, TRegionTable& regions) {
    const TSpanContext context{fDataBase, fRules, fParameters};
    auto finish = [&](std::unique_ptr<TCollapsionSpan> span) {
        // The sides are recorded before the span is extended and before it can be dropped as
        // short, so a span found too short is not built again from another of its boundaries.
        RecordDone(*span);
        ExtendEnds(*span, context);
        if (ShortSpan(*span, context)) return;
        Register(*span, regions);
        spans.push_back(std::move(span));
    };
    std::unique_ptr<TCollapsionSpan> first = BuildSpan(run, side);
    if (!first) return;
    // The fill has to be read here, because the next call moves the span away.
    const TFillRef source = first->First()->place.GetFirstFill();
    finish(std::move(first));
    // Further spans of the same spreading fill into the regions found so
    // far; the list grows while it is walked.
    for (size_t i = 0; i < regions.order.size(); ++i) {
        if (regions.records[i].source) continue;
        // The region is held by its own variable, since finish can add entries to the table while
        // the boundaries of this region are still being walked.
        const TGraph::TRegion region(regions.order[i]);
        if (!region.node) continue;
        TGraph::TRegion::TBoundaryIterator walk(region);
        while (walk.Next()) {
            const TBoundary other = GeoMapper::MakeRun(walk.currentChain);
            if (!other.valid) continue;
            for (int32_t s : {1, 0}) {
                const TCollapsion place = TCollapsion::Boundary(other, s);
                // Only a place with the same fill spreading and exactly this region receiving
                // counts. The walk does not tell which side of the run that is, so both are tried.
                if (place.GetFirstFill() != source || !TBSameRegion(place.GetSecondRegion(), region)) continue;
                std::unique_ptr<TCollapsionSpan> span = BuildSpan(other, s);
                // A span that AcceptSpan refuses has not been recorded as done, so its sides can
                // still be trapped when they are handed to HandleSide themselves.
                if (span && AcceptSpan(*span, regions)) finish(std::move(span));
            }
        }
    }
}

void TTrapBuilder::HandleSide(GeoMapper::TGraph&, const TBoundary& run, int32_t side) {
    TSpanList spans;
    TRegionTable regions;
    Collect(run, side, spans, regions);
    // There is nothing to draw when the side does not trap, belongs to an earlier span, or yielded
    // only spans that were too short.
    if (spans.empty()) return;
    const TFillRef source = spans.front()->First()->place.GetFirstFill();
    // Widening has to come before drawing, because Draw clips the bands to the receiving regions
    // that the table holds by then.
    Widen(spans, source, regions);
    fDataBase.BeginFill(source);
    Draw(spans, source, regions);
    fDataBase.EndFill();
}

void TTrapBuilder::Widen(const TSpanList& spans, TFillRef source, TRegionTable& regions) {
    const TEngineParameters& p = fParameters;
    const TSpanContext context{fDataBase, fRules, fParameters};
    // The area the traps can reach: every boundary's box grown by nine
    // times its node's extended reach (half that for centred traps).
    ADT::TIntBox area;
    bool haveArea = false;
    for (const std::unique_ptr<TCollapsionSpan>& span : spans) {
        TCollapsionSpan::TCursor nodes(*span);
        for (TSpanNode* n = nodes.Next(); n; n = nodes.Next()) {
            if (n->place.kind != TCollapsion::kBoundary) continue;
            const ADT::TIntBox box = fBoxCache.Get(n->place.first);
            if (GeoMapper::IsEmptyBox(box)) continue;
            double d = 3.0 * double(n->action.GetReach(p));
            if (IsCentred(n->action, p)) d *= 0.5;
            // A reach of 100 gives d = 300 and a margin of 900 units, or 450 for a centred trap.
            const double g = std::ceil(3.0 * d);
            // The margin is added in double precision and the sum clamped, since a box near the
            // end of the 32-bit range would otherwise overflow.
            auto clamp = [](double v) { return int32_t(std::max(double(INT32_MIN), std::min(double(INT32_MAX), v))); };
            const ADT::TIntBox grown{clamp(box.xMin - g), clamp(box.xMax + g), clamp(box.yMin - g), clamp(box.yMax + g)};
            if (!haveArea) {
                area = grown;
                haveArea = true;
            } else {
                area.xMin = std::min(area.xMin, grown.xMin);
                area.xMax = std::max(area.xMax, grown.xMax);
                area.yMin = std::min(area.yMin, grown.yMin);
                area.yMax = std::max(area.yMax, grown.yMax);
            }
        }
    }
    // When no boundary had a usable box, the area was never set and must not be used in the tests
    // below.
    if (!haveArea) return;
    std::vector<size_t> receiving;
    for (size_t i = 0; i < regions.records.size(); ++i)
        if (!regions.records[i].source) receiving.push_back(i);
    // Regions are taken in by rounds until a round finds none. What a round finds is gathered
    // first and entered in the table afterwards, so that neither the list being walked nor the
    // records being read change in the middle of the round.
    for (;;) {
        std::vector<std::pair<const GeoMapper::TContourNode*, TAction>> added;
        auto isAdded = [&](const GeoMapper::TContourNode* node) {
            for (const auto& a : added)
                if (a.first == node) return true;
            return false;
        };
        for (size_t i : receiving) {
            const TGraph::TRegion inside(regions.order[i]);
            if (!inside.node) continue;
            const TRP_TSpanRegionInfo& record = regions.records[i];
            // A region with several groups has no single decision to hand on, so no trap spreads
            // out of it.
            if (record.groups.size() > 1) continue;
            // A region that Register entered has its decision in its group; one that an earlier
            // round added has no group and keeps the decision in action.
            const TAction& w = record.groups.empty() ? record.action : record.groups.front().front()->action;
            const TFillRef insideFill = inside.GetFill();
            TGraph::TRegion::TBoundaryIterator walk(inside);
            while (walk.Next()) {
                const TBoundary run = GeoMapper::MakeRun(walk.currentChain);
                if (!run.valid) continue;
                for (int32_t s : {1, 0}) {
                    const TCollapsion place = TCollapsion::Boundary(run, s);
                    if (!TBSameRegion(place.GetFirstRegion(), inside)) continue;
                    const TGraph::TRegion outside = place.GetSecondRegion();
                    // Regions that are in the table already, in either role, are passed over. Each
                    // round must therefore find a new one, and as the map has a limited number of
                    // them, the rounds come to an end.
                    if (!outside.node || outside.node == inside.node || regions.Find(outside) ||
                        isAdded(outside.node))
                        continue;
                    // The boxes are compared first because that is cheap. RunMeetsBox is asked
                    // only when they overlap, as a bent boundary can avoid an area that its box
                    // touches.
                    const ADT::TIntBox box = fBoxCache.Get(run);
                    if (GeoMapper::IsEmptyBox(box) || box.xMax < area.xMin || box.xMin > area.xMax ||
                        box.yMax < area.yMin || box.yMin > area.yMax || !GeoMapper::RunMeetsBox(run, area))
                        continue;
                    const TFillRef outsideFill = outside.GetFill();
                    TAction x;
                    // The spreading fill and this region need not touch anywhere, so the decision
                    // is asked for the bare pair of fills, without a place.
                    fRules.Decide(x, source, outsideFill, static_cast<const TCollapsion*>(nullptr));
                    const bool xTraps = MakesTrap(x) && TrapsOnSide(x, 1, p) && x.GetDistance(p) >= 1;
                    // Where the spreading fill would trap into the outside region in a different
                    // way, the trap coming from the inside stops at the boundary.
                    if (xTraps && !CompatibleStrict(x, w)) continue;
                    if (outsideFill != source && fDataBase.MergesWithItself(source) &&
                        FillsCompatible(insideFill, outsideFill, fMode, context)) {
                        // A fill like the inside one takes the trap on.
                        if (w.IsPullback() && x.IsPullback() && w.pullbackInk == x.pullbackInk) {
                            added.emplace_back(outside.node, w);
                        } else if (w.IsTrap()) {
                            // The pullback is handed on only if both decisions pull back the same
                            // ink. Otherwise just the trap goes on, and a decision without a trap
                            // is not handed on at all.
                            TAction plain = w;
                            plain.flags &= ~uint32_t(TAction::kPullback);
                            added.emplace_back(outside.node, plain);
                        }
                    } else if (xTraps) {
                        // The region joins with its own decision here, provided that MayCompete
                        // agrees with the two receiving fills in either order.
                        const bool onCentre = w.GetTruncation(p) == 2;
                        if (fDataBase.MayCompete(insideFill, source, outsideFill, p.nonCompetingMode, onCentre) &&
                            fDataBase.MayCompete(outsideFill, source, insideFill, p.nonCompetingMode, onCentre))
                            added.emplace_back(outside.node, x);
                    }
                }
            }
        }
        if (added.empty()) break;
        for (const auto& a : added) {
            bool fresh;
            TRP_TSpanRegionInfo& record = regions.Get(TGraph::TRegion(a.first), false, fresh);
            record.action = a.second;
            // The mark tells Draw that action holds a decision; for regions entered by Register it
            // is not set, and their groups count.
            record.joined = true;
            fJoinedFills.push_back(TGraph::TRegion(a.first).GetFill());
            // Get has just entered the node, so this lookup finds its position and cannot create
            // an empty entry.
            receiving.push_back(regions.index[a.first]);
        }
    }
}

const TElementAttribute& TTrapBuilder::Attribute(TFillRef source, TFillRef receiving, const TAction& action) {
    std::unique_ptr<TElementAttribute> made(
        new TElementAttribute(receiving, intptr_t(source), action, &fDataBase, fParameters, nullptr));
    // Only attributes of the same two fills can be equal: the search stays
    // among those.
    std::vector<const TElementAttribute*>& same = fAttributesByFills[{receiving, source}];
    for (const TElementAttribute* kept : same)
        if (fDataBase.EqualElementAttributes(kept, made.get())) return *kept;
    // The vector owns the attribute through a pointer, so the returned reference stays good when
    // more are added. If an equal one was found above, the new attribute is deleted on return and
    // the kept one is shared.
    fAttributes.push_back(std::move(made));
    same.push_back(fAttributes.back().get());
    return *fAttributes.back();
}

bool TTrapBuilder::ReceivesOnLeft(const TCollapsion& place) {
    // Every place of a map has its second region on the same hand: one
    // probe settles it for the call, since point location walks the map.
    if (fReceivingHand < 0) fReceivingHand = TBProbeLeft(*fGraph, place);
    // A place too short to tell leaves the hand at -1. That counts as left for this place, and the
    // next place is probed again.
    return fReceivingHand != 0;
}

void TTrapBuilder::DrawBand(GeoMapper::Input::TGroup& group, const TElementAttribute& attribute,
                            const TCollapsionSpan& span, const TAction& action,
                            const std::vector<const GeoMapper::TContourNode*>& area) {
    const TEngineParameters& p = fParameters;
    const TSpanNode* first = span.First();
    if (!first || first->place.kind != TCollapsion::kBoundary) return;
    double w = double(action.GetDistance(p));
    const bool both = action.IsBothWays(p);
    // Both ways, the distance is divided between the two sides: 10 becomes 5 on each side of the
    // boundary.
    if (both) w *= 0.5;
    if (!(w > 0)) return;
    // A truncation of 2 bypasses the offset engine: DrawCentre grows the band through the regions
    // of the area. Part 0 stands for the boundaries of the span itself.
    if (action.GetTruncation(p) == 2) {
        DrawCentre(group, attribute, span, action, 0, area);
        return;
    }
    // The element is created only after the returns above, so a band given up there leaves no
    // empty path in the group.
    TBBandWriter band(*group.AddElement(&attribute), fGrow);
    ADT::TCurveStripper& strip = band.strip;
    Offset::TEngine& offset = band.offset;
    offset.SetDistance(w * fShrink);
    double limit;
    const int32_t join = TrapJoin(action, p, limit);
    offset.SetJoin(join, limit);
    // Mode 0 offsets to both sides, 1 to the left and 2 to the right, so a one-way band lands in
    // the receiving region.
    offset.SetMode(both ? 0 : ReceivesOnLeft(first->place) ? 1 : 2);
    // Round ends of a reverse trap are dots of the band's width beside a
    // flat end.
    const TSpanContext context{fDataBase, fRules, fParameters};
    SetCaps(span, offset, action.IsReverse() ? w : 0.0, strip, context);
    // A tangential end without an extension follows the boundary that
    // continues the edge beyond it for a while, and ends flat there.
    std::vector<ADT::TDoublePoint> before, after;
    for (bool atEnd : {false, true}) {
        (atEnd ? after : before) = TangentialContext(span, atEnd, w);
        // An empty result leaves the cap that SetCaps chose. Otherwise the flat cap set here has
        // to replace it, which is why this loop comes after that call.
        if ((atEnd ? after : before).empty()) continue;
        if (atEnd)
            offset.SetEndCap(Offset::TEngine::kButtCap, &Offset::NoDirection, -1.0);
        else
            offset.SetStartCap(Offset::TEngine::kButtCap, &Offset::NoDirection, -1.0);
    }
    TBPolyline line(offset, fShrink);
    // Context before, places, context after: everything is fed in the direction of the span.
    // Points fed the other way would put a one-sided band on the wrong hand.
    line.AddPoints(before);
    // Extensions around a corner are drawn apart.
    for (const TSpanNode* n = span.First(); n; n = n->next) line.Add(n->place);
    line.AddPoints(after);
    if (line.Count() > 1) offset.EndOpen();
}

std::vector<ADT::TDoublePoint> TTrapBuilder::TangentialContext(const TCollapsionSpan& span, bool atEnd, double w,
                                                              bool receiving) const {
    const TEngineParameters& p = fParameters;
    const TSpanNode* node = atEnd ? span.Last() : span.First();
    // Only end caps of kind 3 follow the contour, and only where the span has no extension around
    // a corner at that end.
    if (!node || node->place.kind != TCollapsion::kBoundary || node->action.GetEndCaps(p) != 3 ||
        (atEnd ? span.EndExtension() : span.StartExtension()))
        return {};
    // Along the receiving region's contour the place runs the other way:
    // its end is the span's start.
    const TCollapsion place =
        receiving ? TCollapsion::Boundary(node->place.first, 1 - node->place.side) : node->place;
    const bool beyond = receiving ? !atEnd : atEnd;
    TCollapsion context;
    if (!TBContinue(place, beyond, context)) return {};
    const double length = ContextLength(GeoMapper::RunLength(context.first), p.capExtension, w);
    // The points run in the direction of the place that was continued, so with receiving set they
    // run against the span.
    return ContextPart(context, beyond, length);
}

void TTrapBuilder::DrawCentre(GeoMapper::Input::TGroup& group, const TElementAttribute& attribute,
                              const TCollapsionSpan& span, const TAction& action, int32_t part,
                              const std::vector<const GeoMapper::TContourNode*>& area) {
    const TEngineParameters& p = fParameters;
    double w = double(action.GetDistance(p));
    const bool both = action.IsBothWays(p);
    if (both) w *= 0.5;
    if (!(w > 0)) return;
    // The trap edges: the span's boundaries, or one of its extensions.
    TEdgeSet edges;
    std::vector<const GeoMapper::TContourNode*> sources;
    auto addNode = [&](const TSpanNode* n) {
        // An extension may be missing, so a null node is accepted and adds no edge.
        if (!n || n->place.kind != TCollapsion::kBoundary) return;
        AddRunEdges(n->place.first, edges);
        // The spreading regions are collected once each; the split of the area into far and near
        // below depends on them.
        const GeoMapper::TContourNode* first = n->place.GetFirstRegion().node;
        if (first && std::find(sources.begin(), sources.end(), first) == sources.end()) sources.push_back(first);
    };
    // Part 1 is the extension at the start, part 2 the one at the end, and 0 the span without its
    // extensions.
    if (part == 1) {
        addNode(span.StartExtension());
    } else if (part == 2) {
        addNode(span.EndExtension());
    } else {
        for (const TSpanNode* n = span.First(); n; n = n->next) addNode(n);
    }
    // Of a boundary that a tangential end follows, only the part next to
    // the span is trap edge.
    std::vector<std::vector<ADT::TIntPoint>> parts;
    if (part == 0)
        for (bool atEnd : {false, true}) {
            std::vector<ADT::TIntPoint> points;
            for (const ADT::TDoublePoint& d : TangentialContext(span, atEnd, w, true))
                points.push_back(ADT::TIntPoint{RoundToInt32(d.x), RoundToInt32(d.y)});
            if (points.size() > 1) parts.push_back(std::move(points));
        }
    // The band grows through the receiving area on the far side of its
    // edges and, both ways, through the regions on their near side that
    // the area holds as well.
    std::vector<const GeoMapper::TContourNode*> far, near;
    for (const GeoMapper::TContourNode* region : area)
        (std::find(sources.begin(), sources.end(), region) == sources.end() ? far : near).push_back(region);
    for (const std::vector<const GeoMapper::TContourNode*>* side : {&far, &near}) {
        // A list without regions gets no element. The near side is grown only for a trap that goes
        // both ways; in a one-way trap, a spreading region that the area holds stays free.
        if (side->empty() || (side == &near && !both)) continue;
        GeoMapper::Input::TPath* path = group.AddElement(&attribute);
        path->fillRule = 10;
        DrawCentreBand(*side, edges, parts, w, fShrink, fGrow, *path);
    }
}

void TTrapBuilder::AddLimit(GeoMapper::Input::TGroup& group, const std::vector<const GeoMapper::TContourNode*>& regions,
                            bool grown, const ADT::TIntBox* window) {
    // The limit: the outline of the regions the band may spread into,
    // see-through so that the map keeps the band under it; the outside of
    // the map's contours is everything beyond them. Each region has a
    // path of its own: a region lying in another's hole repeats the hole's
    // outline.
    for (const GeoMapper::TContourNode* region : regions) {
        const bool outside = region == fGraph->UnboundedRegion();
        GeoMapper::Input::TPath* limit = group.AddElement(&fLimitAttribute);
        // The shortcut serves only a bounded region in its true size. A grown limit and the
        // outside of the map are written with their complete outlines below.
        if (window && !grown && !outside) {
            // Only the part within the bands' reach: the region's contours
            // with a boundary there, and the window itself where the
            // region's outer contour is not among them.
            limit->fillRule = 10;
            bool outer = false;
            const std::vector<const GeoMapper::TContourNode*> contours = ContoursInWindow(region, *window, outer);
            if (!outer) {
                // The rectangle does not cut the bands, because Reaches built the window from
                // their whole reach plus 2 units.
                limit->MoveTo(window->xMin, window->yMin);
                limit->LineTo(window->xMax, window->yMin);
                limit->LineTo(window->xMax, window->yMax);
                limit->LineTo(window->xMin, window->yMax);
                limit->Close();
            }
            for (const GeoMapper::TContourNode* contour : contours) {
                TGraph::TRegion::TContour::TVertexIterator vertices(contour);
                ADT::TIntPoint p;
                bool started = false;
                while (vertices.Next(p)) {
                    if (started)
                        limit->LineTo(p);
                    else
                        limit->MoveTo(p);
                    started = true;
                }
                if (started) limit->Close();
            }
            continue;
        }
        limit->fillRule = outside ? 100 : 10;
        TGraph::TRegion::ExportOutline(region, *limit, true);
        if (!grown) continue;
        // Grown by 2 units: the band of the outline on both of its sides
        // joins the outline's own area.
        GeoMapper::Input::TPath* ring = group.AddElement(&fLimitAttribute);
        ring->fillRule = 11;
        ADT::TCurveStripper strip(ring);
        Offset::TEngine offset(&strip);
        offset.SetMode(0);
        // Two units to both sides make a ring 4 units wide. Its inner half falls on the region's
        // own area, and only the outer half adds to the limit.
        offset.SetDistance(2.0);
        offset.SetJoin(Offset::TEngine::kClippedMiter, 2.0);
        TGraph::TRegion::ExportOutline(region, offset, true);
    }
}

ADT::TIntBox TTrapBuilder::RegionBox(const GeoMapper::TContourNode* region) {
    auto it = fRegionBoxes.find(region);
    if (it != fRegionBoxes.end()) return it->second;
    const TGraph::TRegion::TContour outer(region);
    // The outside of the map's contours reaches everywhere.
    const ADT::TIntBox box = region == fGraph->UnboundedRegion() || outer.IsUnbounded()
                                 ? ADT::TIntBox{INT32_MIN, INT32_MAX, INT32_MIN, INT32_MAX}
                                 : outer.GetBoundingBox();
    // The boxes are asked for again by every span and decision, so each is computed once per
    // graph.
    fRegionBoxes.emplace(region, box);
    return box;
}

bool TTrapBuilder::Reaches(const TCollapsionSpan& span, const TAction& action,
                           const std::vector<const GeoMapper::TContourNode*>& regions, ADT::TIntBox& window) {
    // The boxes of the span's boundaries grown by the band's whole reach.
    const double g = std::ceil(double(action.GetReach(fParameters))) + 2.0;
    // The box starts inside out, so the first boundary replaces all four sides. If it is still
    // inverted after the loop, no boundary had a usable box.
    ADT::TIntBox reach{INT32_MAX, INT32_MIN, INT32_MAX, INT32_MIN};
    TCollapsionSpan::TCursor nodes(span);
    for (TSpanNode* n = nodes.Next(); n; n = nodes.Next()) {
        if (n->place.kind != TCollapsion::kBoundary || !n->place.first.valid) continue;
        const ADT::TIntBox box = fBoxCache.Get(n->place.first);
        if (GeoMapper::IsEmptyBox(box)) continue;
        reach.xMin = std::min(reach.xMin, box.xMin);
        reach.xMax = std::max(reach.xMax, box.xMax);
        reach.yMin = std::min(reach.yMin, box.yMin);
        reach.yMax = std::max(reach.yMax, box.yMax);
    }
    if (reach.xMin > reach.xMax) return false;
    // The sums are kept in double precision, because a coordinate near the end of the 32-bit range
    // could overflow when the reach is added.
    const double x0 = reach.xMin - g, x1 = reach.xMax + g, y0 = reach.yMin - g, y1 = reach.yMax + g;
    for (const GeoMapper::TContourNode* region : regions) {
        const ADT::TIntBox box = RegionBox(region);
        if (box.xMax < x0 || box.xMin > x1 || box.yMax < y0 || box.yMin > y1) continue;
        auto clamp = [](double v) { return int32_t(std::max(double(INT32_MIN), std::min(double(INT32_MAX), v))); };
        // The window grows by the box of the band, not of the region, so one region within reach
        // is enough and the search can stop. Draw passes the same window for all spans of a
        // decision, and it ends up covering every band that is drawn; a span that does not reach
        // leaves it unchanged.
        window.xMin = std::min(window.xMin, clamp(x0));
        window.xMax = std::max(window.xMax, clamp(x1));
        window.yMin = std::min(window.yMin, clamp(y0));
        window.yMax = std::max(window.yMax, clamp(y1));
        return true;
    }
    return false;
}

void TTrapBuilder::GroupValues(const std::vector<std::vector<TSpanNode*>>& groups, TBoundaryInfoTable& info,
                               std::vector<double>& values, int32_t& largest) const {
    const TEngineParameters& p = fParameters;
    values.assign(groups.size(), 0.0);
    double reach = 0;
    for (size_t g = 0; g < groups.size(); ++g)
        for (const TSpanNode* n : groups[g]) {
            double w = double(n->action.GetDistance(p));
            if (n->action.IsBothWays(p)) w *= 0.5;
            values[g] = std::max(values[g], w);
            // A band reaches further at a corner than its width: a width of 10 with a corner
            // factor of 2 counts as 20 here, while the group's value stays 10.
            reach = std::max(reach, w * n->action.GetCornerFactor(p));
            if (n->place.kind != TCollapsion::kBoundary || !n->place.first.valid) continue;
            TRP_TBoundaryInfo& entry = info[n->place.first.made];
            entry.run = n->place.first;
            // Groups are numbered from 1, because 0 stands for an edge that belongs to no group in
            // RegionBoundaryData.
            entry.group = int32_t(g + 1);
            entry.length = GeoMapper::RunLength(n->place.first);
        }
    // A result of 0 tells Draw that no group of the region has any width; a huge reach is capped
    // at the largest 32-bit value.
    largest = reach > 0 ? int32_t(std::min(std::ceil(reach), double(INT32_MAX))) : 0;
}

void TTrapBuilder::RegionBoundaryData(const GeoMapper::TContourNode* region, const TBoundaryInfoTable& info,
                                      TAreaOutline& out) {
    std::unordered_map<TEdgeKey, uint32_t, TEdgeKeyHash> owners;
    for (const auto& entry : info) {
        TEdgeSet edges;
        AddRunEdges(entry.second.run, edges);
        // The runs are broken into edges here because the outline is asked edge by edge who owns
        // it.
        for (const TEdgeKey& key : edges) owners[key] = uint32_t(entry.second.group);
    }
    out = AreaOutline({region}, [&](const TEdgeKey& key) {
        auto it = owners.find(key);
        return it == owners.end() ? uint32_t(0) : it->second;
    });
    // Edges of the region along which no group traps still have the owner 0 at this point; they
    // are divided among the groups before the shares are drawn.
    ShareFreeOutline(out);
}

void TTrapBuilder::DrawPullbacks(GeoMapper::Input::TStack& stack, const TSpanList& spans, TFillRef source) {
    const TEngineParameters& p = fParameters;
    for (const std::unique_ptr<TCollapsionSpan>& span : spans) {
        for (TSpanNode* n = span->First(); n; n = n->next) {
            const TAction& a = n->action;
            if (n->place.kind != TCollapsion::kBoundary || !a.IsPullback()) continue;
            const double d = double(a.GetPullbackDistance(p));
            if (!(d > 0)) continue;
            GeoMapper::Input::TGroup* group = stack.GetRoot()->AddGroup();
            const TGraph::TRegion receiving = n->place.GetSecondRegion();
            const TElementAttribute& attribute = Attribute(source, receiving.GetFill(), a);
            {
                // The writer lives in a scope of its own and is gone before the limit is added to
                // the same group.
                TBBandWriter band(*group->AddElement(&attribute), fGrow);
                band.offset.SetDistance(d * fShrink);
                band.offset.SetJoin(Offset::TEngine::kMiter, p.miterLimit);
                band.offset.SetCaps(Offset::TEngine::kButtCap, &Offset::NoDirection, -1.0);
                band.offset.SetMode(ReceivesOnLeft(n->place) ? 1 : 2);
                TBPolyline line(band.offset, fShrink);
                line.Add(n->place);
                if (line.Count() > 1) band.offset.EndOpen();
            }
            // What clips the band: the receiving region at every node, or
            // at the ends of a span that is not alone and the band's box
            // between them.
            const bool atEnd = n == span->First() || n == span->Last();
            const int32_t mode = p.pullbackClipMode;
            // Mode 2 clips every band to the receiving region. Mode 1 does so only at the first
            // and last node of a span that is not fixed and uses a box elsewhere; in other modes
            // the band stays unclipped.
            if (mode == 2 || (mode == 1 && atEnd && !span->IsFixed())) {
                if (receiving.node) AddLimit(*group, {receiving.node});
            } else if (mode == 1) {
                const ADT::TIntBox box = fBoxCache.Get(n->place.first);
                if (GeoMapper::IsEmptyBox(box)) continue;
                // The margin is the distance rounded up, 3 for a distance of 2.5. That holds the
                // straight parts of the band, while a long mitred corner is cut off at the box.
                const double g = std::ceil(d);
                GeoMapper::Input::TPath* limit = group->AddElement(&fLimitAttribute);
                limit->fillRule = 10;
                ADT::TCurveStripper strip(limit);
                strip.MoveTo(box.xMin - g, box.yMin - g);
                strip.LineTo(box.xMax + g, box.yMin - g);
                strip.LineTo(box.xMax + g, box.yMax + g);
                strip.LineTo(box.xMin - g, box.yMax + g);
                strip.Close();
            }
        }
    }
}

void TTrapBuilder::Draw(const TSpanList& spans, TFillRef source, TRegionTable& regions) {
    const TEngineParameters& p = fParameters;
    GeoMapper::Input::TStack stack;
    // Distinct decisions over the receiving regions, each with its set of
    // regions; a region whose nodes decide in more than one way draws each
    // way clipped to itself alone.
    struct TDistinct {
        TAction action;
        const TElementAttribute* attribute;
        std::vector<const GeoMapper::TContourNode*> regions;
    };
    std::vector<TDistinct> distinct;
    for (size_t i = 0; i < regions.order.size(); ++i) {
        const TRP_TSpanRegionInfo& record = regions.records[i];
        if (record.source || !regions.order[i]) continue;
        const TGraph::TRegion region(regions.order[i]);
        // A region with several groups is left to the second loop below, which draws each group
        // within its share.
        const bool complex = record.groups.size() > 1;
        if (complex) continue;
        std::vector<const TAction*> actions;
        // A region from Register has exactly one group at this point, and one from Widen has only
        // its joined decision, so one action comes out either way.
        for (const std::vector<TSpanNode*>& group : record.groups) actions.push_back(&group.front()->action);
        if (record.joined) actions.push_back(&record.action);
        for (const TAction* each : actions) {
            const TAction& action = *each;
            const TElementAttribute& attribute = Attribute(source, region.GetFill(), action);
            bool joined = false;
            if (!complex)
                for (TDistinct& d : distinct)
                    if (d.regions.size() && d.action.HasEqualSettings(action) &&
                        d.action.GetEndCaps(p) == action.GetEndCaps(p) && CompatibleStrict(d.action, action) &&
                        fDataBase.EqualElementAttributes(d.attribute, &attribute)) {
                        // Regions that trap alike share one set of bands and one limit, so a trap
                        // that flows from one into the next is not drawn separately for each.
                        d.regions.push_back(regions.order[i]);
                        joined = true;
                        break;
                    }
            if (!joined) distinct.push_back(TDistinct{action, &attribute, {regions.order[i]}});
        }
    }
    // The receiving area, through which bands cut on the centre grow.
    std::vector<const GeoMapper::TContourNode*> area;
    for (size_t i = 0; i < regions.order.size(); ++i)
        if (!regions.records[i].source && regions.order[i]) area.push_back(regions.order[i]);
    for (const TDistinct& d : distinct) {
        if (!d.action.IsTrap() && !d.action.IsReverse()) continue;
        // Only bands that can reach the decision's regions are drawn; a
        // decision that no band reaches draws nothing.
        std::vector<const TCollapsionSpan*> reaching;
        ADT::TIntBox window{INT32_MAX, INT32_MIN, INT32_MAX, INT32_MIN};
        for (const std::unique_ptr<TCollapsionSpan>& span : spans)
            if (Reaches(*span, d.action, d.regions, window)) reaching.push_back(span.get());
        // Past this test at least one span has widened the window, so AddLimit does not see the
        // inverted box it started as.
        if (reaching.empty()) continue;
        GeoMapper::Input::TGroup* group = stack.GetRoot()->AddGroup();
        for (const TCollapsionSpan* span : reaching) DrawBand(*group, *d.attribute, *span, d.action, area);
        // The limit: the outline of the regions this decision spreads into,
        // see-through so that the map keeps the band under it; a reverse
        // trap that is not alone reaches a little beyond it.
        bool grown = false;
        if (d.action.IsReverse())
            for (const std::unique_ptr<TCollapsionSpan>& span : spans) grown = grown || !span->IsFixed();
        // With grown set, the window has no effect and the regions' complete outlines are written.
        AddLimit(*group, d.regions, grown, &window);
    }
    // A region whose nodes trap in several ways: each node group draws
    // the bands of its own spans with its own decision, limited to its
    // share of the region, where the free outline between the groups is
    // cut halfway.
    for (size_t i = 0; i < regions.order.size(); ++i) {
        const TRP_TSpanRegionInfo& record = regions.records[i];
        if (record.source || !regions.order[i] || record.groups.size() < 2) continue;
        const TGraph::TRegion region(regions.order[i]);
        TBoundaryInfoTable info(16);
        std::vector<double> values;
        int32_t largest = 0;
        GroupValues(record.groups, info, values, largest);
        if (largest <= 0) continue;
        TAreaOutline shares;
        RegionBoundaryData(regions.order[i], info, shares);
        for (size_t g = 0; g < record.groups.size(); ++g) {
            const TAction& action = record.groups[g].front()->action;
            // A group that only pulls back has no band here; DrawPullbacks draws it.
            if ((!action.IsTrap() && !action.IsReverse()) || !(values[g] > 0)) continue;
            const TElementAttribute& attribute = Attribute(source, region.GetFill(), action);
            GeoMapper::Input::TGroup* group = stack.GetRoot()->AddGroup();
            for (const std::unique_ptr<TCollapsionSpan>& span : spans) {
                // One node in the group is enough for the span's band to be drawn, and at full
                // length. The zone added below then limits it to the group's share of the region.
                bool member = false;
                TCollapsionSpan::TCursor nodes(*span);
                for (TSpanNode* n = nodes.Next(); n && !member; n = nodes.Next())
                    member = std::find(record.groups[g].begin(), record.groups[g].end(), n) != record.groups[g].end();
                if (member) DrawBand(*group, attribute, *span, action, area);
            }
            GeoMapper::Input::TPath* limit = group->AddElement(&fLimitAttribute);
            limit->fillRule = 10;
            // GroupValues numbered the groups from 1, so the zone of group g is g + 1.
            DrawZones(shares, double(largest), fShrink, fGrow, {{uint32_t(g + 1), limit}});
        }
    }
    // Extensions around corners are drawn apart, truncated on the centre
    // and marking no trap of their own, into the receiving region beyond
    // the corner.
    for (const std::unique_ptr<TCollapsionSpan>& span : spans) {
        for (int32_t part : {1, 2}) {
            const TSpanNode* extension = part == 1 ? span->StartExtension() : span->EndExtension();
            const TSpanNode* node = part == 1 ? span->First() : span->Last();
            if (!extension || !node || extension->place.kind != TCollapsion::kBoundary) continue;
            const TGraph::TRegion region = extension->place.GetSecondRegion();
            const TRP_TSpanRegionInfo* record = region.node ? regions.Find(region) : nullptr;
            // An extension counts only if it leads into a receiving region of the table.
            if (!record || record->source) continue;
            TAction action = node->action;
            // The changes are made to a copy, so the decision of the node itself stays as it is
            // for DrawPullbacks.
            action.flags &= ~uint32_t(TAction::kTrap | TAction::kPullback | TAction::kReverse);
            action.SetCode(TAction::kTruncationShift, 2);
            GeoMapper::Input::TGroup* group = stack.GetRoot()->AddGroup();
            DrawCentre(*group, Attribute(source, region.GetFill(), action), *span, action, part, {region.node});
            AddLimit(*group, {region.node});
        }
    }
    DrawPullbacks(stack, spans, source);
    // The graph is deleted when this function returns, so the database can use it only during the
    // call to TagElements.
    std::unique_ptr<GeoMapper::TGraph> traps(new GeoMapper::TGraph(stack));
    fDataBase.TagElements(traps.get(), fMode);
}

}  // namespace Trapper
