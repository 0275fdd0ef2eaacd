#pragma once
// The twelve values of the page-edge check and fix, in their fixed order:
// how close to the trim box an object counts as near the edge (left, right,
// top, bottom, in points; mirrored on even pages when set), the box from
// which the bleed is measured (4 trim, 5 bleed), how far an object must
// bleed beyond it (left, right, top, bottom, mirror), and whether the
// sub-paths of a compound path are judged one by one.
#include <cstdint>

#include "GOVDeclaredVisitor.h"

struct GOVPageEdgeTuple {
    double closeLeft = 0, closeRight = 0, closeTop = 0, closeBottom = 0;
    bool closeMirror = false;
    int32_t bleedBox = 4;
    double bleedLeft = 0, bleedRight = 0, bleedTop = 0, bleedBottom = 0;
    bool bleedMirror = false;
    bool subPaths = false;
};

// What the page-edge check and fix share: the tuple, kept as their
// arguments in its order.
class GOVPageEdgeVisitor : public GOVDeclaredVisitor {
public:
    GOVPageEdgeTuple GetTuple() const {
        GOVPageEdgeTuple t;
        t.closeLeft = GetReal(0), t.closeRight = GetReal(1), t.closeTop = GetReal(2), t.closeBottom = GetReal(3);
        t.closeMirror = GetInteger(4) != 0;
        t.bleedBox = GetInteger(5);
        t.bleedLeft = GetReal(6), t.bleedRight = GetReal(7), t.bleedTop = GetReal(8), t.bleedBottom = GetReal(9);
        t.bleedMirror = GetInteger(10) != 0;
        t.subPaths = GetInteger(11) != 0;
        return t;
    }

protected:
    GOVPageEdgeVisitor(const char* className, int32_t family, const GOVPageEdgeTuple& t)
        : GOVDeclaredVisitor(className, family, -1,
                             {t.closeLeft, t.closeRight, t.closeTop, t.closeBottom, t.closeMirror ? 1 : 0,
                              t.bleedBox, t.bleedLeft, t.bleedRight, t.bleedTop, t.bleedBottom,
                              t.bleedMirror ? 1 : 0, t.subPaths ? 1 : 0}) {}
};
