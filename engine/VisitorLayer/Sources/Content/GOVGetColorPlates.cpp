/*
 * Walks every kind of content and passes each colour source to GOColorPlates, which adds to one
 * list shared by all the visits. Paths and texts contribute only the colours they paint with,
 * while images and shadings are handed over whole.
 */
#include "GOVGetColorPlates.h"

#include "GOColorPlates.h"
#include "GOColorSpec.h"
#include "GOImage.h"
#include "GOInlineImage.h"
#include "GOPath.h"
#include "GOShading.h"
#include "GOText.h"
#include "GOTypeSet.h"

// Only the address of the list is kept, so the list must outlive the visitor.
GOVGetColorPlates::GOVGetColorPlates(GTable<GBuffer>& plates) : fPlates(&plates) {
    fStrategy.AddTypes(GOTypeSet(GOTypeSet::kAll));
}

void GOVGetColorPlates::VisitPath(GOPath* object) {
    if (!object) return;
    // A path that is stroked but not filled still carries a fill colour, which must add no plate.
    if (object->IsFilled()) GOColorPlates::OfColor(object->GetFillColor(), *fPlates, false);
    if (object->IsStroked()) GOColorPlates::OfColor(object->GetStrokeColor(), *fPlates, false);
}

void GOVGetColorPlates::VisitText(GOText* object) {
    if (!object) return;
    if (object->IsFilled()) GOColorPlates::OfColor(object->GetFillColor(), *fPlates, false);
    if (object->IsStroked()) GOColorPlates::OfColor(object->GetStrokeColor(), *fPlates, false);
}

void GOVGetColorPlates::VisitImage(GOImage* object) { GOColorPlates::OfImage(object, *fPlates, false); }

void GOVGetColorPlates::VisitInlineImage(GOInlineImage* object) { GOColorPlates::OfImage(object, *fPlates, false); }

void GOVGetColorPlates::VisitShading(GOShading* object) { GOColorPlates::OfShadingObject(object, *fPlates, false); }
