/*
 * Looks for the first transparent object on a page and remembers only that there was one. Each
 * Visit method tests its object with a fresh GOVSelectTransparency whose three flags are 0, and
 * skips the test once fFound is set. Nothing sets fFound back, so each page needs a new visitor.
 */
#include "GOVHasPageTransparency.h"

#include "GOAnnotation.h"
#include "GOElement.h"
#include "GOImage.h"
#include "GOInlineImage.h"
#include "GOTypeSet.h"
#include "GOVSelectTransparency.h"

GOVHasPageTransparency::GOVHasPageTransparency() {
    fStrategy.AddTypes(GOTypeSet(GOTypeSet::kAnyContent));
    fStrategy.AddTypes(GOTypeSet(GOAnnotation::kKind));
}

GOVHasPageTransparency::~GOVHasPageTransparency() = default;

void GOVHasPageTransparency::VisitImage(GOImage* object) {
    if (!fFound && object) fFound = GOVSelectTransparency(0, 0, 0).SelectImageBase(object);
}

void GOVHasPageTransparency::VisitInlineImage(GOInlineImage* object) {
    if (!fFound && object) fFound = GOVSelectTransparency(0, 0, 0).SelectImageBase(object);
}

void GOVHasPageTransparency::VisitAnnotation(GOAnnotation* object) {
    if (!fFound && object) fFound = GOVSelectTransparency(0, 0, 0).SelectAnnotation(object);
}

void GOVHasPageTransparency::VisitElement(GOElement* object) {
    if (!fFound && object) fFound = GOVSelectTransparency(0, 0, 0).SelectElement(object);
}
