/*
 * Composes the colour space kind with the resource kinds, once, on first use.
 */
#include "GOColorSpaceResource.h"

const GOTypeSet& GOColorSpaceResource::ClassTypeSet() {
    static const GOTypeSet set = GOTypeSet::Compose(kKind, {&GOResource::ClassTypeSet()});
    return set;
}

const GOTypeSet& GOColorSpaceResource::GetTypeSet() const { return ClassTypeSet(); }
