#include "GOVDeclaredVisitors.h"

#include "GOVCheckMediaBoxOrigin.h"
#include "GOVChangeMoveBoxToOrigin.h"
#include "GOVChangeApplyPageRotation.h"
#include "GOVChangeFitPageToRowsCols.h"
#include "GOVCheckEmptyPages.h"
#include "GOVRemoveEmptyPages.h"
#include "GOVCheckNumPages.h"
#include "GOVSelectPages.h"
#include "GOVAddPages.h"
#include "GOVCheckInfoString.h"
#include "GOVSelectByDocInfo.h"
#include "GOVChangePageBox.h"
#include "GOVCheckTrappedFlag.h"
#include "GOVSelectByTrappedFlag.h"
#include "GString.h"

bool GOVChangePageBox::IsReady(GString&) {
    const int32_t identity = GetIdentityCode();
    if (identity < 1044 || identity > 1048) return true;
    // Arguments 1 to 4 are the rectangle; a NaN fails the comparisons too.
    return GetReal(3) - GetReal(1) > 0 && GetReal(4) - GetReal(2) > 0;
}

std::vector<GOVisitorBase*> GOVDeclaredVisitors::MakePrototypes() {
    return {
        new GOVSelectByTrappedFlag(1, 0),
        new GOVCheckTrappedFlag(1, 0),
        new GOVCheckMediaBoxOrigin(),
        new GOVChangeMoveBoxToOrigin(),
        new GOVChangeApplyPageRotation(),
        new GOVChangeFitPageToRowsCols(1, 0, 0, 0, 0, 0, 0.25, 1),
        new GOVCheckEmptyPages(0, 1),
        new GOVRemoveEmptyPages(0, 1),
        new GOVCheckNumPages(1, 1),
        new GOVSelectPages(3, 1),
        new GOVAddPages(1, 1),
        new GOVCheckInfoString(1, 3, 0, GString(), 0),
        new GOVSelectByDocInfo(1, 3, GString(), 0, 0),
        new GOVChangePageBox(1, 0, 0, 612, 792, 1, 0, 0.25, 0, 1),
        new GOVChangePageBox(2, 0, 0, 612, 792, 1, 0, 0.25, 0, 1),
        new GOVChangePageBox(3, 0, 0, 612, 792, 1, 0, 0.25, 0, 1),
        new GOVChangePageBox(4, 0, 0, 612, 792, 1, 0, 0.25, 0, 1),
        new GOVChangePageBox(5, 0, 0, 612, 792, 1, 0, 0.25, 0, 1),
        new GOVChangePageBox(1, 1, 1, 0.25, 0, 1, 1),
        new GOVChangePageBox(2, 1, 1, 0.25, 0, 1, 1),
    };
}
