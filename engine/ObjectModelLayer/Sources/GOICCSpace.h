#pragma once
// An ICCBased colour space.
#include "GOCalibratedColorSpace.h"

class GOICCSpace : public GOCalibratedColorSpace {
public:
    using GOCalibratedColorSpace::GOCalibratedColorSpace;

    static constexpr int32_t kKind = 64;
    // The kinds of every object of this class.
    static const GOTypeSet& ClassTypeSet();

    const GOTypeSet& GetTypeSet() const override;
    void Accept(GOVisitor& visitor) override;
};
