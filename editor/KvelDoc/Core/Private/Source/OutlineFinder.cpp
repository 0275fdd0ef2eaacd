/*
 * Picks the object whose outline lies nearest to a point, with the whole search done in the
 * constructor. The walk over the content hands each accepted object to Test, which keeps the best
 * distance and the list of close candidates; Choose then reads both, so it must run after the
 * walk.
 */
#include "OutlineFinder.h"

#include "ContentClasses.h"
#include "DBMeasures.h"
#include "Segments.h"

namespace KvelDoc {

namespace {

// Whether the point lies inside one of the object's transformed outlines.
bool InsideTransformedOutline(Selectable& object, const KvelObj::Point& point) {
    const KvelObj::DatabasePosition at = KvelObj::ToDatabase(point);
    // Each outline is tested alone, so a point in a hole still counts as inside, because the outer
    // outline holds it.
    for (auto compound = object.CompoundsBegin(KvelObj::OutlineKind::kKind4, 1.0),
              end = object.CompoundsEnd(KvelObj::OutlineKind::kKind4, 1.0);
         compound != end; ++compound)
        for (const KvelObj::Outline* outline : **compound)
            if (KvelDB::ptinpath(at.row, at.column, outline) != 0) return true;
    return false;
}

bool IsClipping(const Selectable& object) {
    const auto* clippable = dynamic_cast<const Clippable*>(&object);
    return clippable != nullptr && clippable->IsClippingPath();
}

}  // namespace

OutlineFinder::OutlineFinder(Content& content, const SelectionPredicate& filter, const KvelObj::Point& point,
                             int32_t tolerance)
    : fPoint(point), fTolerance(tolerance) {
    const VisitCallback<Selectable> test = [this](Selectable& object) { return Test(object); };
    const VisitCallback<Selectable> accepts = [filter](Selectable& object) { return filter(object); };
    SimpleVisitor<Selectable> visitor(test, accepts, accepts);
    content.Accept(visitor);
    fResult = Choose();
}

// Answers true on every path, so a miss never ends the walk.
bool OutlineFinder::Test(Selectable& object) {
    const KvelObj::Rectangle box = object.GetBoundingBox(KvelObj::OutlineKind::kKind4, 1.0);
    // The box grown by the tolerance, in 64 bits.
    const int64_t t = fTolerance;
    // The low edges are included and the high ones not: a box from 100 to 150 with tolerance 5
    // accepts 95 to 154.
    if (!(static_cast<int64_t>(box.x) - t <= fPoint.x && fPoint.x < box.Right() + t &&
          static_cast<int64_t>(box.y) - t <= fPoint.y && fPoint.y < box.Top() + t))
        return true;
    if (object.ChildrenBegin() != object.ChildrenEnd()) return true;
    for (auto compound = object.CompoundsBegin(KvelObj::OutlineKind::kKind4, 1.0),
              end = object.CompoundsEnd(KvelObj::OutlineKind::kKind4, 1.0);
         compound != end; ++compound)
        for (const KvelObj::Outline* outline : **compound) {
            const int32_t d = KvelObj::DistanceToPolyline(KvelObj::PointIterator::begin(outline, 1.0),
                                                          KvelObj::PointIterator::end(outline), fPoint, fTolerance);
            // In doubles: 1.5 times the starting best passes 32 bits.
            if (d < 0.7 * static_cast<double>(fBest)) {
                // With a best of 100, a distance of 60 starts the list anew, 120 joins it and 160
                // is dropped. The best moves only on a restart, so 80 joins and leaves it at 100.
                // An object with several close outlines is listed once for each.
                fCandidates.clear();
                fBest = d;
                fCandidates.push_back(&object);
            } else if (d <= 1.5 * static_cast<double>(fBest)) {
                fCandidates.push_back(&object);
            }
        }
    return true;
}

Selectable* OutlineFinder::Choose() const {
    // The comparison is strict: an outline exactly at the tolerance is no hit, and a tolerance of
    // 0 finds nothing.
    if (fCandidates.empty() || fBest >= fTolerance) return nullptr;
    if (fCandidates.size() < 2) return fCandidates.back();
    Selectable* clipping = nullptr;
    Selectable* outside = nullptr;
    for (auto at = fCandidates.rbegin(); at != fCandidates.rend(); ++at) {
        Selectable* candidate = *at;
        const bool inside = InsideTransformedOutline(*candidate, fPoint);
        const bool clip = IsClipping(*candidate);
        if (inside && !clip) return candidate;
        if (inside && clipping == nullptr) clipping = candidate;
        if (!inside && !clip && outside == nullptr) outside = candidate;
    }
    if (outside != nullptr) return outside;
    if (clipping != nullptr) return clipping;
    // Reached only when every candidate is a clipping path that does not hold the point.
    return fCandidates.back();
}

}  // namespace KvelDoc
