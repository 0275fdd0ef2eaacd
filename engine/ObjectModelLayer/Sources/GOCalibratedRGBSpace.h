#pragma once
// A CalRGB colour space.
#include "GOCalibratedColorSpace.h"

class GOCalibratedRGBSpace : public GOCalibratedColorSpace {
public:
    using GOCalibratedColorSpace::GOCalibratedColorSpace;

    static constexpr int32_t kKind = 63;
    // The kinds of every object of this class.
    static const GOTypeSet& ClassTypeSet();

    const GOTypeSet& GetTypeSet() const override;
    void Accept(GOVisitor& visitor) override;
};
