#pragma once
// Sets a page box. The fixed-size form gives the box the rectangle; the
// other form gives it the size of the largest (mode 1) or smallest (mode 2)
// page, divided by the page's scaling factor unless IgnoreUserUnit is set.
// Content goes where the position code says (1 centre, 2 upper left, 3
// upper right, 4 lower left, 5 lower right, 6 shrink to fit); a page whose
// box already has the size within the precision is left alone. With
// OnlyIfPagesDiffer on it changes no page when all boxes have one size.
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"

class GOVChangePageBox : public GOVDeclaredVisitor {
public:
    // The fixed-size form: identity 1044 to 1048 by the box code.
    GOVChangePageBox(int32_t box, double x0, double y0, double x1, double y1, int32_t position,
                     int32_t mirrorMargins, double precision, int32_t addMissingBox, int32_t adjustBoxes)
        : GOVDeclaredVisitor("GOVChangePageBox", kFamilyChange, 1043 + (box >= 1 && box <= 5 ? box : 1),
                             {box, x0, y0, x1, y1, position, mirrorMargins, precision, addMissingBox, adjustBoxes}) {}
    // The largest-or-smallest form: identity 3115 for mode 1, 3116 for mode 2.
    GOVChangePageBox(int32_t mode, int32_t box, int32_t position, double precision, int32_t addMissingBox,
                     int32_t ignoreUserUnit, int32_t adjustBoxes)
        : GOVDeclaredVisitor("GOVChangePageBox", kFamilyChange, mode == 2 ? 3116 : 3115,
                             {mode, box, position, precision, addMissingBox, ignoreUserUnit, adjustBoxes}) {}
    GOVisitorBase* Clone() const override { return new GOVChangePageBox(*this); }

    // The fixed-size form is refused (with the table's "Incomplete Action")
    // when its rectangle has no width or no height: it would give every page
    // an empty box.
    bool IsReady(GString& message) override;

    bool GetOnlyIfPagesDiffer() const { return GetOption("onlyIfPagesDiffer"); }
    void SetOnlyIfPagesDiffer(bool on) { SetOption("onlyIfPagesDiffer", on); }
};
