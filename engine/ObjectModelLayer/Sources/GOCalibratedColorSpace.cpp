/*
 * Composes kind 61 with the uniform colour space kinds, once, on first use.
 */
#include "GOCalibratedColorSpace.h"

const GOTypeSet& GOCalibratedColorSpace::ClassTypeSet() {
    static const GOTypeSet set = GOTypeSet::Compose(kKind, {&GOUniformColorSpace::ClassTypeSet()});
    return set;
}

const GOTypeSet& GOCalibratedColorSpace::GetTypeSet() const { return ClassTypeSet(); }
