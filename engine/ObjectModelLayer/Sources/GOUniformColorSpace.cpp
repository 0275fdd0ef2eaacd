/*
 * Adds its own kind to the colour space kinds, for derived spaces to compose from.
 */
#include "GOUniformColorSpace.h"

const GOTypeSet& GOUniformColorSpace::ClassTypeSet() {
    static const GOTypeSet set = GOTypeSet::Compose(kKind, {&GOColorSpaceResource::ClassTypeSet()});
    return set;
}

const GOTypeSet& GOUniformColorSpace::GetTypeSet() const { return ClassTypeSet(); }
