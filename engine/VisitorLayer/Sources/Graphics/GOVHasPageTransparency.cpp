#include "GOVHasPageTransparency.h"

#include "GOAnnotation.h"
#include "GOElement.h"
#include "GOImage.h"
#include "GOInlineImage.h"
#include "GOTypeSet.h"

GOVHasPageTransparency::GOVHasPageTransparency() { fStrategy.AddTypes(GOTypeSet(GOTypeSet::kAll)); }

void GOVHasPageTransparency::VisitAnnotation(GOAnnotation* annotation) {
    if (!fFound && annotation) fFound = fSelect.SelectAnnotation(annotation);
}

void GOVHasPageTransparency::VisitImage(GOImage* image) {
    if (!fFound && image) fFound = fSelect.SelectImage(image);
}

void GOVHasPageTransparency::VisitInlineImage(GOInlineImage* image) {
    if (!fFound && image) fFound = fSelect.SelectInlineImage(image);
}

void GOVHasPageTransparency::VisitElement(GOElement* element) {
    if (!fFound && element) fFound = fSelect.SelectElement(element);
}
