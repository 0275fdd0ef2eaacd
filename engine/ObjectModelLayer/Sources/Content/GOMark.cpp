/*
 * Holds a tag and an optional property list, which is either a shared resource or a dictionary
 * kept in place. The setters clear one form when they store the other, and fHasProperties records
 * whether a list was given. Accept lets the visitor's strategy process the resource, and perhaps
 * replace it, before the mark itself is visited.
 */
#include "GOMark.h"

#include "GADeepCloneStrategy.h"
#include "GAShallowCloneReplaceStrategy.h"
#include "GOCloneStrategy.h"
#include "GOObjectFactory.h"
#include "GOProcessingStrategy.h"
#include "GOPropertiesResource.h"
#include "GOVisitor.h"

const GOTypeSet& GOMark::ClassTypeSet() {
    static const GOTypeSet set = GOTypeSet::Compose(kKind, {&GOContentObject::ClassTypeSet()});
    return set;
}

GOMark::GOMark(const GBuffer& tag) : fTag(tag) {}

GOMark::GOMark(const GBuffer& tag, GOPropertiesResource* properties)
    : fTag(tag), fHasProperties(properties != nullptr), fResource(properties) {}

GOMark::GOMark(const GBuffer& tag, const GADict& properties) : fTag(tag), fHasProperties(true), fInline(properties) {}

GOMark::GOMark(const GOMark& other, GOCloneStrategy& strategy)
    : GOContentObject(other), fTag(other.fTag), fHasProperties(other.fHasProperties), fInline(other.fInline) {
    if (other.fResource)
        fResource = static_cast<GOPropertiesResource*>(strategy.CloneResource(other.fResource.Get()));
    // The cast also gives null when there is no PDF strategy at all, so in that case too the
    // dictionary stays shared.
    if (fInline.IsValid() && dynamic_cast<GADeepCloneStrategy*>(strategy.GetPDFStrategy()))
        fInline.Clone(*strategy.GetPDFStrategy(), strategy.GetTargetDocument());
}

GOMark::~GOMark() = default;

const GOTypeSet& GOMark::GetTypeSet() const { return ClassTypeSet(); }

GOObject* GOMark::Clone(GOCloneStrategy& strategy) const { return new GOMark(*this, strategy); }

void GOMark::Accept(GOVisitor& visitor) {
    GOProcessingStrategy* strategy = visitor.GetProcessingStrategy();
    if (fResource && strategy) {
        GuardedVisit(visitor, [&] {
            // Keeps the old resource alive after fResource is reassigned, because ReplaceResource
            // still needs it.
            GSharedObject<GOPropertiesResource> old(fResource);
            try {
                strategy->ProcessChild(old.Get(), visitor);
                if (strategy->HasReplacements() && IsSelected()) {
                    // The property list with the recorded replacements taken in.
                    GAShallowCloneReplaceStrategy replacing(strategy->GetReplacements());
                    GSharedObject<GOResource> copy(old->CloneWithStrategy(replacing));
                    if (copy && copy.Get() != old.Get() &&
                        copy->GetTypeSet().Intersects(GOTypeSet(GOPropertiesResource::kKind))) {
                        // The kind test above makes this cast valid; a copy that is the old object
                        // or of another kind is dropped.
                        fResource = static_cast<GOPropertiesResource*>(copy.Get());
                        strategy->ReplaceResource(old.Get(), copy.Get(), false);
                        strategy->MarkReplaced();
                        NotifyChange();
                    }
                }
            } catch (...) {
                strategy->ClearHasReplacements();
                throw;
            }
            // Cleared on success as on failure, so the flag does not carry over to the next object
            // the strategy handles.
            strategy->ClearHasReplacements();
        });
    }
    GuardedVisit(visitor, [&] { visitor.VisitMark(this); });
}

void GOMark::GetProperties(GAObject& out) const {
    out = GAObject();
    // The result is emptied first, so a mark whose inline dictionary is not valid yields an empty
    // handle even though fHasProperties is true.
    out.Reset();
    if (!fHasProperties) return;
    if (fResource)
        out = fResource->GetObject();
    else if (fInline.IsValid())
        out = fInline;
}

void GOMark::SetProperties(const GAObject& object) {
    if (!object.IsValid() || object.GetType() != kGADict) {
        SetPropertiesResource(nullptr);
        return;
    }
    if (object.IsInline()) {
        fHasProperties = true;
        fResource = nullptr;
        // The resource was released just before, which keeps at most one form of the list in the
        // mark.
        fInline = GADict(object);
        NotifyChange();
        return;
    }
    GOPropertiesResource* resource = nullptr;
    if (GOObjectFactory* factory = GOObjectFactory::GetInstance())
        resource = GOPropertiesResource::Create(*factory, object);
    else
        resource = new GOPropertiesResource(object);
    SetPropertiesResource(resource);
}

void GOMark::SetPropertiesResource(GOPropertiesResource* resource) {
    fHasProperties = resource != nullptr;
    fResource = resource;
    // Emptied even when the resource is null, so that removing the properties leaves neither form
    // behind.
    fInline = GADict();
    NotifyChange();
}
