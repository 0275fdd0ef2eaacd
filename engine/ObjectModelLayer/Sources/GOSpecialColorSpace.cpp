#include "GOSpecialColorSpace.h"

const GOTypeSet& GOSpecialColorSpace::ClassTypeSet() {
    static const GOTypeSet set = GOTypeSet::Compose(kKind, {&GOUniformColorSpace::ClassTypeSet()});
    return set;
}

const GOTypeSet& GOSpecialColorSpace::GetTypeSet() const { return ClassTypeSet(); }
