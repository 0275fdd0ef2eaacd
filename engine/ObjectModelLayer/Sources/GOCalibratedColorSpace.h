#pragma once
// Base of the CIE-based colour spaces.
#include "GOUniformColorSpace.h"

class GOCalibratedColorSpace : public GOUniformColorSpace {
public:
    using GOUniformColorSpace::GOUniformColorSpace;

    static constexpr int32_t kKind = 61;
    // The kinds of every object of this class.
    static const GOTypeSet& ClassTypeSet();

    const GOTypeSet& GetTypeSet() const override;
};
