#pragma once
// A Lab colour space.
#include "GOCalibratedColorSpace.h"

class GOLabSpace : public GOCalibratedColorSpace {
public:
    using GOCalibratedColorSpace::GOCalibratedColorSpace;

    static constexpr int32_t kKind = 65;
    // The kinds of every object of this class.
    static const GOTypeSet& ClassTypeSet();

    const GOTypeSet& GetTypeSet() const override;
    void Accept(GOVisitor& visitor) override;
};
