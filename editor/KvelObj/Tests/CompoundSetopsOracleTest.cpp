// The five set operations on seeded random inputs against Clipper's, and
// on degenerate ones against the exact areas of CGAL's arrangements.
// CGAL's filtered predicates answer a line they cannot convert by a default
// line and a false flag, which nothing reads the line of: g++ takes the copy
// of that line for a use of its unset coefficients.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <CGAL/Arr_curve_data_traits_2.h>
#include <CGAL/Arr_naive_point_location.h>
#include <CGAL/Arr_segment_traits_2.h>
#include <CGAL/Arrangement_2.h>
#include <CGAL/Exact_predicates_exact_constructions_kernel.h>
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
#include <gtest/gtest.h>

#include <bitset>
#include <cmath>
#include <map>
#include <memory>
#include <queue>
#include <random>

#include "CompoundSetops.h"
#include "PathBuilder.h"
#include "SetopOracle.h"

namespace {

using namespace kvelobjtest;
using SOOp = Compound* (*)(const std::vector<Compound*>&);
const SOOp kSOOps[5] = {UniteCompounds, IntersectCompounds, ExcludeCompounds, LastMinusOthers, FirstMinusOthers};

bool SOSelected(int k, uint32_t mask, size_t n) {
    const size_t count = std::bitset<32>(mask).count();
    switch (k) {
        case 0: return count > 0;
        case 1: return count == n;
        case 2: return count > 0 && count < n;
        case 3: return mask == (1u << (n - 1));
        default: return mask == 1u;
    }
}

// Exact area of the set operation k: the arrangement of every input edge,
// each edge carrying the inputs it bounds (coincident edges of one input
// cancel), faces reached from the unbounded one, each crossing of an edge
// toggling its inputs' even-odd membership.
struct XorMerge {
    uint32_t operator()(uint32_t a, uint32_t b) const { return a ^ b; }
};
using Kernel = CGAL::Exact_predicates_exact_constructions_kernel;
using SegmentTraits = CGAL::Arr_segment_traits_2<Kernel>;
using Traits = CGAL::Arr_curve_data_traits_2<SegmentTraits, uint32_t, XorMerge>;
using Arrangement = CGAL::Arrangement_2<Traits>;

struct Exact {
    double area = 0;
    // Points whose membership differed from ours, of those sampled.
    int mismatches = 0;
    int sampled = 0;
};

// Even-odd membership of a point in rings that it does not lie on.
bool InsideEvenOdd(const ClipperLib::Paths& p, const ClipperLib::IntPoint& q) {
    bool inside = false;
    for (const ClipperLib::Path& r : p)
        if (ClipperLib::PointInPolygon(q, r) == 1) inside = !inside;
    return inside;
}

// With a step, points of the grid of step / 10 at 3/10 of a step from the
// input grid (at least a sixtieth of a step off every input edge) are
// located in the arrangement and compared with the result `ours`.
Exact ExactSetop(int k, const std::vector<ClipperLib::Paths>& inputs, const ClipperLib::Paths& ours, int32_t step) {
    std::vector<Traits::Curve_2> curves;
    for (size_t i = 0; i < inputs.size(); ++i)
        for (const ClipperLib::Path& r : inputs[i])
            for (size_t j = 0; j < r.size(); ++j) {
                const ClipperLib::IntPoint a = r[j], b = r[(j + 1) % r.size()];
                if (a == b) continue;
                curves.emplace_back(SegmentTraits::Curve_2(Kernel::Point_2(double(a.X), double(a.Y)),
                                                           Kernel::Point_2(double(b.X), double(b.Y))),
                                    1u << i);
            }
    Arrangement arrangement;
    CGAL::insert(arrangement, curves.begin(), curves.end());
    std::map<Arrangement::Face_const_handle, uint32_t> masks;
    std::queue<Arrangement::Face_const_handle> pending;
    masks[arrangement.unbounded_face()] = 0;
    pending.push(arrangement.unbounded_face());
    Kernel::FT area = 0;
    while (!pending.empty()) {
        const Arrangement::Face_const_handle f = pending.front();
        pending.pop();
        const uint32_t mask = masks[f];
        Kernel::FT twice = 0;
        const auto walk = [&](Arrangement::Ccb_halfedge_const_circulator start) {
            auto h = start;
            do {
                twice += h->source()->point().x() * h->target()->point().y() -
                         h->target()->point().x() * h->source()->point().y();
                const Arrangement::Face_const_handle g = h->twin()->face();
                if (!masks.count(g)) {
                    masks[g] = mask ^ h->curve().data();
                    pending.push(g);
                }
            } while (++h != start);
        };
        for (auto c = f->outer_ccbs_begin(); c != f->outer_ccbs_end(); ++c) walk(*c);
        for (auto c = f->inner_ccbs_begin(); c != f->inner_ccbs_end(); ++c) walk(*c);
        if (!f->is_unbounded() && SOSelected(k, mask, inputs.size())) area += twice / 2;
    }
    Exact e;
    e.area = CGAL::to_double(area);
    if (step > 0) {
        CGAL::Arr_naive_point_location<Arrangement> locator(arrangement);
        for (int32_t a = -1; a < 12; ++a)
            for (int32_t b = -1; b < 12; ++b) {
                const int32_t x = a * step + 3 * step / 10, y = b * step + 3 * step / 10;
                const auto located = locator.locate(Kernel::Point_2(x, y));
                const Arrangement::Face_const_handle* f = boost::get<Arrangement::Face_const_handle>(&located);
                if (f == nullptr) continue;
                const bool exact = !(*f)->is_unbounded() && SOSelected(k, masks[*f], inputs.size());
                ++e.sampled;
                if (exact != InsideEvenOdd(ours, {x, y})) ++e.mismatches;
            }
    }
    return e;
}

// Whether every two vertices of the rings lie more than `gap` apart: then a
// contour or hole cannot vanish or split by rounding.
bool SOSeparated(const ClipperLib::Paths& p, double gap) {
    std::vector<ClipperLib::IntPoint> all;
    for (const ClipperLib::Path& r : p) all.insert(all.end(), r.begin(), r.end());
    if (all.size() > 3000) return false;
    for (size_t i = 0; i < all.size(); ++i)
        for (size_t j = i + 1; j < all.size(); ++j)
            if (std::hypot(double(all[i].X - all[j].X), double(all[i].Y - all[j].Y)) <= gap) return false;
    return true;
}

struct SOCase {
    std::vector<std::unique_ptr<Compound>> compounds;
    bool degenerate = false;
    int32_t step = 0;
};

int32_t SOCoordinate(std::mt19937& rng, int64_t low, int64_t high) {
    return int32_t(low + int64_t(rng() % uint64_t(high - low + 1)));
}

// Random polygons crossing themselves.
Rings SORandomRings(std::mt19937& rng, int64_t low, int64_t high) {
    Rings rings;
    const int n = 1 + int(rng() % 2);
    for (int k = 0; k < n; ++k) {
        Ring r;
        const int m = 3 + int(rng() % 6);
        for (int i = 0; i < m; ++i) r.push_back({SOCoordinate(rng, low, high), SOCoordinate(rng, low, high)});
        rings.push_back(r);
    }
    return rings;
}

// Boxes and triangles on a coarse grid: collinear and coincident edges,
// shared vertices, nested outlines.
Rings SOGridRings(std::mt19937& rng, int32_t step) {
    Rings rings;
    const int n = 1 + int(rng() % 3);
    for (int k = 0; k < n; ++k) {
        const int32_t x0 = step * int32_t(rng() % 5), y0 = step * int32_t(rng() % 5);
        const int32_t x1 = x0 + step * int32_t(1 + rng() % 4), y1 = y0 + step * int32_t(1 + rng() % 4);
        switch (rng() % 3) {
            case 0: rings.push_back(Box(x0, y0, x1, y1)); break;
            case 1: rings.push_back({{x0, y0}, {x1, y0}, {x0, y1}}); break;
            default:
                rings.push_back(Box(x0, y0, x1 + 2 * step, y1 + 2 * step));
                rings.push_back(Box(x0 + step, y0 + step, x1 + step, y1 + step));
                break;
        }
    }
    return rings;
}

// Ellipses (flattened at tolerance 1 when drawn) and a box.
std::unique_ptr<Compound> SOCurvedCompound(std::mt19937& rng) {
    Ready();
    std::unique_ptr<Compound> c(new Compound());
    const int32_t x = SOCoordinate(rng, 0, 50000), y = SOCoordinate(rng, 0, 50000);
    c->Append(MakeEllipsePath(Rectangle(x, y, SOCoordinate(rng, 5000, 60000), SOCoordinate(rng, 5000, 60000))));
    if (rng() % 2) c->Append(Polygon(Box(x, y, x + 30000, y + 20000), true).release());
    return c;
}

SOCase SOMakeCase(std::mt19937& rng, int i) {
    SOCase c;
    const int n = 1 + int(rng() % 4);
    for (int j = 0; j < n; ++j) {
        switch (i % 6) {
            case 0: c.compounds.push_back(MakeCompound(SORandomRings(rng, 0, 100000))); break;
            case 1: c.compounds.push_back(MakeCompound(SORandomRings(rng, 0, 8))); break;
            case 2: c.compounds.push_back(MakeCompound(SORandomRings(rng, -9000000, 9000000))); break;
            case 3: c.compounds.push_back(SOCurvedCompound(rng)); break;
            case 4:
                c.compounds.push_back(MakeCompound(SOGridRings(rng, 1000)));
                c.degenerate = true;
                c.step = 1000;
                break;
            default:
                c.compounds.push_back(MakeCompound(SOGridRings(rng, 1)));
                c.degenerate = true;
                break;
        }
    }
    return c;
}

TEST(CompoundSetopsOracle, FiveOperationsAgreeWithClipperAndExactAreas) {
    std::mt19937 rng(272);
    int counted = 0, exact = 0, clipperOff = 0;
    for (int i = 0; i < 1000; ++i) {
        const SOCase c = SOMakeCase(rng, i);
        const int k = (i / 6) % 5;
        std::vector<Compound*> in;
        std::vector<ClipperLib::Paths> paths;
        for (const auto& p : c.compounds) {
            in.push_back(p.get());
            paths.push_back(ToPaths(*p));
        }
        const std::unique_ptr<Compound> result(kSOOps[k](in));
        ASSERT_NE(result, nullptr);
        const ClipperLib::Paths got = ToPaths(*result);
        if (k == 0 && in.size() == 1) {
            // A copy with its self-overlaps kept.
            EXPECT_EQ(got, paths[0]) << i;
            continue;
        }
        const ClipperLib::Paths expected = ClipperSetop(k, paths);
        const double bound = std::max(Perimeter(got), Perimeter(expected)) + 4;
        const Exact e = c.degenerate ? ExactSetop(k, paths, got, c.step) : Exact();
        if (c.degenerate) {
            // Exact areas, and on the coarse grid the exact membership of
            // sample points, decide; Clipper is off on a few inputs with
            // coincident edges.
            EXPECT_LE(std::fabs(Area(got) - e.area), bound) << "case " << i << " op " << k;
            EXPECT_EQ(e.mismatches, 0) << "case " << i << " op " << k;
            ++exact;
            if (XorArea(got, expected) > bound) {
                ++clipperOff;
                EXPECT_GT(e.sampled, 0);
                EXPECT_GT(std::fabs(Area(expected) - e.area), bound) << "case " << i << " op " << k;
            }
        } else {
            EXPECT_LE(XorArea(got, expected), bound) << "case " << i << " op " << k;
        }
        // Our outlines do not overlap (beyond what rounding to the grid may
        // fold): their even-odd and plain areas agree.
        EXPECT_LE(std::fabs(Area(got) - Area(EvenOdd(got))), bound) << i;
        if (SOSeparated(expected, 2) && SOSeparated(got, 2)) {
            EXPECT_EQ(Counts(got), Counts(expected)) << "case " << i << " op " << k;
            ++counted;
        }
    }
    EXPECT_GT(counted, 200);
    EXPECT_GT(exact, 250);
    EXPECT_LT(clipperOff, 10);
}

}  // namespace
