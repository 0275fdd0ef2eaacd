#pragma once
// "Check page size": compares the page box of the box code with a rectangle.
// With checkSize 1 only the width and the height are compared, each within
// the precision in points, and a page where either differs is reported. The
// identity follows the box code and the mode. Declared so that profiles and
// action lists can build it; it cannot run yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"

class GOVCheckPageBox : public GOVDeclaredVisitor {
public:
    GOVCheckPageBox(int32_t box, double left, double bottom, double right, double top, int32_t checkSize,
                    int32_t precision)
        : GOVDeclaredVisitor("GOVCheckPageBox", kFamilyCheck, IdentityOf(box, checkSize),
                             {box, left, bottom, right, top, checkSize, precision}) {}
    GOVisitorBase* Clone() const override { return new GOVCheckPageBox(*this); }

    int32_t GetBox() const { return GetInteger(0); }
    int32_t GetCheckSize() const { return GetInteger(5); }
    int32_t GetPrecision() const { return GetInteger(6); }

    // 1192 + 2 (box - 1) in size mode, one more in rectangle mode; a box code
    // outside 1 to 5 counts as the media box.
    static int32_t IdentityOf(int32_t box, int32_t checkSize) {
        const int32_t index = box >= 1 && box <= 5 ? box - 1 : 0;
        return 1192 + 2 * index + (checkSize != 0 ? 0 : 1);
    }
};
