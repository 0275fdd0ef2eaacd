/*
 * Ties one placement to its resource and leads a visitor through both. Accept first lets the
 * visitor's processing strategy handle the clip and the resource, then visits the placement
 * itself, so the visitor already sees a replaced resource. A replacement found on the way goes in
 * through SetResource, which also announces the change.
 */
#include "GOXObject.h"

#include "GOClippingObject.h"
#include "GOCloneStrategy.h"
#include "GOContextScope.h"
#include "GODocument.h"
#include "GOProcessingStrategy.h"
#include "GOVisitor.h"
#include "GOXObjectResource.h"

const GOTypeSet& GOXObject::ClassTypeSet() {
    static const GOTypeSet set = GOTypeSet::Compose(kKind, {&GOElement::ClassTypeSet()});
    return set;
}

GOXObject::GOXObject(GODocument& document) : fResource(new GOXObjectResource(document)) {}

GOXObject::GOXObject(GOXObjectResource* resource) : fResource(resource) {}

GOXObject::GOXObject(GOXObjectResource* resource, const GOGraphicsState& state)
    : GOElement(state), fResource(resource) {}

// The resource is kept only if the strategy returns one of the XObject kind; otherwise the copy
// has a null resource, which ProcessResourceChild passes over.
GOXObject::GOXObject(const GOXObject& other, GOCloneStrategy& strategy) : GOElement(other, strategy) {
    GOResource* mapped = strategy.CloneResource(other.fResource.Get());
    if (mapped && mapped->GetTypeSet().Intersects(GOTypeSet(GOXObjectResource::kKind)))
        fResource = static_cast<GOXObjectResource*>(mapped);
    else if (mapped && mapped->GetRefCount() == 0)
        delete mapped;  // nobody else holds a resource of the wrong kind
}

GOXObject::GOXObject(const GOXObject& other, GOCloneStrategy& strategy, GOXObjectResource* resource)
    : GOElement(other, strategy), fResource(resource) {}

GOXObject::~GOXObject() = default;

const GOTypeSet& GOXObject::GetTypeSet() const { return ClassTypeSet(); }

GOObject* GOXObject::Clone(GOCloneStrategy& strategy) const { return new GOXObject(*this, strategy); }

void GOXObject::ProcessResource(GOVisitor& visitor) {
    GOProcessingStrategy* strategy = visitor.GetProcessingStrategy();
    if (!strategy) return;
    // The clip comes before the resource, and only for a strategy that wants some kind of clip.
    if (strategy->WantsObject(GOTypeSet(GOTypeSet::kAnyClip))) ProcessClip(visitor);
    ProcessResourceChild(visitor);
}

void GOXObject::ProcessResourceChild(GOVisitor& visitor) {
    GOProcessingStrategy* strategy = visitor.GetProcessingStrategy();
    if (!strategy || !fResource) return;
    // The walk may drop the last other reference to the resource.
    GSharedObject<GOXObjectResource> held(fResource);
    try {
        strategy->ProcessChild(held.Get(), visitor);
        // Held while it is put in, so the replacement has an owner throughout.
        GSharedObject<GOResource> mapped(
            TakeResourceReplacement(*strategy, held.Get(), GOTypeSet(GOXObjectResource::kKind)));
        if (mapped) SetResource(static_cast<GOXObjectResource*>(mapped.Get()));
    } catch (GException&) {
        // Cleared before the handler runs, so the mark is gone even if the handler throws; the
        // normal path clears it at the end.
        strategy->ClearHasReplacements();
        visitor.GetExceptionHandler()->HandleCurrentException();
        return;
    }
    strategy->ClearHasReplacements();
}

void GOXObject::Accept(GOVisitor& visitor) {
    ProcessResource(visitor);
    GuardedVisit(visitor, [&] { visitor.VisitXObject(this); });
}

void GOXObject::GetBoundingBox(GRectBase<double>&) const {}

// The box comes from a virtual call, so a derived kind that overrides GetBoundingBox gets a real
// test without overriding this one.
bool GOXObject::HitTest(const GRectBase<double>& region) const {
    GRectBase<double> box;
    GetBoundingBox(box);
    // The all-zero box is no extent at all. Clipping objects answer no hit
    // test of their own yet, so a miss of the box is a miss.
    return !box.IsEmpty() && region.Intersects(box);
}

void GOXObject::SetResourceQuietly(GOXObjectResource* resource) { fResource = resource; }

void GOXObject::SetResource(GOXObjectResource* resource) {
    fResource = resource;
    NotifyChange();
}
