/*
 * Collects the path calls of a stroker as polygons that a test can measure. Moveto starts a
 * polygon, Lineto extends the last one, and Closepath ends it without repeating its first point. A
 * Lineto or Closepath with no polygon open, and any Curveto, just raises `misuse`.
 */
#pragma once
// A path sink that keeps the polygons it is given, for the stroker's tests.
#include <algorithm>
#include <cmath>
#include <vector>

#include "RenderGeometry.h"
#include "SimplePathInterface.h"

namespace stroketest {

using VOZOrivu::Private::Point2D;
using Polygon = std::vector<Point2D>;

class PolygonSink : public VOZOrivu::Private::SimplePathInterface {
public:
    void Moveto(double x, double y) override {
        fOpen = true;
        polygons.push_back(Polygon{Point2D(x, y)});
    }
    bool Lineto(double x, double y) override {
        if (!fOpen) ++misuse;
        else polygons.back().push_back(Point2D(x, y));
        return true;
    }
    void Curveto(double, double, double, double, double, double) override { ++misuse; }
    void Closepath() override {
        if (!fOpen) ++misuse;
        fOpen = false;
    }
    void Flush() override { ++flushes; }

    std::vector<Polygon> polygons;
    int misuse = 0;
    int flushes = 0;

private:
    bool fOpen = false;
};

// Twice the signed area (positive counter-clockwise with y up).
inline double SignedArea2(const Polygon& p) {
    double a = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        const Point2D& u = p[i];
        // The index wraps so that the closing edge counts: the unit square (0,0), (1,0), (1,1),
        // (0,1) gives 2.
        const Point2D& v = p[(i + 1) % p.size()];
        a += u.x * v.y - v.x * u.y;
    }
    return a;
}

struct Box {
    // Starts inverted, so the first point sets all four bounds; without points x0 stays above x1.
    double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
    void Add(const Point2D& p) {
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
};

inline Box BoxOf(const std::vector<Polygon>& polygons) {
    Box b;
    for (const Polygon& p : polygons)
        for (const Point2D& q : p) b.Add(q);
    return b;
}

}  // namespace stroketest
