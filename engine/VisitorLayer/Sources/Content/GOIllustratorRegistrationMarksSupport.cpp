/*
 * Lays out the eight search regions around the trim box that FindIllustratorMarks addresses by
 * index.
 */
#include "GOIllustratorRegistrationMarksSupport.h"

void GOIllustratorRegistrationMarksSupport::SetSearchRegions(const Rect& t, const Rect& m) {
    fRegions.clear();
    // The order is fixed: above left and right, left upper and lower, below left and right, right
    // upper and lower.
    fRegions.emplace_back(t.left, t.top, t.left + 28, m.top + 10);
    fRegions.emplace_back(t.right - 28, t.top, t.right, m.top + 10);
    fRegions.emplace_back(m.left - 10, t.top - 28, t.left, t.top);
    fRegions.emplace_back(m.left - 10, t.bottom, t.left, t.bottom + 28);
    fRegions.emplace_back(t.left, m.bottom - 10, t.left + 28, t.bottom);
    fRegions.emplace_back(t.right - 28, m.bottom - 10, t.right, t.bottom);
    fRegions.emplace_back(t.right, t.top - 28, m.right + 10, t.top);
    fRegions.emplace_back(t.right, t.bottom, m.right + 10, t.bottom + 28);
}
