/*
 * Clears the compressed mark of visited non-null objects and remembers having done so.
 */
#include "GAVRemObjComp.h"

#include "GAObject.h"

void GAVRemObjComp::VisitObject(const GAObject& object) {
    if (!object.IsValid() || object.GetType() == kGANull || !object.IsCompressed()) return;
    object.SetCompressed(false);
    fChanged = true;
}
