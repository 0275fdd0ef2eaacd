#pragma once
// Base of the colour spaces.
#include "GOResource.h"

class GOColorSpaceResource : public GOResource {
public:
    using GOResource::GOResource;

    static constexpr int32_t kKind = 32;
    // The kinds of every object of this class.
    static const GOTypeSet& ClassTypeSet();

    const GOTypeSet& GetTypeSet() const override;
};
