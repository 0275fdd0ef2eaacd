#include "GOVCheckInkCoverage.h"
#include "GOVDeclaredVisitors.h"

std::vector<GOVisitorBase*> GOVDeclaredVisitors::MakeColorPrototypes() {
    std::vector<GOVisitorBase*> made = {
        new GOVCheckInkCoverage(300, 6, 0.0, 1),
    };
    return made;
}
