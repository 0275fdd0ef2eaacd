#include "GOVChangeColorRemap.h"
#include "GOVChangeConvertAltToCMYK.h"
#include "GOVChangeConvertColor.h"
#include "GOVChangeRemapSpot.h"
#include "GOVChangeRemoveBG.h"
#include "GOVChangeRemoveHT.h"
#include "GOVChangeRemoveHTP.h"
#include "GOVChangeRemoveTR.h"
#include "GOVChangeRemoveUCR.h"
#include "GOVChangeRenderingIntent.h"
#include "GOVChangeSpotSuffix.h"
#include "GOVCheckCMYKInkCoverage.h"
#include "GOVCheckColorSet.h"
#include "GOVCheckInkCoverage.h"
#include "GOVCheckLogSelection.h"
#include "GOVCheckRenderingIntent.h"
#include "GOVDeclaredVisitors.h"
#include "GOVSelectByRenderingIntent.h"

std::vector<GOVisitorBase*> GOVDeclaredVisitors::MakeColorPrototypes() {
    std::vector<GOVisitorBase*> made = {
        new GOVChangeColorRemap(GTable<GOVColorRemapData*>(), 2),
        new GOVChangeConvertColor(514, 1),
        new GOVCheckInkCoverage(300, 6, 0.0, 1),
        new GOVCheckCMYKInkCoverage(10, 1, 0, 0.0),
        new GOVCheckCMYKInkCoverage(300, 2, 0, 0.0),
        new GOVCheckCMYKInkCoverage(100, 5, 0, 0.0),
        new GOVCheckLogSelection(),
        new GOVChangeRemapSpot(GString(), 1, 0, 0, 0, 100, GString()),
        new GOVChangeSpotSuffix(0),
        new GOVChangeConvertAltToCMYK(1),
        new GOVCheckColorSet(),
        new GOVSelectByRenderingIntent(GString(), 0x4FFC00, 6969),
        new GOVCheckRenderingIntent(0x4FFC00, GString(), 6973),
        new GOVChangeRenderingIntent(GString("RelativeColorimetric")),
        new GOVChangeRenderingIntent(GString()),
        new GOVChangeRemoveHTP(),
    };
    for (int32_t scope = 0; scope <= 2; ++scope) {
        made.push_back(new GOVChangeRemoveTR(scope));
        made.push_back(new GOVChangeRemoveHT(scope));
        made.push_back(new GOVChangeRemoveBG(scope));
        made.push_back(new GOVChangeRemoveUCR(scope));
    }
    return made;
}
