// Integer maps: the builder's frame and root, linking chain ends into
// contours, inserting chains that split a face, join a hole to its region
// or hang into a face, refused insertions that change nothing, and a
// seeded run of insertions and merges of folded-back chains after which
// every link and node agrees.
#include <gtest/gtest.h>

#include <algorithm>

#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "TException.h"
#include "TGraph.h"
#include "TChainMerge.h"
#include "TIntMap.h"

namespace {

using namespace GeoMapper;
using ADT::TIntPoint;

// A segment chain without array vertices, stored ascending (y, then x).
TIntCutChain* Segment(TChainList& list, TIntPoint a, TIntPoint b, bool& upward) {
    upward = a.y < b.y || (a.y == b.y && a.x < b.x);
    const TIntPoint lo = upward ? a : b, hi = upward ? b : a;
    return list.NewIntChain(nullptr, &lo, 0, &hi, 0, TCutChain::kFinished, 1, true);
}

struct Edge {
    TIntCutChain* chain;
    int32_t side;  // the side that walks the ring's direction
};

// The ring through the points in order, linked end to end: +1 makes a
// region (counter-clockwise), -1 a hole under `hint`.
std::vector<Edge> MakeRing(ADT::TFixedSizeAllocator& nodes, TChainList& list, const std::vector<TIntPoint>& pts,
                           int32_t orientation, TContourNode* hint, TContourNode** node = nullptr,
                           bool bothSides = false) {
    std::vector<Edge> ring;
    for (size_t i = 0; i < pts.size(); ++i) {
        bool up;
        TIntCutChain* c = Segment(list, pts[i], pts[(i + 1) % pts.size()], up);
        ring.push_back({c, up ? 1 : 0});
    }
    TContourNode* made = nullptr;
    for (size_t i = 0; i < ring.size(); ++i) {
        const Edge& a = ring[i];
        const Edge& b = ring[(i + 1) % ring.size()];
        made = LinkChains(nodes, a.chain, a.side, b.chain, b.side, orientation, hint);
    }
    if (node) *node = made;
    // The face beyond, walked the other way round, without a node.
    for (size_t i = 0; bothSides && i < ring.size(); ++i) {
        const Edge& a = ring[(i + 1) % ring.size()];
        const Edge& b = ring[i];
        TChainSide& ra = a.chain->side[1 - a.side];
        TChainSide& rb = b.chain->side[1 - b.side];
        ra.next = b.chain;
        ra.flags = uint8_t((ra.flags & ~TChainSide::kNextSide) | (1 - b.side ? TChainSide::kNextSide : 0));
        rb.previous = a.chain;
        rb.flags = uint8_t((rb.flags & ~TChainSide::kPreviousSide) | (1 - a.side ? TChainSide::kPreviousSide : 0));
    }
    return ring;
}

std::vector<TIntPoint> Square(int x0, int y0, int x1, int y1, bool clockwise) {
    std::vector<TIntPoint> pts = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    if (clockwise) std::swap(pts[1], pts[3]);
    return pts;
}

// Every link agrees both ways, every closed node's ring returns to its
// head with the node on each side it passes, and the tree agrees with the
// kinds. The number of ring sides seen.
int CheckMap(const TChainList& list, const std::set<TContourNode*>& live) {
    int sides = 0;
    for (const TCutChain* c = list.firstChain; c; c = c->next)
        for (int s = 0; s < 2; ++s) {
            const TChainSide& r = c->side[s];
            if (r.next) {
                EXPECT_EQ(r.next->side[r.NextSide()].previous, c);
                EXPECT_EQ(r.next->side[r.NextSide()].PreviousSide(), s);
            }
            if (r.previous) {
                EXPECT_EQ(r.previous->side[r.PreviousSide()].next, c);
                EXPECT_EQ(r.previous->side[r.PreviousSide()].NextSide(), s);
            }
            if (r.flags & TChainSide::kContourValid) {
                EXPECT_TRUE(live.count(r.contour)) << "a side holds a freed node";
                ++sides;
            }
        }
    for (TContourNode* n : live) {
        EXPECT_TRUE(n->kind >= 1 && n->kind <= 4);
        if (IsClosed(*n)) {
            const TCutChain* c = n->head;
            int32_t s = n->headSide;
            int steps = 0;
            do {
                EXPECT_EQ(c->side[s].contour, n);
                const TChainSide& r = c->side[s];
                c = r.next;
                s = r.NextSide();
                if (++steps > 2 * list.chainCount + 2) {
                    ADD_FAILURE() << "ring does not return";
                    break;
                }
            } while (c && !(c == n->head && s == n->headSide));
            EXPECT_TRUE(c);
        }
        TContourNode* parent = n->flags & TContourNode::kRoot ? nullptr : static_cast<TContourNode*>(n->parent);
        if (parent) {
            EXPECT_TRUE(live.count(parent));
            EXPECT_NE(IsHole(*n), IsHole(*parent)) << "holes hang under regions, regions under holes";
            bool found = false;
            for (TContourNode* k = parent->firstChild; k; k = k->nextSibling) found |= k == n;
            EXPECT_TRUE(found);
        }
        for (TContourNode* k = n->firstChild; k; k = k->nextSibling) EXPECT_EQ(k->parent, n);
    }
    return sides;
}

// The nodes on any chain side.
std::set<TContourNode*> LiveNodes(const TChainList& list, TContourNode* extra = nullptr) {
    std::set<TContourNode*> out;
    for (const TCutChain* c = list.firstChain; c; c = c->next)
        for (int s = 0; s < 2; ++s)
            if (c->side[s].flags & TChainSide::kContourValid) out.insert(c->side[s].contour);
    if (extra) out.insert(extra);
    return out;
}

struct LinkState {
    std::vector<std::tuple<const void*, const void*, const void*, int, int>> sides;
    std::vector<std::tuple<int, const void*, const void*, const void*, int>> nodes;
};

LinkState Snapshot(const TChainList& list) {
    LinkState st;
    std::set<TContourNode*> live;
    for (const TCutChain* c = list.firstChain; c; c = c->next)
        for (int s = 0; s < 2; ++s) {
            const TChainSide& r = c->side[s];
            st.sides.emplace_back(r.next, r.previous, r.contour, r.flags, r.level);
            if (r.contour) live.insert(r.contour);
        }
    for (TContourNode* n : live)
        st.nodes.emplace_back(n->kind, n->head, n->parent, n->firstChild, n->headSide);
    return st;
}

bool operator==(const LinkState& a, const LinkState& b) { return a.sides == b.sides && a.nodes == b.nodes; }

// A chain taken out of loops still open (a sweep's) with a free end that
// turns back: the two nodes become one on every side of the joined path,
// also the sides behind where the relabelling starts; when the turn closes
// the loop, the node is closed.
TEST(GMIntMap, RemovingAChainFromOpenLoopsRelabelsTheWholePath) {
    TChainList list;
    ADT::TFixedSizeAllocator nodes(sizeof(TContourNode), 256);
    bool up;
    TIntCutChain* p = Segment(list, {0, 0}, {-5, 10}, up);
    TIntCutChain* x = Segment(list, {0, 0}, {0, 10}, up);
    TIntCutChain* q = Segment(list, {0, 0}, {5, 10}, up);
    // A region arriving along P's side 1 into X's side 1, a hole from X's
    // side 0 into Q's side 0 (headed at X); X's far end is free.
    TContourNode* region = LinkChains(nodes, p, 1, x, 1, 1, nullptr);
    TContourNode* hole = LinkChains(nodes, x, 0, q, 0, -1, nullptr);
    ASSERT_TRUE(IsRegion(*region));
    ASSERT_TRUE(IsHole(*hole));
    ASSERT_EQ(hole->head, x);
    RemoveCutChain(nodes, x);
    ASSERT_TRUE(p->side[1].flags & TChainSide::kContourValid);
    ASSERT_TRUE(q->side[0].flags & TChainSide::kContourValid);
    EXPECT_EQ(p->side[1].contour, q->side[0].contour);
    EXPECT_EQ(p->side[1].next, q);
    EXPECT_FALSE(IsClosed(*q->side[0].contour));

    // One loop, open, through X and back: taking X out closes it.
    TChainList ring;
    TIntCutChain* a = Segment(ring, {0, 0}, {0, 10}, up);
    TIntCutChain* b = Segment(ring, {0, 0}, {4, 4}, up);
    TIntCutChain* y = Segment(ring, {4, 4}, {4, 10}, up);
    LinkChains(nodes, a, 1, y, 1, 1, nullptr);
    // Y's side 0 down to its start, into B's side 0, down to the origin,
    // into A's side 1: one open loop whose free ends are Y's upper end.
    LinkChains(nodes, y, 0, b, 0, 1, nullptr);
    LinkChains(nodes, b, 0, a, 1, -1, nullptr);
    ASSERT_FALSE(IsClosed(*a->side[1].contour));
    RemoveCutChain(nodes, y);
    ASSERT_TRUE(a->side[1].flags & TChainSide::kContourValid);
    EXPECT_EQ(a->side[1].next, b);
    EXPECT_TRUE(IsClosed(*a->side[1].contour));
}

// Open paths, each its own node, joined end to start one after another
// and then in the other order: every side of every path, read after any
// number of joins, holds the one node left, and a join into a path that
// absorbed others earlier still reaches the final node.
TEST(GMIntMap, JoiningOpenPathsGivesEverySideTheSurvivingNode) {
    for (const bool backwards : {false, true}) {
        TChainList list;
        ADT::TFixedSizeAllocator nodes(sizeof(TContourNode), 256);
        const int paths = 6, length = 5;
        std::vector<std::vector<TIntCutChain*>> chains(paths);
        std::vector<TContourNode*> made(paths);
        bool up;
        for (int i = 0; i < paths; ++i) {
            for (int j = 0; j < length; ++j)
                chains[i].push_back(Segment(list, {10 * i + j, 0}, {10 * i + j, 10}, up));
            for (int j = 0; j + 1 < length; ++j)
                made[i] = LinkChains(nodes, chains[i][j], 0, chains[i][j + 1], 0, 1, nullptr);
        }
        ASSERT_EQ(std::set<TContourNode*>(made.begin(), made.end()).size(), size_t(paths));
        // Forwards: each join absorbs the next path into the growing first
        // one. Backwards: the path joined onto absorbs the longer rest.
        TContourNode* survivor = nullptr;
        for (int k = 0; k + 1 < paths; ++k) {
            const int i = backwards ? paths - 2 - k : k;
            survivor = LinkChains(nodes, chains[i].back(), 0, chains[i + 1].front(), 0, -1, nullptr);
            for (int p = 0; p < paths; ++p)
                for (TIntCutChain* c : chains[p])
                    if (c->side[0].flags & TChainSide::kContourValid) EXPECT_TRUE(c->side[0].contour == made[p] ||
                                                                                   c->side[0].contour == survivor);
        }
        const std::set<TContourNode*> live = LiveNodes(list);
        ASSERT_EQ(live.size(), 1u);
        EXPECT_EQ(*live.begin(), survivor);
        EXPECT_EQ(survivor, made[0]);
        EXPECT_FALSE(IsClosed(*survivor));
        EXPECT_EQ(CheckMap(list, live), paths * length);
        for (const auto& path : chains)
            for (TIntCutChain* c : path) EXPECT_EQ(c->side[0].contour, survivor);
    }
}

TEST(GMIntMap, FreshBuilderHasAnOpenRootWithItsFillAndFinishClosesTheFrame) {
    Input::TStack stack;
    int fillObject = 0;
    TFill* fill = reinterpret_cast<TFill*>(&fillObject);
    TIntMap map(stack, fill, 1);
    ASSERT_NE(map.root, nullptr);
    EXPECT_EQ(map.root->kind, TContourNode::kOpenRegion);
    EXPECT_EQ(map.root->fill, fill);
    EXPECT_EQ(MapOwner(map.root), &map);
    EXPECT_EQ(map.frame1->side[0].contour, map.root);
    EXPECT_EQ(map.frame2->side[1].contour, map.root);
    EXPECT_EQ(map.frame1->side[0].next, map.frame2);
    EXPECT_EQ(map.sweepValue1, 1);
    EXPECT_EQ(map.sweepValue2, 2);
    ASSERT_NE(map.position1.point, nullptr);
    EXPECT_EQ(map.position1.point->x, Input::kFrameLimit);
    EXPECT_EQ(map.position1.point->y, -Input::kFrameLimit);
    EXPECT_EQ(map.position1.phase, 1);
    map.Finish();
    EXPECT_EQ(map.root->kind, TContourNode::kClosedRegion);
    EXPECT_EQ(map.frame2->side[1].next, map.frame1);
    EXPECT_EQ(CheckMap(*map.chains, LiveNodes(*map.chains)), 2);
    map.Finish();  // closed already: nothing more
    EXPECT_EQ(map.root->kind, TContourNode::kClosedRegion);

    TIntMap second(stack, fill, 2);
    ASSERT_NE(second.position2.event.integer, nullptr);
    EXPECT_EQ(second.position2.event.integer->x, Input::kFrameLimit);
    EXPECT_EQ(second.position2.phase, 1);
    EXPECT_EQ(second.position2.integer, 1);
    EXPECT_THROW(TIntMap(stack, fill, 3), ADT::TAccessException);
}

TEST(GMIntMap, LinkingARingMakesOneClosedNodeOfItsKind) {
    TChainList list;
    ADT::TFixedSizeAllocator nodes(sizeof(TContourNode), 256);
    TContourNode* region = nullptr;
    MakeRing(nodes, list, Square(0, 0, 10, 10, false), 1, nullptr, &region);
    EXPECT_EQ(region->kind, TContourNode::kClosedRegion);
    TContourNode* hole = nullptr;
    MakeRing(nodes, list, Square(4, 4, 6, 6, true), -1, region, &hole);
    EXPECT_EQ(hole->kind, TContourNode::kClosedHole);
    EXPECT_EQ(hole->parent, region);
    EXPECT_EQ(region->firstChild, hole);
    EXPECT_EQ(CheckMap(list, {region, hole}), 8);
    // Two open runs of one loop met from both ends: one node is kept.
    TChainList other;
    bool up;
    TIntCutChain* bottom = Segment(other, {0, 0}, {10, 0}, up);
    TIntCutChain* right = Segment(other, {10, 0}, {10, 10}, up);
    TIntCutChain* top = Segment(other, {0, 10}, {10, 10}, up);
    TIntCutChain* left = Segment(other, {0, 0}, {0, 10}, up);
    TContourNode* n1 = LinkChains(nodes, bottom, 1, right, 1, 1, nullptr);
    EXPECT_EQ(n1->kind, TContourNode::kOpenRegion);
    TContourNode* n2 = LinkChains(nodes, top, 0, left, 0, 1, nullptr);
    EXPECT_NE(n1, n2);
    EXPECT_EQ(LinkChains(nodes, right, 1, top, 0, 1, nullptr), n1);
    EXPECT_EQ(top->side[0].contour, n1);
    EXPECT_EQ(left->side[0].contour, n1);  // relabelled round the loop
    EXPECT_EQ(LinkChains(nodes, left, 0, bottom, 1, 1, nullptr), n1);
    EXPECT_EQ(n1->kind, TContourNode::kClosedRegion);
    EXPECT_EQ(CheckMap(other, {n1}), 4);
    // Cutting a link: the side left alone no longer holds the node.
    UnlinkChain(nodes, left, 0);
    EXPECT_EQ(left->side[0].next, nullptr);
    EXPECT_EQ(bottom->side[1].previous, nullptr);
    EXPECT_NE(left->side[0].flags & TChainSide::kContourValid, 0);  // still linked to the top
    UnlinkChain(nodes, top, 0);
    EXPECT_EQ(left->side[0].flags & TChainSide::kContourValid, 0);
    FreeContourNode(nodes, n1);
}

struct Split {
    explicit Split(bool bothSides = false) {
        region = nullptr;
        ring = MakeRing(nodes, list, Square(0, 0, 10, 10, false), 1, nullptr, &region, bothSides);
        region->fill = reinterpret_cast<TFill*>(&fillObject);
    }
    void AddHole(int x, int y) {
        TContourNode* h = nullptr;
        MakeRing(nodes, list, Square(x, y, x + 1, y + 1, true), -1, region, &h);
        holes.push_back(h);
    }
    TChainList list;
    ADT::TFixedSizeAllocator nodes{sizeof(TContourNode), 256};
    TContourNode* region;
    std::vector<Edge> ring;
    std::vector<TContourNode*> holes;
    int fillObject = 0;
};

// Ring order: bottom (0,0)-(10,0), right, top, left.
TEST(GMIntMap, ChordAcrossARegionMakesANewRegionWithTheSameFillAndItsHoles) {
    for (int holeCount : {3, 4}) {
        Split m;
        const int xs[4][2] = {{1, 1}, {7, 7}, {1, 6}, {6, 2}};
        for (int i = 0; i < holeCount; ++i) m.AddHole(xs[i][0], xs[i][1]);
        bool up;
        // From (10, 0), between bottom and right, to (0, 10), between top
        // and left.
        TIntCutChain* x = Segment(m.list, {10, 0}, {0, 10}, up);
        ASSERT_TRUE(InsertChain(m.nodes, x, m.ring[0].chain, m.ring[0].side, m.ring[2].chain, m.ring[2].side));
        EXPECT_EQ(x->side[1].contour, m.region);  // the head's cycle keeps the node
        TContourNode* added = x->side[0].contour;
        ASSERT_NE(added, m.region);
        EXPECT_EQ(added->kind, TContourNode::kClosedRegion);
        EXPECT_EQ(added->fill, m.region->fill);
        EXPECT_EQ(m.ring[1].chain->side[m.ring[1].side].contour, added);
        EXPECT_EQ(m.ring[3].chain->side[m.ring[3].side].contour, m.region);
        // Holes whose first point lies above the chord moved in.
        for (int i = 0; i < holeCount; ++i)
            EXPECT_EQ(m.holes[i]->parent, xs[i][0] + xs[i][1] > 10 ? added : m.region) << i;
        std::set<TContourNode*> live = LiveNodes(m.list);
        EXPECT_EQ(live.size(), size_t(2 + holeCount));
        CheckMap(m.list, live);
        const TIntPoint in{8, 8}, out{2, 2}, on{5, 5};
        EXPECT_EQ(PointInContour(*added, TPointRef{&in, nullptr}), 1);
        EXPECT_EQ(PointInContour(*added, TPointRef{&out, nullptr}), -1);
        EXPECT_EQ(PointInContour(*added, TPointRef{&on, nullptr}), 0);
        for (TContourNode* n : live) FreeContourNode(m.nodes, n);
    }
}

TEST(GMIntMap, ChordFromTheOuterBoundaryToAHoleRemovesTheHoleNode) {
    Split m;
    TContourNode* hole = nullptr;
    std::vector<Edge> h = MakeRing(m.nodes, m.list, Square(4, 4, 6, 6, true), -1, m.region, &hole);
    bool up;
    // From (0, 0), between left and bottom, to (4, 4), where the hole's
    // walk passes from its bottom (walked leftward) to its left edge.
    TIntCutChain* x = Segment(m.list, {0, 0}, {4, 4}, up);
    ASSERT_EQ(h[3].chain->side[h[3].side].next, h[0].chain);
    ASSERT_TRUE(InsertChain(m.nodes, x, m.ring[3].chain, m.ring[3].side, h[3].chain, h[3].side));
    EXPECT_EQ(m.region->firstChild, nullptr);
    EXPECT_EQ(x->side[0].contour, m.region);
    EXPECT_EQ(x->side[1].contour, m.region);
    // The region's boundary passes the new chain on both sides.
    int passes = 0, steps = 0;
    const TCutChain* c = m.region->head;
    int32_t s = m.region->headSide;
    do {
        passes += c == x;
        const TChainSide& r = c->side[s];
        c = r.next;
        s = r.NextSide();
        ASSERT_LT(++steps, 20);
    } while (!(c == m.region->head && s == m.region->headSide));
    EXPECT_EQ(passes, 2);
    EXPECT_EQ(steps, 10);
    std::set<TContourNode*> live = LiveNodes(m.list);
    EXPECT_EQ(live.size(), 1u);
    CheckMap(m.list, live);
    FreeContourNode(m.nodes, m.region);
}

TEST(GMIntMap, RefusedInsertionsLeaveEveryLinkAsItWas) {
    Split m;
    Split other;
    bool up;
    TIntCutChain* x = Segment(m.list, {10, 0}, {0, 10}, up);
    // A chain alone on its sides: no next chain, no contour.
    TIntCutChain* bare = Segment(m.list, {20, 20}, {30, 30}, up);
    const LinkState before = Snapshot(m.list);
    EXPECT_FALSE(InsertChain(m.nodes, x, bare, 1, m.ring[2].chain, m.ring[2].side));
    EXPECT_FALSE(InsertChain(m.nodes, x, m.ring[0].chain, m.ring[0].side, bare, 0));
    // The other map's region is a different region.
    EXPECT_FALSE(InsertChain(m.nodes, x, m.ring[0].chain, m.ring[0].side, other.ring[2].chain, other.ring[2].side));
    EXPECT_FALSE(InsertChain(m.nodes, x, m.ring[0].chain, m.ring[0].side, m.ring[0].chain, m.ring[0].side));
    EXPECT_TRUE(Snapshot(m.list) == before);
    for (TContourNode* n : LiveNodes(m.list)) FreeContourNode(m.nodes, n);
    for (TContourNode* n : LiveNodes(other.list)) FreeContourNode(other.nodes, n);
}

TEST(GMIntMap, ABrokenRingEndsInAnException) {
    Split m;
    // The bottom's walk skips to the top, which never leads back to it.
    m.ring[0].chain->side[m.ring[0].side].next = m.ring[2].chain;
    m.ring[0].chain->side[m.ring[0].side].flags &= uint8_t(~TChainSide::kNextSide);
    m.ring[3].chain->side[m.ring[3].side].next = m.ring[2].chain;
    m.ring[3].chain->side[m.ring[3].side].flags &= uint8_t(~TChainSide::kNextSide);
    bool up;
    TIntCutChain* x = Segment(m.list, {10, 0}, {0, 10}, up);
    EXPECT_THROW(InsertChain(m.nodes, x, m.ring[0].chain, m.ring[0].side, m.ring[1].chain, m.ring[1].side),
                 ADT::TAccessException);
    EXPECT_THROW(CycleBottom(m.ring[1].chain, m.ring[1].side), ADT::TAccessException);
    FreeContourNode(m.nodes, m.region);
}

// Random insertions into a region with holes: chords between two
// positions of one contour, chains joining a hole to its region, dangling
// chains. After every step the links, rings and tree agree.
TEST(GMIntMap, SeededInsertionsKeepLinksRingsAndNodesConsistent) {
    std::mt19937 rng(268);
    int merges = 0;
    for (int round = 0; round < 10; ++round) {
        Split m;
        for (int i = 0; i < 5; ++i) m.AddHole(1 + 2 * i, 1 + int(rng() % 8));
        for (int step = 0; step < 100; ++step) {
            // The positions on ring sides, by contour.
            std::map<TContourNode*, std::vector<std::pair<TCutChain*, int>>> positions;
            for (TCutChain* c = m.list.firstChain; c; c = c->next)
                for (int s = 0; s < 2; ++s)
                    if ((c->side[s].flags & TChainSide::kContourValid) && c->side[s].next)
                        positions[c->side[s].contour].emplace_back(c, s);
            std::vector<TContourNode*> contours;
            for (auto& entry : positions) contours.push_back(entry.first);
            std::sort(contours.begin(), contours.end(), [&](TContourNode* a, TContourNode* b) {
                return positions[a].front().first->sweepValue1 < positions[b].front().first->sweepValue1;
            });
            TContourNode* p = contours[rng() % contours.size()];
            auto pa = positions[p][rng() % positions[p].size()];
            const int what = int(rng() % 3);
            TContourNode* region = IsHole(*p) ? static_cast<TContourNode*>(p->parent) : p;
            std::pair<TCutChain*, int> pb{nullptr, 0};
            if (what == 0) {
                pb = positions[p][rng() % positions[p].size()];
            } else if (what == 1) {
                std::vector<TContourNode*> same;
                for (TContourNode* q : contours)
                    if (q != p && (IsHole(*q) ? q->parent : q) == region) same.push_back(q);
                if (same.empty()) continue;
                TContourNode* q = same[rng() % same.size()];
                pb = positions[q][rng() % positions[q].size()];
            }
            TIntPoint from{int(rng() % 10), int(rng() % 10)}, to{int(rng() % 10), 10 + int(rng() % 10)};
            if (rng() % 4 == 0) {
                // A copy of a chain beside it on its side 1: a zero-width
                // face whose junctions the merges below fold.
                TCutChain* c = pa.first;
                if (c->LastVertexIndex() - c->FirstValidIndex() == 1 && c->side[1].previous &&
                    (c->side[1].flags & TChainSide::kContourValid)) {
                    from = *c->Vertex(c->FirstValidIndex()).integer;
                    to = *c->Vertex(c->LastVertexIndex()).integer;
                    pb = {c, 1};
                    pa = {c->side[1].previous, c->side[1].PreviousSide()};
                }
            }
            bool up;
            TIntCutChain* x = Segment(m.list, from, to, up);
            x->sweepValue1 = step + 100;
            const bool done = InsertChain(m.nodes, x, pa.first, pa.second, pb.first, pb.second);
            if (!done) {
                ASSERT_TRUE(pb.first == pa.first && pb.second == pa.second);
                m.list.Destroy(x);
            }
            CheckMap(m.list, LiveNodes(m.list));
            ASSERT_FALSE(::testing::Test::HasFailure()) << round << " " << step;
            // Merges at a random junction, in both modes, repeated while
            // they happen; the map stays consistent and the count bounded.
            std::vector<std::pair<TCutChain*, int>> junctions;
            for (TCutChain* c = m.list.firstChain; c; c = c->next)
                for (int s = 0; s < 2; ++s)
                    if (c->side[s].next && (c->side[s].flags & TChainSide::kContourValid)) junctions.emplace_back(c, s);
            if (junctions.empty()) continue;
            auto j = junctions[rng() % junctions.size()];
            TCutChain* at = j.first;
            int32_t side = j.second;
            const int32_t mode = 1 + int32_t(rng() % 2);
            for (int repeat = 0; at && MergeOverlappingChains(mode, m.nodes, at, side) == TMergeResult::kMerged; ++repeat) {
                ++merges;
                ASSERT_LT(repeat, 50);
            }
            CheckMap(m.list, LiveNodes(m.list));
            ASSERT_FALSE(::testing::Test::HasFailure()) << round << " " << step << " after a merge";
        }
        for (TContourNode* n : LiveNodes(m.list)) FreeContourNode(m.nodes, n);
    }
    RecordProperty("merges", merges);
}

// An empty chain at the start of a chain stands for that chain's free
// start: the point in contour counts the borrowed point exactly as it
// counts the free end without it.
TEST(GMIntMap, AnEmptyChainCountsItsNeighboursPointLikeAFreeEnd) {
    ADT::TFixedSizeAllocator nodes(sizeof(TContourNode), 256);
    TChainList list;
    bool up;
    TIntCutChain* n = Segment(list, {0, 0}, {0, 10}, up);
    TContourNode alone;
    alone.kind = TContourNode::kOpenRegion;
    alone.head = n;
    alone.headSide = 1;
    TIntCutChain* e = list.NewWholeIntChain(nullptr, 0);
    ASSERT_EQ(e->State(), TCutChain::kEmpty);
    TContourNode joined = alone;
    joined.head = e;
    joined.headSide = 0;
    const TIntPoint points[] = {{5, 5}, {-5, 5}, {5, -5}, {5, 20}, {0, 5}};
    std::vector<int32_t> free;
    for (const TIntPoint& p : points) free.push_back(PointInContour(alone, TPointRef{&p, nullptr}));
    e->side[0].next = n;
    e->side[0].flags = TChainSide::kNextSide;
    n->side[1].previous = e;
    n->side[1].flags = 0;
    for (size_t i = 0; i < free.size(); ++i)
        EXPECT_EQ(PointInContour(joined, TPointRef{&points[i], nullptr}), free[i]) << i;
    EXPECT_EQ(free[0], -1);  // the start counted, and the segment
    EXPECT_EQ(free[4], 0);
}

// A contour sink that records its calls and the contours' exact area.
class RecordingSink : public ADT::TVectorContourEngine {
public:
    void SetOpen(bool flag) override { calls.push_back(flag ? "open1" : "open0"); }
    void Close() override {
        calls.push_back("close");
        if (!pts.empty()) area2 += Shoelace();
        pts.clear();
    }
    void SetSegmentTag(int32_t, bool) override { calls.push_back("tag"); }
    void MoveTo(double, double) override { calls.push_back("moved"); }
    void MoveTo(int32_t x, int32_t y) override { MoveTo(TIntPoint{x, y}); }
    void MoveTo(const ADT::TDoublePoint&) override { calls.push_back("moved"); }
    void MoveTo(const TIntPoint& p) override {
        calls.push_back("move");
        pts.assign(1, p);
    }
    void LineTo(double, double) override { calls.push_back("lined"); }
    void LineTo(int32_t x, int32_t y) override { LineTo(TIntPoint{x, y}); }
    void LineTo(const ADT::TDoublePoint&) override { calls.push_back("lined"); }
    void LineTo(const TIntPoint& p) override {
        calls.push_back("line");
        pts.push_back(p);
    }
    long long Shoelace() const {
        long long a = 0;
        for (size_t i = 0; i < pts.size(); ++i) {
            const TIntPoint& p = pts[i];
            const TIntPoint& q = pts[(i + 1) % pts.size()];
            a += (long long)p.x * q.y - (long long)q.x * p.y;
        }
        return a;
    }
    std::vector<std::string> calls;
    std::vector<TIntPoint> pts;
    long long area2 = 0;
};

// A region with two holes, hung under an enclosing hole so that it is
// bounded.
struct Holed : Split {
    Holed() : Split(true) {
        outside = NewContourNode(nodes, ring[0].chain, 1 - ring[0].side, -1, nullptr, nullptr);
        outside->kind = TContourNode::kClosedHole;
        LinkUnder(region, outside);
        MakeRing(nodes, list, Square(2, 2, 4, 4, true), -1, region, &first, true);
        MakeRing(nodes, list, Square(6, 6, 7, 7, true), -1, region, &second, true);
    }
    ~Holed() {
        for (TContourNode* n : {region, first, second, outside}) FreeContourNode(nodes, n);
    }
    TContourNode* outside = nullptr;
    TContourNode* first = nullptr;
    TContourNode* second = nullptr;
};

TEST(GMGraphAccess, ARegionWithTwoHolesIsIteratedOuterThenItsHolesInSiblingOrder) {
    Holed m;
    ASSERT_EQ(m.region->firstChild, m.second);  // newest first
    TGraph::TRegion region(m.region);
    std::vector<const TContourNode*> seen;
    TGraph::TRegion::TBoundaryIterator chains(region);
    while (chains.Next()) seen.push_back(chains.currentChain->side[chains.currentSide].contour);
    // Each square is one run of four chains, reported once by its head.
    EXPECT_EQ(seen, (std::vector<const TContourNode*>{m.region, m.second, m.first}));
    TGraph::TRegion::TContourIterator contours(region);
    TGraph::TRegion::TContour c;
    std::vector<const TContourNode*> order;
    while (contours.Next(c)) order.push_back(c.node);
    EXPECT_FALSE(c.IsValid());
    EXPECT_EQ(order, (std::vector<const TContourNode*>{m.region, m.second, m.first}));
    EXPECT_TRUE(TGraph::TRegion::TContour(m.region).IsOuter());
    EXPECT_FALSE(TGraph::TRegion::TContour(m.first).IsOuter());
    // Without holes: one contour, then an invalid handle.
    Split plain;
    TGraph::TRegion::TContourIterator one{TGraph::TRegion(plain.region)};
    EXPECT_TRUE(one.Next(c));
    EXPECT_EQ(c.node, plain.region);
    EXPECT_FALSE(one.Next(c));
    EXPECT_FALSE(c.IsValid());
    FreeContourNode(plain.nodes, plain.region);
}

TEST(GMGraphAccess, VerticesBoxesAndUnboundedContours) {
    Holed m;
    TGraph::TRegion::TContour::TVertexIterator vertices(m.region);
    std::vector<std::pair<int, int>> pts;
    TIntPoint p;
    while (vertices.Next(p)) pts.emplace_back(p.x, p.y);
    ASSERT_EQ(pts.size(), 5u);  // n + 1 for n
    EXPECT_EQ(pts.front(), pts.back());
    const ADT::TIntBox box = TGraph::TRegion::TContour(m.first).GetBoundingBox();
    EXPECT_EQ(box.xMin, 2);
    EXPECT_EQ(box.xMax, 4);
    EXPECT_EQ(box.yMin, 2);
    EXPECT_EQ(box.yMax, 4);
    const ADT::TIntBox empty = TGraph::TRegion::TContour(nullptr).GetBoundingBox();
    EXPECT_EQ(empty.xMin, 2147483647);
    EXPECT_EQ(empty.xMax, -2147483647 - 1);
    EXPECT_EQ(empty.yMin, 2147483647);
    EXPECT_EQ(empty.yMax, -2147483647 - 1);
    EXPECT_FALSE(TGraph::TRegion(nullptr).IsValid());
    EXPECT_FALSE(TGraph::TRegion::TContour(m.region).IsUnbounded());
    // A top node has no parent: unbounded, no vertices, nothing exported.
    EXPECT_TRUE(TGraph::TRegion::TContour(m.outside).IsUnbounded());
    Split top;
    EXPECT_TRUE(TGraph::TRegion::TContour(top.region).IsUnbounded());
    TGraph::TRegion::TContour::TVertexIterator none(top.region);
    EXPECT_FALSE(none.Next(p));
    RecordingSink sink;
    TGraph::TRegion::ExportOutline(top.region, sink, true);
    EXPECT_TRUE(sink.calls.empty());
    FreeContourNode(top.nodes, top.region);
}

TEST(GMGraphAccess, ExportOutlineGivesTheRegionsExactArea) {
    Holed m;
    RecordingSink sink;
    TGraph::TRegion::ExportOutline(m.region, sink, false);
    const std::vector<std::string> one = {"open0", "move", "tag", "line", "tag", "line", "tag",
                                          "line",  "tag",  "line", "close"};
    std::vector<std::string> expected;
    for (int i = 0; i < 3; ++i) expected.insert(expected.end(), one.begin(), one.end());
    EXPECT_EQ(sink.calls, expected);
    EXPECT_EQ(sink.area2, 2 * (100 - 4 - 1));
    TGraph::TRegion region(m.region);
    EXPECT_EQ(region.GetFill(), m.region->fill);
    EXPECT_EQ(TGraph::TRegion(m.first).GetFill(), m.region->fill);
}

TEST(GMGraphAccess, RegionOnASideAndRunHeads) {
    Split m(true);
    TGraph::TChainRef ref;
    EXPECT_FALSE(TGraph::GetRegionOnSide(ref, true).IsValid());
    ref = {true, m.ring[0].chain, m.ring[0].side};
    EXPECT_EQ(TGraph::GetRegionOnSide(ref, true).node, m.region);
    const TGraph::TRegion outside = TGraph::GetRegionOnSide(ref, false);
    EXPECT_TRUE(outside.IsValid());
    EXPECT_EQ(outside.node, nullptr);
    // A chord makes points where three chains meet: the runs are the
    // bottom with the left, the right with the top, and the chord.
    bool up;
    TIntCutChain* x = Segment(m.list, {10, 0}, {0, 10}, up);
    ASSERT_TRUE(InsertChain(m.nodes, x, m.ring[0].chain, m.ring[0].side, m.ring[2].chain, m.ring[2].side));
    int heads = 0;
    for (TCutChain* c = m.list.firstChain; c; c = c->next) heads += IsRunHead(c);
    EXPECT_EQ(heads, 3);
    EXPECT_TRUE(IsRunHead(x));
    EXPECT_NE(IsRunHead(m.ring[0].chain), IsRunHead(m.ring[3].chain));
    EXPECT_EQ(x->flags & (3u << 5), 1u << 5);  // cached
    TGraph::TRegion::TContour::TBoundaryIterator contour{TGraph::TRegion::TContour(m.region)};
    int yielded = 0;
    while (contour.Next()) ++yielded;
    EXPECT_EQ(yielded, 2);
    TGraph::TBoundaryIteratorBase base;
    EXPECT_FALSE(base.Next());
    TCutChain* c = x;
    int32_t s = 1;
    ASSERT_TRUE(base.NextAfter(c, s));
    EXPECT_TRUE(IsRunHead(c));
    EXPECT_NE(c, x);
    for (TContourNode* n : LiveNodes(m.list)) FreeContourNode(m.nodes, n);
}

TEST(GMGraphAccess, QueryModeYieldsADanglingChainTwiceSideZeroFirst) {
    Split m;
    bool up;
    TIntCutChain* x = Segment(m.list, {10, 0}, {5, 5}, up);
    ASSERT_TRUE(InsertChain(m.nodes, x, m.ring[0].chain, m.ring[0].side, nullptr, 0));
    ADT::TIntBox window;
    window.xMin = -1;
    window.xMax = 11;
    window.yMin = -1;
    window.yMax = 11;
    TGraph::TBoundaryWalker walker(m.region, window);
    std::vector<std::pair<TCutChain*, int32_t>> got;
    TCutChain* c;
    int32_t s;
    while (walker.Next(c, s)) got.emplace_back(c, s);
    EXPECT_FALSE(walker.active);
    ASSERT_EQ(got.size(), 6u);
    const auto at = std::find(got.begin(), got.end(), std::make_pair(static_cast<TCutChain*>(x), 0));
    ASSERT_NE(at, got.end());
    ASSERT_NE(at + 1, got.end());
    EXPECT_EQ(*(at + 1), std::make_pair(static_cast<TCutChain*>(x), 1));
    // A window away from every chain.
    window.xMin = window.xMax = window.yMin = window.yMax = 50;
    TGraph::TBoundaryWalker far(m.region, window);
    EXPECT_FALSE(far.Next(c, s));
    FreeContourNode(m.nodes, m.region);
}

TEST(GMGraphAccess, ABrokenRingEndsTheIteratorsWithAnException) {
    Holed m;
    m.ring[3].chain->side[m.ring[3].side].next = m.ring[2].chain;
    m.ring[3].chain->side[m.ring[3].side].flags &= uint8_t(~TChainSide::kNextSide);
    m.ring[2].chain->side[0].flags = uint8_t(m.ring[2].chain->side[0].flags & ~TChainSide::kNextSide);
    m.ring[2].chain->side[m.ring[2].side].next = m.ring[3].chain;
    const auto walk = [&] {
        TGraph::TRegion::TContour::TVertexIterator v(m.region);
        TIntPoint p;
        while (v.Next(p)) {
        }
    };
    EXPECT_THROW(walk(), ADT::TAccessException);
    RecordingSink sink;
    EXPECT_THROW(TGraph::TRegion::ExportOutline(m.region, sink, true), ADT::TAccessException);
}

// Ten thousand holes redistributed by one chord: those above it move, the
// rest stay, with the box filter in use.
TEST(GMIntMap, TenThousandHolesAreRedistributedByOneChord) {
    TChainList list;
    ADT::TFixedSizeAllocator nodes(sizeof(TContourNode), 256);
    const int side = 40004;
    TContourNode* region = nullptr;
    std::vector<Edge> ring = MakeRing(nodes, list, Square(0, 0, side, side, false), 1, nullptr, &region);
    std::vector<TContourNode*> holes;
    std::vector<bool> above;
    for (int i = 0; i < 10000; ++i) {
        const int x = 2 + 4 * i, y = 2 + (i * 7919) % (side - 4);
        TContourNode* h = nullptr;
        MakeRing(nodes, list, Square(x, y, x + 1, y + 1, true), -1, region, &h);
        holes.push_back(h);
        above.push_back(x + y > side);
    }
    bool up;
    TIntCutChain* x = Segment(list, {side, 0}, {0, side}, up);
    ASSERT_TRUE(InsertChain(nodes, x, ring[0].chain, ring[0].side, ring[2].chain, ring[2].side));
    TContourNode* added = x->side[0].contour;
    int moved = 0;
    for (size_t i = 0; i < holes.size(); ++i) {
        EXPECT_EQ(holes[i]->parent, above[i] ? added : region);
        moved += holes[i]->parent == added;
    }
    EXPECT_GT(moved, 3000);
    EXPECT_LT(moved, 7000);
}

}  // namespace
