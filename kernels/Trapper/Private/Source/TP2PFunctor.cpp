/*
 * Decides, for two neighbouring fills, whether a trap the user picked applies and which way it
 * goes. Construction fixes the kind of each side. Prepare then turns the picks into regions, point
 * elements and box tags for one planar map, and must run again when the map or the pairs change.
 * Evaluate asks Decide for a direction, then lets the database block it. Two point sides are
 * matched edge by edge, other combinations fill by fill. Direction 2 means that a stands on the
 * first side and b on the second; direction 1 is the reverse.
 */
#include "TP2PFunctor.h"

#include "TCollapsion.h"
#include "TException.h"
#include "TPointLocator.h"

namespace Trapper {

using GeoMapper::TGraph;

namespace {

// Sorts the corners so that min never exceeds max whichever way the stroke was drawn: (9,2) to
// (3,5) gives x 3 to 9 and y 2 to 5.
ADT::TIntBox PFSpan(const ADT::TIntPoint& p, const ADT::TIntPoint& q) {
    ADT::TIntBox box;
    box.xMin = p.x < q.x ? p.x : q.x;
    box.xMax = p.x < q.x ? q.x : p.x;
    box.yMin = p.y < q.y ? p.y : q.y;
    box.yMax = p.y < q.y ? q.y : p.y;
    return box;
}

// Sign of the cross product of pq and pr: with p (0,0), q (4,0) and r (2,3) it is 4*3 - 0*2 = 12,
// so 1. Zero means the three points are collinear.
int PFOrient(const ADT::TIntPoint& p, const ADT::TIntPoint& q, const ADT::TIntPoint& r) {
    // Differences of 32-bit coordinates can need 33 bits and their products 66, so the products
    // are formed in 128 bits; a 64-bit overflow could flip the sign.
    const __int128 v = __int128(int64_t(q.x) - p.x) * (int64_t(r.y) - p.y) -
                       __int128(int64_t(q.y) - p.y) * (int64_t(r.x) - p.x);
    return v > 0 ? 1 : v < 0 ? -1 : 0;
}

// A bounds test that holds only for an r already known to be collinear with p and q. For p (0,0)
// and q (4,4) it also accepts (1,3), which is off the line.
bool PFOnSegment(const ADT::TIntPoint& p, const ADT::TIntPoint& q, const ADT::TIntPoint& r) {
    return (r.x >= (p.x < q.x ? p.x : q.x)) && (r.x <= (p.x < q.x ? q.x : p.x)) && (r.y >= (p.y < q.y ? p.y : q.y)) &&
           (r.y <= (p.y < q.y ? q.y : p.y));
}

// Closed segments that share a point, exactly.
bool PFSegmentsMeet(const ADT::TIntPoint& a, const ADT::TIntPoint& b, const ADT::TIntPoint& c,
                    const ADT::TIntPoint& d) {
    const int o1 = PFOrient(a, b, c), o2 = PFOrient(a, b, d), o3 = PFOrient(c, d, a), o4 = PFOrient(c, d, b);
    // Each segment's ends must lie on different sides of the other's line, or one end on it. For
    // (0,0)-(4,0) against (2,-1)-(2,3) the signs are -1, 1 and 1, -1, so they meet.
    if (o1 != o2 && o3 != o4 && o1 * o2 <= 0 && o3 * o4 <= 0) {
        if (o1 != 0 || o2 != 0) return true;
    }
    // Collinear segments have four zero signs and fail the test above; they meet when an end of
    // one lies within the bounds of the other.
    if (o1 == 0 && PFOnSegment(a, b, c)) return true;
    if (o2 == 0 && PFOnSegment(a, b, d)) return true;
    if (o3 == 0 && PFOnSegment(c, d, a)) return true;
    if (o4 == 0 && PFOnSegment(c, d, b)) return true;
    return false;
}

// The region that holds the point; none outside every region.
const GeoMapper::TContourNode* PFLocate(const TGraph& graph, const ADT::TIntPoint& p) {
    TGraph::TRegion region;
    TGraph::TPointLocator(graph).Locate(p, region);
    // The unbounded region is treated like no region, so a point outside the artwork gives null
    // and its pair is skipped later.
    if (!region.node || region.node == graph.UnboundedRegion()) return nullptr;
    return region.node;
}

TFillRef PFFillOf(const GeoMapper::TContourNode* node) { return node ? GeoMapper::RegionFill(*node) : nullptr; }

// Gives null for a null or empty fill, and when the first object is not an element; the kind test
// is what makes the downcast valid.
const GeoMapper::TElementAttribute* PFFirstElement(TFillRef fill) {
    if (!fill || fill->elementCount <= 0) return nullptr;
    const GeoMapper::Input::TObject* object = fill->elements[0]->object;
    if (!object || object->kind != GeoMapper::Input::TObject::kElement) return nullptr;
    return static_cast<const GeoMapper::Input::TElement*>(object)->attribute;
}

// Borders count as inside, so a box that exactly fills the outer one passes.
bool PFInside(const ADT::TIntBox& inner, const ADT::TIntBox& outer) {
    return inner.xMin >= outer.xMin && inner.xMax <= outer.xMax && inner.yMin >= outer.yMin &&
           inner.yMax <= outer.yMax;
}

}  // namespace

// Starts with no pairs; AddPointPair supplies them, and Prepare has to follow before they can
// match.
TP2PFunctor::TP2PFunctor(TDataBase* database, int32_t mode, int32_t option) : fDataBase(database) {
    if (mode != 1) ADT_THROW_ACCESS();
    Init(kPoint, kPoint, option);
}

TP2PFunctor::TP2PFunctor(TDataBase* database, const ADT::TIntPoint& first, const ADT::TIntBox& second,
                         int32_t option)
    : fDataBase(database) {
    Init(kPoint, kBox, option);
    fFirstPoints.Append(first);
    fSecondBox = second;
    fPairCount = 1;
}

TP2PFunctor::TP2PFunctor(TDataBase* database, const ADT::TIntBox& first, const ADT::TIntPoint& second,
                         int32_t option)
    : fDataBase(database) {
    Init(kBox, kPoint, option);
    fFirstBox = first;
    fSecondPoints.Append(second);
    fPairCount = 1;
}

TP2PFunctor::TP2PFunctor(TDataBase* database, const ADT::TIntPoint& first, int32_t any, int32_t option)
    : fDataBase(database) {
    Init(kPoint, CheckAny(any), option);
    fFirstPoints.Append(first);
    fPairCount = 1;
}

TP2PFunctor::TP2PFunctor(TDataBase* database, int32_t any, const ADT::TIntPoint& second, int32_t option)
    : fDataBase(database) {
    Init(CheckAny(any), kPoint, option);
    fSecondPoints.Append(second);
    fPairCount = 1;
}

TP2PFunctor::TP2PFunctor(TDataBase* database, const ADT::TIntBox& first, int32_t any, int32_t option)
    : fDataBase(database) {
    Init(kBox, CheckAny(any), option);
    fFirstBox = first;
    fPairCount = 1;
}

TP2PFunctor::TP2PFunctor(TDataBase* database, int32_t any, const ADT::TIntBox& second, int32_t option)
    : fDataBase(database) {
    Init(CheckAny(any), kBox, option);
    fSecondBox = second;
    fPairCount = 1;
}

TP2PFunctor::~TP2PFunctor() = default;

void TP2PFunctor::Init(int32_t firstKind, int32_t secondKind, int32_t option) {
    // Every constructor passes through here, so the other methods can use the database without a
    // null test.
    if (!fDataBase) ADT_THROW_ACCESS();
    fFirstKind = firstKind;
    fSecondKind = secondKind;
    fRegionCheck = option != 0;
}

int32_t TP2PFunctor::CheckAny(int32_t any) {
    if (any != kAnyCode) ADT_THROW_ACCESS();
    return kAny;
}

void TP2PFunctor::AddPointPair(const ADT::TIntPoint& from, const ADT::TIntPoint& to) {
    // The point arrays and the boxes share one index per pair, which would break if a pair were
    // added to a functor with a box or any side.
    if (fFirstKind != kPoint || fSecondKind != kPoint) ADT_THROW_ACCESS();
    if (fPairCount == INT32_MAX) ADT_THROW_MEMORY();
    fFirstPoints.Append(from);
    fSecondPoints.Append(to);
    fPairBoxes.Append(PFSpan(from, to));
    ++fPairCount;
}

// The table holds just the elements that lost a bit; all others have the default tags.
int32_t TP2PFunctor::TagOf(const GeoMapper::Input::TObject* element) const {
    int32_t tags;
    if (fTags && fTags->Lookup(const_cast<GeoMapper::Input::TObject*>(element), tags)) return tags;
    return fDefaultTags;
}

void TP2PFunctor::ClearTag(TFillRef fill, int32_t bit) {
    if (!fill) return;
    for (int32_t i = 0; i < fill->elementCount; ++i) {
        const GeoMapper::Input::TObject* element = fill->elements[i]->object;
        const int32_t tags = TagOf(element);
        // An element without the bit needs no entry, so the table is not created until a tag
        // really changes. With default tags 2, clearing bit 2 stores 0.
        if (!(tags & bit)) continue;
        if (!fTags) fTags.reset(new ADT::TPtrHashDict<int32_t>(16, -1));
        fTags->Set(const_cast<GeoMapper::Input::TObject*>(element), tags & ~bit);
    }
}

void TP2PFunctor::Prepare(const TGraph& graph) {
    // Set before any ClearTag call, because TagOf falls back on this value. Elements start with
    // the bit of each box side and can only lose it below.
    fDefaultTags = (fFirstKind == kBox ? 1 : 0) | (fSecondKind == kBox ? 2 : 0);
    fTags.reset();
    fFirstRegions.Clear();
    fSecondRegions.Clear();
    fPointElements.Clear();
    for (int32_t i = 0; i < fPairCount; ++i) {
        if (fFirstKind == kPoint && i < fFirstPoints.Count()) {
            const GeoMapper::TContourNode* region = PFLocate(graph, fFirstPoints[i]);
            // Appended even when null, so that region i still belongs to pair i.
            fFirstRegions.Append(region);
            if (fSecondKind == kAny) fPointElements.Append(PFFirstElement(PFFillOf(region)));
            // An element under the first point is no second-side object.
            if (fSecondKind == kBox) ClearTag(PFFillOf(region), 2);
        }
        if (fSecondKind == kPoint && i < fSecondPoints.Count()) {
            const GeoMapper::TContourNode* region = PFLocate(graph, fSecondPoints[i]);
            fSecondRegions.Append(region);
            if (fFirstKind == kAny) fPointElements.Append(PFFirstElement(PFFillOf(region)));
            if (fFirstKind == kBox) ClearTag(PFFillOf(region), 1);
        }
    }
    if (fFirstKind == kBox || fSecondKind == kBox) {
        TGraph::TRegionWalk walk(graph, false);
        TGraph::TRegion region;
        while (walk.Next(region)) {
            TFillRef fill = region.GetFill();
            if (!fill) continue;
            const ADT::TIntBox box = TGraph::TRegion::TContour(region.node).GetBoundingBox();
            // One region that sticks out is enough to clear the tag of all its elements. With a
            // box from 0 to 100, a region from 90 to 110 disqualifies an element even if its other
            // regions lie inside.
            if (fFirstKind == kBox && !PFInside(box, fFirstBox)) ClearTag(fill, 1);
            if (fSecondKind == kBox && !PFInside(box, fSecondBox)) ClearTag(fill, 2);
        }
    }
}

TAction& TP2PFunctor::Evaluate(TAction& out, TFillRef a, TFillRef b, const TCollapsionList* places) {
    out.Reset();
    const int32_t direction = Decide(a, b, places);
    if (!direction) return out;
    // Tested after Decide, so the blocked flag is raised only for fills that would otherwise have
    // been trapped. Either fill can block.
    if (fDataBase->BlocksPairTrap(a) || fDataBase->BlocksPairTrap(b)) {
        fBlocked = true;
        return out;
    }
    out.SetTrap(true);
    out.SetDirection(direction);
    fFound = true;
    return out;
}

// The ink test is off by default. When it runs and fails, it records the refusal for the caller,
// so call it only for a pair that has otherwise matched.
bool TP2PFunctor::Receives(TFillRef fill) {
    if (fAcceptWithoutCheck) return true;
    if (fDataBase->InkCount(fill) > 0) return true;
    fRefused = true;
    return false;
}

// Point pairs.

int32_t TP2PFunctor::DecidePointPairs(TFillRef a, TFillRef b, const TCollapsionList* places) {
    if (!places) return 0;
    // An edge that gives 0, also through a refused receiver, does not end the search; the next
    // edge is tried.
    for (const TCollapsionList::Node* n = places->Head(); n; n = n->next)
        if (const int32_t d = MatchEdge(a, b, n->value, true)) return d;
    return 0;
}

bool TP2PFunctor::StrokeCrosses(int32_t pair, const TCollapsion& edge) const {
    const ADT::TIntPoint s = fFirstPoints[pair], t = fSecondPoints[pair];
    const ADT::TIntBox& box = fPairBoxes[pair];
    GeoMapper::TRunPointWalk walk(edge.first, true);
    ADT::TIntPoint p, q;
    // A run with no points, or with a single one, has no segment to cross and gives false.
    if (!walk.Next(p)) return false;
    while (walk.Next(q)) {
        // Only the part of the boundary inside the pair's box can meet the
        // stroke, which spans that box.
        if (GeoMapper::SegmentMeetsBox(p, q, box) && PFSegmentsMeet(p, q, s, t)) return true;
        p = q;
    }
    return false;
}

int32_t TP2PFunctor::MatchPairs(TFillRef a, TFillRef b, const TCollapsion& edge) {
    if (!a || !b || a == b) return 0;
    // Runs backwards, so the pair added last wins when several match the same fills.
    for (int32_t i = fPairCount - 1; i >= 0; --i) {
        // Pairs added since the last Prepare have no regions yet and are passed over.
        if (i >= fFirstRegions.Count() || i >= fSecondRegions.Count()) continue;
        const GeoMapper::TContourNode* r1 = fFirstRegions[i];
        const GeoMapper::TContourNode* r2 = fSecondRegions[i];
        TFillRef f1 = PFFillOf(r1), f2 = PFFillOf(r2);
        if (!f1 || !f2) continue;
        int32_t direction;
        if (a == f1 && b == f2)
            direction = 2;
        else if (b == f1 && a == f2)
            direction = 1;
        else
            continue;
        // Equal fills are not enough in this mode: the edge must separate the very regions under
        // the two points. Edges of other kinds skip this test.
        if (fRegionCheck && edge.kind == TCollapsion::kBoundary) {
            // The edge's first region is where a stands.
            const GeoMapper::TContourNode* ra = edge.GetFirstRegion().node;
            const GeoMapper::TContourNode* rb = edge.GetSecondRegion().node;
            const bool regions = direction == 2 ? (ra == r1 && rb == r2) : (ra == r2 && rb == r1);
            if (!regions || !StrokeCrosses(i, edge)) continue;
        }
        return direction;
    }
    return 0;
}

// The top flag marks the outer call. Nested calls on single boundaries neither expand again nor
// reach Receives, so a trial match cannot raise the refused flag.
int32_t TP2PFunctor::MatchEdge(TFillRef a, TFillRef b, const TCollapsion& edge, bool top) {
    if (a == b) return 0;
    int32_t direction = MatchPairs(a, b, edge);
    if (!direction && top && edge.kind == TCollapsion::kProximity) {
        // Each boundary of the pair from each of its sides, in two pairs.
        const TCollapsion e1 = TCollapsion::Boundary(edge.first, edge.firstSide);
        const TCollapsion e2 = TCollapsion::Boundary(edge.second, edge.secondSide);
        const TCollapsion e3 = TCollapsion::Boundary(edge.first, 1 - edge.firstSide);
        const TCollapsion e4 = TCollapsion::Boundary(edge.second, 1 - edge.secondSide);
        auto match = [&](const TCollapsion& e) { return MatchEdge(e.GetFirstFill(), e.GetSecondFill(), e, false); };
        const int32_t d1 = match(e1), d2 = match(e2), d3 = match(e3), d4 = match(e4);
        // Both boundaries of a couple must give the same nonzero direction. If d1 and d2 are 2
        // while d3 and d4 are 1, the couples conflict and the result is 0; if d2 is 0 instead, the
        // second couple decides and gives 1.
        const bool firstAgrees = d1 && d1 == d2, secondAgrees = d3 && d3 == d4;
        if (firstAgrees)
            direction = secondAgrees && d3 != d1 ? 0 : d1;
        else if (secondAgrees)
            direction = d3;
    }
    if (!direction || !top) return direction;
    return Receives(direction == 2 ? b : a) ? direction : 0;
}

// Boxes and any fill.

TFillRef TP2PFunctor::PointFill(int32_t side, int32_t pair, bool& usable) const {
    const ADT::TDynArray<TRegionNode>& regions = side == 0 ? fFirstRegions : fSecondRegions;
    usable = pair < regions.Count() && regions[pair] != nullptr;
    if (!usable) return nullptr;
    TFillRef fill = PFFillOf(regions[pair]);
    usable = fill != nullptr;
    return fill;
}

// One tagged element suffices, even if the fill's other elements reach outside the box.
bool TP2PFunctor::AnyElementTagged(TFillRef fill, int32_t bit) const {
    if (!fill) return false;
    for (int32_t i = 0; i < fill->elementCount; ++i)
        if (TagOf(fill->elements[i]->object) & bit) return true;
    return false;
}

// A point side compares fills by identity, a box side looks at tags: bit 1 for the first side, 2
// for the second.
bool TP2PFunctor::StandsOn(TFillRef fill, int32_t side, int32_t, TFillRef pointFill) const {
    const int32_t kind = side == 0 ? fFirstKind : fSecondKind;
    if (kind == kPoint) return fill == pointFill;
    return AnyElementTagged(fill, side == 0 ? 1 : 2);
}

// Every place has to match, so one stray place rejects the pair; point pairs, in contrast, accept
// the first matching edge. Box sides are not compared. Crosswise means that b stands on the first
// side.
bool TP2PFunctor::PlacesPass(const TCollapsionList* places, int32_t pair, bool crosswise) const {
    if (!places || !fRegionCheck) return true;
    for (const TCollapsionList::Node* n = places->Head(); n; n = n->next) {
        const TCollapsion& place = n->value;
        // The place's first region is where A stands, its second where B.
        const GeoMapper::TContourNode* ra = place.GetFirstRegion().node;
        const GeoMapper::TContourNode* rb = place.GetSecondRegion().node;
        const GeoMapper::TContourNode* onFirst = crosswise ? rb : ra;
        const GeoMapper::TContourNode* onSecond = crosswise ? ra : rb;
        if (fFirstKind == kPoint && pair < fFirstRegions.Count() && onFirst != fFirstRegions[pair]) return false;
        if (fSecondKind == kPoint && pair < fSecondRegions.Count() && onSecond != fSecondRegions[pair])
            return false;
    }
    return true;
}

int32_t TP2PFunctor::Decide(TFillRef a, TFillRef b, const TCollapsionList* places) {
    if (fFirstKind == kPoint && fSecondKind == kPoint) return DecidePointPairs(a, b, places);
    if (a == b) return 0;
    for (int32_t i = fPairCount - 1; i >= 0; --i) {
        TFillRef p1 = nullptr, p2 = nullptr;
        bool usable = true;
        if (fFirstKind == kPoint) {
            p1 = PointFill(0, i, usable);
            if (!usable) continue;
        }
        if (fSecondKind == kPoint) {
            p2 = PointFill(1, i, usable);
            if (!usable) continue;
        }
        int32_t direction = 0;
        if (fFirstKind != kAny && fSecondKind != kAny) {
            if (StandsOn(a, 0, i, p1) && StandsOn(b, 1, i, p2)) {
                if (!PlacesPass(places, i, false)) continue;
                direction = 2;
            } else if (StandsOn(b, 0, i, p1) && StandsOn(a, 1, i, p2)) {
                if (!PlacesPass(places, i, true)) continue;
                direction = 1;
            } else {
                continue;
            }
        } else {
            // The side that is not "any"; the constructors never make both sides "any".
            const int32_t side = fFirstKind == kAny ? 1 : 0;
            const int32_t kind = side == 0 ? fFirstKind : fSecondKind;
            auto answer = [&](TFillRef fill) {
                if (kind == kBox) return AnyElementTagged(fill, side == 0 ? 1 : 2);
                const GeoMapper::TElementAttribute* element =
                    i < fPointElements.Count() ? fPointElements[i] : nullptr;
                // A picked element is looked for in the fill. If none was recorded for the point,
                // the pick stands for a fill that is null or has no elements.
                return element ? fill && fill->ContainsAttribute(element) : !fill || fill->elementCount == 0;
            };
            const bool inA = answer(a), inB = answer(b);
            // If both fills or neither answer to the pick, it does not tell them apart and gives
            // no direction.
            if (inA == inB) continue;
            // With "any" as the second side and the pick in a, a is first and the direction is 2.
            // With "any" as the first side and the pick in a, a is second and the direction is 1.
            const bool forward = (inA && fSecondKind == kAny) || (inB && fFirstKind == kAny);
            const bool ask = kind != kBox && fGeometricCheck;
            if (forward) {
                // The database gets the fills in first, second order, hence the swap in the other
                // branch. Box picks skip this question.
                if (ask && !fDataBase->AcceptsPairGeometry(a, b, places)) continue;
                direction = 2;
            } else {
                if (ask && !fDataBase->AcceptsPairGeometry(b, a, places)) continue;
                direction = 1;
            }
        }
        // In both directions the fill on the second side receives: b for 2, a for 1. Asked last,
        // so that a refusal is recorded only for a pair that passed every other test.
        if (!Receives(direction == 2 ? b : a)) continue;
        return direction;
    }
    return 0;
}

}  // namespace Trapper
