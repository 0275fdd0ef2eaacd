#pragma once
// A Separation colour space.
#include "GOSpecialColorSpace.h"

class GOSeparationSpace : public GOSpecialColorSpace {
public:
    using GOSpecialColorSpace::GOSpecialColorSpace;

    static constexpr int32_t kKind = 72;
    // The kinds of every object of this class.
    static const GOTypeSet& ClassTypeSet();

    const GOTypeSet& GetTypeSet() const override;
    void Accept(GOVisitor& visitor) override;
};
