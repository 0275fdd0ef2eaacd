#pragma once
// A shading pattern used as a colour.
#include "GOPatternResource.h"

class GOShadingColorSpace : public GOPatternResource {
public:
    using GOPatternResource::GOPatternResource;

    static constexpr int32_t kKind = 74;
    // The kinds of every object of this class.
    static const GOTypeSet& ClassTypeSet();

    const GOTypeSet& GetTypeSet() const override;
    void Accept(GOVisitor& visitor) override;
};
