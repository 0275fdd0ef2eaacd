#pragma once
// DeviceRGB.
#include "GODeviceColorSpace.h"

class GODeviceRGBSpace : public GODeviceColorSpace {
public:
    using GODeviceColorSpace::GODeviceColorSpace;

    static constexpr int32_t kKind = 69;
    // The kinds of every object of this class.
    static const GOTypeSet& ClassTypeSet();

    const GOTypeSet& GetTypeSet() const override;
    void Accept(GOVisitor& visitor) override;
};
