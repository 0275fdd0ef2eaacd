#pragma once
// Base of the Separation and DeviceN spaces.
#include "GOUniformColorSpace.h"

class GOSpecialColorSpace : public GOUniformColorSpace {
public:
    using GOUniformColorSpace::GOUniformColorSpace;

    static constexpr int32_t kKind = 70;
    // The kinds of every object of this class.
    static const GOTypeSet& ClassTypeSet();

    const GOTypeSet& GetTypeSet() const override;
};
