#pragma once
// Centre registration marks: four crosses with centred bars, midway beside
// the four sides of the trim box.
#include "GORegistrationMarksSupport.h"

class GOCenterRegistrationMarksSupport : public GORegistrationMarksSupport {
public:
    void SetSearchRegions(const Rect& inner, const Rect& outer) override;
    bool IsMarkLength(double length) const override { return length >= 8 && length <= 60; }
    bool IsMarkLineWidth(double width) const override { return width >= 0.1 && width <= 2; }
};
