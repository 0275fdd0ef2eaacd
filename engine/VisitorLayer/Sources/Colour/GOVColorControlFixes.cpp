/*
 * Registers the colour-control fixes by calling the Register function of each in turn, so a new
 * fix of this group becomes available only once its call is added here.
 */
#include "GOVColorControlFixes.h"

#include "GOVChangeCreateVarnish.h"
#include "GOVChangePageBlendCS.h"
#include "GOVChangeRemoveBG.h"
#include "GOVChangeRemoveHT.h"
#include "GOVChangeRemoveHTP.h"
#include "GOVChangeRemoveTR.h"
#include "GOVChangeRemoveUCR.h"
#include "GOVChangeRenderingIntent.h"

void GOVColorControlFixes::Register() {
    GOVChangeRenderingIntent::Register();
    GOVChangePageBlendCS::Register();
    GOVChangeRemoveBG::Register();
    GOVChangeRemoveUCR::Register();
    GOVChangeRemoveTR::Register();
    GOVChangeRemoveHT::Register();
    GOVChangeRemoveHTP::Register();
    GOVChangeCreateVarnish::Register();
}
