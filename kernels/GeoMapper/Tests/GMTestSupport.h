#pragma once
// Attributes with answers set by the test, and readers of a path's chains.
#include <vector>

#include "TAttribute.h"
#include "TInputStack.h"

namespace gmtest {

class GroupAttr : public GeoMapper::TGroupAttribute {
public:
    GroupAttr(bool passThrough, bool isolated, bool knockout, int blend = 2, int opacity = 2, int shape = 2)
        : fPass(passThrough), fIsolated(isolated), fKnockout(knockout), fBlend(blend), fOpacity(opacity), fShape(shape) {}
    bool IsPassThrough() const override { return fPass; }
    bool IsIsolated() const override { return fIsolated; }
    bool IsKnockout() const override { return fKnockout; }
    int32_t GetBlendClass() const override { return fBlend; }
    int32_t GetOpacityClass() const override { return fOpacity; }
    int32_t GetShapeClass() const override { return fShape; }
    bool fPass, fIsolated, fKnockout;
    int fBlend, fOpacity, fShape;
};

class MaskAttr : public GeoMapper::TSoftMaskAttribute {
public:
    MaskAttr(int shape, int opacity, bool isShape, bool isOpacity)
        : fShape(shape), fOpacity(opacity), fIsShape(isShape), fIsOpacity(isOpacity) {}
    int32_t GetShapeClass() const override { return fShape; }
    int32_t GetOpacityClass() const override { return fOpacity; }
    bool IsShapeMask() const override { return fIsShape; }
    bool IsOpacityMask() const override { return fIsOpacity; }
    int fShape, fOpacity;
    bool fIsShape, fIsOpacity;
};

class ElementAttr : public GeoMapper::TElementAttribute {
public:
    ElementAttr(int first, int second, int third) : fFirst(first), fSecond(second), fThird(third) {}
    int32_t GetOpacity() const override { return fFirst; }
    int32_t GetAlphaOpacity() const override { return fSecond; }
    int32_t GetMaskOpacity() const override { return fThird; }
    int fFirst, fSecond, fThird;
};

inline std::vector<const GeoMapper::Input::TInputChain*> ChainsOf(const GeoMapper::Input::TPath* p) {
    std::vector<const GeoMapper::Input::TInputChain*> out;
    for (const GeoMapper::Input::TInputChain* c = p->firstChain; c; c = c->nextInPath) out.push_back(c);
    return out;
}

inline std::vector<std::pair<int, int>> PointsOf(const GeoMapper::Input::TInputChain* c) {
    std::vector<std::pair<int, int>> out;
    for (int i = 0; i < c->count; ++i) out.emplace_back(c->points[i].x, c->points[i].y);
    return out;
}

// The winding number of a path at a point that lies on none of its
// edges, from its stored chains: every chain edge that crosses the
// horizontal line through the point right of it counts +1 when the contour
// runs up there and -1 when it runs down (counter-clockwise positive).
inline int ChainWinding(const GeoMapper::Input::TPath* p, long long px, long long py) {
    int w = 0;
    for (const GeoMapper::Input::TInputChain* c = p->firstChain; c; c = c->nextInPath) {
        for (int i = 0; i + 1 < c->count; ++i) {
            const long long x0 = c->points[i].x, y0 = c->points[i].y, x1 = c->points[i + 1].x, y1 = c->points[i + 1].y;
            // Half-open in y: [y0, y1) upward edges.
            if (!(y0 <= py && py < y1)) continue;
            // Right of the point: the crossing's x above px.
            const long long side = (x1 - x0) * (py - y0) - (px - x0) * (y1 - y0);
            if (side > 0) w += c->IsAscending() ? 1 : -1;
        }
    }
    return w;
}

}  // namespace gmtest
