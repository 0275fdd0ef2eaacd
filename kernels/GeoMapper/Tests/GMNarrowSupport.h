#pragma once
// Exact maps for the narrow-region tests: built by the sweep from
// transparent elements into the exact map builder, with readers of the
// regions that cover given elements, exact region areas from the chains,
// a structural check of every link, ring and node, and a snapshot of the
// whole structure that a refused cut must leave as it was.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <tuple>
#include <vector>

#include "GMMapOracle.h"
#include "TChainWalk.h"
#include "TGraph.h"
#include "TNarrowRegion.h"
#include "TRegionMeasure.h"

namespace gmtest {

inline mpq_class Q(long long v) { return mpq_class(mpz_class(std::to_string(v))); }

struct NarrowMap {
    // Without options the exact map of a one-sweep build; with them the
    // map they ask for (`map` is null unless it is exact).
    explicit NarrowMap(const std::vector<Polygon>& polys, const GeoMapper::TGraphOptions* given = nullptr) {
        for (const Polygon& p : polys) {
            own.emplace_back(new GeoMapper::TTransparentElementAttribute());
            GeoMapper::Input::TPath* path = stack.GetRoot()->AddElement(own.back().get());
            path->fillRule = p.rule;
            for (const auto& c : p.contours)
                for (size_t i = 0; i < c.size(); ++i) {
                    if (i == 0)
                        path->MoveTo(int32_t(c[i].x), int32_t(c[i].y));
                    else
                        path->LineTo(int32_t(c[i].x), int32_t(c[i].y));
                }
            elements.push_back(own.back().get());
        }
        // The exact map is kept only by a one-sweep build.
        GeoMapper::TGraphOptions options;
        options.secondStage = 0;
        options.noChainMerge = 1;
        graph.reset(new GeoMapper::TGraph(stack, given ? given : &options));
        map = static_cast<GeoMapper::TRatMapBuilder*>(graph->GetRatMap());
    }

    // The elements a fill lists, by index.
    std::set<int> Cover(const GeoMapper::TFill* f) const {
        std::set<int> cover;
        if (f)
            for (int i = 0; i < f->elementCount; ++i) {
                const auto* e = static_cast<const GeoMapper::Input::TElement*>(f->elements[i]->object);
                for (size_t k = 0; k < elements.size(); ++k)
                    if (elements[k] == e->attribute) cover.insert(int(k));
            }
        return cover;
    }
    // Every bounded region node.
    std::vector<GeoMapper::TContourNode*> Regions() const {
        std::vector<GeoMapper::TContourNode*> out;
        for (const GeoMapper::TContourNode* n : NodesOf(map->root))
            if (n != map->root && GeoMapper::IsRegion(*n)) out.push_back(const_cast<GeoMapper::TContourNode*>(n));
        return out;
    }
    // The one region covered by exactly these elements.
    GeoMapper::TContourNode* Region(const std::set<int>& cover) const {
        GeoMapper::TContourNode* found = nullptr;
        for (GeoMapper::TContourNode* n : Regions())
            if (Cover(n->fill) == cover) {
                EXPECT_EQ(found, nullptr) << "two regions of one cover";
                found = n;
            }
        return found;
    }
    GeoMapper::TFill* FillOf(const std::set<int>& cover) const {
        GeoMapper::TContourNode* n = Region(cover);
        return n ? n->fill : nullptr;
    }

