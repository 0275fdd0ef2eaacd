/*
 * Finds the side regions using 90, the longest bar length IsMarkLength accepts.
 */
#include "GOTomboRegistrationMarksSupport.h"

void GOTomboRegistrationMarksSupport::SetSearchRegions(const Rect& inner, const Rect& outer) {
    SideRegions(inner, outer, 90);
}
