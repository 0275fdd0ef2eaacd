#pragma once
// Base of the pattern colour spaces.
#include "GOColorSpaceResource.h"

class GOPatternResource : public GOColorSpaceResource {
public:
    using GOColorSpaceResource::GOColorSpaceResource;

    static constexpr int32_t kKind = 73;
    // The kinds of every object of this class.
    static const GOTypeSet& ClassTypeSet();

    const GOTypeSet& GetTypeSet() const override;

protected:
    // A copy that stands for another PDF object (a clone in another document).
    GOPatternResource(const GOPatternResource& other, const GAObject& object) : GOColorSpaceResource(other, object) {}
};
