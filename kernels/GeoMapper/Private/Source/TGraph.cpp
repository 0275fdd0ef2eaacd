/*
 * Reports the contours, chains, vertices and outlines of the regions in a contour tree. Chains
 * linked by joints of just two chains form a run, and IsRunHead picks the chain that stands for
 * it, which lets the boundary iterators skip the others. TBoundaryWalker supplies the chains
 * contour by contour or from a box query. GetRegionOnSide turns a chain side into the region
 * handle these iterators start from. Walks that could circle forever in damaged links count their
 * steps and throw beyond a bound taken from the chain count.
 */
#include "TGraph.h"

#include <climits>

#include "TChainWalk.h"
#include "TException.h"
#include "TPointMeasure.h"

namespace GeoMapper {

namespace {

// A two-bit cache in the chain's flags: 32 for a head, 64 for not a head, and 0 while IsRunHead
// has not decided.
constexpr uint32_t kGRHeadBits = 3u << 5, kGRHead = 1u << 5, kGRNotHead = 2u << 5;

// Allows both sides of the list's chains plus two spare steps: 3 chains give 8.
int64_t GRBound(const TCutChain* c) { return c && c->list ? 2 * int64_t(c->list->chainCount) + 2 : 2; }

// Whether a comes before b in the fixed order of chains.
bool GRBefore(const TCutChain* a, const TCutChain* b) { return a->serial > b->serial; }

// The region a side faces: its region node, a hole's region, none for the
// root's hole or a side without contour.
const TContourNode* GRSideRegion(const TChainSide& side) {
    if (!(side.flags & TChainSide::kContourValid) || !side.contour) return nullptr;
    const TContourNode* node = side.contour;
    if (IsRegion(*node)) return node;
    if (node->flags & TContourNode::kRoot) return nullptr;
    return static_cast<const TContourNode*>(node->parent);
}

bool GRBounded(const TContourNode* node) {
    return node && !(node->flags & TContourNode::kRoot) && node->parent && node->head;
}

}  // namespace

// Follows the run in both directions and answers no as soon as a chain of higher serial turns up.
// In a run of serials 4, 9, 7 only 9 is the head; in a closed ring the walk ends on returning to
// c. The answer is cached, so it holds only while links and serials stay unchanged.
bool IsRunHead(TCutChain* c) {
    if (!c) return false;
    if ((c->flags & kGRHeadBits) == kGRNotHead) return false;
    if ((c->flags & kGRHeadBits) == kGRHead) return true;
    const int64_t bound = GRBound(c);
    for (int32_t start = 1; start >= 0; --start) {
        TCutChain* chain = c;
        int32_t side = start;
        for (int64_t steps = 0;; ++steps) {
            if (steps > bound) ADT_THROW_ACCESS();
            TCutChain* q = chain->side[side].next;
            const int32_t qs = chain->side[side].NextSide();
            // A joint of two chains only: the walk on the other side comes
            // back from the same chain.
            if (!q || q == chain || chain->side[1 - side].previous != q) break;
            if (q == c) {
                c->flags = (c->flags & ~kGRHeadBits) | kGRHead;
                return true;
            }
            if (GRBefore(q, c)) {
                c->flags = (c->flags & ~kGRHeadBits) | kGRNotHead;
                return false;
            }
            chain = q;
            side = qs;
        }
    }
    c->flags = (c->flags & ~kGRHeadBits) | kGRHead;
    return true;
}

TGraph::TBoundaryIteratorBase::~TBoundaryIteratorBase() = default;

// Moves to the next run head along the side links, or back to the start when the circuit has no
// other. c and s change only on success; a missing link returns false and leaves them alone.
bool TGraph::TBoundaryIteratorBase::NextAfter(TCutChain*& c, int32_t& s) const {
    if (!c) return false;
    TCutChain* const start = c;
    const int32_t startSide = s;
    const int64_t bound = GRBound(c);
    TCutChain* chain = c;
    int32_t side = s;
    for (int64_t steps = 0;; ++steps) {
        if (steps > bound) ADT_THROW_ACCESS();
        const TChainSide& record = chain->side[side];
        chain = record.next;
        side = record.NextSide();
        if (!chain) return false;
        if (chain == start && side == startSide) break;
        if (IsRunHead(chain)) break;
    }
    c = chain;
    s = side;
    return true;
}

bool TGraph::TBoundaryIteratorBase::Next() { return false; }

// Contour handles.

bool TGraph::TRegion::TContour::IsUnbounded() const {
    // An invalid or empty handle also counts as unbounded.
    return !valid || !node || (node->flags & TContourNode::kRoot) || !node->parent;
}

// Without vertices the box stays inverted, xMin = INT32_MAX and xMax = INT32_MIN, so test for that
// before computing a width. Vertices (3, 8) and (7, 2) give x from 3 to 7 and y from 2 to 8.
ADT::TIntBox TGraph::TRegion::TContour::GetBoundingBox() const {
    ADT::TIntBox box;
    box.xMin = INT32_MAX;
    box.xMax = INT32_MIN;
    box.yMin = INT32_MAX;
    box.yMax = INT32_MIN;
    if (!valid) return box;
    TVertexIterator vertices(node);
    ADT::TIntPoint p;
    while (vertices.Next(p)) {
        if (p.x < box.xMin) box.xMin = p.x;
        if (p.x > box.xMax) box.xMax = p.x;
        if (p.y < box.yMin) box.yMin = p.y;
        if (p.y > box.yMax) box.yMax = p.y;
    }
    return box;
}

TGraph::TRegion::TContour::TBoundaryIterator::TBoundaryIterator(const TContour& contour)
    : chains(contour.valid ? contour.node : nullptr) {}

bool TGraph::TRegion::TContour::TBoundaryIterator::Next() {
    TCutChain* c;
    int32_t s;
    while (chains.Next(c, s)) {
        if (!IsRunHead(c)) continue;
        currentChain = c;
        currentSide = uint8_t(s);
        return true;
    }
    return false;
}

TGraph::TRegion::TContour::TVertexIterator::TVertexIterator(const TContourNode* contour)
    : node(contour), chains(GRBounded(contour) ? contour : nullptr) {
    // One vertex is read ahead, so exhausted is already right before the first Next.
    exhausted = !Fetch(prefetched);
}

// Side 1 runs through a chain's vertices upwards, side 0 downwards. With lo = 2 and hi = 5, the
// first chain on side 1 gives 2, 3, 4, 5; a later one gives 3, 4, 5, or 4, 3, 2 on side 0.
bool TGraph::TRegion::TContour::TVertexIterator::Fetch(TPointRef& point) {
    for (;;) {
        if (remaining > 0) {
            point = chain->Vertex(index);
            index += side == 1 ? 1 : -1;
            --remaining;
            return true;
        }
        if (!chains.Next(chain, side)) return false;
        const int32_t lo = chain->FirstValidIndex(), hi = chain->LastVertexIndex();
        // An empty chain is skipped without clearing fFirstChain, so the next chain still delivers
        // its first vertex.
        if (hi < lo) continue;
        index = side == 1 ? lo : hi;
        remaining = hi - lo + 1;
        // Every later chain begins where the one before it ended.
        if (!fFirstChain) {
            index += side == 1 ? 1 : -1;
            --remaining;
        }
        fFirstChain = false;
    }
}

bool TGraph::TRegion::TContour::TVertexIterator::Next(ADT::TIntPoint& point) {
    if (exhausted) return false;
    const TPointRef ref = prefetched;
    exhausted = !Fetch(prefetched);
    point = ref.integer || ref.exact ? RoundToIntPoint(ref) : ADT::TIntPoint{0, 0};
    return true;
}

// Contours of a region.

TGraph::TRegion::TContourIterator::TContourIterator(const TRegion& region)
    : pending(region.valid && region.node && IsRegion(*region.node) ? region.node : nullptr) {
    state.region = pending;
    state.nextHole = pending ? pending->firstChild : nullptr;
    state.isRegion = pending != nullptr;
}

// Hands out the region's own contour first, then its holes in sibling order. At the end out is
// reset to an empty handle.
bool TGraph::TRegion::TContourIterator::Next(TContour& out) {
    if (pending) {
        out = TContour(pending);
        pending = nullptr;
        return true;
    }
    if (!state.nextHole) {
        out = TContour();
        return false;
    }
    out = TContour(state.nextHole);
    state.nextHole = state.nextHole->nextSibling;
    return true;
}

// Walker.

TGraph::TBoundaryWalker::TBoundaryWalker(const TContourNode* start, bool withRoot)
    : startNode(start), mode(kContours), includeRoot(withRoot ? 1 : 0) {
    if (!start || !IsRegion(*start)) return;
    current = start;
    // Without includeRoot the root's own contour is left out and the walk begins at its first
    // hole.
    if ((start->flags & TContourNode::kRoot) && !includeRoot) current = start->firstChild;
    if (!current) return;
    nextContour = current == start ? start->firstChild : current->nextSibling;
    new (&chains) TContourChainIterator(current);
}

TGraph::TBoundaryWalker::TBoundaryWalker(const TContourNode* start, const ADT::TIntBox& window)
    : startNode(start), mode(kQuery), box(window) {
    if (!start || !start->head || !start->head->list) return;
    MapOwner(start);  // refuses a tree whose parents never reach the root
    queryList = start->head->list;
    query = queryList->BeginQuery(box);
    active = true;
}

TGraph::TBoundaryWalker::~TBoundaryWalker() { Release(); }

void TGraph::TBoundaryWalker::Release() {
    // Only an active query is ended, so a second call, such as the destructor's after Next ran out
    // of hits, does nothing.
    if (active && queryList) queryList->EndQuery(query);
    active = false;
    query = nullptr;
}

bool TGraph::TBoundaryWalker::Next(TCutChain*& chain, int32_t& side) {
    if (mode == kQuery) {
        while (active) {
            if (!queried) {
                queried = queryList->NextHit(query);
                toggle = 0;
                if (!queried) {
                    Release();
                    return false;
                }
            }
            const int32_t s = toggle;
            TCutChain* c = queried;
            // A hit is tested on side 0, then on side 1, and dropped after the second. A chain
            // with the region on both sides is therefore returned twice.
            if (++toggle > 1) queried = nullptr;
            if (GRSideRegion(c->side[s]) == startNode) {
                chain = c;
                side = s;
                return true;
            }
        }
        return false;
    }
    const int64_t bound = startNode && startNode->head ? GRBound(startNode->head) : 2;
    while (current) {
        if (chains.Next(chain, side)) return true;
        if (++fContours > bound) ADT_THROW_ACCESS();
        current = nextContour;
        if (!current) return false;
        nextContour = current->nextSibling;
        // The iterator is rebuilt in place without running the old one's destructor, so it must
        // not own resources.
        new (&chains) TContourChainIterator(current);
    }
    return false;
}

TGraph::TRegion::TBoundaryIterator::TBoundaryIterator(const TRegion& region)
    : walker(region.valid ? region.node : nullptr, false) {}

bool TGraph::TRegion::TBoundaryIterator::Next() {
    TCutChain* c;
    int32_t s;
    while (walker.Next(c, s)) {
        if (!IsRunHead(c)) continue;
        currentChain = c;
        currentSide = uint8_t(s);
        return true;
    }
    return false;
}

void TGraph::TRegion::ExportOutline(const TContourNode* region, ADT::TVectorContourEngine& sink, bool) {
    if (!region || !IsRegion(*region)) return;
    const int64_t bound = region->head ? GRBound(region->head) : 2;
    int64_t contours = 0;
    for (const TContourNode* node = region; node; node = node == region ? region->firstChild : node->nextSibling) {
        if (++contours > bound) ADT_THROW_ACCESS();
        // An unbounded contour is not drawn, but the loop goes on to the region's holes.
        if (!GRBounded(node)) continue;
        TIntContourSegmentWalker segments(node);
        TPointRef first, second;
        int32_t tag = 0;
        bool reversed = false;
        bool started = false;
        while (segments.Next(first, second, &tag, &reversed)) {
            if (!started) {
                sink.SetOpen(false);
                sink.MoveTo(RoundToIntPoint(first));
                started = true;
            }
            // The tag is set before LineTo so that it applies to the segment about to be added.
            sink.SetSegmentTag(tag, reversed);
            sink.LineTo(RoundToIntPoint(second));
        }
        sink.Close();
    }
}

TGraph::TRegion TGraph::GetRegionOnSide(const TChainRef& ref, bool sameSide) {
    if (!ref.valid || !ref.chain) return TRegion();
    const int32_t s = sameSide ? ref.side : 1 - ref.side;
    TRegion region;
    // The mask keeps the index at 0 or 1. A side without a region still gives a valid handle, but
    // with a null node, for which the iterators deliver nothing.
    region.node = GRSideRegion(ref.chain->side[s & 1]);
    region.valid = 1;
    return region;
}

}  // namespace GeoMapper
