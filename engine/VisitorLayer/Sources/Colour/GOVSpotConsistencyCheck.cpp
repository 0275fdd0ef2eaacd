/*
 * Collects the colour spaces of each painted object and sends them through CheckSpace, which asks
 * the derived check's IsInconsistent and turns a yes into a logged hit and a failed flag. A path
 * or text can bring several spaces, an image or shading brings one. Since IsInconsistent remembers
 * earlier uses, the order in which spaces reach it can decide which use is reported.
 */
#include "GOVSpotConsistencyCheck.h"

#include "GOImageInterface.h"
#include "GOPath.h"
#include "GOShading.h"
#include "GOText.h"
#include "GOTypeSet.h"
#include "GOVColorCounts.h"
#include "GTable.h"

GOVSpotConsistencyCheck::GOVSpotConsistencyCheck(int32_t identity) {
    SetIdentityNumber(identity);
    GetStrategy().AddTypes(GOTypeSet(GOTypeSet::kAnyContent));
    SetCertifyCategory(0x1000u);
}

GOVSpotConsistencyCheck::GOVSpotConsistencyCheck(const GOVSpotConsistencyCheck& other)
    : GOVDefaultCheck(other), GOPDFXSupport::GOPartialPDFXCheck(other) {}

void GOVSpotConsistencyCheck::CheckSpace(GOColorSpaceResource* space) {
    // Must run once per use and not be repeated as a mere query, because the call also records the
    // use for later comparisons.
    if (!IsInconsistent(space)) return;
    LogHit();
    SetFailed();
}

void GOVSpotConsistencyCheck::LogPath(GOPath* object) {
    const GTable<GOColorSpaceResource*> spaces = GOVColorCounts::PaintSpaces(object, false);
    for (int32_t i = 0; i < spaces.Count(); ++i) CheckSpace(spaces[i]);
}

void GOVSpotConsistencyCheck::LogText(GOText* object) {
    const GTable<GOColorSpaceResource*> spaces = GOVColorCounts::PaintSpaces(object, false);
    for (int32_t i = 0; i < spaces.Count(); ++i) CheckSpace(spaces[i]);
}

void GOVSpotConsistencyCheck::LogImageInterface(GOImageInterface* object) {
    if (object) CheckSpace(object->GetColorSpace());
}

void GOVSpotConsistencyCheck::LogShading(GOShading* object) {
    if (object) CheckSpace(object->GetColorSpace());
}
