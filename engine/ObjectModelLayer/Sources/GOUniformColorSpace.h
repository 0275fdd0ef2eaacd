#pragma once
// Base of the colour spaces whose colours are component values.
#include "GOColorSpaceResource.h"

class GOUniformColorSpace : public GOColorSpaceResource {
public:
    using GOColorSpaceResource::GOColorSpaceResource;

    static constexpr int32_t kKind = 58;
    // The kinds of every object of this class.
    static const GOTypeSet& ClassTypeSet();

    const GOTypeSet& GetTypeSet() const override;
};
