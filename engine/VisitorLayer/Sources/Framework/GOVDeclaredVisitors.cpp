#include "GOVDeclaredVisitors.h"

#include "GOVRemoveEmptyPages.h"
#include "GOVAddPages.h"
#include "GOVCheckInfoString.h"
#include "GOVSelectByDocInfo.h"
#include "GOVCheckTrappedFlag.h"
#include "GOVSelectByTrappedFlag.h"
#include "GString.h"

std::vector<GOVisitorBase*> GOVDeclaredVisitors::MakePrototypes() {
    return {
        new GOVSelectByTrappedFlag(1, 0),
        new GOVCheckTrappedFlag(1, 0),
        new GOVRemoveEmptyPages(0, 1),
        new GOVAddPages(1, 1),
        new GOVCheckInfoString(1, 3, 0, GString(), 0),
        new GOVSelectByDocInfo(1, 3, GString(), 0, 0),
    };
}
