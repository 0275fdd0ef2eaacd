#pragma once
// Tombo registration marks: four crosses beside the sides of the trim box as
// the centre marks, their bars drawn as filled shapes or as strokes and
// compared more loosely.
#include "GORegistrationMarksSupport.h"

class GOTomboRegistrationMarksSupport : public GORegistrationMarksSupport {
public:
    void SetSearchRegions(const Rect& inner, const Rect& outer) override;
    bool IsMarkLength(double length) const override { return length >= 8 && length <= 90; }
    bool IsMarkLineWidth(double width) const override { return width >= 0.1 && width <= 2; }
    // Bars sought as stroked unfilled paths (true) or filled unstroked ones.
    void SetStrokedParts(bool stroked) { fStrokedParts = stroked; }
    bool GetStrokedParts() const { return fStrokedParts; }
};
