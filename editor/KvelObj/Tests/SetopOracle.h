#pragma once
// Oracles of the compound set operations and offsets: compounds from
// integer rings, their Clipper paths, areas, perimeters and the area of the
// symmetric difference of two results, and Clipper's own version of each
// set operation on inputs filled even-odd.
#include <clipper.hpp>

#include <cmath>
#include <memory>
#include <vector>

#include "Compound.h"
#include "KvelObjTestSupport.h"

namespace kvelobjtest {

using Ring = std::vector<Point>;
using Rings = std::vector<Ring>;

inline std::unique_ptr<Compound> MakeCompound(const Rings& rings) {
    Ready();
    std::unique_ptr<Compound> c(new Compound());
    for (const Ring& r : rings) c->Append(Polygon(r, true).release());
    return c;
}

inline Ring Box(int32_t x0, int32_t y0, int32_t x1, int32_t y1) { return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}; }

// The outlines' flattened points, each outline one path.
inline ClipperLib::Paths ToPaths(const Compound& c) {
    ClipperLib::Paths out;
    for (Outline* o : c) {
        ClipperLib::Path p;
        for (const Point& q : Points(o)) p.push_back({q.x.value, q.y.value});
        if (p.size() > 1 && p.front() == p.back()) p.pop_back();
        if (!p.empty()) out.push_back(p);
    }
    return out;
}

inline ClipperLib::Paths ToPaths(const Rings& rings) {
    ClipperLib::Paths out;
    for (const Ring& r : rings) {
        ClipperLib::Path p;
        for (const Point& q : r) p.push_back({q.x.value, q.y.value});
        out.push_back(p);
    }
    return out;
}

inline ClipperLib::Paths Clip(ClipperLib::ClipType type, const ClipperLib::Paths& a, const ClipperLib::Paths& b,
                             ClipperLib::PolyFillType rule = ClipperLib::pftNonZero) {
    ClipperLib::Clipper clipper;
    clipper.AddPaths(a, ClipperLib::ptSubject, true);
    clipper.AddPaths(b, ClipperLib::ptClip, true);
    ClipperLib::Paths out;
    clipper.Execute(type, out, rule, rule);
    return out;
}

// The even-odd area of the paths as non-overlapping rings.
inline ClipperLib::Paths EvenOdd(const ClipperLib::Paths& p) {
    return Clip(ClipperLib::ctUnion, p, {}, ClipperLib::pftEvenOdd);
}

inline double Area(const ClipperLib::Paths& p) {
    double a = 0;
    for (const ClipperLib::Path& r : p) a += ClipperLib::Area(r);
    return a;
}

inline double Perimeter(const ClipperLib::Paths& p) {
    double s = 0;
    for (const ClipperLib::Path& r : p)
        for (size_t i = 0; i < r.size(); ++i) {
            const ClipperLib::IntPoint a = r[i], b = r[(i + 1) % r.size()];
            s += std::hypot(double(b.X - a.X), double(b.Y - a.Y));
        }
    return s;
}

// The area covered by exactly one of the two (each even-odd).
inline double XorArea(const ClipperLib::Paths& a, const ClipperLib::Paths& b) {
    return Area(Clip(ClipperLib::ctXor, EvenOdd(a), EvenOdd(b)));
}

// Clipper's version of the set operation k (0 unite, 1 intersect, 2
// exclude, 3 last minus the others, 4 first minus the others) of inputs
// each filled even-odd.
inline ClipperLib::Paths ClipperSetop(int k, const std::vector<ClipperLib::Paths>& inputs) {
    std::vector<ClipperLib::Paths> in;
    for (const ClipperLib::Paths& p : inputs) in.push_back(EvenOdd(p));
    const auto unite = [&](size_t from, size_t to) {
        ClipperLib::Paths all;
        for (size_t i = from; i < to; ++i) all.insert(all.end(), in[i].begin(), in[i].end());
        return Clip(ClipperLib::ctUnion, all, {});
    };
    const auto intersectAll = [&]() {
        ClipperLib::Paths r = in[0];
        for (size_t i = 1; i < in.size(); ++i) r = Clip(ClipperLib::ctIntersection, r, in[i]);
        return r;
    };
    switch (k) {
        case 0: return unite(0, in.size());
        case 1: return intersectAll();
        case 2: return Clip(ClipperLib::ctDifference, unite(0, in.size()), intersectAll());
        case 3: return Clip(ClipperLib::ctDifference, in.back(), unite(0, in.size() - 1));
        default: return Clip(ClipperLib::ctDifference, in.front(), unite(1, in.size()));
    }
}

inline ClipperLib::Paths Scaled(ClipperLib::Paths p, int64_t f) {
    for (ClipperLib::Path& r : p)
        for (ClipperLib::IntPoint& q : r) q = {q.X * f, q.Y * f};
    return p;
}

inline int OutlineCount(const Compound& c) {
    int n = 0;
    for (Outline* o : c) n += o != nullptr;
    return n;
}

// Outer contours and holes by orientation (outer counter-clockwise).
struct ContourCounts {
    int outer = 0;
    int holes = 0;
    bool operator==(const ContourCounts& o) const { return outer == o.outer && holes == o.holes; }
};

inline ContourCounts Counts(const ClipperLib::Paths& p) {
    ContourCounts c;
    for (const ClipperLib::Path& r : p) {
        const double a = ClipperLib::Area(r);
        if (a > 0) ++c.outer;
        if (a < 0) ++c.holes;
    }
    return c;
}

}  // namespace kvelobjtest
