#include "GOPatternResource.h"

#include "GOUniformColorSpace.h"

const GOTypeSet& GOPatternResource::ClassTypeSet() {
    static const GOTypeSet set = GOTypeSet::Compose(kKind, {&GOColorSpaceResource::ClassTypeSet()});
    return set;
}

const GOTypeSet& GOPatternResource::GetTypeSet() const { return ClassTypeSet(); }

GOPatternResource::GOPatternResource(const GOPatternResource& other, GOCloneStrategy& strategy)
    : GOColorSpaceResource(other, GOCloneColorSpaceObject(other.GetObject(), strategy)) {}
