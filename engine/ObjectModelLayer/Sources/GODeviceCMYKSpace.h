#pragma once
// DeviceCMYK.
#include "GODeviceColorSpace.h"

class GODeviceCMYKSpace : public GODeviceColorSpace {
public:
    using GODeviceColorSpace::GODeviceColorSpace;

    static constexpr int32_t kKind = 67;
    // The kinds of every object of this class.
    static const GOTypeSet& ClassTypeSet();

    const GOTypeSet& GetTypeSet() const override;
    void Accept(GOVisitor& visitor) override;
};
