/*
 * Supplies the one-kind set that image XObjects and inline images compose into their own.
 */
#include "GOImageInterface.h"

const GOTypeSet& GOImageInterface::ClassTypeSet() {
    static const GOTypeSet set(kKind);
    return set;
}

GOImageInterface::~GOImageInterface() = default;
