/*
 * Gives the device spaces their shared kind set and an equality test that compares only the space
 * type; null equals nothing.
 */
#include "GODeviceColorSpace.h"

const GOTypeSet& GODeviceColorSpace::ClassTypeSet() {
    static const GOTypeSet set = GOTypeSet::Compose(kKind, {&GOUniformColorSpace::ClassTypeSet()});
    return set;
}

const GOTypeSet& GODeviceColorSpace::GetTypeSet() const { return ClassTypeSet(); }

bool GODeviceColorSpace::IsEqual(GOColorSpaceResource* other) {
    return other && other->GetColorSpaceType() == GetColorSpaceType();
}
