#include "GOPatternResource.h"

const GOTypeSet& GOPatternResource::ClassTypeSet() {
    static const GOTypeSet set = GOTypeSet::Compose(kKind, {&GOColorSpaceResource::ClassTypeSet()});
    return set;
}

const GOTypeSet& GOPatternResource::GetTypeSet() const { return ClassTypeSet(); }
