/*
 * Turns a visit to a painted object into calls of CheckColorSpace, which the derived check
 * implements. Paths and texts may give none, one or two calls, fill first, and a space used for
 * both is judged twice. Images and shadings give exactly one call, with null when there is no
 * object or space.
 */
#include "GOVDeviceNSpaceCheck.h"

#include "GOTypeSet.h"
#include "GOVDeviceNSupport.h"
#include "GTable.h"

GOVDeviceNSpaceCheck::GOVDeviceNSpaceCheck(int32_t identity) {
    SetIdentityNumber(identity);
    GetStrategy().AddTypes(GOTypeSet(GOTypeSet::kAnyContent));
    SetCertifyCategory(0x1000u);
    SetGroupingClass(kGroupAnywhere);
}

// Both bases are named because a copy constructor that left one out would default-construct it.
GOVDeviceNSpaceCheck::GOVDeviceNSpaceCheck(const GOVDeviceNSpaceCheck& other)
    : GOVDefaultCheck(other), GOPDFXSupport::GOPartialPDFXCheck(other) {}

void GOVDeviceNSpaceCheck::LogPath(GOPath* object) {
    const GTable<GOColorSpaceResource*> spaces = GOVDeviceNSupport::SpacesOf(object);
    for (int32_t i = 0; i < spaces.Count(); ++i) CheckColorSpace(spaces[i]);
}

void GOVDeviceNSpaceCheck::LogText(GOText* object) {
    const GTable<GOColorSpaceResource*> spaces = GOVDeviceNSupport::SpacesOf(object);
    for (int32_t i = 0; i < spaces.Count(); ++i) CheckColorSpace(spaces[i]);
}

void GOVDeviceNSpaceCheck::LogImageInterface(GOImageInterface* object) {
    CheckColorSpace(GOVDeviceNSupport::SpaceOf(object));
}

void GOVDeviceNSpaceCheck::LogShading(GOShading* object) { CheckColorSpace(GOVDeviceNSupport::SpaceOf(object)); }
