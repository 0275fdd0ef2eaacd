#include "GOVDeclaredVisitors.h"

#include "GOVCheckMediaBoxOrigin.h"
#include "GOVCheckEmptyPages.h"
#include "GOVRemoveEmptyPages.h"
#include "GOVCheckNumPages.h"
#include "GOVAddPages.h"
#include "GString.h"

std::vector<GOVisitorBase*> GOVDeclaredVisitors::MakePrototypes() {
    return {
        new GOVCheckMediaBoxOrigin(),
        new GOVCheckEmptyPages(0, 1),
        new GOVRemoveEmptyPages(0, 1),
        new GOVCheckNumPages(1, 1),
        new GOVAddPages(1, 1),
    };
}
