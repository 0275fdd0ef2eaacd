#pragma once
// A DeviceN colour space.
#include "GOSpecialColorSpace.h"

class GODeviceNSpace : public GOSpecialColorSpace {
public:
    using GOSpecialColorSpace::GOSpecialColorSpace;

    static constexpr int32_t kKind = 71;
    // The kinds of every object of this class.
    static const GOTypeSet& ClassTypeSet();

    const GOTypeSet& GetTypeSet() const override;
    void Accept(GOVisitor& visitor) override;
};
