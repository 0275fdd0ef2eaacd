#pragma once
// Filled polygon paths and groups for the selection tests.
#include <boost/geometry.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/polygon.hpp>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <vector>

#include "ContentClasses.h"
#include "Paint.h"
#include "PathBuilder.h"
#include "Segments.h"

namespace selection_test_shapes {

using Polygon = std::vector<KvelObj::Point>;

inline std::shared_ptr<const KvelPaint::Paint> SelectionFlatPaint() {
    static const auto paint = KvelPaint::MakeFlatPaint(KvelColor::TintList(0.5f));
    return paint;
}

inline KvelObj::Compound* SelectionPolygons(const std::vector<Polygon>& polygons) {
    static const bool ready = (KvelObj::Initialize(), true);
    (void)ready;
    auto* compound = new KvelObj::Compound;
    for (const Polygon& points : polygons) {
        KvelObj::PathBuilder builder;
        builder.MoveTo(points.front());
        for (size_t i = 1; i < points.size(); ++i) builder.LineTo(points[i]);
        compound->Append(KvelObj::AsOutline(builder.Close()));
    }
    return compound;
}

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
    boost::geometry::correct(ring);
    return ring;
}

inline bool RingCovers(const SelectionOracleRing& ring, const KvelObj::Point& point) {
    return boost::geometry::covered_by(SelectionOraclePoint(point.x.value, point.y.value), ring);
}

// Whether a flattened transformed outline covers the point.
inline bool CoveredByAnOutline(KvelDoc::Selectable& object, const KvelObj::Point& point) {
    for (auto compound = object.CompoundsBegin(4, 1.0), end = object.CompoundsEnd(4, 1.0); compound != end; ++compound)
        for (const KvelObj::Outline* outline : **compound)
            if (RingCovers(FlattenedRing(outline), point)) return true;
    return false;
}

// The childless objects a search that skips what the filter rejects (with
// everything inside) reaches, in paint order.
inline std::vector<KvelDoc::Selectable*> ReachableLeaves(
    KvelDoc::Content& content, const std::function<bool(KvelDoc::Selectable&)>& filter) {
    std::vector<KvelDoc::Selectable*> leaves;
    std::vector<KvelDoc::ContentObject*> pending;
    for (KvelDoc::ObjectIterator at = content.ContentBegin(), end = content.ContentEnd(); at != end; ++at)
        pending.push_back(*at);
    std::reverse(pending.begin(), pending.end());
    while (!pending.empty()) {
        auto* object = dynamic_cast<KvelDoc::Selectable*>(pending.back());
        pending.pop_back();
        if (object == nullptr || !filter(*object)) continue;
        std::vector<KvelDoc::ContentObject*> children;
        for (KvelDoc::ObjectIterator at = object->ChildrenBegin(), end = object->ChildrenEnd(); at != end; ++at)
            children.push_back(*at);
        if (children.empty()) leaves.push_back(object);
        pending.insert(pending.end(), children.rbegin(), children.rend());
    }
    return leaves;
}

// The nearest-outline search by a scan of every leaf's transformed
// outlines: the band of candidates, the best distance and the pick.
struct NearestOutlineScan {
    std::vector<KvelDoc::Selectable*> candidates;
    int64_t best = INT32_MAX;
    KvelDoc::Selectable* result = nullptr;
};

inline NearestOutlineScan ScanNearestOutline(const std::vector<KvelDoc::Selectable*>& leaves,
                                             const KvelObj::Point& point, int32_t tolerance) {
    NearestOutlineScan scan;
    for (KvelDoc::Selectable* leaf : leaves) {
        const KvelObj::Rectangle box = leaf->GetBoundingBox(4, 1.0);
        if (!(static_cast<int64_t>(box.x) - tolerance <= point.x && point.x < box.Right() + tolerance &&
              static_cast<int64_t>(box.y) - tolerance <= point.y && point.y < box.Top() + tolerance))
            continue;
        for (auto at = leaf->CompoundsBegin(4, 1.0), end = leaf->CompoundsEnd(4, 1.0); at != end; ++at)
            for (const KvelObj::Outline* outline : **at) {
                const int64_t d = KvelObj::DistanceToPolyline(KvelObj::PointIterator::begin(outline, 1.0),
                                                              KvelObj::PointIterator::end(outline), point, tolerance);
                // In tenths, exactly: d < 0.7 best and d <= 1.5 best.
                if (10 * d < 7 * scan.best) {
                    scan.candidates.assign(1, leaf);
                    scan.best = d;
                } else if (10 * d <= 15 * scan.best) {
                    scan.candidates.push_back(leaf);
                }
            }
    }
    const std::vector<KvelDoc::Selectable*>& candidates = scan.candidates;
    if (candidates.empty() || scan.best >= tolerance) return scan;
    scan.result = candidates.back();
    if (candidates.size() < 2) return scan;
    KvelDoc::Selectable* outside = nullptr;
    KvelDoc::Selectable* clipping = nullptr;
    for (size_t k = candidates.size(); k-- > 0;) {
        const bool inside = CoveredByAnOutline(*candidates[k], point);
        const auto* clippable = dynamic_cast<const KvelDoc::Clippable*>(candidates[k]);
        const bool clip = clippable != nullptr && clippable->IsClippingPath();
        if (inside && !clip) {
            scan.result = candidates[k];
            return scan;
        }
        if (inside && clipping == nullptr) clipping = candidates[k];
        if (!inside && !clip && outside == nullptr) outside = candidates[k];
    }
    scan.result = outside != nullptr ? outside : clipping != nullptr ? clipping : candidates.back();
    return scan;
}

}  // namespace selection_test_shapes
