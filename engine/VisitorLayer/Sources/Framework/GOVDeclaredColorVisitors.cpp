#include "GOVChangeColorRemap.h"
#include "GOVChangeConvertColor.h"
#include "GOVCheckInkCoverage.h"
#include "GOVDeclaredVisitors.h"

std::vector<GOVisitorBase*> GOVDeclaredVisitors::MakeColorPrototypes() {
    std::vector<GOVisitorBase*> made = {
        new GOVChangeColorRemap(GTable<GOVColorRemapData*>(), 2),
        new GOVChangeConvertColor(514, 1),
        new GOVCheckInkCoverage(300, 6, 0.0, 1),
    };
    return made;
}
