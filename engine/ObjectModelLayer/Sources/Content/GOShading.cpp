/*
 * Paints a shading resource that several elements may hold, and lets a visitor's strategy swap
 * that resource or its colour space. Accept offers the resource first and the colour space second,
 * so the space is read from whichever resource the element then holds. A new colour space goes
 * into a clone of the resource, which SetResource then installs and announces. Colour and box
 * queries use the element's matrix to go between its space and the shading's.
 */
#include "GOShading.h"

#include "GACloneKeepStrategy.h"
#include "GName.h"
#include "GOClippingObject.h"
#include "GOCloneStrategy.h"
#include "GOColorSpaceResource.h"
#include "GOContextScope.h"
#include "GOMessageIDs.h"
#include "GOProcessingStrategy.h"
#include "GOCloneStrategyReplaceRes.h"
#include "GOShadingResource.h"
#include "GOSimpleException.h"
#include "GOUniformColorSpace.h"
#include "GOVisitor.h"

const GOTypeSet& GOShading::ClassTypeSet() {
    static const GOTypeSet set = GOTypeSet::Compose(kKind, {&GOElement::ClassTypeSet()});
    return set;
}

GOShading::GOShading(GOShadingResource* resource) : fResource(resource) {}

GOShading::GOShading(const GOShading& other, GOCloneStrategy& strategy) : GOElement(other, strategy) {
    // The strategy may answer with nothing or with another kind of resource; the copy then shares
    // the original's shading. The type set is checked first because the cast itself checks
    // nothing.
    GOResource* mapped = strategy.CloneResource(other.fResource.Get());
    if (mapped && mapped->GetTypeSet().Intersects(GOShadingResource::ClassTypeSet())) {
        fResource = static_cast<GOShadingResource*>(mapped);
    } else {
        if (mapped && mapped->GetRefCount() == 0) delete mapped;  // nobody holds a resource of the wrong kind
        fResource = other.fResource;
    }
}

GOShading::~GOShading() = default;

const GOTypeSet& GOShading::GetTypeSet() const { return ClassTypeSet(); }

GOObject* GOShading::Clone(GOCloneStrategy& strategy) const { return new GOShading(*this, strategy); }

void GOShading::SetResource(GOShadingResource* resource) {
    fResource = resource;
    // Sent after the assignment, so whatever reacts to the change already finds the new resource.
    NotifyChange();
}

GOShadingResource& GOShading::Resource(int32_t id) const {
    if (!fResource) throw GOSimpleException(id);
    return *fResource;
}

GOColorSpaceResource* GOShading::GetColorSpace() const {
    return Resource(kGOCouldNotGetShadingColorSpace).GetColorSpace();
}

void GOShading::Accept(GOVisitor& visitor) {
    GOProcessingStrategy* strategy = visitor.GetProcessingStrategy();
    if (strategy) {
        if (strategy->WantsObject(GOTypeSet(GOTypeSet::kAnyClip))) ProcessClip(visitor);
        ProcessSoftMask(visitor);
        // The walk may drop the last other reference to the resource.
        GSharedObject<GOShadingResource> held(fResource);
        try {
            strategy->ProcessChild(held.Get(), visitor);
            GSharedObject<GOResource> mapped(
                TakeResourceReplacement(*strategy, held.Get(), GOShadingResource::ClassTypeSet()));
            if (mapped) SetResource(static_cast<GOShadingResource*>(mapped.Get()));
        } catch (GException&) {
            // Cleared before the handler runs, because the clear after the block is not reached if
            // the handler throws again.
            strategy->ClearHasReplacements();
            visitor.GetExceptionHandler()->HandleCurrentException();
        }
        // AcceptColorSpaces asks HasReplacements about the colour space alone, so a flag left from
        // the resource must not reach it.
        strategy->ClearHasReplacements();
        if (strategy->WantsObject(GOColorSpaceResource::GetColorSpaceTypeSet())) AcceptColorSpaces(visitor);
    }
    GuardedVisit(visitor, [&] { visitor.VisitShading(this); });
}

void GOShading::AcceptColorSpaces(GOVisitor& visitor) {
    GOProcessingStrategy* strategy = visitor.GetProcessingStrategy();
    if (!strategy || !strategy->VisitsResources() || !fResource) return;
    try {
        GSharedObject<GOColorSpaceResource> space(GetColorSpace());
        strategy->ProcessChild(space.Get(), visitor);
        if (strategy->HasReplacements()) {
            GSharedObject<GOColorSpaceResource> replacement(
                GOMakeReplacedColorSpace(space.Get(), strategy->GetReplacements(), fResource->GetObject().GetDoc()));
            if (replacement && replacement.Get() != space.Get()) {
                // Recorded for unselected elements too; only a selected one goes on to change its
                // own shading, and only for a uniform colour space.
                strategy->ReplaceResource(space.Get(), replacement.Get(), false);
                if (IsSelected() && replacement->GetTypeSet().Intersects(GOUniformColorSpace::ClassTypeSet())) {
                    // SetColorSpace drops the element's reference to the old resource, which is
                    // still needed for the comparison and the replacement record below.
                    GSharedObject<GOShadingResource> before(fResource);
                    SetColorSpace(replacement.Get());
                    if (fResource.Get() != before.Get())
                        strategy->ReplaceResource(before.Get(), fResource.Get(), false);
                    strategy->MarkReplaced();
                }
            }
        }
    } catch (GException&) {
        strategy->ClearHasReplacements();
        visitor.GetExceptionHandler()->HandleCurrentException();
        return;
    }
    strategy->ClearHasReplacements();
}

void GOShading::SetColorSpace(GOColorSpaceResource* space) {
    // Each check throws before SetResource, so a failed check leaves the element with the shading
    // it had.
    GOShadingResource& current = Resource(kGOCouldNotSetShadingColorSpace);
    if (!space) throw GOSimpleException(kGOCouldNotSetShadingColorSpace);
    GACloneKeepStrategy keep;
    keep.AddKey(GName("ColorSpace"));
    GSharedObject<GOResource> copy(current.CloneWithStrategy(keep));
    if (!copy || !copy->GetTypeSet().Intersects(GOShadingResource::ClassTypeSet()))
        throw GOSimpleException(kGOCouldNotSetShadingColorSpace);
    GOShadingResource* shading = static_cast<GOShadingResource*>(copy.Get());
    shading->SetColorSpace(space);
    SetResource(shading);
}

bool GOShading::GetColorAtPoint(const GPointBase<double>& point, GOColorNValue& color, bool extend) {
    GMatrixBase<double> inverse;
    GetMatrix(inverse);
    // With a matrix that doubles both axes, the point (10, 6) is looked up at (5, 3) in the
    // shading.
    inverse.Invert();
    GPointBase<double> mapped(point);
    mapped.Transform(inverse);
    return Resource(kGOCouldNotGetShadingColor).GetColorAtPoint(mapped, color, extend);
}

void GOShading::GetBoundingBox(GRectBase<double>& out) const {
    GRectBase<double> box;
    Resource(kGOCouldNotGetShadingColorSpace).GetBBox(box);
    GMatrixBase<double> matrix;
    GetMatrix(matrix);
    // Mapped before the cut, so that both boxes are in the same space: x from 0 to 10 doubled is 0
    // to 20, and a clip from 5 to 15 leaves 5 to 15.
    box.Transform(matrix);
    if (GOClippingObject* clip = GetClip()) {
        GRectBase<double> clipBox;
        clip->GetBoundingBox(clipBox);
        box.Intersect(clipBox);
    }
    out = box;
}
