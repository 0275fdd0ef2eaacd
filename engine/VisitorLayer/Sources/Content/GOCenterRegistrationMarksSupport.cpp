/*
 * Leaves the regions to the inherited SideRegions, passing 60, also the greatest length
 * IsMarkLength accepts.
 */
#include "GOCenterRegistrationMarksSupport.h"

void GOCenterRegistrationMarksSupport::SetSearchRegions(const Rect& inner, const Rect& outer) {
    SideRegions(inner, outer, 60);
}
