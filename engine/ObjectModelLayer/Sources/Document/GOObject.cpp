/*
 * Answers the root kind set, built once and shared by reference.
 */
#include "GOObject.h"

const GOTypeSet& GOObject::ClassTypeSet() {
    static const GOTypeSet set(kKind);
    return set;
}

GOObject::~GOObject() = default;

const GOTypeSet& GOObject::GetTypeSet() const { return ClassTypeSet(); }
