/*
 * Keeps the handle of the PDF object a resource stands for. Both ways of moving on to another
 * object end in a virtual call: replacing goes through SetObject after the factory's cache,
 * cloning through CreateFromObject, whose base version returns null.
 */
#include "GOResource.h"

#include "GADoc.h"
#include "GOObjectFactory.h"

const GOTypeSet& GOResource::ClassTypeSet() {
    static const GOTypeSet set = GOTypeSet::Compose(kKind, {&GOObject::ClassTypeSet()});
    return set;
}

GOResource::GOResource(const GAObject& object) : fObject(object) {}

GOResource::GOResource(const GOResource& other) : GRefCount(), GOObject(other), fObject(other.fObject) {}

GOResource::GOResource(const GOResource& other, const GAObject& object)
    : GRefCount(), GOObject(other), fObject(object) {}

GOResource::~GOResource() = default;

const GOTypeSet& GOResource::GetTypeSet() const { return ClassTypeSet(); }

GOResource* GOResource::CreateFromObject(const GAObject&) const { return nullptr; }

void GOResource::SetObject(const GAObject& object) { fObject = object; }

void GOResource::ReplaceObject(const GAObject& object) {
    // The factory needs the old object as well as the new one, so this runs before SetObject
    // overwrites it.
    if (GOObjectFactory* factory = GOObjectFactory::GetInstance()) factory->RekeyResource(GetObject(), object);
    SetObject(object);
}

GOResource* GOResource::CloneWithStrategy(GACloneStrategy& strategy) {
    GAObject copy(GetObject());
    copy.Clone(strategy, GetObject().GetDoc());
    return CreateFromObject(copy);
}
