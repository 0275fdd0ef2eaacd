#include "GOResource.h"

const GOTypeSet& GOResource::ClassTypeSet() {
    static const GOTypeSet set = GOTypeSet::Compose(kKind, {&GOObject::ClassTypeSet()});
    return set;
}

GOResource::GOResource(const GAObject& object) : fObject(object) {}

GOResource::GOResource(const GOResource& other) : GRefCount(), GOObject(other), fObject(other.fObject) {}

GOResource::~GOResource() = default;

const GOTypeSet& GOResource::GetTypeSet() const { return ClassTypeSet(); }
