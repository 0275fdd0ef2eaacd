/*
 * Sets a flag at the first valid indirect object whose IsCompressed answers true.
 */
#include "GAVCheckObjectCompression.h"

#include "GAObject.h"

void GAVCheckObjectCompression::VisitObject(const GAObject& object) {
    if (fCompressed || !object.IsValid() || !object.IsIndirect()) return;
    if (object.IsCompressed()) fCompressed = true;
}
