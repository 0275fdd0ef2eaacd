/*
 * Builds the container's set of one kind on first use.
 */
#include "GOContainer.h"

const GOTypeSet& GOContainer::ClassTypeSet() {
    static const GOTypeSet set(kKind);
    return set;
}

GOContainer::~GOContainer() = default;
