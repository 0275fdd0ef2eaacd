#pragma once
// An Indexed colour space.
#include "GOUniformColorSpace.h"

class GOIndexedSpace : public GOUniformColorSpace {
public:
    using GOUniformColorSpace::GOUniformColorSpace;

    static constexpr int32_t kKind = 59;
    // The kinds of every object of this class.
    static const GOTypeSet& ClassTypeSet();

    const GOTypeSet& GetTypeSet() const override;
    void Accept(GOVisitor& visitor) override;
};
