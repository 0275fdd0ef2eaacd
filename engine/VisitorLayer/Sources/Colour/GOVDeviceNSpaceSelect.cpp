/*
 * Answers the selection of a painted object by asking the derived class's MatchesSpace about its
 * colour spaces. Paths and texts stop at the first match, fill before stroke, and one that paints
 * nothing is not selected. Images and shadings ask once, possibly with null, so MatchesSpace has
 * to handle null.
 */
#include "GOVDeviceNSpaceSelect.h"

#include "GOVDeviceNSupport.h"
#include "GTable.h"

GOVDeviceNSpaceSelect::GOVDeviceNSpaceSelect(int32_t identity) {
    SetIdentityNumber(identity);
    SetCertifyCategory(0x1000u);
    SetGroupingClass(kGroupAnywhere);
}

bool GOVDeviceNSpaceSelect::SelectPath(GOPath* object) {
    const GTable<GOColorSpaceResource*> spaces = GOVDeviceNSupport::SpacesOf(object);
    for (int32_t i = 0; i < spaces.Count(); ++i)
        if (MatchesSpace(spaces[i])) return true;
    return false;
}

bool GOVDeviceNSpaceSelect::SelectText(GOText* object) {
    const GTable<GOColorSpaceResource*> spaces = GOVDeviceNSupport::SpacesOf(object);
    for (int32_t i = 0; i < spaces.Count(); ++i)
        if (MatchesSpace(spaces[i])) return true;
    return false;
}

bool GOVDeviceNSpaceSelect::SelectImageBase(GOImageInterface* object) {
    return MatchesSpace(GOVDeviceNSupport::SpaceOf(object));
}

bool GOVDeviceNSpaceSelect::SelectShading(GOShading* object) {
    return MatchesSpace(GOVDeviceNSupport::SpaceOf(object));
}
