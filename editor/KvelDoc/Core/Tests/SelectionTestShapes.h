/*
 * Builds small content trees for selection tests and gives them simple filters, repeatable random
 * numbers and an independent geometry check. Corner lists become outlines in a compound, which a
 * path takes as its source geometry along with a flat fill. Paths and groups are attached to a
 * group or to the content as they are made, so a parent must exist before its children. For hit
 * checks, an outline is flattened into a Boost polygon that can be asked whether it covers a
 * point.
 */
#pragma once
// Filled polygon paths and groups for the selection tests.
#include <boost/geometry.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/polygon.hpp>

#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "ContentClasses.h"
#include "Paint.h"
#include "PathBuilder.h"
#include "Segments.h"

namespace selection_test_shapes {

using Polygon = std::vector<KvelObj::Point>;

// One paint is made on first use and shared by all the paths.
inline std::shared_ptr<const KvelPaint::Paint> SelectionFlatPaint() {
    static const auto paint = KvelPaint::MakeFlatPaint(KvelColor::TintList(0.5f));
    return paint;
}

inline KvelObj::Compound* SelectionPolygons(const std::vector<Polygon>& polygons) {
    // The static initialiser runs Initialize once, on the first call and before any outline is
    // built here.
    static const bool ready = (KvelObj::Initialize(), true);
    (void)ready;
    auto* compound = new KvelObj::Compound;
    for (const Polygon& points : polygons) {
        KvelObj::PathBuilder builder;
        // Each polygon needs at least one point, since front() on an empty vector is undefined.
        builder.MoveTo(points.front());
        for (size_t i = 1; i < points.size(); ++i) builder.LineTo(points[i]);
        compound->Append(KvelObj::AsOutline(builder.Close()));
    }
    return compound;
}

// The corners in order, without repeating the first: 0, 0, 10 gives (0,0), (10,0), (10,10),
// (0,10). Close adds the last edge.
inline Polygon SelectionSquare(int32_t x, int32_t y, int32_t size) {
    return {{x, y}, {x + size, y}, {x + size, y + size}, {x, y + size}};
}

// A filled path of the polygons (even-odd), appended to the group or, for
// none, to the content's top level.
inline KvelDoc::Path* AddSelectionPath(KvelDoc::Content& content, KvelDoc::Group* group,
                                       const std::vector<Polygon>& polygons) {
    auto* path = new KvelDoc::Path;
    if (group != nullptr)
        group->AddObject(path);
    else
        content.AddObject(path);
    path->AddSourceGeometry(SelectionPolygons(polygons));
    path->SetFillPaint(SelectionFlatPaint());
    return path;
}

inline KvelDoc::Path* AddSelectionSquare(KvelDoc::Content& content, KvelDoc::Group* group, int32_t x, int32_t y,
                                         int32_t size) {
    return AddSelectionPath(content, group, {SelectionSquare(x, y, size)});
}

// G cannot be deduced from the arguments, so a caller wanting another group class names it
// explicitly.
template <class G = KvelDoc::Group>
G* AddSelectionGroup(KvelDoc::Content& content, KvelDoc::Group* group) {
    auto* made = new G;
    if (group != nullptr)
        group->AddObject(made);
    else
        content.AddObject(made);
    return made;
}

inline bool SelectionAcceptsUnlocked(KvelDoc::Selectable& object) { return !object.IsLocked(); }
inline bool SelectionAcceptsVisibleUnlocked(KvelDoc::Selectable& object) {
    return !object.IsHidden() && !object.IsLocked();
}

// Seeded integers, both bounds included.
class SelectionRandom {
public:
    explicit SelectionRandom(uint32_t seed) : fEngine(seed) {}
    // Requires low <= high. The engine's sequence is fixed by the C++ standard but the
    // distribution's mapping is not, so a seed may give other trees with another standard library.
    int32_t Uniform(int32_t low, int32_t high) { return std::uniform_int_distribution<int32_t>(low, high)(fEngine); }

private:
    std::mt19937 fEngine;
};

// An outline flattened at precision 1 as a Boost.Geometry polygon, oriented
// and closed as Boost expects.
using SelectionOraclePoint = boost::geometry::model::d2::point_xy<double>;
using SelectionOracleRing = boost::geometry::model::polygon<SelectionOraclePoint>;

inline SelectionOracleRing FlattenedRing(const KvelObj::Outline* outline) {
    SelectionOracleRing ring;
    for (auto p = KvelObj::PointIterator::begin(outline, 1.0), stop = KvelObj::PointIterator::end(outline); p != stop;
         ++p)
        boost::geometry::append(ring.outer(), SelectionOraclePoint((*p).x.value, (*p).y.value));
    // Closes the ring and fixes its orientation, which covered_by relies on.
    boost::geometry::correct(ring);
    return ring;
}

// Points on the border count as covered, unlike with boost::geometry::within.
inline bool RingCovers(const SelectionOracleRing& ring, const KvelObj::Point& point) {
    return boost::geometry::covered_by(SelectionOraclePoint(point.x.value, point.y.value), ring);
}

}  // namespace selection_test_shapes
