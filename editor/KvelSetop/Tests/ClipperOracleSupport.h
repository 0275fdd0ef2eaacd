#pragma once
// What the Clipper oracles share: random, self-intersecting and degenerate
// inputs (collinear and coincident edges, shared vertices, spikes, 1-unit
// squares, coordinates of +-40,000,000), the inputs as database paths and
// Clipper paths, and the measures the comparisons use.
#include <clipper.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <utility>
#include <vector>

#include "DBPathCursor.h"
#include "DBPaths.h"
#include "KvelDB.h"

namespace setoptest {

using Ring = std::vector<std::pair<int64_t, int64_t>>;  // (row, column)

inline Ring RingOf(const KvelDB::Path* path) {
    Ring ring;
    KvelDB::PathCursor cursor;
    KvelDB::pcstart(cursor, path, false, -1, 1.0);
    int32_t r = 0, c = 0;
    while (KvelDB::pcnext(cursor, &r, &c) >= 0) ring.push_back({r, c});
    if (ring.size() > 1 && ring.front() == ring.back()) ring.pop_back();
    return ring;
}

inline ClipperLib::Path ToClipper(const Ring& ring) {
    ClipperLib::Path out;
    for (const auto& p : ring) out.push_back({p.second, p.first});
    return out;
}

inline int RingOrient(const std::pair<int64_t, int64_t>& a, const std::pair<int64_t, int64_t>& b, const std::pair<int64_t, int64_t>& c) {
    const __int128 v = __int128(b.first - a.first) * (c.second - a.second) - __int128(b.second - a.second) * (c.first - a.first);
    return v > 0 ? 1 : (v < 0 ? -1 : 0);
}

// Two edges of one contour cross properly (each strictly on both sides of
// the other).
inline bool SelfCrossing(const Ring& ring) {
    const size_t n = ring.size();
    for (size_t i = 0; i < n; ++i)
        for (size_t j = i + 2; j < n; ++j) {
            if (i == 0 && j == n - 1) continue;
            const auto &a = ring[i], &b = ring[(i + 1) % n], &c = ring[j], &d = ring[(j + 1) % n];
            const int o1 = RingOrient(a, b, c), o2 = RingOrient(a, b, d), o3 = RingOrient(c, d, a), o4 = RingOrient(c, d, b);
            if (o1 * o2 < 0 && o3 * o4 < 0) return true;
        }
    return false;
}

inline double RingPerimeter(const Ring& ring) {
    double sum = 0;
    for (size_t i = 0; i < ring.size(); ++i) {
        const auto &a = ring[i], &b = ring[(i + 1) % ring.size()];
        sum += std::hypot(double(a.first - b.first), double(a.second - b.second));
    }
    return sum;
}

// Contours touch, each other or themselves: a point is a vertex twice, or
// two edges on one row overlap in more than a point.
inline bool ContoursTouch(const ClipperLib::Paths& contours) {
    std::vector<std::pair<ClipperLib::cInt, ClipperLib::cInt>> vertices;
    // Horizontal edges as (row, low column, high column).
    std::vector<std::array<ClipperLib::cInt, 3>> stretches;
    for (const ClipperLib::Path& contour : contours)
        for (size_t j = 0; j < contour.size(); ++j) {
            const ClipperLib::IntPoint &a = contour[j], &b = contour[(j + 1) % contour.size()];
            vertices.push_back({a.Y, a.X});
            if (a.Y == b.Y && a.X != b.X) stretches.push_back({a.Y, std::min(a.X, b.X), std::max(a.X, b.X)});
        }
    std::sort(vertices.begin(), vertices.end());
    if (std::adjacent_find(vertices.begin(), vertices.end()) != vertices.end()) return true;
    std::sort(stretches.begin(), stretches.end());
    // Sorted by row and low column: a stretch overlaps an earlier one of its
    // row when it begins before the furthest end so far.
    ClipperLib::cInt reach = 0;
    for (size_t i = 0; i < stretches.size(); ++i) {
        if (i > 0 && stretches[i][0] == stretches[i - 1][0] && stretches[i][1] < reach) return true;
        reach = (i > 0 && stretches[i][0] == stretches[i - 1][0]) ? std::max(reach, stretches[i][2]) : stretches[i][2];
    }
    return false;
}

struct InputGenerator {
    explicit InputGenerator(uint64_t seed = 261) : random(seed) {}
    std::mt19937_64 random;
    int64_t U(int64_t lo, int64_t hi) { return std::uniform_int_distribution<int64_t>(lo, hi)(random); }

    Ring Star(int64_t cr, int64_t cc, int64_t radius, int n) {
        std::vector<double> angles;
        for (int i = 0; i < n; ++i) angles.push_back(std::uniform_real_distribution<double>(0, 2 * M_PI)(random));
        std::sort(angles.begin(), angles.end());
        Ring ring;
        for (double a : angles) {
            const double r = radius * std::uniform_real_distribution<double>(0.3, 1.0)(random);
            ring.push_back({cr + int64_t(r * std::sin(a)), cc + int64_t(r * std::cos(a))});
        }
        return ring;
    }

