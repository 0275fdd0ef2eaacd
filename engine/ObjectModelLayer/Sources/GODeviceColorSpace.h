#pragma once
// Base of the device colour spaces.
#include "GOUniformColorSpace.h"

class GODeviceColorSpace : public GOUniformColorSpace {
public:
    using GOUniformColorSpace::GOUniformColorSpace;

    static constexpr int32_t kKind = 66;
    // The kinds of every object of this class.
    static const GOTypeSet& ClassTypeSet();

    const GOTypeSet& GetTypeSet() const override;
};
