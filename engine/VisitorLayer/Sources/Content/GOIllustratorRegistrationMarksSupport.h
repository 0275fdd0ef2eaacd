#pragma once
// Corner registration marks: eight crosses with centred bars, two beside
// each corner of the trim box, in regions of 28 points along its edges that
// reach 10 points beyond the media box.
#include "GORegistrationMarksSupport.h"

class GOIllustratorRegistrationMarksSupport : public GORegistrationMarksSupport {
public:
    void SetSearchRegions(const Rect& inner, const Rect& outer) override;
    bool IsMarkLength(double length) const override { return length >= 17 && length <= 19; }
    bool IsMarkLineWidth(double width) const override { return width >= 0.2 && width <= 0.5; }
};
