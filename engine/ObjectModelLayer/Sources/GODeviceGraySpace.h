#pragma once
// DeviceGray.
#include "GODeviceColorSpace.h"

class GODeviceGraySpace : public GODeviceColorSpace {
public:
    using GODeviceColorSpace::GODeviceColorSpace;

    static constexpr int32_t kKind = 68;
    // The kinds of every object of this class.
    static const GOTypeSet& ClassTypeSet();

    const GOTypeSet& GetTypeSet() const override;
    void Accept(GOVisitor& visitor) override;
};
