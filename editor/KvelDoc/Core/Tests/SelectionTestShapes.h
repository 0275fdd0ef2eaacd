#pragma once
// Filled polygon paths and groups for the selection tests.
#include <cstdint>
#include <memory>
#include <vector>

#include "ContentClasses.h"
#include "Paint.h"
#include "PathBuilder.h"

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

}  // namespace selection_test_shapes
