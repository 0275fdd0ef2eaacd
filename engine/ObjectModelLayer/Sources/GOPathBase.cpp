#include "GOPathBase.h"

const GOTypeSet& GOPathBase::ClassTypeSet() {
    static const GOTypeSet set(kKind);
    return set;
}

GOPathBase::~GOPathBase() = default;
