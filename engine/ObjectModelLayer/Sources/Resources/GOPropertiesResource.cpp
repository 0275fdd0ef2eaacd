/*
 * Wraps a property list dictionary as a resource, with its creation, clone and visit. Creation
 * goes through the object factory when there is one, so that resources are shared by object, and
 * clones are registered with it as well.
 */
#include "GOPropertiesResource.h"

#include "GADeepCloneStrategy.h"
#include "GOCloneStrategy.h"
#include "GOObjectFactory.h"
#include "GOVisitor.h"

const GOTypeSet& GOPropertiesResource::ClassTypeSet() {
    static const GOTypeSet set = GOTypeSet::Compose(kKind, {&GOResource::ClassTypeSet()});
    return set;
}

GOPropertiesResource::GOPropertiesResource(const GAObject& dictionary) : GOResource(dictionary) {}

GOPropertiesResource::GOPropertiesResource(const GOPropertiesResource& other, const GAObject& dictionary)
    : GOResource(other, dictionary) {}

GOPropertiesResource::~GOPropertiesResource() = default;

GOPropertiesResource* GOPropertiesResource::Create(GOObjectFactory& factory, const GAObject& dictionary) {
    return static_cast<GOPropertiesResource*>(factory.CreatePropertiesResource(GADict(dictionary)));
}

const GOTypeSet& GOPropertiesResource::GetTypeSet() const { return ClassTypeSet(); }

GOObject* GOPropertiesResource::Clone(GOCloneStrategy& strategy) const {
    GAObject copy(GetObject());
    // Without a valid target document the clone keeps the original's object. With one, the
    // dictionary must be copied there even if the strategy brings no PDF strategy, so a deep clone
    // fills in.
    if (strategy.GetTargetDocument().IsValid()) {
        if (GACloneStrategy* pdf = strategy.GetPDFStrategy()) {
            copy.Clone(*pdf, strategy.GetTargetDocument());
        } else {
            GADeepCloneStrategy deep;
            copy.Clone(deep, strategy.GetTargetDocument());
        }
    }
    GOPropertiesResource* clone = new GOPropertiesResource(*this, copy);
    if (GOObjectFactory* factory = GOObjectFactory::GetInstance()) factory->RegisterResource(clone);
    return clone;
}

void GOPropertiesResource::Accept(GOVisitor& visitor) {
    GuardedVisit(visitor, [&] { visitor.VisitPropertiesResource(this); });
}

GOResource* GOPropertiesResource::CreateFromObject(const GAObject& object) const {
    // The conversion comes before the factory is asked, so both paths below work on a dictionary.
    const GADict checked(object);
    if (GOObjectFactory* factory = GOObjectFactory::GetInstance()) return Create(*factory, checked);
    // With no factory the resource is made directly and is not shared: two calls for one object
    // give two resources.
    return new GOPropertiesResource(checked);
}

// Passes through GADict as creation does, so a replacement object is held to the same type.
void GOPropertiesResource::SetObject(const GAObject& object) { GOResource::SetObject(GADict(object)); }

void GOPropertiesResource::CopyObject(GAObject& out) const { out = GetObject(); }
