#pragma once
// A shading fill (sh): an element with its own matrix, transparency state
// and clip over the shading resource that every use of the same shading
// shares. A change of its colour space is made on a private copy of the
// resource, so the shading another element paints never changes.
#include "GOElement.h"
#include "GPointBase.h"
#include "GSharedObject.h"

class GOColorNValue;
class GOColorSpaceResource;
class GOShadingResource;

class GOShading : public GOElement {
public:
    static constexpr int32_t kKind = 23;
    // The kinds of every object of this class.
    static const GOTypeSet& ClassTypeSet();

    // An element with the engine's default state over `resource` (one
    // reference); the content parser gives it the graphics state of its
    // "sh" afterwards.
    explicit GOShading(GOShadingResource* resource);
    // The copy of a clone: the resource as the strategy maps it.
    GOShading(const GOShading& other, GOCloneStrategy& strategy);
    ~GOShading() override;

    const GOTypeSet& GetTypeSet() const override;
    GOObject* Clone(GOCloneStrategy& strategy) const override;
    // Clip and state, the resource (a selected element takes a recorded
    // replacement), the colour space when the walk wants colour spaces,
    // then the visit.
    void Accept(GOVisitor& visitor) override;

    // The shading's box under the element's matrix, cut by the clip's box:
    // a shading without BBox or extent is bounded by its clip.
    void GetBoundingBox(GRectBase<double>& out) const override;
    // A shading paints everything its clip lets through.
    bool IntersectsQuadExactly(const GQuad&) const override { return true; }

    // Hands the shading's colour space to the walk and, for a selected
    // element, takes its recorded replacement.
    virtual void AcceptColorSpaces(GOVisitor& visitor);
    virtual GOShadingResource* GetShadingResource() const { return fResource.Get(); }
    // Writes `space` into a private copy of the shading that becomes the
    // element's resource.
    virtual void SetColorSpace(GOColorSpaceResource* space);
    // The colour at a point of the element's space (mapped back by the
    // inverse of the element's matrix).
    virtual bool GetColorAtPoint(const GPointBase<double>& point, GOColorNValue& color, bool extend);

    // The shading's colour space (1117001 when it has none).
    GOColorSpaceResource* GetColorSpace() const;

protected:
    // A stand-in without a shading: it is visited, and every question about
    // its shading fails as for a shading without implementation.
    GOShading() = default;
    GOShading(const GOShading& other) = default;

private:
    void SetResource(GOShadingResource* resource);
    // The resource, or the object-model exception `id` without one.
    GOShadingResource& Resource(int32_t id) const;

    GSharedObject<GOShadingResource> fResource;
};
