#pragma once
// An uncoloured tiling pattern with its base space.
#include "GOPatternResource.h"

class GOUncoloredTilingColorSpace : public GOPatternResource {
public:
    using GOPatternResource::GOPatternResource;

    static constexpr int32_t kKind = 76;
    // The kinds of every object of this class.
    static const GOTypeSet& ClassTypeSet();

    const GOTypeSet& GetTypeSet() const override;
    void Accept(GOVisitor& visitor) override;
};
