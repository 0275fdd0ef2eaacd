#pragma once
// The base space of an uncoloured tiling pattern.
#include "GOUniformColorSpace.h"

class GOTilingBaseSpace : public GOUniformColorSpace {
public:
    using GOUniformColorSpace::GOUniformColorSpace;

    static constexpr int32_t kKind = 60;
    // The kinds of every object of this class.
    static const GOTypeSet& ClassTypeSet();

    const GOTypeSet& GetTypeSet() const override;
    void Accept(GOVisitor& visitor) override;
};
