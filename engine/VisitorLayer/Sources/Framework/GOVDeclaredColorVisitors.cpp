#include "GOVChangeColorRemap.h"
#include "GOVChangeConvertAltToCMYK.h"
#include "GOVChangeRemapSpot.h"
#include "GOVCheckInkCoverage.h"
#include "GOVCheckLogSelection.h"
#include "GOVDeclaredVisitors.h"

std::vector<GOVisitorBase*> GOVDeclaredVisitors::MakeColorPrototypes() {
    std::vector<GOVisitorBase*> made = {
        new GOVChangeColorRemap(GTable<GOVColorRemapData*>(), 2),
        new GOVCheckInkCoverage(300, 6, 0.0, 1),
        new GOVCheckLogSelection(),
        new GOVChangeRemapSpot(GString(), 1, 0, 0, 0, 100, GString()),
        new GOVChangeConvertAltToCMYK(1),
    };
    return made;
}
