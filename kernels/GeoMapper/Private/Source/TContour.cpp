/*
 * Builds and relinks the tree of region and hole nodes that sits over rings of cut chains, and
 * answers inside and extent questions by walking those rings. Siblings form a doubly linked list
 * that starts at the parent's firstChild, so linking and unlinking take constant time. In a root
 * node the parent field holds the owner instead of a node, so upward steps test kRoot before
 * treating it as one. After a region is split, RedistributeHoles ties the parts together:
 * ContourBox rejects cheaply, PointInContour decides, and the link functions move the hole.
 */
#include "TContour.h"

#include <new>

#include "TChainWalk.h"
#include "TException.h"
#include "TPointMeasure.h"

namespace GeoMapper {

bool IsHole(const TContourNode& node) {
    return node.kind == TContourNode::kOpenHole || node.kind == TContourNode::kClosedHole;
}
bool IsRegion(const TContourNode& node) {
    return node.kind == TContourNode::kOpenRegion || node.kind == TContourNode::kClosedRegion;
}
bool IsClosed(const TContourNode& node) {
    return node.kind == TContourNode::kClosedRegion || node.kind == TContourNode::kClosedHole;
}

namespace {

// The node's parent as a node: none for a top node or the root (whose
// parent is the map builder).
TContourNode* CTParentNode(const TContourNode* node) {
    return node->flags & TContourNode::kRoot ? nullptr : static_cast<TContourNode*>(node->parent);
}

}  // namespace

// Overwrites the node's parent and sibling links without looking at the old ones, so a node that
// already hangs somewhere must go through UnlinkFromParent first.
void LinkUnder(TContourNode* node, TContourNode* parent) {
    node->parent = parent;
    node->previousSibling = nullptr;
    node->nextSibling = parent->firstChild;
    if (parent->firstChild) parent->firstChild->previousSibling = node;
    parent->firstChild = node;
}

void UnlinkFromParent(TContourNode* node) {
    TContourNode* parent = CTParentNode(node);
    // Without a previous sibling the node is either the first child or in no list at all; the
    // firstChild test tells the two apart, so a detached node leaves the parent's list alone.
    if (node->previousSibling)
        node->previousSibling->nextSibling = node->nextSibling;
    else if (parent && parent->firstChild == node)
        parent->firstChild = node->nextSibling;
    if (node->nextSibling) node->nextSibling->previousSibling = node->previousSibling;
    node->nextSibling = node->previousSibling = nullptr;
    // A root keeps its parent field, because that is the owner pointer MapOwner returns.
    if (!(node->flags & TContourNode::kRoot)) node->parent = nullptr;
}

void MoveChildren(TContourNode* from, TContourNode* to) {
    // With from equal to to, each child would return to the front of the same list and the loop
    // would never end.
    if (from == to) return;
    // Taking from the front and inserting at the front reverses the order: children A, B, C arrive
    // as C, B, A.
    while (TContourNode* child = from->firstChild) {
        UnlinkFromParent(child);
        LinkUnder(child, to);
    }
}

TContourNode* NewContourNode(ADT::TFixedSizeAllocator& allocator, TCutChain* c, int32_t s, int32_t role,
                             TContourNode* candidate, void* owner) {
    void* memory = allocator.Allocate(sizeof(TContourNode));
    if (!memory) ADT_THROW_MEMORY();
    TContourNode* node = new (memory) TContourNode();
    node->head = c;
    node->headSide = uint8_t(s);
    node->flags = owner ? TContourNode::kRoot : 0;
    // With role 0 the kind stays as the constructor set it and the node joins no tree.
    if (role == 0) return node;
    const bool closed = c && c->side[s].previous;
    if (role < 0) {
        TContourNode* region = candidate && IsHole(*candidate) ? CTParentNode(candidate) : candidate;
        node->kind = closed ? TContourNode::kClosedHole : TContourNode::kOpenHole;
        if (region) LinkUnder(node, region);
        return node;
    }
    TContourNode* hole = candidate && IsRegion(*candidate) ? CTParentNode(candidate) : candidate;
    node->kind = closed ? TContourNode::kClosedRegion : TContourNode::kOpenRegion;
    // The owner goes in first; LinkUnder replaces it when there is a hole to hang the region
    // under.
    node->parent = owner;
    if (hole) LinkUnder(node, hole);
    return node;
}

void FreeContourNode(ADT::TFixedSizeAllocator& allocator, TContourNode* node) {
    if (!node) return;
    node->~TContourNode();
    // The size must equal the one NewContourNode allocated with, since both calls address the same
    // block pool.
    allocator.Free(node, sizeof(TContourNode));
}

TContourNode* Container(TContourNode* node) { return IsHole(*node) ? node : CTParentNode(node); }

TFill* RegionFill(const TContourNode& node) {
    if (IsRegion(node)) return node.fill;
    const TContourNode* region = CTParentNode(&node);
    return region ? region->fill : nullptr;
}

void* MapOwner(const TContourNode* node) {
    // A tree deeper than its chains can hold has a cycle.
    const int64_t bound = node && node->head && node->head->list ? int64_t(node->head->list->chainCount) + 2 : 1 << 20;
    for (int64_t steps = 0; node; ++steps) {
        if (steps > bound) ADT_THROW_ACCESS();
        if (node->flags & TContourNode::kRoot) return node->parent;
        node = static_cast<const TContourNode*>(node->parent);
    }
    return nullptr;
}

void AssignCycle(TContourNode* node, TCutChain* c, int32_t s) {
    // A ring can pass both sides of a chain, so it has at most twice chainCount stops; going past
    // that means the links never come back to (c, s).
    const int64_t bound = c && c->list ? 2 * int64_t(c->list->chainCount) + 2 : 2;
    TCutChain* chain = c;
    int32_t side = s;
    for (int64_t steps = 0; chain; ++steps) {
        if (steps > bound) ADT_THROW_ACCESS();
        TChainSide& record = chain->side[side];
        record.contour = node;
        record.flags |= TChainSide::kContourValid;
        TCutChain* next = record.next;
        side = record.NextSide();
        chain = next;
        // Chain and side must both match, because the ring may reach c on its other side before it
        // closes. An open run ends earlier, at a null next.
        if (chain == c && side == s) break;
    }
}

namespace {

// Whether a free end point Q counts: at or below P's row and left of it,
// strictly before P.
bool CTCountsAsVertex(const TPointRef& q, const TPointRef& p) {
    // For P = (5,5), the points (3,5) and (3,2) count, while (7,2) lies to the right and (5,5) is
    // P itself, so neither counts.
    return CompareYX(q, p) < 0 && CompareY(q, p) <= 0 && CompareX(q, p) < 0;
}

// The end point of a neighbour where it meets an empty chain: its next
// chain on side 0 or else its previous on side 1, one that has points.
bool CTNeighbourPoint(const TCutChain& c, TPointRef& q) {
    const TCutChain* n = c.side[0].next;
    const int32_t ns = c.side[0].NextSide();
    const TCutChain* pr = c.side[1].previous;
    const int32_t ps = c.side[1].PreviousSide();
    auto usable = [&c](const TCutChain* x) {
        return x && x != &c && x->State() != TCutChain::kEmpty && x->LastVertexIndex() >= x->FirstValidIndex();
    };
    if (usable(n)) {
        // Side 1 runs from the first vertex to the last and side 0 runs back, so a next chain is
        // entered at its first vertex on side 1 and at its last on side 0. For a previous chain
        // the ends are swapped.
        q = n->Vertex(ns ? n->FirstValidIndex() : n->LastVertexIndex());
        return true;
    }
    if (usable(pr)) {
        q = pr->Vertex(ps ? pr->LastVertexIndex() : pr->FirstValidIndex());
        return true;
    }
    return false;
}

}  // namespace

// Take a closed square with finished chains (0,0),(10,0),(10,10) and (0,0),(0,10),(10,10), and P =
// (5,5). The first chain's deciding segment has x = 10 at both ends and is skipped; the second's
// has x = 0 at both ends and counts. One crossing is odd, so the result is 1.
int32_t PointInContour(const TContourNode& node, const TPointRef& p) {
    TContourChainIterator chains(&node);
    TCutChain* c;
    int32_t side;
    int64_t count = 0;
    while (chains.Next(c, side)) {
        if (c->State() == TCutChain::kEmpty) {
            // An empty chain stands for the point where its neighbours meet.
            TPointRef q;
            if (CTNeighbourPoint(*c, q) && CTCountsAsVertex(q, p)) ++count;
            continue;
        }
        const int32_t lo = c->FirstValidIndex(), hi = c->LastVertexIndex();
        if (hi < lo) continue;
        const TChainSide& record = c->side[side];
        // The chain's start is where side 1 enters and side 0 leaves, so the link to test for a
        // free end depends on the side.
        const bool startFree = side == 1 ? !record.previous : !record.next;
        const bool endFree = side == 1 ? !record.next : !record.previous;
        const TPointRef s = c->Vertex(lo);
        if (startFree && CTCountsAsVertex(s, p)) ++count;
        const TPointRef e = c->Vertex(hi);
        if (!c->IsFinished()) continue;
        // A chain is crossed only if its start is before P and its end is at or after P. This
        // half-open rule makes two chains stacked at a shared vertex count once there, not twice
        // or zero times.
        if (CompareYX(e, p) < 0) {
            if (endFree && CTCountsAsVertex(e, p)) ++count;
            continue;
        }
        if (CompareYX(s, p) >= 0) {
            if (CompareYX(s, p) == 0) return 0;
            continue;
        }
        // The first segment whose upper vertex is at or after P decides;
        // the vertices rise in (y, x) order.
        int32_t l = lo + 1, h = hi;
        // Vertex l - 1 stays before P and vertex h stays at or after it; the two tests above
        // established this for lo and hi, which also proves that the chain has a segment.
        while (l < h) {
            const int32_t m = l + (h - l) / 2;
            if (CompareYX(c->Vertex(m), p) >= 0)
                h = m;
            else
                l = m + 1;
        }
        const TPointRef lower = c->Vertex(l - 1), upper = c->Vertex(l);
        // If both ends are left of P, the segment is crossed without further arithmetic; if both
        // are right, it is missed. Only the remaining cases need Turn, where zero means P is on
        // the segment.
        const bool lowerLeft = CompareX(lower, p) < 0, upperLeft = CompareX(upper, p) < 0;
        if (lowerLeft && upperLeft) {
            ++count;
        } else if (CompareX(p, lower) >= 0 || CompareX(p, upper) >= 0) {
            const int32_t turn = Turn(p, lower, lower, upper);
            if (turn == 0) return 0;
            if (turn < 0) ++count;
        }
    }
    return count % 2 ? 1 : -1;
}

bool RedistributeHoles(TContourNode* region, TContourNode* n1, TContourNode* n2) {
    int32_t holes = 0;
    // Counting stops at four, which is enough to choose the filter.
    for (TContourNode* h = region->firstChild; h && holes <= 3; h = h->nextSibling) ++holes;
    const bool filter = holes > 3;
    TContourNode* targets[2] = {n1, n2};
    ADT::TIntBox boxes[2];
    bool boxed[2] = {false, false};
    if (filter)
        for (int i = 0; i < 2; ++i)
            if (targets[i]) boxed[i] = ContourBox(*targets[i], boxes[i]);
    for (TContourNode* h = region->firstChild; h;) {
        // Read before the move, because LinkUnder overwrites nextSibling.
        TContourNode* next = h->nextSibling;
        const TCutChain* head = h->head;
        if (head && head->LastVertexIndex() >= head->FirstValidIndex()) {
            const TPointRef start = head->Vertex(head->FirstValidIndex());
            for (int i = 0; i < 2; ++i) {
                TContourNode* n = targets[i];
                // A hole must not be hung under itself or under a region that lies within it,
                // which would make a cycle in the tree.
                if (!n || n == h || (IsRegion(*n) && n->parent == h)) continue;
                if (filter) {
                    // While the filter is on, a target without a box, being open or having no
                    // vertices, receives no holes.
                    if (!boxed[i]) continue;
                    // The box edges are integers rounded outward, so rounding a point within them
                    // cannot carry it outside.
                    const ADT::TIntPoint q = RoundToIntPoint(start);
                    if (q.x < boxes[i].xMin || q.x > boxes[i].xMax || q.y < boxes[i].yMin || q.y > boxes[i].yMax) continue;
                }
                // A start point exactly on the target's boundary gives 0, and the hole is not
                // moved to that target.
                if (PointInContour(*n, start) != 1) continue;
                UnlinkFromParent(h);
                LinkUnder(h, n);
                break;
            }
        }
        h = next;
    }
    return filter;
}

bool ContourBox(const TContourNode& node, ADT::TIntBox& box) {
    if (!IsClosed(node)) return false;
    TContourChainIterator chains(&node);
    TCutChain* c;
    int32_t side;
    bool any = false;
    while (chains.Next(c, side)) {
        const int32_t lo = c->FirstValidIndex(), hi = c->LastVertexIndex();
        if (hi < lo) continue;
        // In the walking direction of the side; each chain's last vertex is
        // the next one's first.
        const int32_t count = hi - lo;
        // The last vertex is left to the next chain, except that a chain of one vertex is still
        // visited once. For a side 1 chain rising from y = 0 to 10 and a side 0 chain coming back,
        // yMin = 0 comes from the first chain and yMax = 10 from the second one's first vertex.
        for (int32_t i = 0; i < count || (i == 0 && count == 0); ++i) {
            const TPointRef p = c->Vertex(side == 1 ? lo + i : hi - i);
            const int32_t x0 = FloorX(p), x1 = CeilingX(p);
            if (!any) {
                box.xMin = x0;
                box.xMax = x1;
                box.yMin = FloorY(p);
                box.yMax = CeilingY(p);
                any = true;
                continue;
            }
            if (x0 < box.xMin) box.xMin = x0;
            if (x1 > box.xMax) box.xMax = x1;
            // Chains are monotone in y: only a chain's first vertex can
            // lower ymin (walked upward) or raise ymax (downward).
            if (i == 0) {
                if (side == 1 && FloorY(p) < box.yMin) box.yMin = FloorY(p);
                if (side == 0 && CeilingY(p) > box.yMax) box.yMax = CeilingY(p);
            }
        }
    }
    return any;
}

}  // namespace GeoMapper
