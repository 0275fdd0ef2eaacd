#pragma once
// Base of the pattern colour spaces.
#include "GOColorSpaceResource.h"

// Pattern spaces are colour spaces: a kind test for colour spaces is true for
// every pattern, so pattern names are recognised before colour-space names.
// The pattern spaces give the clone, the visit and the colour operations.
class GOPatternResource : public GOColorSpaceResource {
public:
    using GOColorSpaceResource::GOColorSpaceResource;

    static constexpr int32_t kKind = 73;
    // The kinds of every object of this class.
    static const GOTypeSet& ClassTypeSet();

    const GOTypeSet& GetTypeSet() const override;

protected:
    // The copy of a clone, over the pattern's object copied into the strategy's target.
    GOPatternResource(const GOPatternResource& other, GOCloneStrategy& strategy);
    // A copy that stands for another PDF object (a clone in another document).
    GOPatternResource(const GOPatternResource& other, const GAObject& object) : GOColorSpaceResource(other, object) {}
};
