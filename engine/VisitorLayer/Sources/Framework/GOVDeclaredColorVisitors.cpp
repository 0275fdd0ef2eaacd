#include "GOVChangeColorRemap.h"
#include "GOVCheckInkCoverage.h"
#include "GOVDeclaredVisitors.h"

std::vector<GOVisitorBase*> GOVDeclaredVisitors::MakeColorPrototypes() {
    std::vector<GOVisitorBase*> made = {
        new GOVChangeColorRemap(GTable<GOVColorRemapData*>(), 2),
        new GOVCheckInkCoverage(300, 6, 0.0, 1),
    };
    return made;
}
