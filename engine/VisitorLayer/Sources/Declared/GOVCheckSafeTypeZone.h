#pragma once
// Reports graphic elements (text only, with textOnly set) that overlap the
// page's safe type zone: the page box of the box code minus the four
// margins, the left and right ones swapped on even pages when mirrored.
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"

class GOVCheckSafeTypeZone : public GOVDeclaredVisitor {
public:
    GOVCheckSafeTypeZone(int32_t pageBox, double left, double right, double top, double bottom, bool mirror,
                         bool textOnly)
        : GOVDeclaredVisitor("GOVCheckSafeTypeZone", kFamilyCheck, -1,
                             {pageBox, left, right, top, bottom, mirror ? 1 : 0, textOnly ? 1 : 0}) {}
    GOVisitorBase* Clone() const override { return new GOVCheckSafeTypeZone(*this); }
    int32_t GetPageBox() const { return GetInteger(0); }
    double GetLeft() const { return GetReal(1); }
    double GetRight() const { return GetReal(2); }
    double GetTop() const { return GetReal(3); }
    double GetBottom() const { return GetReal(4); }
    bool GetMirror() const { return GetInteger(5) != 0; }
    bool GetTextOnly() const { return GetInteger(6) != 0; }
};
