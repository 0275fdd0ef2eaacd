#pragma once
// Base of the device colour spaces: two device spaces of one family are
// always the same colour space.
#include "GOUniformColorSpace.h"

class GODeviceColorSpace : public GOUniformColorSpace {
public:
    using GOUniformColorSpace::GOUniformColorSpace;

    static constexpr int32_t kKind = 66;
    // The kinds of every object of this class.
    static const GOTypeSet& ClassTypeSet();

    const GOTypeSet& GetTypeSet() const override;
    bool IsEqual(GOColorSpaceResource* other) override;

protected:
    GODeviceColorSpace(const GODeviceColorSpace& other) = default;
    GODeviceColorSpace(const GODeviceColorSpace& other, GOCloneStrategy& strategy)
        : GOUniformColorSpace(other, strategy) {}
};

// `x` brought into [0, 1].
inline double GOClampUnit(double x) { return x < 0 ? 0 : (x > 1 ? 1 : x); }
