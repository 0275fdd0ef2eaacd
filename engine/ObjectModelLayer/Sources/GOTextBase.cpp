/*
 * Its set holds kKind alone, ready for composing into others.
 */
#include "GOTextBase.h"

const GOTypeSet& GOTextBase::ClassTypeSet() {
    static const GOTypeSet set(kKind);
    return set;
}

GOTextBase::~GOTextBase() = default;
