/*
 * Makes the prototypes for annotations, page boxes, default colours, ICC tags and output intents
 * as new heap objects in a fixed order. The caller gets plain pointers and has to pass on or
 * delete each one.
 */
#include "GOVDeclaredVisitors.h"

#include "GOVChangeColorManagement.h"
#include "GOVChangeDefaultColors.h"
#include "GOVChangePDFXOutputIntent.h"
#include "GOVChangeICCTagColor.h"
#include "GOVChangeRemoveICCTagColor.h"
#include "GOVCheckDefaultColors.h"
#include "GOVCheckICCTag.h"
#include "GOVCheckICMPresent.h"
#include "GOVCheckPDFXOutputIntent.h"
#include "GOVMoveObjectsInOutBox.h"
#include "GOVSelectAnnotation.h"
#include "GOVSelectDefaultColors.h"
#include "GOVSelectPDFXOutputIntent.h"
#include "GPathName.h"

// A class can appear more than once when its arguments differ: GOVMoveObjectsInOutBox is made with
// (4, 1, 1) and (4, 0, 1), which differ in the second argument alone.
std::vector<GOVisitorBase*> GOVDeclaredVisitors::MakePageAndColorPrototypes() {
    return {
        new GOVSelectAnnotation(-1),
        new GOVMoveObjectsInOutBox(4, 1, 1),
        new GOVMoveObjectsInOutBox(4, 0, 1),
        new GOVSelectDefaultColors(0),
        new GOVCheckDefaultColors(0),
        new GOVChangeColorManagement(),
        new GOVCheckICMPresent(),
        new GOVCheckICCTag(0, GPathName()),
        new GOVChangeICCTagColor(0, 1),
        new GOVChangeRemoveICCTagColor(1),
        new GOVChangeDefaultColors(),
        new GOVSelectPDFXOutputIntent(0, 0, 0, GString(), GString(), GString(), nullptr),
        new GOVCheckPDFXOutputIntent(0, 0, 0, GString(), GString(), GString(), nullptr),
        new GOVChangePDFXOutputIntent(0, 0, 0, GString(), GString(), GString(), nullptr, GTable<GString>(), false),
    };
}
