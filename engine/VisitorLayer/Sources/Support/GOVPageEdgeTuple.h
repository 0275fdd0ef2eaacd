#pragma once
// The twelve values of the page-edge check and fix, in their fixed order:
// how close to the trim box an object counts as near the edge (left, right,
// top, bottom, in points; mirrored on even pages when set), the box from
// which the bleed is measured (4 trim, 5 bleed), how far an object must
// bleed beyond it (left, right, top, bottom, mirror), and whether the
// sub-paths of a compound path are judged one by one.
#include <cstdint>

struct GOVPageEdgeTuple {
    double closeLeft = 0, closeRight = 0, closeTop = 0, closeBottom = 0;
    bool closeMirror = false;
    int32_t bleedBox = 4;
    double bleedLeft = 0, bleedRight = 0, bleedTop = 0, bleedBottom = 0;
    bool bleedMirror = false;
    bool subPaths = false;
};