    std::vector<std::unique_ptr<GeoMapper::TTransparentElementAttribute>> own;
    GeoMapper::Input::TStack stack;
    std::vector<const GeoMapper::TElementAttribute*> elements;
    std::unique_ptr<GeoMapper::TGraph> graph;
    GeoMapper::TRatMapBuilder* map = nullptr;
};

// Twice the exact signed area of every contour node, from its chain sides.
inline std::map<const GeoMapper::TContourNode*, mpq_class> NodeAreas(const GeoMapper::TIntMap& map) {
    std::map<const GeoMapper::TContourNode*, mpq_class> perNode;
    for (const GeoMapper::TCutChain* c = map.chains->firstChain; c; c = c->next) {
        mpq_class forward = 0;
        for (int32_t k = c->FirstValidIndex(); k < c->LastVertexIndex(); ++k) {
            mpq_class x0, y0, x1, y1;
            PointOf(c->Vertex(k), x0, y0);
            PointOf(c->Vertex(k + 1), x1, y1);
            forward += x0 * y1 - x1 * y0;
        }
        for (int s = 0; s < 2; ++s)
            if (c->side[s].flags & GeoMapper::TChainSide::kContourValid)
                perNode[c->side[s].contour] += s == 1 ? forward : mpq_class(-forward);
    }
    return perNode;
}

// Twice the exact area of a region: its outer contour and its holes.
inline mpq_class RegionArea2(const GeoMapper::TIntMap& map, const GeoMapper::TContourNode* region) {
    const auto areas = NodeAreas(map);
    auto of = [&](const GeoMapper::TContourNode* n) {
        auto it = areas.find(n);
        return it == areas.end() ? mpq_class(0) : it->second;
    };
    mpq_class a = of(region);
    for (const GeoMapper::TContourNode* h = region->firstChild; h; h = h->nextSibling) a += of(h);
    return a;
}

// Twice the summed area of every region below the root.
inline mpq_class BoundedArea2(const GeoMapper::TIntMap& map) {
    const auto areas = NodeAreas(map);
    mpq_class total = 0;
    for (const auto& kv : areas)
        if (kv.first != map.root) total += kv.second;
    return total;
}

// Links agree both ways, every valid side holds a node of the tree, every
// closed node's ring returns to its head holding the node all the way, and
// parents and children agree with the kinds.
inline void ExpectConsistent(const GeoMapper::TIntMap& map) {
    using namespace GeoMapper;
    std::set<const TContourNode*> live;
    for (const TContourNode* n : NodesOf(map.root)) live.insert(n);
    int64_t count = 0;
    for (const TCutChain* c = map.chains->firstChain; c; c = c->next) ++count;
    ASSERT_EQ(count, map.chains->chainCount);
    for (const TCutChain* c = map.chains->firstChain; c; c = c->next)
        for (int s = 0; s < 2; ++s) {
            const TChainSide& r = c->side[s];
            if (r.next) {
                ASSERT_EQ(r.next->side[r.NextSide()].previous, c);
                ASSERT_EQ(r.next->side[r.NextSide()].PreviousSide(), s);
            }
            if (r.flags & TChainSide::kContourValid) {
                ASSERT_TRUE(live.count(r.contour)) << "a freed node";
            }
        }
    for (const TContourNode* n : live) {
        ASSERT_TRUE(n->kind >= 1 && n->kind <= 4);
        for (const TContourNode* k = n->firstChild; k; k = k->nextSibling) {
            ASSERT_EQ(k->parent, n);
            ASSERT_NE(IsHole(*k), IsHole(*n));
        }
        if (!IsClosed(*n)) continue;
        const TCutChain* c = n->head;
        int32_t s = n->headSide;
        for (int64_t steps = 0;; ++steps) {
            ASSERT_LE(steps, 2 * count + 2) << "a ring that never returns";
            ASSERT_NE(c, nullptr);
            ASSERT_EQ(c->side[s].contour, n);
            const TChainSide& r = c->side[s];
            c = r.next;
            s = r.NextSide();
            if (c == n->head && s == n->headSide) break;
        }
    }
}

// The whole structure, nodes told apart by the least (serial, side) of
// the chain sides they hold, so that a node made again compares equal.
struct Snapshot {
    using Side = std::tuple<uint32_t, int, uint32_t, int, uint32_t, int, int, uint16_t, uint64_t, int, const void*>;
    std::map<std::pair<uint32_t, int>, Side> sides;
    std::map<uint32_t, std::vector<std::string>> points;
    std::set<std::tuple<uint64_t, int, uint64_t, const void*>> nodes;
};

inline std::string PointText(const GeoMapper::TPointRef& p) {
    mpq_class x, y;
    PointOf(p, x, y);
    return x.get_str() + "," + y.get_str();
}

inline Snapshot Snap(const GeoMapper::TIntMap& map) {
    using namespace GeoMapper;
    std::map<const TContourNode*, uint64_t> id;
    for (const TCutChain* c = map.chains->firstChain; c; c = c->next)
        for (int s = 0; s < 2; ++s)
            if (c->side[s].flags & TChainSide::kContourValid) {
                const uint64_t key = uint64_t(c->serial) * 2 + uint64_t(s);
                auto it = id.find(c->side[s].contour);
                if (it == id.end() || key < it->second) id[c->side[s].contour] = key;
            }
    auto idOf = [&](const TContourNode* n) -> uint64_t {
        auto it = id.find(n);
        return n == nullptr ? ~uint64_t(0) : (it == id.end() ? ~uint64_t(1) : it->second);
    };
    Snapshot out;
    for (const TCutChain* c = map.chains->firstChain; c; c = c->next) {
        for (int s = 0; s < 2; ++s) {
            const TChainSide& r = c->side[s];
            const bool valid = (r.flags & TChainSide::kContourValid) != 0;
            out.sides[{c->serial, s}] = Snapshot::Side(r.next ? r.next->serial : 0, r.next ? r.NextSide() : -1,
                                                       r.previous ? r.previous->serial : 0,
                                                       r.previous ? r.PreviousSide() : -1, c->first, c->last,
                                                       valid, r.level, valid ? idOf(r.contour) : 0,
                                                       valid ? r.contour->kind : 0, valid ? RegionFill(*r.contour) : nullptr);
        }
        std::vector<std::string>& pts = out.points[c->serial];
        for (int32_t k = c->FirstValidIndex(); k <= c->LastVertexIndex(); ++k) pts.push_back(PointText(c->Vertex(k)));
    }
    for (const TContourNode* n : NodesOf(map.root)) {
        const TContourNode* parent = (n->flags & TContourNode::kRoot) ? nullptr : static_cast<const TContourNode*>(n->parent);
        out.nodes.insert({idOf(n), n->kind, idOf(parent), n->fill});
    }
    return out;
}

inline bool operator==(const Snapshot& a, const Snapshot& b) {
    return a.sides == b.sides && a.points == b.points && a.nodes == b.nodes;
}

// A rectangle element, counter-clockwise.
inline Polygon Box(long long x0, long long y0, long long x1, long long y1) {
    Polygon p;
    p.contours.push_back({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}});
    return p;
}

// A comb's back 4 teeth wide per tooth and 10 high, with teeth 2 wide
// and 20 high, one every 4 units.
inline Polygon Comb(int teeth) {
    Polygon comb;
    comb.contours.emplace_back();
    auto& c = comb.contours[0];
    c.push_back({0, 0});
    c.push_back({4LL * teeth, 0});
    for (int i = teeth - 1; i >= 0; --i) {
        c.push_back({4LL * i + 3, 10});
        c.push_back({4LL * i + 3, 30});
        c.push_back({4LL * i + 1, 30});
        c.push_back({4LL * i + 1, 10});
    }
    c.push_back({0, 10});
    return comb;
}

inline Polygon Outline(std::vector<IPt> pts) {
    Polygon p;
    p.contours.push_back(std::move(pts));
    return p;
}

}  // namespace gmtest
