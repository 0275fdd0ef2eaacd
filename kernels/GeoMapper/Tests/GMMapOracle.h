/*
 * Computes, for each set of covering elements, twice its area in three ways whose results share
 * one key: a set of indices into the caller's list. SlabAreas works from the input polygons alone
 * and never sees a map. MapAreas walks the region tree and measures what each bounded region
 * exports through an AreaSink, in integers. ExactMapAreas sums the chains' own vertices as
 * rationals and then groups the contour nodes by cover. Areas stay doubled throughout, so integer
 * input gives whole numbers in the sink.
 */
#pragma once
// Test oracles of built maps: the regions of a map with their areas and
// covering elements, and an independent exact decomposition of the input
// polygons into vertical slabs (exact rationals), which gives the area of
// every set of covering elements.
#include <gmpxx.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "TContourEngine.h"
#include "TGraph.h"
#include "TInputStack.h"

namespace gmtest {

struct IPt {
    long long x, y;
};

// One element's outline: contours of integer points and a fill rule (10 to
// 13).
struct Polygon {
    std::vector<std::vector<IPt>> contours;
    int rule = 10;
};

// w is the winding number. The parity test also holds for negative windings, as -1 & 1 is 1. An
// unknown rule covers nothing.
inline bool RuleHolds(int rule, int w) {
    switch (rule) {
        case 10: return (w & 1) != 0;
        case 11: return w != 0;
        case 12: return w > 0;
        case 13: return w < 0;
        default: return false;
    }
}

// Twice the area of every non-empty set of covering polygons (indices).
inline std::map<std::set<int>, mpq_class> SlabAreas(const std::vector<Polygon>& polys) {
    // Stored left to right, so x0 < x1 holds and slopes never divide by zero; sign keeps the
    // direction of travel, +1 for rightward.
    struct Edge {
        mpq_class x0, y0, x1, y1;
        int poly, sign;
    };
    std::vector<Edge> edges;
    for (size_t p = 0; p < polys.size(); ++p)
        for (const auto& c : polys[p].contours)
            for (size_t i = 0; i < c.size(); ++i) {
                const IPt a = c[i], b = c[(i + 1) % c.size()];
                // A vertical edge has no slope and bounds no slab from above or below. Its x still
                // becomes a cut through the ends of the contour's other edges. Repeated points
                // drop out here too.
                if (a.x == b.x) continue;
                Edge e;
                const bool right = a.x < b.x;
                const IPt l = right ? a : b, r = right ? b : a;
                e.x0 = mpq_class(mpz_class(std::to_string(l.x)));
                e.y0 = mpq_class(mpz_class(std::to_string(l.y)));
                e.x1 = mpq_class(mpz_class(std::to_string(r.x)));
                e.y1 = mpq_class(mpz_class(std::to_string(r.y)));
                e.poly = int(p);
                e.sign = right ? 1 : -1;
                edges.push_back(e);
            }
    std::vector<mpq_class> xs;
    for (const Edge& e : edges) {
        xs.push_back(e.x0);
        xs.push_back(e.x1);
    }
    for (size_t i = 0; i < edges.size(); ++i)
        for (size_t j = i + 1; j < edges.size(); ++j) {
            const Edge &a = edges[i], &b = edges[j];
            // y = y0 + (x - x0) * s
            const mpq_class sa = (a.y1 - a.y0) / (a.x1 - a.x0), sb = (b.y1 - b.y0) / (b.x1 - b.x0);
            if (sa == sb) continue;
            const mpq_class x = (b.y0 - a.y0 + sa * a.x0 - sb * b.x0) / (sa - sb);
            // Only crossings strictly inside both edges are new cuts, as the end points are cuts
            // already. Afterwards no two edges change order within a slab.
            if (x > std::max(a.x0, b.x0) && x < std::min(a.x1, b.x1)) xs.push_back(x);
        }
    std::sort(xs.begin(), xs.end());
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
    std::map<std::set<int>, mpq_class> out;
    // The explicit return type forces evaluation; a deduced one would be a gmpxx expression that
    // refers to temporaries already gone.
    auto yAt = [](const Edge& e, const mpq_class& x) -> mpq_class { return e.y0 + (x - e.x0) * (e.y1 - e.y0) / (e.x1 - e.x0); };
    for (size_t k = 0; k + 1 < xs.size(); ++k) {
        const mpq_class &xa = xs[k], &xb = xs[k + 1];
        const mpq_class xm = (xa + xb) / 2;
        std::vector<const Edge*> span;
        for (const Edge& e : edges)
            if (e.x0 <= xa && e.x1 >= xb) span.push_back(&e);
        // Order at the middle holds across the whole slab, while at its borders edges may meet and
        // tie. Edges that tie even at the middle coincide, so their order only affects gaps of
        // zero height.
        std::sort(span.begin(), span.end(), [&](const Edge* a, const Edge* b) { return yAt(*a, xm) < yAt(*b, xm); });
        std::vector<int> w(polys.size(), 0);
        for (size_t i = 0; i + 1 < span.size(); ++i) {
            // Going up, each edge changes its own polygon's winding. A counter-clockwise box has
            // its bottom edge running right (+1) and its top running left (-1), so w is 1 between
            // them and 0 above.
            w[size_t(span[i]->poly)] += span[i]->sign;
            std::set<int> cover;
            for (size_t p = 0; p < polys.size(); ++p)
                if (RuleHolds(polys[p].rule, w[p])) cover.insert(int(p));
            if (cover.empty()) continue;
            // The sum of the trapezoid's left and right heights; times the width it is twice the
            // area. A box 4 wide and 3 high gives 4 * (3 + 3) = 24.
            const mpq_class h = (yAt(*span[i + 1], xa) - yAt(*span[i], xa)) + (yAt(*span[i + 1], xb) - yAt(*span[i], xb));
            out[cover] += (xb - xa) * h;
        }
    }
    // Gaps between coincident edges leave covers of zero area, which must not count as keys.
    for (auto it = out.begin(); it != out.end();)
        it = it->second == 0 ? out.erase(it) : std::next(it);
    return out;
}

// Twice the signed area and the length of what a region exports.
class AreaSink : public ADT::TVectorContourEngine {
public:
    void Close() override {
        Flush();
    }
    void MoveTo(double, double) override {}
    void MoveTo(int32_t x, int32_t y) override { MoveTo(ADT::TIntPoint{x, y}); }
    void MoveTo(const ADT::TDoublePoint&) override {}
    void MoveTo(const ADT::TIntPoint& p) override {
        // A contour is counted only on Flush, so a new one first settles its predecessor. After
        // Close the list is empty and this adds nothing.
        Flush();
        pts.assign(1, p);
    }
    void LineTo(double, double) override {}
    void LineTo(int32_t x, int32_t y) override { LineTo(ADT::TIntPoint{x, y}); }
    void LineTo(const ADT::TDoublePoint&) override {}
    void LineTo(const ADT::TIntPoint& p) override { pts.push_back(p); }
    void Flush() {
        for (size_t i = 0; i < pts.size(); ++i) {
            const ADT::TIntPoint& p = pts[i];
            const ADT::TIntPoint& q = pts[(i + 1) % pts.size()];
            // Widened before multiplying, since products of 32-bit coordinates can overflow. The
            // modulo above supplies the closing edge. For (0,0), (4,0), (4,3), (0,3) the terms are
            // 0, 12, 12, 0: 24, positive for counter-clockwise.
            area2 += (long long)p.x * q.y - (long long)q.x * p.y;
            length += std::hypot(double(q.x) - p.x, double(q.y) - p.y);
        }
        pts.clear();
    }
    std::vector<ADT::TIntPoint> pts;
    long long area2 = 0;
    double length = 0;
};

// Every node of the region tree below the root, pre-order.
inline std::vector<const GeoMapper::TContourNode*> NodesOf(const GeoMapper::TContourNode* root) {
    // The root itself comes out first, so callers skip it. Siblings come out last to first.
    std::vector<const GeoMapper::TContourNode*> out, todo{root};
    while (!todo.empty()) {
        const GeoMapper::TContourNode* n = todo.back();
        todo.pop_back();
        out.push_back(n);
        for (const GeoMapper::TContourNode* c = n->firstChild; c; c = c->nextSibling) todo.push_back(c);
    }
    return out;
}

// area2 is signed and doubled; length sums the exported perimeters, which a caller can use to
// scale a rounding tolerance.
struct MapArea {
    long long area2 = 0;
    double length = 0;
    int regions = 0;
};

// Per covering set (indices of the elements, told apart by their
// attributes: fills are shared by attribute), the bounded regions' summed
// area.
inline std::map<std::set<int>, MapArea> MapAreas(const GeoMapper::TGraph& g,
                                                 const std::vector<const GeoMapper::TElementAttribute*>& elements) {
    std::map<std::set<int>, MapArea> out;
    for (const GeoMapper::TContourNode* n : NodesOf(g.UnboundedRegion())) {
        if (n == g.UnboundedRegion() || !GeoMapper::IsRegion(*n)) continue;
        std::set<int> cover;
        if (const GeoMapper::TFill* f = n->fill)
            for (int i = 0; i < f->elementCount; ++i) {
                const auto* e = static_cast<const GeoMapper::Input::TElement*>(f->elements[i]->object);
                auto it = std::find(elements.begin(), elements.end(), e->attribute);
                // An attribute not in the list is recorded as -1, so an unexpected element shows
                // up in the key instead of vanishing.
                cover.insert(it == elements.end() ? -1 : int(it - elements.begin()));
            }
        AreaSink sink;
        GeoMapper::TGraph::TRegion::ExportOutline(n, sink, false);
        MapArea& a = out[cover];
        a.area2 += sink.area2;
        a.length += sink.length;
        ++a.regions;
    }
    return out;
}

// Goes through decimal text, the form both number types share.
inline mpq_class ToMpq(const ADT::TBigInt& v) {
    std::ostringstream out;
    v.Print(out);
    return mpq_class(mpz_class(out.str()));
}

// The integer point wins when set; otherwise exact must be set, with W not zero, and the ratios
// are X/W and Y/W.
inline void PointOf(const GeoMapper::TPointRef& p, mpq_class& x, mpq_class& y) {
    if (p.integer) {
        x = mpq_class(mpz_class(std::to_string(p.integer->x)));
        y = mpq_class(mpz_class(std::to_string(p.integer->y)));
        return;
    }
    const mpq_class w = ToMpq(p.exact->W());
    x = ToMpq(p.exact->X()) / w;
    y = ToMpq(p.exact->Y()) / w;
}

// Per covering set, twice the exact area of the bounded regions, from the
// chains themselves (exact points included): every chain side adds its
// edges, walked forward on side 1 and backward on side 0, to its contour.
inline std::map<std::set<int>, mpq_class> ExactMapAreas(
    const GeoMapper::TGraph& g, const std::vector<const GeoMapper::TElementAttribute*>& elements) {
    std::map<const GeoMapper::TContourNode*, mpq_class> perNode;
    for (const GeoMapper::TCutChain* c = g.GetMap()->chains->firstChain; c; c = c->next) {
        const int32_t a = c->FirstValidIndex(), b = c->LastVertexIndex();
        // One open chain's sum depends on the origin and is no area; only the total around a
        // closed ring is.
        mpq_class forward = 0;
        for (int32_t k = a; k < b; ++k) {
            mpq_class x0, y0, x1, y1;
            PointOf(c->Vertex(k), x0, y0);
            PointOf(c->Vertex(k + 1), x1, y1);
            forward += x0 * y1 - x1 * y0;
        }
        // The two sides see the chain in opposite directions, so one sum serves both: what one
        // contour gains, the other loses. Sides without a valid contour are left out.
        for (int s = 0; s < 2; ++s)
            if (c->side[s].flags & GeoMapper::TChainSide::kContourValid)
                perNode[c->side[s].contour] += s == 1 ? forward : mpq_class(-forward);
    }
    std::map<std::set<int>, mpq_class> out;
    for (const GeoMapper::TContourNode* n : NodesOf(g.UnboundedRegion())) {
        if (n == g.UnboundedRegion() || !GeoMapper::IsRegion(*n)) continue;
        std::set<int> cover;
        if (const GeoMapper::TFill* f = n->fill)
            for (int i = 0; i < f->elementCount; ++i) {
                const auto* e = static_cast<const GeoMapper::Input::TElement*>(f->elements[i]->object);
                auto it = std::find(elements.begin(), elements.end(), e->attribute);
                cover.insert(it == elements.end() ? -1 : int(it - elements.begin()));
            }
        mpq_class area = perNode[n];
        // Holes run opposite to the outer contour, so adding them subtracts: a 4 by 4 box with a 2
        // by 2 hole gives 32 - 8 = 24. Regions inside a hole are visited as nodes of their own.
        for (const GeoMapper::TContourNode* h = n->firstChild; h; h = h->nextSibling) area += perNode[h];
        // Uncovered regions are dropped, as in SlabAreas, so the two results can be compared
        // directly; MapAreas keeps them under the empty set.
        if (!cover.empty()) out[cover] += area;
    }
    for (auto it = out.begin(); it != out.end();)
        it = it->second == 0 ? out.erase(it) : std::next(it);
    return out;
}

}  // namespace gmtest
