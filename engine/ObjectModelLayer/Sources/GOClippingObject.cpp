/*
 * Composes kind 47 with the content object kinds, once, on first use.
 */
#include "GOClippingObject.h"

const GOTypeSet& GOClippingObject::ClassTypeSet() {
    static const GOTypeSet set = GOTypeSet::Compose(kKind, {&GOContentObject::ClassTypeSet()});
    return set;
}

const GOTypeSet& GOClippingObject::GetTypeSet() const { return ClassTypeSet(); }