    std::vector<Ring> Make(int category) {
        std::vector<Ring> rings;
        switch (category) {
            case 0:
                for (int k = 0, n = int(U(1, 3)); k < n; ++k) {
                    // Drawn one by one: the order of a call's arguments is
                    // the compiler's, and every compiler must see the same
                    // cases.
                    const int points = int(U(3, 12));
                    const int64_t radius = U(50, 1000);
                    const int64_t column = U(0, 2000);
                    const int64_t row = U(0, 2000);
                    rings.push_back(Star(row, column, radius, points));
                }
                break;
            case 1:
                for (int k = 0, n = int(U(1, 2)); k < n; ++k) {
                    Ring ring;
                    for (int i = 0, m = int(U(3, 9)); i < m; ++i) ring.push_back({U(0, 1000), U(0, 1000)});
                    rings.push_back(ring);
                }
                break;
            case 2: {
                const int64_t r = U(0, 1000), c = U(0, 1000), s = U(10, 1000);
                rings.push_back({{r, c}, {r + s, c + s}, {r + s, c}, {r, c + s}});
                break;
            }
            case 3:
                for (int k = 0, n = int(U(2, 4)); k < n; ++k) {
                    const int64_t r = U(0, 5) * 100, c = U(0, 5) * 100, h = U(1, 3) * 100, w = U(1, 3) * 100;
                    rings.push_back({{r, c}, {r, c + w}, {r + h, c + w}, {r + h, c}});
                }
                break;
            case 4: {
                const int64_t r = U(100, 900), c = U(100, 900);
                rings.push_back({{r, c}, {r - U(10, 100), c - U(10, 100)}, {r - U(10, 100), c + U(10, 100)}});
                rings.push_back({{r, c}, {r + U(10, 100), c + U(10, 100)}, {r + U(10, 100), c - U(10, 100)}});
                break;
            }
            case 5: {
                Ring ring = Star(500, 500, 400, int(U(4, 8)));
                const size_t at = size_t(U(0, int64_t(ring.size()) - 1));
                const auto p = ring[at];
                ring.insert(ring.begin() + at + 1, {{p.first + U(-300, 300), p.second + U(-300, 300)}, p});
                rings.push_back(ring);
                break;
            }
            case 6:
                for (int k = 0, n = int(U(1, 6)); k < n; ++k) {
                    const int64_t r = U(0, 4), c = U(0, 4);
                    rings.push_back({{r, c}, {r, c + 1}, {r + 1, c + 1}, {r + 1, c}});
                }
                break;
            default:
                for (int k = 0, n = int(U(1, 2)); k < n; ++k) rings.push_back(Star(0, 0, 40000000, int(U(3, 8))));
                break;
        }
        return rings;
    }
};

inline bool VerticesApart(const std::vector<Ring>& rings) {
    std::vector<std::pair<int64_t, int64_t>> all;
    for (const Ring& r : rings) all.insert(all.end(), r.begin(), r.end());
    for (size_t i = 0; i < all.size(); ++i)
        for (size_t j = i + 1; j < all.size(); ++j)
            if (std::llabs(all[i].first - all[j].first) <= 1 && std::llabs(all[i].second - all[j].second) <= 1) return false;
    return true;
}

// The rings as closed database paths and as Clipper paths, with their
// total perimeter.
struct OracleInputs {
    std::vector<KvelDB::Path*> paths;
    ClipperLib::Paths clipper;
    double perimeter = 0;
    explicit OracleInputs(const std::vector<Ring>& rings) {
        for (const Ring& ring : rings) {
            KvelDB::Path* p = KvelDB::patnew(int32_t(ring[0].first), int32_t(ring[0].second));
            for (size_t i = 1; i < ring.size(); ++i) KvelDB::patlin(p, int32_t(ring[i].first), int32_t(ring[i].second));
            KvelDB::patclose(p);
            paths.push_back(p);
            clipper.push_back(ToClipper(ring));
            perimeter += RingPerimeter(ring);
        }
    }
    ~OracleInputs() {
        for (KvelDB::Path* p : paths) KvelDB::objdel(p);
    }
};

// The area of the symmetric difference of two even-odd areas.
inline double XorArea(const ClipperLib::Paths& a, const ClipperLib::Paths& b) {
    ClipperLib::Clipper difference;
    difference.AddPaths(a, ClipperLib::ptSubject, true);
    difference.AddPaths(b, ClipperLib::ptClip, true);
    ClipperLib::Paths xorPaths;
    difference.Execute(ClipperLib::ctXor, xorPaths, ClipperLib::pftEvenOdd, ClipperLib::pftEvenOdd);
    // Holes come back reversed: their negative area is taken off their
    // outline's (summing magnitudes counted a hole that Clipper returns
    // with an outline of the same shape as area twice over).
    double area = 0;
    for (const ClipperLib::Path& p : xorPaths) area += ClipperLib::Area(p);
    return std::fabs(area);
}

}  // namespace setoptest
